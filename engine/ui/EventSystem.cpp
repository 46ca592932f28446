/*
 * Turns the frame's input events into handler calls on interface objects. Process() takes the
 * events in order, then the shortcuts, then refreshes the hover of a still mouse. Press, Move and
 * Release share one PointerEventData per pointer id: the press records who gets the up, click and
 * drag, and the later steps read it. Hits are tested against a cached layout that is rebuilt only
 * when marked dirty. Because handlers may destroy objects, gesture targets are stored as Refs.
 */
#include "engine/ui/EventSystem.h"

#include <imgui.h>

// Sections: state | hit testing and gating | hover | press, move, release | keyboard and
// shortcuts | public API

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRaycaster.h"

namespace engine {
namespace {

// ---------------------------------------------------------------- state

struct EventState {
    // The mouse's entry (id 0) stays between gestures, a finger's is erased at its release. Map
    // nodes do not move, so a reference to one entry survives adding others.
    std::map<int, PointerEventData> pointers;
    Ref<GameObject> selected;
    float dragThreshold = -1;  // unset: from the settings
    std::vector<CanvasFrame> frames;
    bool dirty = true;
    std::vector<Ref<Selectable>> shortcutPressed;
};

EventState& S() {
    static EventState s;
    return s;
}

// ---------------------------------------------------------------- hit testing and gating

const std::vector<CanvasFrame>& Frames() {
    // Presses and drags set dirty, plain hover moves do not, so a run of them shares one layout
    // pass.
    if (S().dirty) {
        UILayout::LayoutAll(S().frames);
        S().dirty = false;
    }
    return S().frames;
}

GameObject* Hit(Vector2 screen) {
    return UIRaycaster::Raycast(Frames(), screen);
}

// The handler that would take a new gesture: the nearest one, unless its groups are not
// interactable, in which case nothing (the hit still stopped there).
template <class Handler>
GameObject* Starter(GameObject* hit) {
    GameObject* go = ExecuteEvents::GetEventHandler<Handler>(hit);
    return go && CanvasGroup::AllowsInteraction(*go) ? go : nullptr;
}

// ---------------------------------------------------------------- hover

std::vector<Ref<GameObject>> Chain(GameObject* go) {
    std::vector<Ref<GameObject>> chain;
    // Runs from the object up to the root, so the nearest object gets its enter or exit first.
    for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent())
        chain.emplace_back(&t->GetGameObject());
    return chain;
}

void UpdateHover(PointerEventData& ped, GameObject* now) {
    GameObject* old = ped.pointerEnter.get();
    if (old == now) return;
    // Both chains include ancestors, and only the differences are notified: going from list/a to
    // list/b exits a and enters b, while list hears nothing.
    auto oldChain = Chain(old), newChain = Chain(now);
    auto inChain = [](const std::vector<Ref<GameObject>>& c, GameObject* go) {
        return std::any_of(c.begin(), c.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
    };
    ped.pointerEnter = Ref<GameObject>(now);
    for (auto& r : oldChain) {
        if (r && !inChain(newChain, r.get())) {
            ExecuteEvents::Execute<IPointerExitHandler>(
                r.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(ped); });
        }
    }
    for (auto& r : newChain) {
        if (r && !inChain(oldChain, r.get())) {
            ExecuteEvents::Execute<IPointerEnterHandler>(
                r.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(ped); });
        }
    }
}

// ---------------------------------------------------------------- press, move, release

void Release(int id, Vector2 pos);

void Press(int id, Vector2 pos) {
    if (auto it = S().pointers.find(id); it != S().pointers.end() && it->second.held) {
        Release(id, it->second.position);  // a second down without an up ends the first gesture
    }
    PointerEventData& ped = S().pointers[id];
    ped.pointerId = id;
    ped.position = pos;
    ped.delta = Vector2::Zero();
    ped.pressPosition = pos;
    ped.held = true;
    ped.eligibleForClick = true;
    ped.useDragThreshold = true;
    ped.dragging = false;
    ped.used = false;

    // Held as a Ref: the handlers called from here on may destroy what was hit.
    Ref<GameObject> target(Hit(pos));
    ped.pointerCurrentRaycast = target;
    ped.pointerPressRaycast = target;
    UpdateHover(ped, target.get());

    // Pressing anywhere but the selected object ends its selection (a text field loses focus).
    if (GameObject* sel = S().selected.get();
        sel && ExecuteEvents::GetEventHandler<ISelectHandler>(target.get()) != sel) {
        EventSystem::SetSelectedGameObject(nullptr);
    }

    GameObject* down = Starter<IPointerDownHandler>(target.get());
    if (down)
        ExecuteEvents::Execute<IPointerDownHandler>(down,
                                                    [&](IPointerDownHandler& h) { h.OnPointerDown(ped); });
    // With no taker for the down, the click handler becomes the press target, so a control that
    // only handles clicks still works.
    GameObject* press = down ? down : Starter<IPointerClickHandler>(target.get());
    ped.pointerPress = Ref<GameObject>(press);
    ped.rawPointerPress = target;
    GameObject* drag = Starter<IDragHandler>(target.get());
    ped.pointerDrag = Ref<GameObject>(drag);
    if (drag) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(ped); });
    }
    // The handlers may have moved or hidden things, so the next hit test lays out again.
    S().dirty = true;
}

void Move(int id, Vector2 pos) {
    // The mouse hovers without a press; a finger exists only between its down and its up.
    if (id != 0 && !S().pointers.contains(id)) return;
    PointerEventData& ped = S().pointers[id];
    ped.pointerId = id;
    ped.delta = pos - ped.position;
    ped.position = pos;
    GameObject* hit = Hit(pos);
    ped.pointerCurrentRaycast = Ref<GameObject>(hit);
    UpdateHover(ped, hit);
    if (!ped.held || !ped.pointerDrag) return;

    if (!ped.dragging) {
        float threshold = EventSystem::PixelDragThreshold();
        Vector2 moved = pos - ped.pressPosition;
        // With a threshold of 10 and moves of 4 pixels along one line, 4 and 8 are held back and
        // 12 starts the drag with a delta of 12. If useDragThreshold is cleared after the press,
        // the first move starts it.
        if (ped.useDragThreshold && moved.SqrMagnitude() < threshold * threshold) return;
        ped.delta = moved;  // the whole movement since the press, so the gesture's deltas add up
        ExecuteEvents::Execute<IBeginDragHandler>(ped.pointerDrag.get(),
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(ped); });
        ped.dragging = true;
        if (ped.pointerPress.get() != ped.pointerDrag.get()) {
            // The drag belongs to another object (a list under a button): the press is over.
            ExecuteEvents::Execute<IPointerUpHandler>(ped.pointerPress.get(),
                                                      [&](IPointerUpHandler& h) { h.OnPointerUp(ped); });
            // Clearing the press stops Release() from sending a second up, or a click, to the old
            // object.
            ped.eligibleForClick = false;
            ped.pointerPress.reset();
            ped.rawPointerPress.reset();
        }
    }
    ExecuteEvents::Execute<IDragHandler>(ped.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(ped); });
    S().dirty = true;
}

void Release(int id, Vector2 pos) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end() || !it->second.held) return;  // nothing was down
    if (!(pos == it->second.position)) Move(id, pos);          // the last stretch still drags
    PointerEventData& ped = S().pointers[id];
    ped.delta = Vector2::Zero();
    GameObject* hit = Hit(pos);
    ped.pointerCurrentRaycast = Ref<GameObject>(hit);
    // Kept as a Ref because the up and click handlers below may destroy the object, and the hover
    // update at the end still needs it.
    Ref<GameObject> target(hit);

    if (GameObject* press = ped.pointerPress.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(ped); });
    }
    // Read again: the up handler may have destroyed the object, and then there is no click.
    GameObject* press = ped.pointerPress.get();
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target.get());
    // The click needs the release to land on the object that took the press; let go elsewhere,
    // that object gets the up only. A drag handled by that same object does not by itself cancel
    // the click.
    if (press && press == clickTarget && ped.eligibleForClick && CanvasGroup::AllowsInteraction(*press)) {
        ExecuteEvents::Execute<IPointerClickHandler>(press,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(ped); });
    }
    if (ped.dragging && ped.pointerDrag) {
        ExecuteEvents::Execute<IEndDragHandler>(ped.pointerDrag.get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(ped); });
    }
    // Cleared only now, so the up, click and end-drag handlers could read the whole gesture.
    ped.held = false;
    ped.dragging = false;
    ped.eligibleForClick = false;
    ped.pointerPress.reset();
    ped.rawPointerPress.reset();
    ped.pointerDrag.reset();
    S().dirty = true;
    if (id != 0) {
        // The exits must go out before the erase, because ped refers to the entry being erased.
        UpdateHover(ped, nullptr);  // a lifted finger hovers nothing
        S().pointers.erase(id);
    } else {
        UpdateHover(ped, target.get());
    }
}

// ---------------------------------------------------------------- keyboard and shortcuts

void ToSelected(const InputEvent& e) {
    GameObject* sel = S().selected.get();
    if (!sel) return;
    if (e.type == InputEventType::TextInput) {
        ExecuteEvents::Execute<IKeyboardHandler>(sel, [&](IKeyboardHandler& h) { h.OnTextInput(e.text); });
    } else {
        ExecuteEvents::Execute<IKeyboardHandler>(sel,
                                                 [&](IKeyboardHandler& h) { h.OnKeyDown(e.key, e.repeat); });
    }
}

PointerEventData ShortcutEvent(Selectable& s) {
    PointerEventData ped;
    ped.pointerId = SHORTCUT_POINTER_ID;
    // Places the made-up pointer at the middle of the control, for handlers that look at the
    // position.
    if (auto* rt = s.GetComponent<RectTransform>())
        ped.position = ped.pressPosition = rt->ScreenRect().Center();
    ped.pointerPress = Ref<GameObject>(&s.GetGameObject());
    ped.eligibleForClick = true;
    ped.held = true;
    return ped;
}

void ProcessShortcuts() {
    auto& pressed = S().shortcutPressed;
    // Copied to Refs first, because a handler may create or destroy controls during the loop.
    std::vector<Ref<Selectable>> all;
    for (Selectable* s : Selectable::AllSelectables()) {
        if (!s->shortcut.empty()) all.emplace_back(s);
    }
    for (auto& ref : all) {
        Selectable* s = ref.get();
        if (!s) continue;
        bool isPressed = std::any_of(pressed.begin(), pressed.end(),
                                     [s](const Ref<Selectable>& r) { return r.get() == s; });
        // Interactability is checked at the press and again before the click. A control already in
        // the list is not pressed twice.
        if (!isPressed && Input::GetButtonDown(s->shortcut) && s->IsActiveAndEnabled() &&
            s->IsInteractable()) {
            PointerEventData ped = ShortcutEvent(*s);
            pressed.push_back(ref);
            ExecuteEvents::Execute<IPointerDownHandler>(
                &s->GetGameObject(), [&](IPointerDownHandler& h) { h.OnPointerDown(ped); });
        }
    }
    for (size_t i = 0; i < pressed.size();) {
        Selectable* s = pressed[i].get();
        if (!s) {
            pressed.erase(pressed.begin() + static_cast<long>(i));
            continue;
        }
        // Stays pressed only while the button is down and no release came this frame, so a tap
        // within one frame gets its down above and its up and click here.
        if (!Input::GetButtonUp(s->shortcut) && Input::GetButton(s->shortcut)) {
            ++i;
            continue;
        }
        Ref<Selectable> keep = pressed[i];
        pressed.erase(pressed.begin() + static_cast<long>(i));
        PointerEventData ped = ShortcutEvent(*s);
        ped.held = false;
        GameObject* go = &s->GetGameObject();
        ExecuteEvents::Execute<IPointerUpHandler>(go, [&](IPointerUpHandler& h) { h.OnPointerUp(ped); });
        // A control disabled while held, or disabled or destroyed by its up handler, gets no
        // click.
        if (keep && keep->IsActiveAndEnabled() && keep->IsInteractable()) {
            ExecuteEvents::Execute<IPointerClickHandler>(
                go, [&](IPointerClickHandler& h) { h.OnPointerClick(ped); });
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- public API

void EventSystem::HandleEvent(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::PointerDown:
            Press(e.pointerId, Input::WindowToScreen(e.x, e.y));
            break;
        case InputEventType::PointerMove:
            Move(e.pointerId, Input::WindowToScreen(e.x, e.y));
            break;
        case InputEventType::PointerUp:
            Release(e.pointerId, Input::WindowToScreen(e.x, e.y));
            break;
        case InputEventType::TextInput:
        case InputEventType::KeyDown:
            ToSelected(e);
            break;
        default:
            break;
    }
}

namespace {
bool ImGuiHasMouse() {
    // GetIO() needs a live context, so the context is tested first.
    return ImGui::GetCurrentContext() && ImGui::GetIO().WantCaptureMouse;
}
}  // namespace

void EventSystem::Process() {
    S().dirty = true;  // the scene moved since the last frame
    // An object that was switched off loses the selection before the events are handled, so this
    // frame's keys do not reach it.
    if (GameObject* sel = S().selected.get(); sel && !sel->ActiveInHierarchy())
        SetSelectedGameObject(nullptr);

    const std::vector<InputEvent>& events = Input::FrameEvents();
    bool mouseMoved = false;
    for (size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        if (e.type == InputEventType::PointerMove) {
            // Of several moves in a row only the last counts; the delta covers them all.
            const InputEvent* next = i + 1 < events.size() ? &events[i + 1] : nullptr;
            // From 5, moves to 10, 14 and 20 become one move to 20 with a delta of 15. Only
            // neighbours merge, so a down or up in between keeps its place.
            if (next && next->type == InputEventType::PointerMove && next->pointerId == e.pointerId) continue;
            mouseMoved = mouseMoved || e.pointerId == 0;
        }
        // A press on an ImGui window (the developer console) belongs to that window, not to
        // the interface underneath; moves and releases still pass so gestures end cleanly.
        if (e.type == InputEventType::PointerDown && e.pointerId == 0 && ImGuiHasMouse()) continue;
        HandleEvent(e);
    }
    ProcessShortcuts();

    // The interface may move under a still mouse: its hover follows.
    if (!mouseMoved) {
        auto it = S().pointers.find(0);
        // Skipped while the button is held; hover then changes only with real moves or the
        // release.
        if (it != S().pointers.end() && !it->second.held) UpdateHover(it->second, Hit(it->second.position));
    }
}

void EventSystem::Reset() {
    float threshold = S().dragThreshold;
    // Drops pointers, selection and pressed shortcuts without telling their handlers: no up, exit
    // or deselect is sent. The drag threshold is a setting and survives.
    S() = EventState{};
    S().dragThreshold = threshold;
}

float EventSystem::PixelDragThreshold() {
    if (S().dragThreshold >= 0) return S().dragThreshold;
    // Used until SetPixelDragThreshold() stores a value; a negative setting counts as 0, which
    // lets the first move start a drag.
    return static_cast<float>(std::max(0.0, Settings::GetDouble("ui.drag_threshold", 10.0)));
}

void EventSystem::SetPixelDragThreshold(float pixels) {
    S().dragThreshold = std::max(0.0f, pixels);
}

GameObject* EventSystem::CurrentSelectedGameObject() {
    return S().selected.get();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (S().selected.get() == object) return;
    // The selection is emptied before OnDeselect, so that handler sees none and may set its own;
    // if it does, its choice stands and the requested object is not selected.
    Ref<GameObject> old = S().selected;
    S().selected.reset();
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old.get(), [](IDeselectHandler& h) { h.OnDeselect(); });
    if (!object || S().selected) return;  // a deselect handler chose something else
    S().selected = Ref<GameObject>(object);
    ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    auto it = S().pointers.find(pointerId);
    // For a finger this can hold only between down and up, since its entry is erased at release.
    return it != S().pointers.end() && it->second.pointerEnter;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) {
    // Forces a fresh layout, so changes made earlier in this frame count.
    S().dirty = true;
    return UIRaycaster::RaycastAll(Frames(), screenPoint);
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) {
    // The returned pointer stays valid until the entry goes, at a finger's release or in Reset().
    auto it = S().pointers.find(pointerId);
    return it == S().pointers.end() ? nullptr : &it->second;
}

}  // namespace engine
