// Reading controller assets. Sections: helpers | parameters | transitions | states and layers |
// loading.
#include "engine/anim/AnimatorController.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/anim/AnimatorHash.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Paths.h"

namespace engine {

using nlohmann::json;

namespace {

// --- helpers ---

// A problem at one place in the file; turned into the error text at the top.
struct BadField : std::runtime_error {
    // The message starts with the place, as in "layers[0].states[2].name: missing", so an author
    // can find the field without a line number.
    BadField(const std::string& path, const std::string& problem)
        : std::runtime_error(path + ": " + problem) {}
};

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}
// Fields of the root have an empty path and get no leading dot; deeper ones read like
// "layers[0].name".
std::string At(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
// The overload for list items: "parameters" and 2 give "parameters[2]".
std::string At(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Refuses fields outside the list, so a misspelt optional field is reported instead of quietly
// taking its default. It also settles that the value is an object, which the lookups that follow
// it count on.
void OnlyKeys(const json& obj, const std::string& path, std::initializer_list<std::string_view> allowed) {
    if (!obj.is_object()) throw BadField(path.empty() ? "(root)" : path, "expected an object");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool known = false;
        for (std::string_view k : allowed) known = known || it.key() == k;
        if (!known) throw BadField(At(path, it.key()), "unknown field");
    }
}

// The result points into the parsed document and is good only while that lives. A field written as
// null is still found, so the typed readers below refuse it rather than treat it as absent.
const json* Find(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

const json& Require(const json& obj, const std::string& path, const char* key) {
    const json* v = Find(obj, key);
    if (!v) throw BadField(At(path, key), "missing");
    return *v;
}

// An optional string that is absent comes back empty, the same as one written as "". Callers that
// must tell the two apart ask Find.
std::string String(const json& obj, const std::string& path, const char* key, bool required = true) {
    const json* v = required ? &Require(obj, path, key) : Find(obj, key);
    if (!v) return {};
    if (!v->is_string()) throw BadField(At(path, key), "expected a string");
    return v->get<std::string>();
}

float Number(const json& obj, const std::string& path, const char* key, float fallback) {
    const json* v = Find(obj, key);
    if (!v) return fallback;
    // Whole numbers pass as well, so 1 and 1.0 are both accepted for a float field.
    if (!v->is_number()) throw BadField(At(path, key), "expected a number");
    return v->get<float>();
}

bool Bool(const json& obj, const std::string& path, const char* key, bool fallback) {
    const json* v = Find(obj, key);
    if (!v) return fallback;
    // Strict on type: 0, 1 and "true" are refused rather than converted.
    if (!v->is_boolean()) throw BadField(At(path, key), "expected true or false");
    return v->get<bool>();
}

Vector3 Vec3(const json& obj, const std::string& path, const char* key) {
    const json* v = Find(obj, key);
    if (!v) return {};
    // The size is tested before the elements, so the indexing never runs past a shorter list.
    if (!v->is_array() || v->size() != 3 || !(*v)[0].is_number() || !(*v)[1].is_number() ||
        !(*v)[2].is_number())
        throw BadField(At(path, key), "expected three numbers");
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

const json& Array(const json& obj, const std::string& path, const char* key, bool required) {
    // The function returns a reference, so an absent optional list needs an object that outlives
    // the call. Callers then loop over no elements and need no special case.
    static const json empty = json::array();
    const json* v = required ? &Require(obj, path, key) : Find(obj, key);
    if (!v) return empty;
    if (!v->is_array()) throw BadField(At(path, key), "expected a list");
    return *v;
}

}  // namespace

// Fills one controller from a parsed document, turning names into indices on the way so that
// stepping an animator needs no name lookups. It stops at the first problem by throwing BadField,
// which leaves the controller half filled; Parse then drops it.
class AnimatorControllerReader {
public:
    explicit AnimatorControllerReader(AnimatorController& c) : c_(c) {}

    void Read(const json& root, const std::string& fallbackName) {
        OnlyKeys(root, "", {"name", "parameters", "layers"});
        // A name field that is present wins over the fallback; Parse passes the file's stem as
        // that fallback.
        c_.name_ = Find(root, "name") ? String(root, "", "name") : fallbackName;
        const json& params = Array(root, "", "parameters", false);
        // Parameters must be read before layers: conditions and speed parameters look them up and
        // store their indices.
        for (size_t i = 0; i < params.size(); ++i) ReadParameter(params[i], At("parameters", i));
        const json& layers = Array(root, "", "layers", true);
        if (layers.empty()) throw BadField("layers", "needs at least one layer");
        for (size_t i = 0; i < layers.size(); ++i) ReadLayer(layers[i], At("layers", i));
    }

private:
    // --- parameters ---

    void ReadParameter(const json& p, const std::string& path) {
        OnlyKeys(p, path, {"name", "type", "default"});
        AnimatorParameter param;
        param.name = String(p, path, "name");
        if (param.name.empty()) throw BadField(At(path, "name"), "must not be empty");
        param.nameHash = AnimatorStringToHash(param.name);
        // Compared by hash, because that is how lookups find a parameter. Two different names with
        // the same hash are refused too, as the second could never be reached.
        if (c_.FindParameter(param.nameHash) >= 0)
            throw BadField(At(path, "name"), "a second parameter named " + Quote(param.name));
        const std::string type = String(p, path, "type");
        const json* def = Find(p, "default");
        const std::string defPath = At(path, "default");
        if (type == "float") {
            param.type = AnimatorParameterType::Float;
            param.defaultFloat = Number(p, path, "default", 0);
        } else if (type == "int") {
            param.type = AnimatorParameterType::Int;
            // The test is on how the number is written, so 3 passes and 3.0 does not.
            if (def && !def->is_number_integer()) throw BadField(defPath, "expected a whole number");
            param.defaultInt = def ? def->get<int>() : 0;
        } else if (type == "bool") {
            param.type = AnimatorParameterType::Bool;
            param.defaultBool = Bool(p, path, "default", false);
        } else if (type == "trigger") {
            param.type = AnimatorParameterType::Trigger;
            // A trigger is raised at run time and spent by the transition that tests it, so a
            // starting value in the file is refused, not ignored.
            if (def) throw BadField(defPath, "a trigger has no default");
        } else {
            throw BadField(At(path, "type"),
                           "unknown type " + Quote(type) + " (float, int, bool or trigger)");
        }
        c_.parameters_.push_back(std::move(param));
    }

    // --- transitions ---

    AnimatorCondition ReadCondition(const json& j, const std::string& path) {
        OnlyKeys(j, path, {"parameter", "mode", "threshold"});
        AnimatorCondition cond;
        const std::string name = String(j, path, "parameter");
        // The index is stored in place of the name. It stays right because the parameter list is
        // complete before the first layer is read.
        cond.parameter = c_.FindParameter(AnimatorStringToHash(name));
        if (cond.parameter < 0) throw BadField(At(path, "parameter"), "unknown parameter " + Quote(name));
        const AnimatorParameterType type = c_.parameters_[cond.parameter].type;
        const std::string mode = String(j, path, "mode");
        const bool isFlag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        const bool isNumber = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        // Each mode is paired with the types that Animator::Holds can test it on. If and IfNot
        // read the flag, Greater and Less read either kind of number, and Equals and NotEqual read
        // the int field, so a float parameter is refused there.
        bool fits;
        if (mode == "If" || mode == "IfNot") {
            cond.mode = mode == "If" ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
            fits = isFlag;
        } else if (mode == "Greater" || mode == "Less") {
            cond.mode = mode == "Greater" ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
            fits = isNumber;
        } else if (mode == "Equals" || mode == "NotEqual") {
            cond.mode = mode == "Equals" ? AnimatorConditionMode::Equals : AnimatorConditionMode::NotEqual;
            fits = type == AnimatorParameterType::Int;
        } else {
            throw BadField(At(path, "mode"),
                           "unknown mode " + Quote(mode) + " (If, IfNot, Greater, Less, Equals or NotEqual)");
        }
        if (!fits) throw BadField(At(path, "mode"), mode + " does not apply to parameter " + Quote(name));
        const bool needsThreshold = isNumber;
        // A threshold is required for numbers and refused for flags. A forgotten one would
        // otherwise compare against 0, and one on a flag would have no effect.
        if (needsThreshold && !Find(j, "threshold")) throw BadField(At(path, "threshold"), "missing");
        if (!needsThreshold && Find(j, "threshold"))
            throw BadField(At(path, "threshold"), "not used with " + mode);
        cond.threshold = Number(j, path, "threshold", 0);
        return cond;
    }

    AnimatorTransition ReadTransition(const json& j, const std::string& path,
                                      const std::vector<std::string>& stateNames, bool anyState) {
        // canTransitionToSelf is accepted only on any-state transitions, since stepping checks it
        // only there. A state's own transition that leads back to itself needs no permission.
        if (anyState) {
            OnlyKeys(j, path, {"to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
        } else {
            OnlyKeys(j, path, {"to", "conditions", "exitTime", "duration", "offset"});
        }
        AnimatorTransition t;
        const std::string to = String(j, path, "to");
        t.destination = -1;
        // The position in stateNames is also the position in the layer's states, so it serves as
        // the destination index. ReadLayer has already refused duplicate names, so at most one
        // entry matches.
        for (size_t i = 0; i < stateNames.size(); ++i) {
            if (stateNames[i] == to) t.destination = static_cast<int>(i);
        }
        if (t.destination < 0) throw BadField(At(path, "to"), "unknown state " + Quote(to));
        const json& conds = Array(j, path, "conditions", false);
        for (size_t i = 0; i < conds.size(); ++i)
            t.conditions.push_back(ReadCondition(conds[i], At(At(path, "conditions"), i)));
        // Presence decides, not the value: an exit time of 0 is a real exit at the start of a
        // cycle, while leaving the field out means the transition waits for its conditions alone.
        t.hasExitTime = Find(j, "exitTime") != nullptr;
        t.exitTime = Number(j, path, "exitTime", 0);
        if (t.exitTime < 0) throw BadField(At(path, "exitTime"), "must not be negative");
        // With neither, Holds and ExitTimeReached would both answer true on each test.
        if (!t.hasExitTime && t.conditions.empty())
            throw BadField(path, "needs conditions or an exit time, or it would fire every frame");
        t.duration = Number(j, path, "duration", 0);
        // A duration of 0 is allowed and makes the change instant, without a blend.
        if (t.duration < 0) throw BadField(At(path, "duration"), "must not be negative");
        t.offset = Number(j, path, "offset", 0);
        // The offset becomes the destination's normalised start time, so 0.5 enters it halfway
        // through its cycle.
        if (t.offset < 0 || t.offset > 1) throw BadField(At(path, "offset"), "must lie within 0..1");
        t.canTransitionToSelf = Bool(j, path, "canTransitionToSelf", false);
        return t;
    }

    // --- states and layers ---

    MotionCurve ReadMotion(const json& j, const std::string& path) {
        // The keys field picks the form. Once it is there, "per" and a position or rotation beside
        // it are refused as unknown, so the two forms cannot be mixed.
        if (Find(j, "keys")) {
            OnlyKeys(j, path, {"keys"});
            const json& keys = Array(j, path, "keys", true);
            if (keys.empty()) throw BadField(At(path, "keys"), "needs at least one key");
            std::vector<MotionKey> out;
            for (size_t i = 0; i < keys.size(); ++i) {
                const std::string kp = At(At(path, "keys"), i);
                OnlyKeys(keys[i], kp, {"time", "position", "rotation"});
                if (!Find(keys[i], "time")) throw BadField(At(kp, "time"), "missing");
                MotionKey k{Number(keys[i], kp, "time", 0), Vec3(keys[i], kp, "position"),
                            Vec3(keys[i], kp, "rotation")};
                if (k.time < 0 || k.time > 1) throw BadField(At(kp, "time"), "must lie within 0..1");
                // Equal times are allowed and only a step back is refused: 0, 0.5, 0.5, 1 passes,
                // while 0.4 after 0.5 does not.
                if (!out.empty() && k.time < out.back().time)
                    throw BadField(At(kp, "time"), "keys must rise in time");
                out.push_back(k);
            }
            return MotionCurve::FromKeys(std::move(out));
        }
        OnlyKeys(j, path, {"per", "position", "rotation"});
        // The constant form gives one movement and says what it is measured over. There is no
        // default for "per", as the same numbers mean different speeds in the two cases unless a
        // cycle lasts one second.
        const std::string per = String(j, path, "per");
        const Vector3 position = Vec3(j, path, "position"), rotation = Vec3(j, path, "rotation");
        if (per == "second") return MotionCurve::PerSecond(position, rotation);
        if (per == "cycle") return MotionCurve::PerCycle(position, rotation);
        throw BadField(At(path, "per"), "expected \"second\" or \"cycle\"");
    }

    // Builds the layer in a local and adds it to the controller only at the end. The order inside
    // matters: the layer name goes into the states' full-path hashes, and the state names must be
    // known before a transition or the default state is resolved.
    void ReadLayer(const json& j, const std::string& path) {
        OnlyKeys(j, path, {"name", "defaultState", "states", "anyState"});
        AnimatorLayer layer;
        layer.name = String(j, path, "name");
        for (const AnimatorLayer& other : c_.layers_) {
            if (other.name == layer.name)
                throw BadField(At(path, "name"), "a second layer named " + Quote(layer.name));
        }
        const json& states = Array(j, path, "states", true);
        if (states.empty()) throw BadField(At(path, "states"), "needs at least one state");

        // Names first: transitions may lead to states further down the list.
        std::vector<std::string> names;
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string sp = At(At(path, "states"), i);
            // ReadState checks this again, but the name is read here first, and without the test a
            // stray number in the list would be reported as a missing name.
            if (!states[i].is_object()) throw BadField(sp, "expected an object");
            std::string name = String(states[i], sp, "name");
            if (name.empty()) throw BadField(At(sp, "name"), "must not be empty");
            for (const std::string& n : names) {
                // The hash is compared as well, since FindState goes by hash and would only ever
                // return the first of two states that share one.
                if (n == name || AnimatorStringToHash(n) == AnimatorStringToHash(name))
                    throw BadField(At(sp, "name"), "a second state named " + Quote(name));
            }
            names.push_back(std::move(name));
        }
        for (size_t i = 0; i < states.size(); ++i) {
            // States are added in the order of names, which keeps the indices stored in
            // transitions valid. The layer is passed along for its name only.
            layer.states.push_back(ReadState(states[i], At(At(path, "states"), i), layer, names));
        }
        const std::string def = String(j, path, "defaultState", false);
        if (!def.empty()) {
            // Set to -1 so that a name matching no state shows up after the loop. If the field is
            // left out, the layer keeps the value it was created with.
            layer.defaultState = -1;
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == def) layer.defaultState = static_cast<int>(i);
            }
            if (layer.defaultState < 0)
                throw BadField(At(path, "defaultState"), "unknown state " + Quote(def));
        }
        const json& any = Array(j, path, "anyState", false);
        for (size_t i = 0; i < any.size(); ++i) {
            // Read with the same list of names, so an any-state transition can lead only to states
            // of its own layer.
            layer.anyStateTransitions.push_back(
                ReadTransition(any[i], At(At(path, "anyState"), i), names, true));
        }
        c_.layers_.push_back(std::move(layer));
    }

    AnimatorState ReadState(const json& j, const std::string& path, const AnimatorLayer& layer,
                            const std::vector<std::string>& names) {
        OnlyKeys(j, path, {"name", "length", "loop", "speed", "speedParameter", "motion", "transitions"});
        AnimatorState s;
        s.name = String(j, path, "name");
        s.nameHash = AnimatorStringToHash(s.name);
        // A state can be addressed by its short name or with its layer in front: state "Run" in
        // layer "Base" is also found by the hash of "Base.Run".
        s.fullPathHash = AnimatorStringToHash(layer.name + "." + s.name);
        s.length = Number(j, path, "length", 1);
        // Rate divides by the length, so 0 must not get through. Written as a negated test so that
        // a NaN would be refused as well.
        if (!(s.length > 0)) throw BadField(At(path, "length"), "must be above 0 seconds");
        s.loop = Bool(j, path, "loop", false);
        // Not limited in sign: a negative speed plays the state backwards, and its exit times are
        // then not reached.
        s.speed = Number(j, path, "speed", 1);
        const std::string speedParam = String(j, path, "speedParameter", false);
        if (Find(j, "speedParameter")) {
            s.speedParameter = c_.FindParameter(AnimatorStringToHash(speedParam));
            // The parameter must be a float because the animator reads its float field as the
            // multiplier without looking at the type. The range test comes first, so -1 is never
            // used as an index.
            if (s.speedParameter < 0 || c_.parameters_[s.speedParameter].type != AnimatorParameterType::Float)
                throw BadField(At(path, "speedParameter"),
                               "expected the name of a float parameter, got " + Quote(speedParam));
        }
        if (const json* m = Find(j, "motion")) s.motion = ReadMotion(*m, At(path, "motion"));
        const json& ts = Array(j, path, "transitions", false);
        for (size_t i = 0; i < ts.size(); ++i) {
            s.transitions.push_back(ReadTransition(ts[i], At(At(path, "transitions"), i), names, false));
        }
        return s;
    }

    AnimatorController& c_;
};

// --- loading ---

int AnimatorController::FindParameter(int nameHash) const {
    // Returns the position in the list, which is also the position of the value in each animator,
    // or -1. The reader keeps the hashes unique, so the first match is the only one.
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(int layer, int stateHash) const {
    // Answers -1 for a layer out of range, so callers may pass one unchecked, as PlayState does
    // with -1 when its search finds nothing.
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[layer].states;
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == stateHash || states[i].fullPathHash == stateHash)
            return static_cast<int>(i);
    }
    return -1;
}

// Turns the text into a complete controller or returns null with the reason in error, which may
// itself be null. The source is used for the error prefix and the fallback name and is not opened
// here.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text,
                                                                    const std::string& source,
                                                                    std::string* error) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<const AnimatorController> {
        if (error) *error = source + ": " + what;
        return nullptr;
    };
    json root;
    // Nesting is checked on the raw text, before the parser builds anything from it.
    if (std::string deep = JsonDepthError(text); !deep.empty()) return fail("not valid JSON: " + deep);
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Malformed text, and numbers no double holds ("1e999"), which the parser reports
        // as out of range rather than as a parse error.
        return fail(std::string("not valid JSON: ") + e.what());
    }
    auto controller = std::make_shared<AnimatorController>();
    try {
        // The stem drops the folder and the last extension: "anim/hero.json" falls back to the
        // name "hero".
        AnimatorControllerReader(*controller).Read(root, std::filesystem::path(source).stem().string());
    } catch (const BadField& e) {
        return fail(e.what());
    } catch (const json::exception& e) {
        return fail(e.what());  // a number too large for its field, and the like
    }
    // Success empties the text, so a message left in the same string by an earlier call is not
    // taken for a new failure.
    if (error) error->clear();
    return controller;
}

// Reads the whole file and hands it to Parse without caching, so each call builds a separate
// controller. The path becomes the source and so appears in error messages.
std::shared_ptr<const AnimatorController> AnimatorController::LoadFile(const std::string& path,
                                                                       std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be read";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

// Loads a path below the content folder once and then hands out the same object. Animators can
// share it because it is const and each keeps its own parameter values and layer times.
std::shared_ptr<const AnimatorController> AnimatorController::LoadContent(const std::string& relativePath,
                                                                          std::string* error) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    // The key is the path as written, so two spellings of one file are loaded separately. A hit
    // returns without touching error, so callers should judge by the pointer.
    if (auto it = cache.find(relativePath); it != cache.end()) return it->second;
    auto controller = LoadFile((std::filesystem::path(Paths::ContentPath()) / relativePath).string(), error);
    // Only successes are kept, so a file that could not be read is tried again on the next
    // request.
    if (controller) cache.emplace(relativePath, controller);
    return controller;
}

}  // namespace engine
