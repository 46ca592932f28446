// Sections: scopes | focus frame | finding | the step.
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

inline constexpr int INPUT_ORDER_FOCUS = INPUT_ORDER_UI + 10;  // after the pointers were routed
inline constexpr float FRAME_WIDTH = 7;                        // canvas units
inline constexpr float FRAME_GAP = 6;

struct NavState {
    std::vector<Ref<FocusScope>> scopes;  // in enabling order
    Ref<Selectable> focused;
    Ref<FocusScope> focusedScope;
    Ref<GameObject> frame;
    // The frame is for players on keys or a controller: it shows from their first move and
    // goes when a finger or the mouse presses, so a touch player never sees it.
    bool navigating = false;
    std::vector<Selectable*> candidates;  // this step's, emptied and filled by Step
    size_t scopeCount = 0;                // scopes that exist, enabled or not
    bool installed = false;
};

NavState& S() {
    static NavState s;
    return s;
}

// The step's list of candidates holds at most every control there is (the registry has room
// for all of them): its room is made as scopes are made and come up, not in the step.
void RoomForCandidates() {
    std::vector<Selectable*>& candidates = S().candidates;
    const size_t controls = Selectable::AllSelectables().capacity();
    if (candidates.capacity() < controls) candidates.reserve(controls);
}

}  // namespace

// ---- scopes --------------------------------------------------------------------------------

FocusScope* FocusScope::Top() {
    auto& scopes = S().scopes;
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
        if (FocusScope* s = it->get(); s && s->IsActiveAndEnabled()) return s;
    return nullptr;
}

FocusScope::FocusScope() {
    FocusNavigator::Install();
    NavState& s = S();
    ++s.scopeCount;
    if (s.scopes.capacity() < s.scopeCount) s.scopes.reserve(s.scopeCount);
    RoomForCandidates();
}

FocusScope::~FocusScope() {
    --S().scopeCount;
}

void FocusScope::OnEnable() {
    FocusNavigator::Install();
    RoomForCandidates();
    auto& scopes = S().scopes;
    std::erase_if(scopes, [this](const Ref<FocusScope>& r) { return !r || r.get() == this; });
    scopes.emplace_back(this);
}

void FocusScope::OnDisable() {
    std::erase_if(S().scopes, [this](const Ref<FocusScope>& r) { return !r || r.get() == this; });
}

void FocusScope::OnDestroy() {
    OnDisable();
}

// ---- focus frame ---------------------------------------------------------------------------

namespace {

// Four bars around the focused control, drawn over it as its last child.
GameObject* MakeFrame() {
    GameObject* frame = GameObject::Create("FocusFrame");
    RectTransform& rect = RectTransform::Ensure(*frame);
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {2 * FRAME_GAP, 2 * FRAME_GAP};
    struct Bar {
        const char* name;
        Vector2 min, max, size;
    };
    for (const Bar& b :
         {Bar{"Top", {0, 1}, {1, 1}, {0, FRAME_WIDTH}}, Bar{"Bottom", {0, 0}, {1, 0}, {0, FRAME_WIDTH}},
          Bar{"Left", {0, 0}, {0, 1}, {FRAME_WIDTH, 0}}, Bar{"Right", {1, 0}, {1, 1}, {FRAME_WIDTH, 0}}}) {
        GameObject* bar = GameObject::Create(b.name, &frame->GetTransform());
        RectTransform& r = RectTransform::Ensure(*bar);
        r.anchorMin = b.min;
        r.anchorMax = b.max;
        r.sizeDelta = b.size;
        auto* image = bar->AddComponent<Image>();
        image->color = Color(1.0f, 0.86f, 0.2f, 1);
        image->raycastTarget = false;
    }
    return frame;
}

void PlaceFrame(Selectable* target) {
    NavState& s = S();
    if (!target) {
        if (s.frame) s.frame->SetActive(false);
        return;
    }
    // Made at the first keyboard or controller move: a touch player never needs it, and a
    // frame hidden under a popup would be built again with every popup (it goes with its parent).
    if (!s.frame && !s.navigating) return;
    if (!s.frame) s.frame = MakeFrame();
    Transform& t = s.frame->GetTransform();
    if (t.Parent() != &target->GetTransform()) {
        t.SetParent(&target->GetTransform(), false);
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalScale({1, 1, 1});
    }
    t.SetAsLastSibling();
    s.frame->SetActive(s.navigating);
}

bool Within(const Transform& t, const Transform& root) {
    for (const Transform* p = &t; p; p = p->Parent())
        if (p == &root) return true;
    return false;
}

Vector2 CentreOf(Selectable& s) {
    auto* rect = s.GetComponent<RectTransform>();
    return rect ? rect->ScreenRect().Center() : Vector2();
}

}  // namespace

Selectable* FocusNavigator::Focused() {
    return S().focused.get();
}

void FocusNavigator::SetFocused(Selectable* selectable) {
    S().focused = selectable;
    PlaceFrame(selectable);
}

// ---- finding -------------------------------------------------------------------------------

void FocusNavigator::Candidates(const FocusScope& scope, std::vector<Selectable*>& out) {
    out.clear();
    for (Selectable* s : Selectable::AllSelectables()) {
        if (!s->IsActiveAndEnabled() || !s->IsInteractable()) continue;
        if (!Within(s->GetTransform(), scope.GetTransform())) continue;
        auto* rect = s->GetComponent<RectTransform>();
        if (!rect || rect->ScreenRect().width <= 0 || rect->ScreenRect().height <= 0) continue;
        out.push_back(s);
    }
}

Selectable* FocusNavigator::FindNext(Selectable* from, Vector2 direction,
                                     const std::vector<Selectable*>& candidates) {
    if (!from) return nullptr;
    Vector2 origin = CentreOf(*from);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* c : candidates) {
        if (c == from) continue;
        Vector2 d = CentreOf(*c) - origin;
        float ahead = d.x * direction.x + d.y * direction.y;
        if (ahead <= 1) continue;
        float sideways = std::fabs(d.x * direction.y - d.y * direction.x);
        // Straight ahead wins over a nearer control far off to the side.
        float score = ahead + 2.5f * sideways;
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

void FocusNavigator::Press(Selectable& selectable) {
    PointerEventData ped;
    ped.pointerId = SHORTCUT_POINTER_ID;
    ped.position = ped.pressPosition = CentreOf(selectable);
    ped.pointerPress = Ref<GameObject>(&selectable.GetGameObject());
    ped.eligibleForClick = true;
    ped.held = true;
    Ref<Selectable> keep(&selectable);
    GameObject* go = &selectable.GetGameObject();
    ExecuteEvents::Execute<IPointerDownHandler>(go, [&](IPointerDownHandler& h) { h.OnPointerDown(ped); });
    ped.held = false;
    if (!keep) return;
    ExecuteEvents::Execute<IPointerUpHandler>(go, [&](IPointerUpHandler& h) { h.OnPointerUp(ped); });
    if (keep && keep->IsActiveAndEnabled() && keep->IsInteractable())
        ExecuteEvents::Execute<IPointerClickHandler>(go,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(ped); });
}

// ---- the step ------------------------------------------------------------------------------

void FocusNavigator::BindDefaults() {
    Input::BindButton(std::string(UI_UP), {"Up"}, {PAD_DPAD_UP});
    Input::BindButton(std::string(UI_DOWN), {"Down"}, {PAD_DPAD_DOWN});
    Input::BindButton(std::string(UI_LEFT), {"Left"}, {PAD_DPAD_LEFT});
    Input::BindButton(std::string(UI_RIGHT), {"Right"}, {PAD_DPAD_RIGHT});
    Input::BindButton(std::string(UI_SUBMIT), {"Return", "Keypad Enter"}, {PAD_A});
    Input::BindButton(std::string(UI_CANCEL), {"Escape"}, {PAD_B});
}

void FocusNavigator::Install() {
    NavState& s = S();
    if (s.installed) return;
    s.installed = true;
    Input::Install();
    BindDefaults();
    Runtime::I().AddSystem(FramePhase::Input, Step, INPUT_ORDER_FOCUS);
}

void FocusNavigator::Step() {
    NavState& s = S();
    for (const PointerState& p : Input::Pointers()) s.navigating = s.navigating && !p.down;
    for (std::string_view b : {UI_UP, UI_DOWN, UI_LEFT, UI_RIGHT, UI_SUBMIT, UI_CANCEL})
        s.navigating = s.navigating || Input::GetButtonDown(b);
    FocusScope* scope = FocusScope::Top();
    if (!scope) {
        if (s.focused) SetFocused(nullptr);
        s.focusedScope = nullptr;
        return;
    }
    // Kept from frame to frame so the list's room is reused.
    std::vector<Selectable*>& candidates = s.candidates;
    Candidates(*scope, candidates);
    Selectable* focused = s.focused.get();
    bool valid = focused && s.focusedScope.get() == scope &&
                 std::find(candidates.begin(), candidates.end(), focused) != candidates.end();
    if (!valid) {
        // A new scope (or the focused control went away): its first control, else the top-left.
        focused = scope->firstSelected.get();
        if (!focused || std::find(candidates.begin(), candidates.end(), focused) == candidates.end()) {
            focused = nullptr;
            for (Selectable* c : candidates) {
                Vector2 a = CentreOf(*c);
                if (!focused) {
                    focused = c;
                    continue;
                }
                Vector2 b = CentreOf(*focused);
                if (a.y > b.y + 1 || (std::fabs(a.y - b.y) <= 1 && a.x < b.x)) focused = c;
            }
        }
        s.focusedScope = scope;
        SetFocused(focused);
    } else if ((!s.frame && s.navigating) ||
               (s.frame && (s.frame->ActiveSelf() != s.navigating ||
                            s.frame->GetTransform().Parent() != &focused->GetTransform()))) {
        PlaceFrame(focused);
    }

    struct Move {
        std::string_view button;
        Vector2 direction;
    };
    for (const Move& m :
         {Move{UI_UP, {0, 1}}, Move{UI_DOWN, {0, -1}}, Move{UI_LEFT, {-1, 0}}, Move{UI_RIGHT, {1, 0}}}) {
        if (!Input::GetButtonDown(m.button)) continue;
        if (Selectable* next = FindNext(Focused(), m.direction, candidates)) SetFocused(next);
    }
    if (Input::GetButtonDown(UI_SUBMIT)) {
        if (Selectable* target = Focused()) Press(*target);
    } else if (Input::GetButtonDown(UI_CANCEL)) {
        Ref<FocusScope> keep(scope);
        if (keep && keep->onCancel) keep->onCancel();
    }
}

}  // namespace engine
