#pragma once
// A one-line text field. A press focuses it (and the keyboard types into it instead of
// steering); typed text is appended, Backspace removes the last character, Return ends the
// edit, and so does a press anywhere else. characterLimit counts characters, not bytes
// (0: no limit). onValueChanged tells each change of the text, onEndEdit the text when an
// edit ends. The text shows in textComponent, the placeholder while the text is empty.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/ILayoutDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IKeyboardHandler,
                   public ILayoutDriver {
public:
    std::string text;
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    bool IsFocused() const { return focused_; }
    // Sets the text (cut to characterLimit) and tells onValueChanged when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    // Takes or gives up the focus, as a press on it or elsewhere would.
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(const std::string& typed) override;
    void OnKeyDown(const std::string& key, bool repeat) override;
    void DriveLayout() override;
    void OnDisable() override;

private:
    std::string Limited(const std::string& value) const;
    void EndEdit();

    bool focused_ = false;
};

}  // namespace engine
