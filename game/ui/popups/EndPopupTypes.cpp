// The end-of-level and lose popups' content-facing fields. The answer (`isSkip`) and running
// tweens are runtime state and stay unregistered.
#include "game/ui/popups/EndPopupTypes.h"

#include "game/ui/popups/EndGamePopup.h"
#include "game/ui/popups/LosePopup.h"
#include "game/ui/popups/PopupTypes.h"

// The strings are the names that scene and template files use, so changing one means changing the
// files too. Each reference listed here is tested for null before use in EndGamePopup.cpp, so a
// file may leave some out.
REGISTER_COMPONENT(EndGamePopup, inherits<ScalePopup>(),
                   field("characterAvatar", &EndGamePopup::characterAvatar),
                   field("petAvatar", &EndGamePopup::petAvatar), field("win", &EndGamePopup::win),
                   field("lose", &EndGamePopup::lose), field("homeButton", &EndGamePopup::homeButton),
                   field("retryButton", &EndGamePopup::retryButton),
                   field("petFrame", &EndGamePopup::petFrame), field("timeText", &EndGamePopup::timeText),
                   field("deathsText", &EndGamePopup::deathsText),
                   field("skippedText", &EndGamePopup::skippedText),
                   field("bestText", &EndGamePopup::bestText),
                   field("newBestBadge", &EndGamePopup::newBestBadge));
// As above, the popup's code tests these four references before using them. Without nopeButton the
// growing animation is skipped as well.
REGISTER_COMPONENT(LosePopup, inherits<ScalePopup>(), field("nopeButton", &LosePopup::nopeButton),
                   field("imgBG", &LosePopup::imgBG), field("gButton", &LosePopup::gButton),
                   field("skipButton", &LosePopup::skipButton));

// Provides the function declared in the header; a further popup type needs its own registration
// above and a place in this list.
REGISTRATION_MODULE(RegisterEndPopupTypes, EndGamePopup, LosePopup);
