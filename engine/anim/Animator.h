#pragma once
// The animation controller on an object: parameter values and, per layer, the state it is in,
// its normalised time and any transition under way. It runs headless; the renderer poses
// models from CurrentStateName / GetCurrentAnimatorStateInfo (and the next state while a
// transition blends).
//
// Each frame (FramePhase::Animators) every enabled animator moves its states on by the frame
// time × `speed` × the state's speed (× its speed parameter), then takes at most one transition
// per layer: any-state transitions first, then the current state's, in authored order. A
// transition that fires consumes the triggers it tested. A transition under way finishes before
// another one is taken. Root motion comes from the first layer: with `applyRootMotion`, each
// step's motion goes to the IRootMotionTarget on this object (the character's controller, with
// collision), or without one moves the transform.
//
// Sections: tuning | controller | parameters | states | root motion.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

enum class AnimatorUpdateMode {
    Normal,        // game time: slows and stops with the time scale
    UnscaledTime,  // real time: screens that animate while the game is paused
};

class Animator : public Component, public IAnimatorStateSource {
public:
    // --- tuning ---
    std::string controllerPath;    // content-relative controller file; loaded on wake (or at Start, when set
                                   // after waking) unless code installed one with SetController
    float speed = 1;               // playback rate of every state; 0 holds the pose
    bool applyRootMotion = false;  // the clips' motion moves the object
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // --- controller ---
    // Installs a controller and rebinds to its defaults; null leaves the animator inert.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& RuntimeAnimatorController() const { return controller_; }
    int LayerCount() const { return static_cast<int>(layers_.size()); }

    // --- parameters (by name, or by StringToHash id) ---
    // An unknown name, or a value of the wrong type, is logged once and ignored.
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
    void SetFloat(int id, float value) { SetFloat(id, value, {}); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
    void SetInteger(int id, int value) { SetInteger(id, value, {}); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
    void SetBool(int id, bool value) { SetBool(id, value, {}); }
    void SetTrigger(std::string_view name) { SetTriggerValue(StringToHash(name), true, name); }
    void SetTrigger(int id) { SetTriggerValue(id, true, {}); }
    void ResetTrigger(std::string_view name) { SetTriggerValue(StringToHash(name), false, name); }
    void ResetTrigger(int id) { SetTriggerValue(id, false, {}); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    // Bools and triggers (a trigger reads true while set and not yet consumed).
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    bool HasParameter(int id) const;

    // --- states ---
    // Jumps to a state now, cancelling any transition. `layer` -1: the first layer that has the
    // state. Without a normalised time a state already playing goes on where it is, and any
    // other starts at 0. An unknown state is logged and ignored.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity()) {
        PlayState(StringToHash(stateName), layer, normalizedTime, stateName);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity()) {
        PlayState(stateHash, layer, normalizedTime, {});
    }
    bool HasState(int layer, int stateHash) const;
    // Back to the controller's defaults: parameter values, each layer's default state at 0.
    void Rebind();
    // Steps the state machine by `deltaTime` seconds now; 0 evaluates the transitions only.
    using Component::Update;
    void Update(float deltaTime);

    // A layer that does not exist reads as no state (hash 0); a negative layer is a mistake.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const override;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // 0 at the start of a transition, 1 when it is done; 0 when none is under way.
    float TransitionProgress(int layer) const;
    const std::string& CurrentStateName(int layer) const;
    const std::string& NextStateName(int layer) const;

    // --- root motion of the last step (world metres; a turn in the object's own axes) ---
    const Vector3& DeltaPosition() const { return deltaPosition_; }
    const Quaternion& DeltaRotation() const { return deltaRotation_; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = -1;
        float time = 0;     // normalised
        bool fresh = true;  // entered and not stepped yet: an exit time at its very start counts
        int next = -1;
        float nextTime = 0;
        float elapsed = 0;
        float duration = 0;
    };

    void SetFloat(int id, float value, std::string_view name);
    void SetInteger(int id, int value, std::string_view name);
    void SetBool(int id, bool value, std::string_view name);
    void SetTriggerValue(int id, bool value, std::string_view name);
    void PlayState(int stateHash, int layer, float normalizedTime, std::string_view name);
    // The parameter's index when it exists with one of the accepted types; warns once if not.
    int Resolve(int id, std::string_view name, AnimatorParameterType a, AnimatorParameterType b) const;
    // Each problem is logged once per animator: these calls often come every frame.
    enum class WarningKind { MissingParameter, WrongType, MissingState };
    void Warn(WarningKind kind, int id, const std::string& text) const;

    float Rate(const AnimatorState& state) const;
    bool Holds(const AnimatorTransition& t) const;
    static bool ExitTimeReached(const AnimatorTransition& t, float previous, float now, bool fresh);
    void TakeTransitions(int layer, float previous, bool fresh);
    void Begin(LayerRun& run, const AnimatorTransition& t);
    AnimatorStateInfo Info(int layer, int state, float time) const;
    void ApplyRootMotion(const MotionCurve::Delta& motion);
    void LoadControllerPath();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParameterValue> parameters_;
    std::vector<LayerRun> layers_;
    mutable std::unordered_set<int64_t> warned_;
    std::string triedPath_;  // the controllerPath last loaded (or failed)
    Vector3 deltaPosition_;
    Quaternion deltaRotation_;
};

}  // namespace engine
