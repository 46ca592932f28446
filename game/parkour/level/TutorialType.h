#pragma once
// The hints a tutorial zone can show. Values are stored in scene files; each value's name is
// also the name of the hint panel's animation state.
enum class TutorialType { Move = 0, Jump = 1, ScaleUp = 2, ScaleDown = 3, ChangeView = 4 };

// The value's name ("Move", "Jump", "ScaleUp", "ScaleDown", "ChangeView"); "" for an undefined value.
const char* TutorialAnimName(TutorialType type);
