/*
 * Keeps a line of text and a focus flag, and copies both into the visible Text and placeholder
 * through DriveLayout. Focus starts in OnSelect: a press or ActivateInputField asks the
 * EventSystem for the selection and leaves the flag alone. Typing and Backspace build a new string
 * and hand it to SetText, which applies the limit and notifies. Each way out of focus passes
 * through EndEdit.
 */
#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Compares key names without regard to case. Checking the lengths first keeps the indexing into
// name within bounds.
bool IsKey(const std::string& key, const char* name) {
    if (key.size() != std::char_traits<char>::length(name)) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(key[i])) !=
            std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string InputField::Limited(const std::string& value) const {
    if (characterLimit <= 0) return value;
    return std::string(utf8::Prefix(value, static_cast<size_t>(characterLimit)));
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = Limited(value);
    DriveLayout();
}

void InputField::SetText(const std::string& value) {
    std::string next = Limited(value);
    // Compares after the cut, so typing into a full field changes nothing and raises no
    // onValueChanged.
    if (next == text) return;
    SetTextWithoutNotify(next);
    onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    EventSystem::SetSelectedGameObject(&GetGameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    bool selected = EventSystem::CurrentSelectedGameObject() == &GetGameObject();
    EndEdit();  // first: a disabled field gets no OnDeselect
    // EndEdit has already cleared focused_, so an OnDeselect caused by this call does nothing and
    // onEndEdit is not raised twice.
    if (selected) EventSystem::SetSelectedGameObject(nullptr);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnSelect() {
    if (!IsInteractable()) return;
    focused_ = true;
    Input::SetTextInputActive(true);
    DriveLayout();
}

void InputField::OnDeselect() {
    if (focused_) EndEdit();
}

// Clears the flag before DriveLayout so that the caret disappears, and raises onEndEdit last, when
// the field is already out of focus.
void InputField::EndEdit() {
    focused_ = false;
    Input::SetTextInputActive(false);
    DriveLayout();
    onEndEdit.Invoke(text);
}

void InputField::OnTextInput(const std::string& typed) {
    if (!focused_ || !IsInteractable()) return;
    std::string clean;
    for (char c : typed) {
        // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
        // negative there and be dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            clean += c;  // one line: no control characters
    }
    if (clean.empty()) return;
    // With a limit of 5, "abc" plus "def" becomes "abcde".
    SetText(text + clean);
}

void InputField::OnKeyDown(const std::string& key, bool) {
    if (!focused_) return;
    if (IsKey(key, "Backspace")) {
        if (text.empty() || !IsInteractable()) return;
        // Works on a copy because SetText compares with text; shortening text in place would look
        // like no change and skip the notification.
        std::string shorter = text;
        utf8::PopBack(shorter);
        SetText(shorter);
    } else if (IsKey(key, "Return") || IsKey(key, "Keypad Enter")) {
        DeactivateInputField();
    }
}

void InputField::DriveLayout() {
    if (Text* t = textComponent.get()) {
        t->text = text;
        t->richText = false;  // what was typed shows as typed
        t->showCaret = focused_;
    }
    if (Graphic* p = placeholder.get()) p->fadeAlpha = text.empty() ? 1.0f : 0.0f;
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

}  // namespace engine
