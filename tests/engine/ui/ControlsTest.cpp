// The controls' own behaviour: the slider's drag and values, the text field's editing and
// limit, the toggle, the scroll view's clamp and glide, and the drag area's controller stick.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/DragArea.h"
#include "engine/ui/IDragListener.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using hopscape_test::UITest;

namespace {

class Controls : public UITest {
protected:
    // A 400x40 slider centred on the screen (x 440..840) with a stretched fill and a handle.
    Slider* MakeSlider() {
        GameObject* canvas = MakeCanvas();
        Image* track = MakeImage("Slider", canvas, {0, 0}, {400, 40});
        auto* slider = track->GetGameObject().AddComponent<Slider>();
        RectTransform* fill = MakeRect("Fill", &track->GetGameObject(), {0, 0}, {0, 0});
        fill->anchorMin = {0, 0};
        fill->anchorMax = {0, 1};
        RectTransform* area = MakeRect("HandleArea", &track->GetGameObject(), {0, 0}, {0, 0});
        area->anchorMin = {0, 0};
        area->anchorMax = {1, 1};
        Image* handle = MakeImage("Handle", &area->GetGameObject(), {0, 0}, {30, 40});
        slider->fillRect = fill;
        slider->handleRect = handle->GetComponent<RectTransform>();
        UISystem::Layout();
        return slider;
    }

    InputField* MakeField(GameObject* canvas) {
        Image* box = MakeImage("Name", canvas, {0, 100}, {300, 60});
        auto* field = box->GetGameObject().AddComponent<InputField>();
        RectTransform* label = MakeRect("Text", &box->GetGameObject(), {0, 0}, {300, 60});
        field->textComponent = label->GetGameObject().AddComponent<Text>();
        field->textComponent->raycastTarget = false;
        RectTransform* hint = MakeRect("Placeholder", &box->GetGameObject(), {0, 0}, {300, 60});
        field->placeholder = hint->GetGameObject().AddComponent<Text>();
        field->placeholder->raycastTarget = false;
        UISystem::Layout();
        return field;
    }

    static void Type(const std::string& text) {
        InputEvent e;
        e.type = InputEventType::TextInput;
        e.text = text;
        Input::Inject(e);
    }
};

class DragLog : public IDragListener {
public:
    void OnBeginDrag(const PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(const PointerEventData& e) override { total = total + e.delta; }
    void OnEndDrag(const PointerEventData&) override { log.push_back("end"); }
    std::vector<std::string> log;
    Vector2 total;
};

}  // namespace

// ---------------------------------------------------------------- slider

TEST_F(Controls, ASliderFollowsTheFingerAndTellsEachChange) {
    Slider* slider = MakeSlider();
    std::vector<float> told;
    slider->onValueChanged.AddListener([&](float v) { told.push_back(v); });

    Down({540, 360});  // a quarter along the track
    Frames(1);
    EXPECT_NEAR(slider->value, 0.25f, 1e-5f);
    MoveTo({1000, 360});  // past the end, with no threshold to pass
    Frames(1);
    EXPECT_EQ(slider->value, 1.0f);
    MoveTo({1100, 360});  // still past the end: no change, nothing told
    Frames(1);
    Up({1100, 360});
    Frames(1);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NEAR(told[0], 0.25f, 1e-5f);
    EXPECT_EQ(told[1], 1.0f);

    // The fill and the handle show the value.
    slider->SetValue(0.5f);
    UISystem::Layout();
    EXPECT_NEAR(slider->fillRect->ScreenRect().XMax(), 640, 1e-3f);
    EXPECT_NEAR(slider->handleRect->ScreenRect().Center().x, 640, 1e-3f);
}

TEST_F(Controls, GrabbingTheHandleDoesNotJumpIt) {
    Slider* slider = MakeSlider();
    slider->SetValue(0.5f);
    UISystem::Layout();
    Down({650, 360});  // 10 px right of the handle's centre, on the handle
    Frames(1);
    EXPECT_EQ(slider->value, 0.5f);
    MoveTo({690, 360});
    Frames(1);
    EXPECT_NEAR(slider->value, 0.6f, 1e-5f) << "moves by the drag, not to the finger";
}

TEST_F(Controls, SliderValuesAreClampedRoundedAndDirected) {
    Slider* slider = MakeSlider();
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->wholeNumbers = true;
    int told = 0;
    slider->onValueChanged.AddListener([&](float) { ++told; });
    slider->SetValue(13.6f);
    EXPECT_EQ(slider->value, 14);
    slider->SetValue(14.2f);  // rounds to the same value: not a change
    EXPECT_EQ(told, 1);
    slider->SetValue(99);
    EXPECT_EQ(slider->value, 20);
    slider->SetValueWithoutNotify(10);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(slider->NormalizedValue(), 0);

    slider->wholeNumbers = false;
    slider->direction = SliderDirection::RightToLeft;
    Down({540, 360});  // a quarter from the left is three quarters from the right
    Frames(1);
    EXPECT_NEAR(slider->value, 17.5f, 1e-4f);

    slider->interactable = false;
    Down({800, 360});
    Frames(1);
    EXPECT_NEAR(slider->value, 17.5f, 1e-4f) << "a disabled slider ignores the finger";
}

// ---------------------------------------------------------------- text field

TEST_F(Controls, ATextFieldTypesUntilEnter) {
    GameObject* canvas = MakeCanvas();
    InputField* field = MakeField(canvas);
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    Type("ignored");  // no focus yet
    Frames(1);
    EXPECT_EQ(field->text, "");

    Tap({640, 460});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Input::TextInputActive()) << "the keyboard types now instead of steering";
    Type("Zoë");
    Key(InputEventType::KeyDown, "W");  // a letter key also arrives as a key: it must not steer
    Frames(1);
    EXPECT_EQ(Input::Stick().vertical, 0);
    Type("!");
    Key(InputEventType::KeyDown, "Backspace");
    Key(InputEventType::KeyDown, "Backspace");  // removes the whole "ë", not half of it
    Frames(1);
    EXPECT_EQ(field->text, "Zo");
    EXPECT_EQ(field->textComponent->text, "Zo");
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zoë!", "Zoë", "Zo"}));

    Key(InputEventType::KeyDown, "Return");
    Frames(1);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextInputActive());
    EXPECT_EQ(ends, (std::vector<std::string>{"Zo"}));
    EXPECT_EQ(EventSystem::CurrentSelectedGameObject(), nullptr);
}

TEST_F(Controls, ATextFieldKeepsItsLimitInCharacters) {
    GameObject* canvas = MakeCanvas();
    InputField* field = MakeField(canvas);
    field->characterLimit = 4;
    field->ActivateInputField();
    Type("ab");
    Type("çé€x");  // two-byte and three-byte characters count as one each
    Frames(1);
    EXPECT_EQ(field->text, "abçé");
    field->SetText("123456");
    EXPECT_EQ(field->text, "1234");
    EXPECT_EQ(field->placeholder->fadeAlpha, 0.0f);
    field->SetText("");
    EXPECT_EQ(field->placeholder->fadeAlpha, 1.0f) << "the placeholder shows while empty";
}

TEST_F(Controls, APressElsewhereEndsTheEditAndADisabledFieldTakesNoFocus) {
    GameObject* canvas = MakeCanvas();
    InputField* field = MakeField(canvas);
    int ends = 0;
    field->onEndEdit.AddListener([&](const std::string&) { ++ends; });
    Tap({640, 460});
    EXPECT_TRUE(field->IsFocused());
    Tap({100, 100});  // on nothing
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, 1);

    field->interactable = false;
    Tap({640, 460});
    EXPECT_FALSE(field->IsFocused());

    field->interactable = true;
    Tap({640, 460});
    field->GetGameObject().SetActive(false);  // hidden while typing
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Input::TextInputActive());
    EXPECT_EQ(ends, 2);
}

// ---------------------------------------------------------------- toggle

TEST_F(Controls, AToggleFlipsOnClickAndShowsItsMark) {
    GameObject* canvas = MakeCanvas();
    Image* box = MakeImage("Music", canvas, {0, 0}, {80, 80});
    auto* toggle = box->GetGameObject().AddComponent<Toggle>();
    Image* mark = MakeImage("Check", &box->GetGameObject(), {0, 0}, {60, 60});
    mark->raycastTarget = false;
    toggle->graphic = mark;
    std::vector<bool> told;
    toggle->onValueChanged.AddListener([&](bool on) { told.push_back(on); });
    Frames(1);
    EXPECT_EQ(mark->fadeAlpha, 0.0f);

    Tap({640, 360});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(mark->fadeAlpha, 1.0f);
    Tap({640, 360});
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);  // no change: nothing told
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

// ---------------------------------------------------------------- scroll view

TEST_F(Controls, AScrollViewIsClampedAndGlidesAfterARelease) {
    GameObject* canvas = MakeCanvas();
    Image* view = MakeImage("View", canvas, {0, 0}, {300, 300});
    auto* scroll = view->GetGameObject().AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", &view->GetGameObject(), {0, 0}, {300, 900});
    content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1};  // hangs from the top
    scroll->content = content;
    scroll->horizontal = false;
    UISystem::Layout();
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1, 1e-5f) << "showing the top";

    // Dragging down past the top stops at the top.
    Down({640, 360});
    Frames(1);
    MoveTo({640, 300});
    Frames(1);
    EXPECT_EQ(content->anchoredPosition.y, 0);

    // Dragging up scrolls; after the release it glides on, slows down and stops at the end.
    MoveTo({640, 600});
    Frames(1);
    EXPECT_EQ(content->anchoredPosition.y, 300);
    Up({640, 600});
    Frames(1);
    float afterRelease = content->anchoredPosition.y;
    EXPECT_GT(afterRelease, 300);
    Frames(600);
    EXPECT_EQ(content->anchoredPosition.y, 600) << "clamped at the bottom end";
    EXPECT_EQ(scroll->Velocity(), Vector2::Zero());
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-5f);

    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3f);

    // Content smaller than the view rests where its pivot puts it.
    content->sizeDelta = {300, 100};
    Frames(1);
    EXPECT_EQ(content->anchoredPosition.y, 0);
}

// ---------------------------------------------------------------- drag area

TEST_F(Controls, TheControllersRightStickDragsTheDragArea) {
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("DragArea", canvas, {0, 0}, {1280, 720});
    auto* area = rt->GetGameObject().AddComponent<DragArea>();
    ASSERT_NE(area->GetComponent<Image>(), nullptr) << "it made itself a raycast target";
    EXPECT_EQ(area->GetComponent<Image>()->color.a, 0);
    DragLog camera;
    area->SetListener(&camera);

    InputEvent axis;
    axis.type = InputEventType::Axis;
    axis.axis = 2;  // right stick x
    axis.value = 1;
    Input::Inject(axis);
    Frames(3);
    axis.value = 0;
    Input::Inject(axis);
    Frames(1);
    EXPECT_EQ(camera.log, (std::vector<std::string>{"begin", "end"}));
    float perFrame = 900.0f / 60.0f;  // the default speed at full tilt, past the dead zone
    EXPECT_NEAR(camera.total.x, 3 * perFrame, 1e-3f);
    EXPECT_EQ(camera.total.y, 0);
}

TEST_F(Controls, ADragAreaForgetsADestroyedListener) {
    struct CameraComponent : public Component, public IDragListener {
        void OnBeginDrag(const PointerEventData&) override { ++calls; }
        void OnDrag(const PointerEventData&) override { ++calls; }
        void OnEndDrag(const PointerEventData&) override { ++calls; }
        int calls = 0;
    };
    GameObject* canvas = MakeCanvas();
    RectTransform* rt = MakeRect("DragArea", canvas, {0, 0}, {1280, 720});
    auto* area = rt->GetGameObject().AddComponent<DragArea>();
    GameObject* cam = GameObject::Create("Main Camera");
    area->SetListener(cam->AddComponent<CameraComponent>());
    EXPECT_NE(area->Listener(), nullptr);
    DestroyImmediate(cam);
    EXPECT_EQ(area->Listener(), nullptr);
    Down({640, 360});
    Frames(1);
    MoveTo({700, 360});
    Up({700, 360});
    Frames(1);  // no listener to call, nothing breaks
}

TEST(UIEvents, ListenersMayChangeTheListNestOrEndTheEventWhileBeingTold) {
    std::vector<std::string> told;
    {
        // Removing a later listener or adding one takes effect from the next call.
        UIEvent<int> e;
        int later = 0;
        e.AddListener([&](int n) {
            told.push_back("a" + std::to_string(n));
            if (n == 1) {
                e.RemoveListener(later);
                e.AddListener([&](int m) { told.push_back("new" + std::to_string(m)); });
            }
        });
        later = e.AddListener([&](int n) { told.push_back("b" + std::to_string(n)); });
        e.Invoke(1);
        e.Invoke(2);
        EXPECT_EQ(told, (std::vector<std::string>{"a1", "b1", "a2", "new2"}));
    }
    told.clear();
    {
        // A listener that tells the same event again: the inner call tells everyone, then the
        // outer one goes on where it was.
        UIEvent<int> e;
        e.AddListener([&](int n) {
            told.push_back("x" + std::to_string(n));
            if (n == 1) e.Invoke(2);
        });
        e.AddListener([&](int n) { told.push_back("y" + std::to_string(n)); });
        e.Invoke(1);
        EXPECT_EQ(told, (std::vector<std::string>{"x1", "x2", "y2", "y1"}));
    }
    told.clear();
    {
        // A listener that ends the event's owner: the ones after it are still told this time.
        auto owner = std::make_unique<UIEvent<>>();
        owner->AddListener([&] {
            told.push_back("first");
            owner.reset();
        });
        owner->AddListener([&] { told.push_back("second"); });
        UIEvent<>* e = owner.get();
        e->Invoke();
        EXPECT_EQ(owner, nullptr);
        EXPECT_EQ(told, (std::vector<std::string>{"first", "second"}));
    }
    told.clear();
    {
        // A listener that adds many more while being told, past the room the kept snapshots
        // had: the call goes on with the listeners it started with, each told once.
        UIEvent<int> e;
        e.AddListener([&](int n) {
            told.push_back("p" + std::to_string(n));
            if (n == 1)
                for (int i = 0; i < 20; ++i) e.AddListener([&](int) { told.push_back("+"); });
        });
        e.AddListener([&](int n) { told.push_back("q" + std::to_string(n)); });
        e.Invoke(1);
        EXPECT_EQ(told, (std::vector<std::string>{"p1", "q1"}));
        told.clear();
        e.Invoke(2);
        ASSERT_EQ(told.size(), 22u);
        EXPECT_EQ(told[0], "p2");
        EXPECT_EQ(told[1], "q2");
        EXPECT_EQ(std::count(told.begin(), told.end(), "+"), 20);
    }
}
