#pragma once
// The player's name and avatar picture. The name keeps only letters, digits, spaces,
// underscores and hyphens, at most 12 characters; an empty or blank name is not saved. Nothing
// is stored until Save; closing otherwise discards the edit.
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/popups/ScalePopup.h"
#include "game/ui/profile/AvatarUI.h"

class ProfilePopup : public ScalePopup {
public:
    static constexpr int NAME_LIMIT = 12;
    static constexpr float SELECTER_MOVE_TIME = 0.2f;  // seconds

    engine::Ref<AvatarUI> avatarUI;
    engine::Ref<engine::InputField> nameInput;
    std::vector<engine::Ref<engine::Button>> avatars;  // index = avatar id
    engine::Ref<engine::RectTransform> avatarSelecter;
    int avatarId = 0;
    engine::TweenPtr moveAvatarSelecter;
    engine::Ref<engine::Button> saveButton;
    engine::Ref<engine::Button> closeButton;

    // `text` without the characters a name may not hold.
    static std::string FilterName(const std::string& text);

    void Show() override;
    void OnShowAnimComplete() override;
    void OnValueChanged(const std::string& text);
    void SetAvatarId(int id);
    void Save();

    void Awake() override;
};
