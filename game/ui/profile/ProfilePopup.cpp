/*
 * Edits a working copy of the player's name and avatar, then writes both to the profile in Save.
 * Show fills the name field, and the end of the opening animation selects the stored avatar. From
 * then on typing passes through OnValueChanged and avatar clicks through SetAvatarId, which touch
 * only the input field, the preview and avatarId.
 */
#include "game/ui/profile/ProfilePopup.h"

#include <algorithm>
#include <cctype>

#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/data/UserData.h"
#include "game/ui/popups/AppHooks.h"
#include "game/ui/popups/ButtonBinding.h"
#include "game/ui/popups/ProfileSave.h"

namespace {

bool AllowedInName(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '-';
}

// An empty string counts as blank too, since all_of over no characters is true. The unsigned char
// parameter matters because isspace is undefined for negative values.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

// For example, "Zoë_1!" in UTF-8 becomes "Zo_1": both bytes of the "ë" and the "!" are dropped.
std::string ProfilePopup::FilterName(const std::string& text) {
    // Byte by byte: every byte of a character beyond ASCII is outside the set, so such a
    // character goes whole.
    std::string out;
    for (unsigned char c : text)
        if (AllowedInName(c)) out += static_cast<char>(c);
    return out;
}

void ProfilePopup::Awake() {
    // The listeners hold this reference and test it, so a callback that arrives after the popup is
    // gone does nothing.
    engine::Ref<ProfilePopup> self(this);
    if (nameInput) {
        nameInput->characterLimit = NAME_LIMIT;
        nameInput->onValueChanged.AddListener([self](const std::string& text) {
            if (self) self->OnValueChanged(text);
        });
    }
    for (size_t i = 0; i < avatars.size(); ++i) {
        if (!avatars[i]) continue;
        int id = static_cast<int>(i);
        avatars[i]->onClick.AddListener([self, id] {
            if (self) self->SetAvatarId(id);
        });
    }
    BindClick(saveButton.get(), *this, &ProfilePopup::Save);
    BindClose(closeButton.get(), *this);
}

void ProfilePopup::Show() {
    if (IsOpen()) return;
    ScalePopup::Show();
    if (nameInput) nameInput->SetTextWithoutNotify(UserData::Cache().Name());
}

void ProfilePopup::OnShowAnimComplete() {
    ScalePopup::OnShowAnimComplete();
    // The selecter's end point is read once, when its move is created, so this waits until the
    // buttons have stopped moving with the popup.
    SetAvatarId(UserData::Cache().avatarId);
}

void ProfilePopup::OnValueChanged(const std::string& text) {
    std::string clean = FilterName(text);
    // Writing back without notifying keeps the correction from calling this listener again.
    if (clean != text && nameInput) nameInput->SetTextWithoutNotify(clean);
}

void ProfilePopup::SetAvatarId(int id) {
    // With no avatars the upper bound below would be -1, and clamp is undefined when it lies under
    // the lower bound.
    if (avatars.empty()) return;
    // With 8 avatars, id 11 becomes 7 and id -1 becomes 0, so the index below is in range.
    id = std::clamp(id, 0, static_cast<int>(avatars.size()) - 1);
    avatarId = id;
    // The earlier move is stopped first, or two tweens would pull the selecter to different
    // buttons after quick clicks.
    if (moveAvatarSelecter) moveAvatarSelecter->Kill();
    moveAvatarSelecter.reset();
    engine::Button* target = avatars[static_cast<size_t>(id)].get();
    if (avatarSelecter && target) {
        moveAvatarSelecter = engine::Tweens::Move(avatarSelecter->GetTransform(),
                                                  target->GetTransform().Position(), SELECTER_MOVE_TIME)
                                 ->SetLink(&avatarSelecter->GetGameObject());
    }
    if (avatarUI) avatarUI->SetAvatar(id);
}

void ProfilePopup::Save() {
    std::string name = nameInput ? nameInput->text : std::string();
    if (Blank(name)) return;
    UserData& user = UserData::Load();
    user.SetName(name);
    user.avatarId = avatarId;
    SaveProfile("name and avatar");
    engine::EventLog::Write("profile_saved", {{"name", name}, {"avatar", avatarId}});
    // The widgets read the profile themselves, so this has to follow the assignments above.
    AvatarUI::RefreshAll();
    Close(true);
    // Asked after SetName, so the answer is for the name just saved.
    if (user.EnableCheat()) AppHooks::CreateLog();
}
