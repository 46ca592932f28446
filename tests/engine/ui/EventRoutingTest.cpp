// Hit testing and the routing of pointers: the topmost target wins, canvas groups block or let
// through, disabled controls stop touches without acting, a click needs the down and the up on
// the same control, a drag takes over after the threshold, and each finger keeps its target.
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DragArea.h"
#include "engine/ui/IDragListener.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using hopscape_test::UITest;

namespace {

// A button that counts its clicks, downs and ups.
struct Counted {
    Button* button = nullptr;
    int clicks = 0;
};

class Routing : public UITest {
protected:
    Counted MakeButton(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
        Image* img = MakeImage(name, parent, pos, size);
        Counted c;
        c.button = img->GetGameObject().AddComponent<Button>();
        return c;
    }
    void Track(Counted& c) {
        c.button->onClick.AddListener([&c] { ++c.clicks; });
    }
};

class DragLog : public IDragListener {
public:
    void OnBeginDrag(const PointerEventData& e) override {
        log.push_back("begin " + std::to_string(e.pointerId));
    }
    void OnDrag(const PointerEventData& e) override {
        total = total + e.delta;
        ++drags;
    }
    void OnEndDrag(const PointerEventData& e) override {
        log.push_back("end " + std::to_string(e.pointerId));
    }
    std::vector<std::string> log;
    Vector2 total;
    int drags = 0;
};

}  // namespace

TEST_F(Routing, TheTopmostTargetTakesTheClick) {
    GameObject* canvas = MakeCanvas();
    Counted below = MakeButton("Below", canvas, {0, 0}, {200, 200});
    Counted above = MakeButton("Above", canvas, {50, 0}, {200, 200});  // later sibling: drawn on top
    Track(below);
    Track(above);

    Tap({700, 360});  // where they overlap
    EXPECT_EQ(above.clicks, 1);
    EXPECT_EQ(below.clicks, 0);

    Tap({560, 360});  // only the lower one is there
    EXPECT_EQ(below.clicks, 1);

    below.button->GetTransform().SetAsLastSibling();
    Tap({700, 360});
    EXPECT_EQ(below.clicks, 2) << "reordered siblings change which one is on top";
    EXPECT_EQ(above.clicks, 1);

    // A canvas of higher sorting order covers this one, wherever it was made.
    GameObject* overlay = MakeCanvas({1280, 720}, 0, "Overlay");
    overlay->GetComponent<Canvas>()->sortingOrder = 10;
    Counted top = MakeButton("Top", overlay, {60, 0}, {40, 40});
    Track(top);
    canvas->GetComponent<Canvas>()->sortingOrder = 5;
    Tap({700, 360});
    EXPECT_EQ(top.clicks, 1);
    EXPECT_EQ(below.clicks, 2);
}

TEST_F(Routing, APressOnALabelReachesItsButton) {
    GameObject* canvas = MakeCanvas();
    Counted c = MakeButton("Play", canvas, {0, 0}, {300, 100});
    Track(c);
    RectTransform* label = MakeRect("Label", &c.button->GetGameObject(), {0, 0}, {300, 100});
    label->GetGameObject().AddComponent<Text>()->text = "PLAY";
    Tap({640, 360});
    EXPECT_EQ(c.clicks, 1);
    EXPECT_EQ(EventSystem::RaycastAll({640, 360}).front(), &label->GetGameObject())
        << "the label is what was hit";
}

TEST_F(Routing, CanvasGroupsBlockOrLetThrough) {
    GameObject* canvas = MakeCanvas();
    Counted back = MakeButton("Back", canvas, {0, 0}, {400, 400});
    Track(back);
    RectTransform* layer = MakeRect("Layer", canvas, {0, 0}, {400, 400});
    auto* group = layer->GetGameObject().AddComponent<CanvasGroup>();
    Counted front = MakeButton("Front", &layer->GetGameObject(), {0, 0}, {100, 100});
    Track(front);

    group->alpha = 0;  // invisible, still in the way
    Tap({640, 360});
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 0);

    group->interactable = false;  // dimmed controls: they stop the touch and do nothing
    Tap({640, 360});
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 0);
    EXPECT_FALSE(front.button->IsInteractable());

    group->blocksRaycasts = false;  // see-through: the touch reaches what is behind
    Tap({640, 360});
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 1);

    // A nested group that ignores its parents takes touches again.
    group->blocksRaycasts = true;
    group->interactable = true;
    auto* inner = front.button->GetGameObject().AddComponent<CanvasGroup>();
    inner->ignoreParentGroups = true;
    group->interactable = false;
    Tap({640, 360});
    EXPECT_EQ(front.clicks, 2);
}

TEST_F(Routing, ADisabledButtonCoversButDoesNotClick) {
    GameObject* canvas = MakeCanvas();
    Counted back = MakeButton("Back", canvas, {0, 0}, {400, 400});
    Counted front = MakeButton("Front", canvas, {0, 0}, {100, 100});
    Track(back);
    Track(front);
    front.button->interactable = false;
    Tap({640, 360});
    EXPECT_EQ(front.clicks, 0);
    EXPECT_EQ(back.clicks, 0);
    EXPECT_EQ(front.button->CurrentState(), SelectionState::Disabled);

    // An image that is not a raycast target lets touches through.
    front.button->GetComponent<Image>()->raycastTarget = false;
    Tap({640, 360});
    EXPECT_EQ(back.clicks, 1);
}

TEST_F(Routing, AClickNeedsTheDownAndTheUpOnTheSameControl) {
    GameObject* canvas = MakeCanvas();
    Counted a = MakeButton("A", canvas, {-200, 0}, {100, 100});
    Counted b = MakeButton("B", canvas, {200, 0}, {100, 100});
    Track(a);
    Track(b);

    Down({440, 360});
    Frames(1);
    EXPECT_EQ(a.button->CurrentState(), SelectionState::Pressed);
    Up({840, 360});  // released over the other button
    Frames(1);
    EXPECT_EQ(a.clicks, 0);
    EXPECT_EQ(b.clicks, 0);
    EXPECT_FALSE(a.button->IsPressed()) << "the pressed button still got its up";

    Down({440, 360});
    MoveTo({640, 360});  // out and back in, held all along
    Frames(1);
    MoveTo({445, 362});
    Up({445, 362});
    Frames(1);
    EXPECT_EQ(a.clicks, 1);

    Up({440, 360});  // an up with nothing down does nothing
    Frames(1);
    EXPECT_EQ(a.clicks, 1);
}

TEST_F(Routing, ADragPastTheThresholdGoesToTheScrollViewAndCancelsTheClick) {
    GameObject* canvas = MakeCanvas();
    Image* viewImg = MakeImage("View", canvas, {0, 0}, {300, 300});
    auto* scroll = viewImg->GetGameObject().AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", &viewImg->GetGameObject(), {0, 0}, {300, 900});
    scroll->content = content;
    scroll->horizontal = false;
    scroll->inertia = false;
    Counted item = MakeButton("Item", &content->GetGameObject(), {0, 0}, {200, 80});
    Track(item);
    UISystem::Layout();

    // A wobble under the threshold is still a tap.
    Down({640, 360});
    MoveTo({640, 366});
    Frames(1);
    Up({640, 366});
    Frames(1);
    EXPECT_EQ(item.clicks, 1);
    EXPECT_EQ(content->anchoredPosition, Vector2(0, 0));

    // A real drag scrolls the list, and the button under the finger lets go without a click.
    Down({640, 360});
    Frames(1);
    MoveTo({640, 400});
    Frames(1);
    EXPECT_FALSE(item.button->IsPressed());
    Up({640, 400});
    Frames(1);
    EXPECT_EQ(item.clicks, 1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 40) << "the whole movement since the press";
}

TEST_F(Routing, EachFingerKeepsItsTarget) {
    GameObject* canvas = MakeCanvas();
    // The camera's drag area fills the screen behind a joystick on the left.
    RectTransform* dragRt = MakeRect("DragArea", canvas, {0, 0}, {0, 0});
    dragRt->anchorMin = {0, 0};
    dragRt->anchorMax = {1, 1};
    auto* drag = dragRt->GetGameObject().AddComponent<DragArea>();
    DragLog camera;
    drag->SetListener(&camera);

    Image* area = MakeImage("Joystick", canvas, {-440, -160}, {400, 400});
    auto* stick = area->GetGameObject().AddComponent<Joystick>();
    stick->background = MakeRect("Ring", &area->GetGameObject(), {0, 0}, {200, 200});
    stick->handle = MakeRect("Thumb", &stick->background->GetGameObject(), {0, 0}, {80, 80});
    stick->deadZone = 0;
    UISystem::Layout();

    Down({200, 200}, 1);  // thumb on the joystick
    Down({900, 400}, 2);  // finger on the camera
    Frames(1);
    MoveTo({250, 200}, 1);
    MoveTo({930, 380}, 2);
    Frames(1);
    MoveTo({1000, 380}, 2);
    MoveTo({1010, 380}, 2);  // moves in one frame count as one, with the whole delta
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f) << "50 px over a 100 px radius";
    EXPECT_NEAR(stick->Vertical(), 0, 1e-4f);
    EXPECT_EQ(camera.log, (std::vector<std::string>{"begin 2"}));
    EXPECT_EQ(camera.total, Vector2(110, -20));
    EXPECT_EQ(camera.drags, 2);

    // The camera finger crossing the joystick does not take it; lifting it ends only its drag.
    MoveTo({260, 200}, 2);
    Up({260, 200}, 2);
    Frames(1);
    EXPECT_EQ(camera.log, (std::vector<std::string>{"begin 2", "end 2"}));
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    Up({250, 200}, 1);
    Frames(1);
    EXPECT_EQ(stick->Horizontal(), 0);
}

TEST_F(Routing, AGestureThatStartedEndsEvenWhenItsLayerTurnsOff) {
    GameObject* canvas = MakeCanvas();
    RectTransform* layer = MakeRect("ControlLayer", canvas, {0, 0}, {1280, 720});
    auto* group = layer->GetGameObject().AddComponent<CanvasGroup>();
    Image* area = MakeImage("Joystick", &layer->GetGameObject(), {0, 0}, {400, 400});
    auto* stick = area->GetGameObject().AddComponent<Joystick>();
    stick->background = MakeRect("Ring", &area->GetGameObject(), {0, 0}, {200, 200});
    stick->deadZone = 0;
    UISystem::Layout();

    Down({640, 360});
    Frames(1);
    MoveTo({740, 360});
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-4f);
    group->interactable = false;  // the player died
    Frames(1);
    EXPECT_EQ(stick->Horizontal(), 0) << "dimmed controls read nothing";
    Up({740, 360});
    Frames(1);
    group->interactable = true;
    EXPECT_FALSE(stick->IsHeld()) << "the release still arrived";
    EXPECT_EQ(stick->Horizontal(), 0);
}

TEST_F(Routing, APressedControlThatIsDestroyedIsForgotten) {
    GameObject* canvas = MakeCanvas();
    Counted c = MakeButton("Doomed", canvas, {0, 0}, {100, 100});
    Down({640, 360});
    Frames(1);
    DestroyImmediate(&c.button->GetGameObject());
    Up({640, 360});
    Frames(1);
    EXPECT_EQ(EventSystem::RaycastAll({640, 360}).size(), 0u);
}

TEST_F(Routing, AShortcutPressesItsControlAsAFingerWould) {
    GameObject* canvas = MakeCanvas();
    RectTransform* layer = MakeRect("ControlLayer", canvas, {0, 0}, {1280, 720});
    auto* group = layer->GetGameObject().AddComponent<CanvasGroup>();
    Counted jump = MakeButton("Jump", &layer->GetGameObject(), {500, -250}, {120, 120});
    Track(jump);
    jump.button->shortcut = std::string(JUMP_BUTTON);

    Key(InputEventType::KeyDown, "Space");
    Frames(1);
    EXPECT_TRUE(jump.button->IsPressed());
    EXPECT_EQ(jump.clicks, 0);
    Key(InputEventType::KeyUp, "Space");
    Frames(1);
    EXPECT_FALSE(jump.button->IsPressed());
    EXPECT_EQ(jump.clicks, 1);

    group->interactable = false;
    Key(InputEventType::KeyDown, "Space");
    Key(InputEventType::KeyUp, "Space");
    Frames(1);
    EXPECT_EQ(jump.clicks, 1) << "a dimmed control layer ignores the key too";
}

TEST_F(Routing, TheMouseHighlightsWhatItHovers) {
    GameObject* canvas = MakeCanvas();
    Counted c = MakeButton("Hover", canvas, {0, 0}, {100, 100});
    MoveTo({640, 360}, 0);
    Frames(1);
    EXPECT_EQ(c.button->CurrentState(), SelectionState::Highlighted);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    // The button moves away under a still mouse.
    c.button->GetComponent<RectTransform>()->anchoredPosition = {300, 0};
    Frames(1);
    EXPECT_EQ(c.button->CurrentState(), SelectionState::Normal);
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
}
