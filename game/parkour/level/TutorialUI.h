#pragma once
// The hint panel the HUD creates for a tutorial zone: it plays the hint's animation state.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

class TutorialUI : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;  // the panel's animation controller (set on the template)

    // Plays the state named `tutorialAnimName` (see TutorialAnimName).
    void Play(const std::string& tutorialAnimName);
};
