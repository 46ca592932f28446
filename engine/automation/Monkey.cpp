/*
 * Plays the game with random input and checks rules about its state along the way. Once started, a
 * step in the Input phase first runs the invariants that are due, then picks a new action if the
 * last one has played out and no scripted input is pending. Actions go out through ScriptedInput,
 * breaks and taps into the events file. Finish closes the run with a leak check and a summary, and
 * its result covers the breaks found during play as well.
 */
#include "engine/automation/Monkey.h"

#include <vector>

#include "engine/automation/EventLog.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

struct Invariant {
    std::string name;
    std::function<std::string()> check;
    int everyFrames = 1;
};

struct MonkeyState {
    bool active = false;
    Rng rng{1};
    int busyUntil = 0;  // the frame the last action has played out by
    int breaks = 0;
    int actions = 0;
    int taps = 0;
    int systemId = -1;
    std::vector<Invariant> invariants;
};

MonkeyState& S() {
    static MonkeyState s;
    return s;
}

// The objects a person could press now: live, shown, interactable and on the screen.
std::vector<Selectable*> Pressable() {
    std::vector<Selectable*> out;
    const float w = static_cast<float>(Device::ScreenWidth());
    const float h = static_cast<float>(Device::ScreenHeight());
    for (Selectable* s : Selectable::AllSelectables()) {
        GameObject& go = s->GetGameObject();
        if (go.IsBeingDestroyed() || !go.ActiveInHierarchy() || !s->IsInteractable()) continue;
        auto* rect = go.GetComponent<RectTransform>();
        if (!rect) continue;
        UIRect r = rect->ScreenRect();
        const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
        // The centre decides, since that is the point a tap hits: an object half off the screen
        // still counts while its centre is inside.
        if (cx < 0 || cy < 0 || cx > w || cy > h) continue;
        out.push_back(s);
    }
    return out;
}

// Reports the first offender. An inactive one is left out, as Pressable would not pick it either.
std::string NothingDestroyedOffered() {
    for (Selectable* s : Selectable::AllSelectables()) {
        if (s->GetGameObject().IsBeingDestroyed() && s->GetGameObject().ActiveInHierarchy())
            return "a destroyed object is still offered to tap: " + s->GetGameObject().Path();
    }
    return "";
}

// What outlives the run's scenes: the active scene is closed as a load closes it, and then every
// live object must be one kept across loads (DontDestroyOnLoad); the rest leaked. Empty when
// none did.
std::string LeftOverObjects() {
    Runtime& runtime = Runtime::I();
    runtime.ReplaceActiveScene("MonkeyEmpty", -1);
    // An object counts once, plus once for each of its components, because the live count covers
    // both: two kept objects with three components each give 8, so 10 live means 2 leaked.
    int64_t kept = 0;
    for (GameObject* go : runtime.PersistentScene().AllObjects())
        kept += 1 + static_cast<int64_t>(go->Components().size());
    const int64_t live = Object::LiveCount();
    if (live <= kept) return "";
    return std::to_string(live - kept) + " object(s) outlive an empty scene (" + std::to_string(live) +
           " live, " + std::to_string(kept) + " kept across loads)";
}

// Draws one roll and plays one action: 0 to 44 taps, 45 to 69 pushes the stick, 70 to 84 jumps, 85
// to 94 drags and the rest centres the stick. busyUntil then gives the action time to play out: a
// tap at frame 100 holds the next action back until 104.
void Act() {
    MonkeyState& s = S();
    const int frame = Time::FrameCount();
    const int roll = s.rng.Range(0, 100);
    if (roll < 45) {
        auto targets = Pressable();
        // With nothing to press the roll is spent but no action is counted, and busyUntil stays as
        // it was, so the next step may roll again.
        if (targets.empty()) return;
        Selectable* target = targets[static_cast<size_t>(s.rng.Range(0, static_cast<int>(targets.size())))];
        // Pressable kept only objects with a RectTransform, so the component is there.
        UIRect r = target->GetGameObject().GetComponent<RectTransform>()->ScreenRect();
        ScriptedInput::Tap(frame, {r.x + r.width / 2, r.y + r.height / 2});
        EventLog::Write("monkey_tap", {{"path", target->GetGameObject().Path()}});
        ++s.taps;
        s.busyUntil = frame + 4;
    } else if (roll < 70) {
        ScriptedInput::Stick(frame, s.rng.Range(-1.0f, 1.0f), s.rng.Range(-1.0f, 1.0f));
        s.busyUntil = frame + s.rng.Range(5, 60);
    } else if (roll < 85) {
        ScriptedInput::Jump(frame);
        s.busyUntil = frame + 4;
    } else if (roll < 95) {
        ScriptedInput::Drag(frame, {s.rng.Range(-300.0f, 300.0f), s.rng.Range(-200.0f, 200.0f)}, 8);
        s.busyUntil = frame + 10;
    } else {
        ScriptedInput::Stick(frame, 0, 0);
        s.busyUntil = frame + s.rng.Range(1, 30);
    }
    ++s.actions;
}

void Step() {
    MonkeyState& s = S();
    if (!s.active) return;
    const int frame = Time::FrameCount();
    for (const Invariant& inv : s.invariants) {
        if (inv.everyFrames > 1 && frame % inv.everyFrames != 0) continue;
        std::string why = inv.check();
        if (why.empty()) continue;
        // A rule that stays broken is counted and logged again at each check.
        ++s.breaks;
        Log::Error("Monkey: invariant '" + inv.name + "' broke: " + why);
        EventLog::Write("monkey_break", {{"invariant", inv.name}, {"why", why}, {"frame", frame}});
    }
    if (frame >= s.busyUntil && ScriptedInput::PendingCount() == 0) Act();
}

}  // namespace

void Monkey::Start(uint64_t seed) {
    MonkeyState& s = S();
    s.rng = Rng(seed);
    s.active = true;
    // Outlives Reset because the invariants do: a flag cleared there would add this rule twice.
    static bool ownAdded = false;
    if (!ownAdded) AddInvariant("no destroyed object is offered to tap", NothingDestroyedOffered);
    ownAdded = true;
    ScriptedInput::Install();
    // The id marks the step as added, so a second start reseeds without stepping twice a frame.
    if (s.systemId < 0) s.systemId = Runtime::I().AddSystem(FramePhase::Input, Step, -10);
}

bool Monkey::Active() {
    return S().active;
}

void Monkey::AddInvariant(const std::string& name, std::function<std::string()> check, int everyFrames) {
    S().invariants.push_back({name, std::move(check), everyFrames < 1 ? 1 : everyFrames});
}

int Monkey::Breaks() {
    return S().breaks;
}

int Monkey::Actions() {
    return S().actions;
}

void Monkey::Reset() {
    // The step is removed while its id is still known. The invariants are moved out and back
    // because assigning a fresh state would drop them.
    if (S().systemId >= 0) Runtime::I().RemoveSystem(S().systemId);
    auto invariants = std::move(S().invariants);
    S() = MonkeyState{};
    S().invariants = std::move(invariants);
}

bool Monkey::Finish() {
    MonkeyState& s = S();
    if (!s.active) return true;
    // Name and live count are read now, as the leak check below replaces the active scene.
    const std::string scene = SceneManager::GetActiveScene().Name();
    const int64_t liveAtEnd = Object::LiveCount();
    if (std::string leaked = LeftOverObjects(); !leaked.empty()) {
        ++s.breaks;
        Log::Error("Monkey: invariant 'no leaked objects' broke: " + leaked);
        EventLog::Write("monkey_break", {{"invariant", "no leaked objects"}, {"why", leaked}});
    }
    // Written after the leak check so that the breaks include its result.
    EventLog::Write("monkey_summary", {{"actions", s.actions},
                                       {"taps", s.taps},
                                       {"breaks", s.breaks},
                                       {"objects_at_end", liveAtEnd},
                                       {"objects_after_empty_scene", Object::LiveCount()},
                                       {"scene", scene}});
    Log::Info("Monkey: " + std::to_string(s.actions) + " actions, " + std::to_string(s.taps) + " taps, " +
              std::to_string(s.breaks) + " invariant breaks");
    return s.breaks == 0;
}

}  // namespace engine
