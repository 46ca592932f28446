#pragma once
// An animation controller asset: named parameters and, per layer, a state machine of states
// (clip length, looping, speed, root motion) joined by transitions. Read from JSON in
// content/animators/; shared, read-only, by every animator that uses it.
//
//   { "name": "Door",
//     "parameters": [ {"name": "Open", "type": "bool"}, {"name": "Speed", "type": "float", "default": 1} ],
//     "layers": [ { "name": "Base Layer", "defaultState": "Closed",
//       "states": [
//         { "name": "Closed", "length": 1, "loop": true,
//           "transitions": [ {"to": "Opening", "conditions": [{"parameter": "Open", "mode": "If"}]} ] },
//         { "name": "Opening", "length": 0.5, "speedParameter": "Speed",
//           "motion": {"per": "cycle", "position": [0, 0, 1]},
//           "transitions": [ {"to": "Closed", "exitTime": 1, "duration": 0.1} ] } ],
//       "anyState": [ {"to": "Closed", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold":
//       0}]} ] } ] }
//
// Parameter types: float, int, bool, trigger. Condition modes: If, IfNot (bool, trigger),
// Greater, Less (float, int), Equals, NotEqual (int). A transition fires when all its conditions
// hold and, with an `exitTime` (normalised; below 1 it repeats every cycle), when the state's
// time passes it. `duration` (seconds) blends into the next state, which starts at `offset`.
// Motion: {"per": "second"|"cycle", "position": [..], "rotation": [..]} or
// {"keys": [{"time": 0..1, "position": [..], "rotation": [..]}, ..]}.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/MotionCurve.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = 0;  // index into the controller's parameters
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = 0;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;                // normalised time of the source state
    float duration = 0;                // seconds of blending
    float offset = 0;                  // normalised time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    int fullPathHash = 0;
    float length = 1;  // seconds per cycle at speed 1
    bool loop = false;
    float speed = 1;
    int speedParameter = -1;  // float parameter multiplying the speed, or -1
    MotionCurve motion;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  // tried before the current state's own
};

class AnimatorController {
public:
    // Parses a controller. On bad input returns null and sets `error` to the source, the path
    // of the offending field and the problem ("Door.json: layers[0].states[1].transitions[0].to:
    // unknown state \"Opne\"").
    static std::shared_ptr<const AnimatorController> Parse(std::string_view json, const std::string& source,
                                                           std::string* error);
    static std::shared_ptr<const AnimatorController> LoadFile(const std::string& path, std::string* error);
    // A file under the content folder ("animators/Character.json"), parsed once and shared.
    static std::shared_ptr<const AnimatorController> LoadContent(const std::string& relativePath,
                                                                 std::string* error);

    const std::string& Name() const { return name_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& Layers() const { return layers_; }

    // Index of the parameter with this name hash, or -1.
    int FindParameter(int nameHash) const;
    // Index of the state in `layer` with this short-name or full-path hash, or -1.
    int FindState(int layer, int stateHash) const;

private:
    friend class AnimatorControllerReader;
    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

}  // namespace engine
