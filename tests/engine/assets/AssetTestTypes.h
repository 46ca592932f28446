#pragma once
// Components, structs, enums and assets that exercise every field kind of the registry.
#include <string>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace asset_test {

enum class Gait { Idle = 0, Walk = 1, Sprint = 5 };
enum class Bare { Zero, One };  // not registered: integers only

struct Waypoint {
    engine::Vector3 point;
    float wait = 0;  // s
    engine::Ref<engine::GameObject> marker;
};

struct Tuning {
    float gravity = -9.8f;  // m/s²
    std::vector<float> steps;
    Gait gait = Gait::Idle;
    engine::TemplateRef effect;
    engine::AssetRef<Tuning> fallback;
};

// Reads itself with its own loader (REGISTER_ASSET_LOADER): the file's first line.
struct Note {
    std::string text;
};

class Mover : public engine::Component {
public:
    float speed = 1;  // m/s
};

class FastMover : public Mover {
public:
    float boost = 2;
};

// Holds one field of every kind, and records what it saw when it woke up.
class Probe : public engine::Component {
public:
    bool flag = false;
    int count = 0;
    unsigned char small = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    Gait gait = Gait::Idle;
    Bare bare = Bare::Zero;
    engine::Vector2 size;
    engine::Vector3 offset;
    engine::Quaternion turn;
    engine::Color tint;
    std::vector<int> numbers;
    std::vector<bool> switches;
    std::vector<Waypoint> route;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Mover> mover;
    engine::Ref<Probe> partner;
    std::vector<engine::Ref<engine::GameObject>> others;
    engine::TemplateRef spawn;
    engine::AssetRef<Tuning> tuning;

    void Awake() override;
    bool awoken = false;
    bool targetSetAtAwake = false;
    bool partnerSetAtAwake = false;
    static int awakeCount;
};

// Registered without fields.
class Beacon : public engine::Component {};

// Not registered: clones leave it out.
class Unlisted : public engine::Component {};

}  // namespace asset_test

// The test program's registrations.
void RegisterAssetTestTypes();
