// Sections: the frame system | controller | parameters | states | stepping | root motion.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RootMotion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// --- the frame system ---

// Steps every enabled animator once a frame, in the order they were enabled.
class AnimatorSystem {
public:
    // Built on the first call, which comes when the first animator is enabled, so a run without
    // animators never registers a system.
    static AnimatorSystem& I() {
        static AnimatorSystem system;
        return system;
    }
    // Appending keeps the order of enabling, which is the order of stepping. An animator enabled
    // during a pass is not in that pass's snapshot and gets its first step in the next one.
    void Add(Animator* a) {
        animators_.emplace_back(a);
        // The snapshot's room grows here, where animators are enabled (a level enables what it
        // keeps as it starts), not in the first frame that steps them all.
        if (!stepping_ && spare_.capacity() < animators_.size()) spare_.reserve(animators_.capacity());
    }
    // Drops the given animator and, in the same sweep, entries that no longer refer to anything. A
    // pass under way walks its own snapshot, so erasing here does not shift what it iterates.
    void Remove(Animator* a) {
        animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                        [a](const Ref<Animator>& r) { return !r || r.get() == a; }),
                         animators_.end());
    }

private:
    AnimatorSystem() {
        // Room for a level's characters, so one more coming on in play does not grow the lists.
        animators_.reserve(ROOM);
        spare_.reserve(ROOM);
        // The callback keeps a bare this, which holds because the instance is a function-local
        // static that stays in place until the program ends.
        Runtime::I().AddSystem(FramePhase::Animators, [this] { Step(); });
    }
    static constexpr size_t ROOM = 32;
    void Step() {
        // Enabling and disabling happen mid-pass: walk a snapshot, in a buffer kept for its capacity.
        std::vector<Ref<Animator>> snapshot;
        // Borrowing the buffer leaves spare_ without room until the pass ends. Add checks
        // stepping_ for that reason: room reserved meanwhile would sit in a buffer that the swap
        // back throws away.
        snapshot.swap(spare_);
        stepping_ = true;
        snapshot.assign(animators_.begin(), animators_.end());
        for (const Ref<Animator>& ref : snapshot) {
            Animator* a = ref.get();
            // An animator stepped earlier in this pass may have destroyed or disabled this one, so
            // both are tested right before the step and not when the snapshot is taken.
            if (!a || !a->IsActiveAndEnabled()) continue;
            try {
                a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                                            : Time::DeltaTime());
            } catch (const std::exception& e) {
                Log::Exception(e);  // a failing root-motion target must not stop the frame
            }
        }
        // Cleared before it goes back, so between frames spare_ holds capacity only and no
        // references.
        snapshot.clear();
        spare_.swap(snapshot);
        stepping_ = false;
    }
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animator>> spare_;
    bool stepping_ = false;  // spare_ is lent to the pass under way
};

// The name getters return references, so their answer for "no state" needs a string that outlives
// the call.
const std::string NO_NAME;

}  // namespace

// --- controller ---

void Animator::LoadControllerPath() {
    // Does nothing once a controller is in place, so one installed by code wins over the path. A
    // path that failed in Awake is not read and logged again in Start, but a different path set in
    // between is tried.
    if (controller_ || controllerPath.empty() || controllerPath == triedPath_) return;
    triedPath_ = controllerPath;
    std::string error;
    auto loaded = AnimatorController::LoadContent(controllerPath, &error);
    if (!loaded) {
        Log::Error("Animator: cannot load controller " + controllerPath + " (" + error + ")");
        return;
    }
    SetController(std::move(loaded));
}

void Animator::Awake() {
    LoadControllerPath();
    // A successful load has already gone through Rebind by way of SetController. A controller
    // installed before waking is left alone, so parameters set on it before Awake keep their
    // values.
    if (!controller_) Rebind();
}

void Animator::Start() {
    LoadControllerPath();
}

void Animator::OnEnable() {
    AnimatorSystem::I().Add(this);
}

void Animator::OnDisable() {
    AnimatorSystem::I().Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Warnings were judged against the previous controller, so a name missing from the new one is
    // logged afresh.
    warned_.clear();
    Rebind();
}

void Animator::Rebind() {
    // Both lists are rebuilt in the controller's own order, so parameters_[i] belongs to
    // Parameters()[i] and layers_[i] to Layers()[i]. The rest of the class uses one index for
    // both; changing the controller without this step would leave indices pointing at the wrong
    // entries or past the end.
    parameters_.clear();
    layers_.clear();
    deltaPosition_ = Vector3::Zero();
    deltaRotation_ = Quaternion::Identity();
    // Without a controller both lists stay empty and LayerCount is 0, so state queries answer as
    // for a layer that does not exist.
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->Parameters()) {
        parameters_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    }
    for (const AnimatorLayer& l : controller_->Layers()) {
        LayerRun run;
        run.state = l.defaultState;
        layers_.push_back(run);
    }
}

// --- parameters ---

void Animator::Warn(WarningKind kind, int id, const std::string& text) const {
    // The kind fills the high 32 bits and the id the low ones. The cast to unsigned keeps a
    // negative hash from spreading its sign over the kind: WrongType (1) with id -1 gives
    // 0x1FFFFFFFF.
    const int64_t key = (static_cast<int64_t>(kind) << 32) | static_cast<uint32_t>(id);
    if (warned_.insert(key).second) Log::Warning(text);
}

int Animator::Resolve(int id, std::string_view name, AnimatorParameterType a, AnimatorParameterType b) const {
    // An animator without a controller is a normal state, so nothing is logged: setters do nothing
    // and getters return 0 or false.
    if (!controller_) return -1;
    // Calls by id have no name to show, and the getters pass none either, so those warnings show
    // the hash, as in "#123".
    const std::string label = name.empty() ? "#" + std::to_string(id) : std::string(name);
    const int index = controller_->FindParameter(id);
    if (index < 0) {
        Warn(WarningKind::MissingParameter, id,
             "Animator: parameter not found: " + label + " on " + GetGameObject().Path());
        return -1;
    }
    const AnimatorParameterType type = controller_->Parameters()[index].type;
    // Callers that accept one type pass it twice. GetBool passes two, because bools and triggers
    // share the b field.
    if (type != a && type != b) {
        Warn(WarningKind::WrongType, id,
             "Animator: parameter " + label + " has another type on " + GetGameObject().Path());
        return -1;
    }
    return index;
}

void Animator::SetFloat(int id, float value, std::string_view name) {
    const int i = Resolve(id, name, AnimatorParameterType::Float, AnimatorParameterType::Float);
    if (i >= 0) parameters_[i].f = value;
}

void Animator::SetInteger(int id, int value, std::string_view name) {
    const int i = Resolve(id, name, AnimatorParameterType::Int, AnimatorParameterType::Int);
    if (i >= 0) parameters_[i].i = value;
}

void Animator::SetBool(int id, bool value, std::string_view name) {
    const int i = Resolve(id, name, AnimatorParameterType::Bool, AnimatorParameterType::Bool);
    if (i >= 0) parameters_[i].b = value;
}

void Animator::SetTriggerValue(int id, bool value, std::string_view name) {
    const int i = Resolve(id, name, AnimatorParameterType::Trigger, AnimatorParameterType::Trigger);
    // A trigger is a flag, not a count: setting it twice before a transition spends it still
    // leaves one flag to spend.
    if (i >= 0) parameters_[i].b = value;
}

float Animator::GetFloat(int id) const {
    const int i = Resolve(id, {}, AnimatorParameterType::Float, AnimatorParameterType::Float);
    // An id that does not resolve reads as 0; HasParameter tells a missing parameter from one that
    // holds 0.
    return i >= 0 ? parameters_[i].f : 0.0f;
}

int Animator::GetInteger(int id) const {
    const int i = Resolve(id, {}, AnimatorParameterType::Int, AnimatorParameterType::Int);
    return i >= 0 ? parameters_[i].i : 0;
}

bool Animator::GetBool(int id) const {
    const int i = Resolve(id, {}, AnimatorParameterType::Bool, AnimatorParameterType::Trigger);
    return i >= 0 && parameters_[i].b;
}

bool Animator::HasParameter(int id) const {
    // Asks the controller directly and not through Resolve, so probing for an optional parameter
    // logs nothing.
    return controller_ && controller_->FindParameter(id) >= 0;
}

// --- states ---

void Animator::PlayState(int stateHash, int layer, float normalizedTime, std::string_view name) {
    if (!controller_) return;
    if (layer < 0) {
        // The second half of the loop test stops at the first layer that has the state. If none
        // has it, layer stays -1, FindState answers -1 for it, and the call ends in the warning
        // before layers_ is indexed.
        for (int l = 0; l < LayerCount() && layer < 0; ++l) {
            if (controller_->FindState(l, stateHash) >= 0) layer = l;
        }
    }
    const int state = controller_->FindState(layer, stateHash);
    if (state < 0) {
        const std::string label = name.empty() ? "#" + std::to_string(stateHash) : std::string(name);
        Warn(WarningKind::MissingState, stateHash,
             "Animator: state not found: " + label + " on " + GetGameObject().Path());
        return;
    }
    LayerRun& run = layers_[layer];
    // Asked without a time, a state that is already playing goes on where it is.
    const bool keepTime = std::isinf(normalizedTime) && normalizedTime < 0 && run.state == state;
    // A transition is cancelled even when the time is kept. With A blending into B, Play("A")
    // without a time lets A run on, while Play("B") starts B at 0 and drops the time it had
    // gathered in the blend.
    run.next = -1;
    if (keepTime) return;
    run.state = state;
    // Minus infinity stands for "no time given"; plus infinity and NaN start at 0 too, so run.time
    // gets a finite number.
    run.time = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    run.fresh = true;
}

bool Animator::HasState(int layer, int stateHash) const {
    return controller_ && controller_->FindState(layer, stateHash) >= 0;
}

AnimatorStateInfo Animator::Info(int layer, int state, float time) const {
    // A layer without a state gives an empty info, so callers need to check only the layer index.
    if (!controller_ || state < 0) return {};
    const AnimatorState& s = controller_->Layers()[layer].states[state];
    AnimatorStateInfo info;
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.normalizedTime = time;
    info.length = s.length;
    info.loop = s.loop;
    info.speed = s.speed;
    info.speedMultiplier = s.speedParameter >= 0 ? parameters_[s.speedParameter].f : 1.0f;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0) throw ArgumentOutOfRangeException("layer");
    // Layers come from the controller, so before one is installed even layer 0 leaves here.
    if (layer >= LayerCount()) return {};
    return Info(layer, layers_[layer].state, layers_[layer].time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0) throw ArgumentOutOfRangeException("layer");
    if (layer >= LayerCount() || layers_[layer].next < 0) return {};
    return Info(layer, layers_[layer].next, layers_[layer].nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && layers_[layer].next >= 0;
}

float Animator::TransitionProgress(int layer) const {
    if (!IsInTransition(layer)) return 0;
    const LayerRun& run = layers_[layer];
    // For example, 0.1 elapsed of a 0.4 transition gives 0.25.
    return run.duration > 0 ? std::min(1.0f, run.elapsed / run.duration) : 1.0f;
}

const std::string& Animator::CurrentStateName(int layer) const {
    if (layer < 0 || layer >= LayerCount() || layers_[layer].state < 0) return NO_NAME;
    return controller_->Layers()[layer].states[layers_[layer].state].name;
}

const std::string& Animator::NextStateName(int layer) const {
    if (!IsInTransition(layer)) return NO_NAME;
    return controller_->Layers()[layer].states[layers_[layer].next].name;
}

// --- stepping ---

float Animator::Rate(const AnimatorState& s) const {
    const float multiplier = s.speedParameter >= 0 ? parameters_[s.speedParameter].f : 1.0f;
    // Cycles per second: a 2 second state at speed 1 with a multiplier of 1.5 advances 0.75 of a
    // cycle each second. The controller reader refuses a length of 0 or less, which keeps this
    // division valid.
    return s.speed * multiplier / s.length;
}

bool Animator::Holds(const AnimatorTransition& t) const {
    // Conditions are joined by "and". An empty list holds at once, which leaves such a transition
    // to its exit time alone.
    for (const AnimatorCondition& c : t.conditions) {
        const ParameterValue& v = parameters_[c.parameter];
        const bool isInt = controller_->Parameters()[c.parameter].type == AnimatorParameterType::Int;
        // Greater and Less serve both number types, so the field is picked by the parameter's
        // type. Equals and NotEqual read i directly, as the reader allows them on int parameters
        // only.
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is stored as a float and rounded to the nearest whole number, so
                // 2.6 is compared as 3.
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, float previous, float now, bool fresh) {
    if (!t.hasExitTime) return true;
    if (now < previous) return false;  // playing backwards never reaches an exit
    // A step covers (previous, now]; a state just entered also counts its very first instant.
    const float e = t.exitTime;
    if (e < 1) {
        // Below 1 the exit comes round every cycle, at e, 1 + e, 2 + e ...
        float at = e + std::max(0.0f, std::ceil(previous - e));
        // With e = 0.75, a step from 1.6 to 1.8 finds the exit at 1.75 and passes. A step starting
        // exactly at 1.75 had that exit counted by the step before, so it looks for 2.75 instead.
        if (at == previous && !fresh) at += 1;
        return at <= now;
    }
    // From 1 up the exit comes only once: 2.5 is reached by the step from 2.4 to 2.6 and by no
    // later one while time runs forward.
    if (e < previous || (e == previous && !fresh)) return false;
    return e <= now;
}

void Animator::Begin(LayerRun& run, const AnimatorTransition& t) {
    // The triggers it tested are spent, so one press fires one transition.
    for (const AnimatorCondition& c : t.conditions) {
        // Holds only reads, so triggers are spent here, once the transition is sure to fire. The
        // layers share parameters_ and step in order, so a trigger spent by layer 0 already reads
        // false when layer 1 tests it.
        if (controller_->Parameters()[c.parameter].type == AnimatorParameterType::Trigger) {
            parameters_[c.parameter].b = false;
        }
    }
    if (t.duration <= 0) {
        run.state = t.destination;
        run.time = t.offset;
        run.fresh = true;
        run.next = -1;
        return;
    }
    // A timed transition leaves run.state playing. Update starts blending on its next step and
    // puts the destination in place when elapsed reaches duration.
    run.next = t.destination;
    run.nextTime = t.offset;
    run.elapsed = 0;
    run.duration = t.duration;
}

void Animator::TakeTransitions(int layer, float previous, bool fresh) {
    LayerRun& run = layers_[layer];
    const AnimatorLayer& l = controller_->Layers()[layer];
    for (const AnimatorTransition& t : l.anyStateTransitions) {
        // Without this, a condition that stays true would restart its own destination again and
        // again.
        if (t.destination == run.state && !t.canTransitionToSelf) continue;
        if (Holds(t) && ExitTimeReached(t, previous, run.time, fresh)) {
            Begin(run, t);
            return;
        }
    }
    for (const AnimatorTransition& t : l.states[run.state].transitions) {
        if (Holds(t) && ExitTimeReached(t, previous, run.time, fresh)) {
            Begin(run, t);
            return;
        }
    }
}

void Animator::Update(float deltaTime) {
    // Cleared before the controller check, so an animator without one reports no movement instead
    // of that of an earlier step.
    deltaPosition_ = Vector3::Zero();
    deltaRotation_ = Quaternion::Identity();
    if (!controller_) return;
    // The scaled step drives blends as well as clips: at speed 2, a transition of 0.4 is over in
    // 0.2 seconds.
    const float step = deltaTime * speed;
    MotionCurve::Delta motion;
    for (int li = 0; li < LayerCount(); ++li) {
        LayerRun& run = layers_[li];
        const AnimatorLayer& layer = controller_->Layers()[li];
        if (run.state < 0) continue;
        const AnimatorState& current = layer.states[run.state];
        const bool fresh = run.fresh;
        run.fresh = false;  // an instant transition below makes its destination fresh again
        const float previous = run.time;
        // Time is not wrapped at 1. The whole part counts finished cycles, which ExitTimeReached
        // relies on for exits at 1 and above.
        run.time += step * Rate(current);
        MotionCurve::Delta m = current.motion.Between(previous, run.time, current.length, current.loop);
        if (run.next >= 0) {
            // Both states play while the transition blends them, and so does their motion.
            const AnimatorState& next = layer.states[run.next];
            const float nextPrevious = run.nextTime;
            run.nextTime += step * Rate(next);
            // A blend moves towards its end even when a negative speed plays the clips backwards;
            // a signed step would never finish it.
            run.elapsed += std::fabs(step);
            const float w = run.duration > 0 ? std::min(1.0f, run.elapsed / run.duration) : 1.0f;
            const MotionCurve::Delta n =
                next.motion.Between(nextPrevious, run.nextTime, next.length, next.loop);
            // With w = 0.25, steps of 0.4 and 0.8 blend to 0.3 + 0.2 = 0.5.
            m = {m.position * (1 - w) + n.position * w, m.rotation * (1 - w) + n.rotation * w};
            if (run.elapsed >= run.duration) {
                // The destination keeps the time it gathered while blending, so it does not jump
                // back. Its own transitions are tested from the next step on.
                run.state = run.next;
                run.time = run.nextTime;
                run.next = -1;
            }
        } else {
            // Looked for only when none is under way, so a blend is not interrupted. The motion
            // was measured before this, so a state left here still contributes its last step.
            TakeTransitions(li, previous, fresh);
        }
        if (li == 0) motion = m;
    }
    // Comes after the layers have finished stepping, so a target that throws or calls back into
    // this animator finds their states complete.
    ApplyRootMotion(motion);
}

// --- root motion ---

void Animator::ApplyRootMotion(const MotionCurve::Delta& motion) {
    Transform& t = GetTransform();
    // Clips move in the model's own axes, and a bigger model takes bigger steps.
    deltaPosition_ = t.Rotation() * Vector3::Scale(motion.position, t.LossyScale());
    deltaRotation_ = Quaternion::Euler(motion.rotation);
    // The deltas are stored before this test, so they can be read even when the animator does not
    // move the object itself.
    if (!applyRootMotion) return;
    if (auto* target = GetComponent<IRootMotionTarget>()) {
        target->ApplyRootMotion(deltaPosition_, deltaRotation_);
        return;
    }
    if (deltaPosition_ != Vector3::Zero()) t.SetPosition(t.Position() + deltaPosition_);
    // Multiplying on the right turns the object about its own axes; on the left the turn would be
    // about its parent's.
    if (motion.rotation != Vector3::Zero()) t.SetLocalRotation(t.LocalRotation() * deltaRotation_);
}

}  // namespace engine
