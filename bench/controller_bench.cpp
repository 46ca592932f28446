// Our CharacterController against Bullet's btKinematicCharacterController, in one process and
// one collision world, on the same course with the same capsule (radius, height, margin), step
// height and slope limit, fixed 1/60 s steps and the same scripted inputs.
//
// The course is a row of stations, each built twice (one copy per controller, 200 m apart):
// ramps of 0 to 80 degrees in 10-degree steps, 0.3 m stairs, 0.05 m and 0.3 m bumps, a wall of
// 0.2 m pillars, a 40-degree funnel, vertical, horizontal and rotating platforms, a low
// ceiling, open-air jumps, standing still, and a start inside a block. Every character visits
// every station in turn.
//
// Timing runs under Google Benchmark for 1, 10 and 50 characters, ours and the reference
// interleaved, each after an untimed warm-up. Two figures per step: the move plus ground test
// of every character, and the world's own step (transform sync, broadphase, the reference's
// ghost pair caching) timed apart; the ratios printed at the end are the reference's median
// over ours, for the moves alone and for moves and world step together. A separate untimed run scores both on
// penetration, pillar pass-through, grounded answers at jump apexes, stairs, steep slopes,
// standing jitter and platform drift.
//
//   controller_bench [google benchmark flags]      timing, then scores
//   controller_bench --scores-only                 scores only
//   controller_bench --instructions ours|bullet N  one timed cycle for callgrind:
//     valgrind --tool=callgrind --toggle-collect='*TimedPart*'
//         build/bench/controller_bench --instructions ours 10
//   (only the two TimedPart functions match the pattern: a pattern that also matched a function
//   they call would switch collection off again inside it)
//
// Sections: settings · course · controllers · schedule · measurements · scores · timing · main
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/ColliderBody.h"
#include "engine/physics/internal/Convert.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::detail::FromBt;
using engine::detail::ToBt;

// ---------------------------------------------------------------- settings

constexpr float DT = 1.0f / 60.0f;
constexpr float RADIUS = 0.4f;         // m
constexpr float HEIGHT = 1.8f;         // end to end, m
constexpr float MARGIN = 0.02f;        // the reference's added margin; our skin width, m
constexpr float STEP_HEIGHT = 0.35f;   // m: the 0.3 m stairs with room to spare
constexpr float SLOPE_LIMIT = 35.0f;   // degrees: the 40-degree funnel walls are too steep
constexpr float GRAVITY = 30.0f;       // m/s²
constexpr float FALL_SPEED = 15.0f;    // m/s
constexpr float JUMP_SPEED = 10.954f;  // m/s: a 2 m jump
constexpr float GROUND_HOLD = -3.5f;   // m/s, our motor's push onto the ground

constexpr int MAX_CHARACTERS = 50;
constexpr int LANES = 3;
constexpr int TIMED_STATION_STEPS = 150;  // 2.5 s per station in the timing runs
constexpr int SCORE_STATION_STEPS = 700;  // 1 s to settle, 10 s on a platform, and a margin
constexpr int SCORE_CHARACTERS = 21;      // one per station at any time
constexpr int WARM_UP_STEPS = 300;
constexpr int REPETITIONS = 8;

enum class Kind {
    Ramp,
    Stairs,
    Bumps,
    Pillars,
    Funnel,
    Lift,
    Slide,
    Spin,
    LowCeiling,
    Jumps,
    Standing,
    Overlap
};
enum Controller { OURS = 0, BULLET = 1 };
const char* const CONTROLLER_NAMES[2] = {"ours", "bullet"};

// ---------------------------------------------------------------- course

struct Station {
    Kind kind = Kind::Standing;
    float value = 0;  // ramp angle, bump height
    Vector3 origin;   // where lane 1 starts, feet on the floor
    float laneSpacing = 4;
    std::vector<engine::Transform*> platforms;  // one per lane
    Vector3 platformHome;                       // centre of lane 1's platform at rest
};

engine::BoxCollider* AddBox(const Vector3& centre, const Vector3& size,
                            const Quaternion& rot = Quaternion::Identity()) {
    auto* go = engine::GameObject::Create("Course");
    go->GetTransform().SetPositionAndRotation(centre, rot);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    return box;
}

// A slab whose top face starts at `lowEdge` and rises along `dir` at `degrees`.
void AddSlope(const Vector3& lowEdge, const Vector3& dir, float degrees, float length, float width) {
    float yaw = std::atan2(-dir.z, dir.x) * engine::Mathf::Rad2Deg;
    Quaternion q =
        Quaternion::AngleAxis(yaw, Vector3::Up()) * Quaternion::AngleAxis(degrees, Vector3::Forward());
    const float thick = 0.5f;
    Vector3 edgeLocal(-length / 2, thick / 2, 0);
    AddBox(lowEdge - q * edgeLocal, {length, thick, width}, q);
}

// Poses of the moving platforms at course step t.
Vector3 PlatformCentre(const Station& s, int lane, int t) {
    float time = t * DT;
    Vector3 home = s.platformHome + Vector3(0, 0, (lane - 1) * s.laneSpacing);
    switch (s.kind) {
        case Kind::Lift:
            return home + Vector3(0, 1.5f * std::sin(2 * engine::Mathf::PI * time / 4.0f), 0);
        case Kind::Slide:
            return home + Vector3(3.0f * std::sin(2 * engine::Mathf::PI * time / 5.0f), 0, 0);
        default:
            return home;
    }
}
float PlatformYaw(const Station& s, int t) {
    return s.kind == Kind::Spin ? 45.0f * t * DT : 0.0f;
}

Station BuildStation(Kind kind, float value, const Vector3& origin) {
    Station s;
    s.kind = kind;
    s.value = value;
    s.origin = origin;
    if (kind == Kind::Funnel) s.laneSpacing = 12;
    if (kind == Kind::Lift || kind == Kind::Slide || kind == Kind::Spin) s.laneSpacing = 8;
    float width = LANES * s.laneSpacing + 4;
    AddBox(origin + Vector3(10, -0.5f, 0), {44, 1, width});
    auto lane = [&](int i) { return origin + Vector3(0, 0, (i - 1) * s.laneSpacing); };
    switch (kind) {
        case Kind::Ramp:
            if (value > 0) AddSlope(origin + Vector3(4, 0, 0), Vector3::Right(), value, 10, width);
            break;
        case Kind::Stairs:
            for (int i = 0; i < 8; ++i) {
                float h = 0.3f * (i + 1);
                AddBox(origin + Vector3(4 + 0.6f * i + 0.3f, h / 2, 0), {0.6f, h, width});
            }
            AddBox(origin + Vector3(4 + 4.8f + 3, 1.2f, 0), {6, 2.4f, width});
            break;
        case Kind::Bumps:
            for (int i = 0; i < 6; ++i)
                AddBox(origin + Vector3(4 + 1.5f * i, value / 2, 0), {0.4f, value, width});
            break;
        case Kind::Pillars:
            for (float z = -width / 2 + 0.25f; z < width / 2; z += 0.5f) {
                AddBox(origin + Vector3(6, 1.5f, z), {0.2f, 3, 0.2f});
            }
            break;
        case Kind::Funnel:
            for (int i = 0; i < LANES; ++i) {
                for (Vector3 d : {Vector3::Right(), Vector3::Left(), Vector3::Forward(), Vector3::Back()}) {
                    AddSlope(lane(i) + d * 0.6f, d, 40, 6, 8);
                }
            }
            break;
        case Kind::Lift:
        case Kind::Slide:
        case Kind::Spin: {
            s.platformHome = origin + Vector3(6, 1.5f, 0);
            Vector3 size = kind == Kind::Spin ? Vector3(6, 0.5f, 6) : Vector3(4, 0.5f, 4);
            for (int i = 0; i < LANES; ++i) {
                auto* p = AddBox(PlatformCentre(s, i, 0), size);
                s.platforms.push_back(&p->GetTransform());
            }
            break;
        }
        case Kind::LowCeiling:
            AddBox(origin + Vector3(13, 2.3f + 0.5f, 0), {22, 1, width});
            break;
        case Kind::Overlap:
            for (int i = 0; i < LANES; ++i) AddBox(lane(i) + Vector3(0, 0.5f, 0), {3, 1, 3});
            break;
        case Kind::Jumps:
        case Kind::Standing:
            break;
    }
    return s;
}

std::vector<Station> BuildCourse(float z) {
    std::vector<Station> course;
    auto add = [&](Kind k, float v = 0) {
        // Centred on the origin: far from it, float positions alone drift by a millimetre.
        float x = (static_cast<float>(course.size()) - 10) * 45.0f;
        course.push_back(BuildStation(k, v, Vector3(x, 0, z)));
    };
    for (int a = 0; a <= 80; a += 10) add(Kind::Ramp, static_cast<float>(a));
    add(Kind::Stairs);
    add(Kind::Bumps, 0.05f);
    add(Kind::Bumps, 0.3f);
    add(Kind::Pillars);
    add(Kind::Funnel);
    add(Kind::Lift);
    add(Kind::Slide);
    add(Kind::Spin);
    add(Kind::LowCeiling);
    add(Kind::Jumps);
    add(Kind::Standing);
    add(Kind::Overlap);
    return course;
}

void MovePlatforms(const std::vector<Station>& course, int t) {
    for (const Station& s : course) {
        for (int i = 0; i < static_cast<int>(s.platforms.size()); ++i) {
            s.platforms[i]->SetPositionAndRotation(PlatformCentre(s, i, t),
                                                   Quaternion::AngleAxis(PlatformYaw(s, t), Vector3::Up()));
        }
    }
}

// ---------------------------------------------------------------- controllers

struct Input {
    Vector3 walk;   // m/s
    Vector3 carry;  // the platform's displacement at the character this step, m
    bool jump = false;
};

btDiscreteDynamicsWorld& World() {
    return engine::detail::PhysicsWorld::I().Bt();
}

// Ours, driven as the game's motor drives it: gravity, a ground hold and jumps are the
// motor's; the controller moves and reports.
struct Ours {
    engine::CharacterController* cc = nullptr;
    float vy = 0;
    bool grounded = false;

    void Create() {
        auto* go = engine::GameObject::Create("Ours");
        cc = go->AddComponent<engine::CharacterController>();
        cc->radius = RADIUS;
        cc->height = HEIGHT;
        cc->center = {0, HEIGHT / 2, 0};
        cc->skinWidth = MARGIN;
        cc->stepOffset = STEP_HEIGHT;
        cc->slopeLimit = SLOPE_LIMIT;
    }
    void SetActive(bool on) { cc->SetEnabled(on); }
    void Place(const Vector3& feet) {
        cc->GetTransform().SetPosition(feet);
        vy = 0;
        grounded = false;
    }
    void Step(const Input& in) {
        if (in.jump && grounded) {
            vy = JUMP_SPEED;
        } else if (grounded && vy < 0) {
            vy = GROUND_HOLD;
        } else {
            vy = std::max(-FALL_SPEED, vy - GRAVITY * DT);
        }
        engine::CollisionFlags f = cc->Move(in.walk * DT + in.carry + Vector3(0, vy * DT, 0));
        if (vy > 0 && engine::HasFlag(f, engine::CollisionFlags::Above)) vy = 0;
        grounded = cc->IsGrounded();
    }
    Vector3 Centre() const { return cc->GetTransform().Position() + Vector3(0, HEIGHT / 2, 0); }
    float VerticalSpeed() const { return vy; }
    const btCollisionObject* Self() const {
        return cc->PhysicsBody() ? cc->PhysicsBody()->object.get() : nullptr;
    }
};

// The reference, used the way its own demos use it.
struct Reference {
    std::unique_ptr<btCapsuleShape> shape;
    std::unique_ptr<btPairCachingGhostObject> ghost;
    std::unique_ptr<btKinematicCharacterController> kcc;
    bool inWorld = false;
    bool grounded = false;

    void Create() {
        shape = std::make_unique<btCapsuleShape>(RADIUS, HEIGHT - 2 * RADIUS);
        ghost = std::make_unique<btPairCachingGhostObject>();
        ghost->setCollisionShape(shape.get());
        ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        kcc = std::make_unique<btKinematicCharacterController>(ghost.get(), shape.get(), STEP_HEIGHT,
                                                               btVector3(0, 1, 0));
        kcc->setGravity(btVector3(0, -GRAVITY, 0));
        kcc->setFallSpeed(FALL_SPEED);
        kcc->setJumpSpeed(JUMP_SPEED);
        kcc->setMaxSlope(SLOPE_LIMIT * engine::Mathf::Deg2Rad);
        SetActive(true);
    }
    void SetActive(bool on) {
        if (on == inWorld) return;
        if (on) {
            World().addCollisionObject(ghost.get(), btBroadphaseProxy::CharacterFilter,
                                       btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
        } else {
            World().removeCollisionObject(ghost.get());
        }
        inWorld = on;
    }
    void Place(const Vector3& feet) {
        kcc->reset(&World());
        kcc->warp(ToBt(feet + Vector3(0, HEIGHT / 2, 0)));
        grounded = false;
    }
    void Step(const Input& in) {
        if (in.jump && kcc->canJump()) kcc->jump();
        kcc->setWalkDirection(ToBt(in.walk * DT + in.carry));
        kcc->updateAction(&World(), DT);
        grounded = kcc->onGround();
    }
    Vector3 Centre() const { return FromBt(ghost->getWorldTransform().getOrigin()); }
    float VerticalSpeed() const { return kcc->getLinearVelocity().y(); }
    const btCollisionObject* Self() const { return ghost.get(); }
};

// ---------------------------------------------------------------- schedule

struct Visit {
    int station = -1, lane = 0;
    int steps = 0;
    Vector3 start;
    float maxHeight = -1e9f, maxX = -1e9f;
    float lastVy = 0;
    Vector3 platformLocal, jitterRef;
    bool jitterSet = false;
};

Vector3 Rotate(float yawDegrees, const Vector3& v) {
    return Quaternion::AngleAxis(yawDegrees, Vector3::Up()) * v;
}

Vector3 StartFeet(const Station& s, int lane, int t) {
    Vector3 laneOrigin = s.origin + Vector3(0, 0, (lane - 1) * s.laneSpacing);
    switch (s.kind) {
        case Kind::Lift:
        case Kind::Slide:
            return PlatformCentre(s, lane, t) + Vector3(0, 0.25f + MARGIN, 0);
        case Kind::Spin:
            return PlatformCentre(s, lane, t) + Rotate(PlatformYaw(s, t), {1.5f, 0.25f + MARGIN, 0});
        case Kind::Overlap:
            return laneOrigin + Vector3(0, 0.7f, 0);  // 0.3 m inside the block
        default:
            return laneOrigin + Vector3(0, MARGIN, 0);
    }
}

Input ScriptedInput(const Station& s, int lane, int k) {
    Input in;
    switch (s.kind) {
        case Kind::Ramp:
        case Kind::Bumps:
            in.walk = {5, 0, 0};
            break;
        case Kind::Stairs:
            in.walk = {4, 0, 0};
            break;
        case Kind::Pillars:
            in.walk = {10, 0, 0};
            break;
        case Kind::Funnel: {
            // Into a corner (along the crease of two walls) or straight at a wall.
            const Vector3 dirs[LANES] = {{3.54f, 0, 3.54f}, {5, 0, 0}, {-3.54f, 0, 3.54f}};
            in.walk = dirs[lane];
            break;
        }
        case Kind::LowCeiling:
            in.walk = {3, 0, 0};
            in.jump = k % 40 == 20;
            break;
        case Kind::Jumps:
            in.walk = {2, 0, 0};
            in.jump = k % 60 == 30;
            break;
        case Kind::Overlap:
            in.walk = k > 30 ? Vector3(3, 0, 0) : Vector3::Zero();
            break;
        default:
            break;
    }
    return in;
}

// The platform's displacement at `feet` from step t-1 to t.
Vector3 Carry(const Station& s, int lane, int t, const Vector3& feet) {
    if (s.platforms.empty()) return Vector3::Zero();
    Vector3 c0 = PlatformCentre(s, lane, t - 1), c1 = PlatformCentre(s, lane, t);
    float dyaw = PlatformYaw(s, t) - PlatformYaw(s, t - 1);
    return c1 + Rotate(dyaw, feet - c0) - feet;
}

// ---------------------------------------------------------------- measurements

// Deepest overlap of a capsule (the real one, without margin) with the course.
struct PenetrationProbe : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    const btCollisionObject* self;
    float depth = 0;
    PenetrationProbe(const btCollisionObject* p, const btCollisionObject* s) : probe(p), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const engine::detail::Link* l = engine::detail::LinkOf(o);
        return o != self && l && !l->controller && !l->trigger;  // the course only
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        depth = std::max(depth, -cp.getDistance());
        return 0;
    }
};

float Penetration(const Vector3& centre, const btCollisionObject* self) {
    static btCapsuleShape shape(RADIUS, HEIGHT - 2 * RADIUS);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    PenetrationProbe cb(&probe, self);
    World().contactTest(&probe, cb);
    return cb.depth;
}

// Height of the capsule's bottom above the course below it.
float GapBelow(const Vector3& centre) {
    struct CourseRay : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const engine::detail::Link* l =
                engine::detail::LinkOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return l && !l->controller;
        }
    };
    btVector3 from = ToBt(centre), to = ToBt(centre - Vector3(0, 50, 0));
    CourseRay ray(from, to);
    World().rayTest(from, to, ray);
    if (!ray.hasHit()) return 50;
    return ray.m_closestHitFraction * 50 - HEIGHT / 2;
}

// ---------------------------------------------------------------- scores

struct Scores {
    float deepestPenetration = 0;  // m, after any step
    int pillarRuns = 0, pillarPasses = 0;
    int apexChecks = 0, apexWrong = 0;
    int stairRuns = 0, stairClimbs = 0;
    int steepRuns = 0, steepRejected = 0;
    int gentleRuns = 0, gentleClimbed = 0;
    int bumpRuns = 0, bumpCrossings = 0;
    float standingJitter = 0;  // m
    float platformDrift = 0;   // m over 10 s
    int platformRuns = 0;
};

// One controller kind, its course copy and its characters.
template <class C>
struct Fleet {
    std::vector<Station> course;
    std::vector<C> chars;
    std::vector<Visit> visits;
    int active = 0;
    int t = 0;
    int stationSteps = TIMED_STATION_STEPS;

    void Build(float z) {
        course = BuildCourse(z);
        chars.resize(MAX_CHARACTERS);
        visits.resize(MAX_CHARACTERS);
        for (auto& c : chars) c.Create();
    }
    void Reset(int n, int steps) {
        active = n;
        stationSteps = steps;
        t = 0;
        for (int i = 0; i < MAX_CHARACTERS; ++i) {
            chars[i].SetActive(i < n);
            visits[i] = Visit{};
        }
        MovePlatforms(course, 0);
        engine::Physics::SyncTransforms();
    }
    int StationOf(int i) const { return (i + t / stationSteps) % static_cast<int>(course.size()); }
    int LaneOf(int i) const { return (i / static_cast<int>(course.size())) % LANES; }
};

struct Harness {
    Fleet<Ours> ours;
    Fleet<Reference> bullet;
    std::vector<Input> inputs;

    static Harness& I() {
        static Harness h;
        return h;
    }
    Harness() {
        // The reference's ghost objects learn their overlaps through this callback.
        World().getBroadphase()->getOverlappingPairCache()->setInternalGhostPairCallback(
            new btGhostPairCallback());
        ours.Build(-100);
        bullet.Build(100);
        inputs.resize(MAX_CHARACTERS);
        ours.Reset(0, TIMED_STATION_STEPS);
        bullet.Reset(0, TIMED_STATION_STEPS);
    }
};

template <class C>
void FinishVisit(Fleet<C>& f, int i, Scores& s) {
    Visit& v = f.visits[i];
    if (v.station < 0 || v.steps < f.stationSteps - 1) return;  // the last visit is cut short
    const Station& st = f.course[v.station];
    float rise = v.maxHeight - st.origin.y;
    float along = v.maxX - (st.origin.x);
    switch (st.kind) {
        case Kind::Ramp:
            if (st.value >= 40) {
                ++s.steepRuns;
                s.steepRejected += rise < STEP_HEIGHT + 0.1f;
            } else {
                ++s.gentleRuns;
                s.gentleClimbed += st.value == 0
                                       ? along > 8
                                       : rise > 0.8f * 10 * std::sin(st.value * engine::Mathf::Deg2Rad);
            }
            break;
        case Kind::Funnel:
            ++s.steepRuns;
            s.steepRejected += rise < STEP_HEIGHT + 0.1f;
            break;
        case Kind::Stairs:
            ++s.stairRuns;
            s.stairClimbs += rise > 2.4f - 0.1f;
            break;
        case Kind::Bumps:
            ++s.bumpRuns;
            s.bumpCrossings += along > 4 + 1.5f * 5 + 1;
            break;
        case Kind::Pillars:
            ++s.pillarRuns;
            s.pillarPasses += along > 6 + 0.1f;
            break;
        default:
            break;
    }
}

// Untimed bookkeeping after a step: station changes, scores, measurements.
template <class C>
void Observe(Fleet<C>& f, int i, int k, Scores& s) {
    C& c = f.chars[i];
    Visit& v = f.visits[i];
    const Station& st = f.course[v.station];
    Vector3 centre = c.Centre();
    Vector3 feet = centre - Vector3(0, HEIGHT / 2, 0);
    ++v.steps;
    s.deepestPenetration = std::max(s.deepestPenetration, Penetration(centre, c.Self()));
    v.maxHeight = std::max(v.maxHeight, feet.y);
    v.maxX = std::max(v.maxX, centre.x);

    float vy = c.VerticalSpeed();
    if (v.lastVy > 0 && vy <= 0 && k > 0) {
        // The apex of a jump (or its bump into a ceiling): nothing holds the character up.
        ++s.apexChecks;
        if (c.grounded && GapBelow(centre) > 0.1f) ++s.apexWrong;
    }
    v.lastVy = vy;

    if (st.kind == Kind::Standing) {
        if (k == 30) {
            v.jitterRef = feet;
            v.jitterSet = true;
        } else if (v.jitterSet) {
            s.standingJitter = std::max(s.standingJitter, Vector3::Distance(feet, v.jitterRef));
        }
    }
    if (!st.platforms.empty() && f.stationSteps >= SCORE_STATION_STEPS) {
        Vector3 c0 = PlatformCentre(st, v.lane, f.t);
        float yaw = PlatformYaw(st, f.t);
        if (k == 60) v.platformLocal = Rotate(-yaw, feet - c0);
        if (k == 60 + 600) {
            Vector3 ideal = c0 + Rotate(yaw, v.platformLocal);
            s.platformDrift = std::max(s.platformDrift, Vector3::Distance(feet, ideal));
            ++s.platformRuns;
        }
    }
}

// The timed part of a step: move and ground test for every active character.
template <class C>
__attribute__((noinline)) void MoveAll(Fleet<C>& f, const std::vector<Input>& inputs) {
    for (int i = 0; i < f.active; ++i) {
        f.chars[i].Step(inputs[i]);
        benchmark::DoNotOptimize(f.chars[i].grounded);
    }
}
// Callgrind's --toggle-collect names these two, and nothing they call matches the same pattern.
__attribute__((noinline)) void TimedPartOurs(Fleet<Ours>& f, const std::vector<Input>& in) {
    MoveAll(f, in);
}
__attribute__((noinline)) void TimedPartBullet(Fleet<Reference>& f, const std::vector<Input>& in) {
    MoveAll(f, in);
}

struct StepTimes {
    double moves = 0;  // s, move and ground test of every character
    double world = 0;  // s, the world's own step
};

// One fixed step of a fleet; returns the seconds spent in the timed parts.
template <class C>
StepTimes StepFleet(Fleet<C>& f, std::vector<Input>& inputs, Scores* scores) {
    StepTimes times;
    ++f.t;
    MovePlatforms(f.course, f.t);
    // The world's own step: platforms synced, pair cache kept (the reference's ghost objects
    // keep their overlaps here).
    auto w0 = std::chrono::steady_clock::now();
    engine::Physics::Simulate(DT);
    times.world = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    for (int i = 0; i < f.active; ++i) {
        int station = f.StationOf(i);
        int lane = f.LaneOf(i);
        int k = f.t % f.stationSteps;
        Visit& v = f.visits[i];
        if (v.station != station) {
            if (scores) FinishVisit(f, i, *scores);
            v = Visit{};
            v.station = station;
            v.lane = lane;
            v.start = StartFeet(f.course[station], lane, f.t);
            f.chars[i].Place(v.start);
        }
        const Station& st = f.course[station];
        inputs[i] = ScriptedInput(st, lane, k);
        Vector3 feet = f.chars[i].Centre() - Vector3(0, HEIGHT / 2, 0);
        inputs[i].carry = Carry(st, lane, f.t, feet);
    }
    auto t0 = std::chrono::steady_clock::now();
    if constexpr (std::is_same_v<C, Ours>) {
        TimedPartOurs(f, inputs);
    } else {
        TimedPartBullet(f, inputs);
    }
    auto t1 = std::chrono::steady_clock::now();
    if (scores) {
        for (int i = 0; i < f.active; ++i) Observe(f, i, f.t % f.stationSteps, *scores);
    }
    times.moves = std::chrono::duration<double>(t1 - t0).count();
    return times;
}

template <class C>
Scores RunScores(Fleet<C>& f, std::vector<Input>& inputs) {
    Scores s;
    f.Reset(SCORE_CHARACTERS, SCORE_STATION_STEPS);
    int steps = SCORE_STATION_STEPS * static_cast<int>(f.course.size());
    for (int i = 0; i < steps; ++i) StepFleet(f, inputs, &s);
    for (int i = 0; i < f.active; ++i) FinishVisit(f, i, s);
    f.Reset(0, TIMED_STATION_STEPS);
    return s;
}

// ---------------------------------------------------------------- timing

template <class C>
void RunTimed(benchmark::State& state, Fleet<C>& f) {
    Harness& h = Harness::I();
    int n = static_cast<int>(state.range(0));
    f.Reset(n, TIMED_STATION_STEPS);
    for (int i = 0; i < WARM_UP_STEPS; ++i) StepFleet(f, h.inputs, nullptr);
    f.Reset(n, TIMED_STATION_STEPS);
    double world = 0;
    for (auto _ : state) {
        StepTimes times = StepFleet(f, h.inputs, nullptr);
        world += times.world;
        state.SetIterationTime(times.moves);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["world_us"] = world * 1e6 / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["us_per_move"] = benchmark::Counter(
        static_cast<double>(state.iterations() * n),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
    f.Reset(0, TIMED_STATION_STEPS);
}

void BM_Ours(benchmark::State& state) {
    RunTimed(state, Harness::I().ours);
}
void BM_Bullet(benchmark::State& state) {
    RunTimed(state, Harness::I().bullet);
}

// One full course cycle per run, so every repetition times the same steps.
constexpr int TIMED_CYCLE = TIMED_STATION_STEPS * 21;
BENCHMARK(BM_Ours)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->UseManualTime()
    ->Iterations(TIMED_CYCLE)
    ->Repetitions(REPETITIONS)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bullet)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->UseManualTime()
    ->Iterations(TIMED_CYCLE)
    ->Repetitions(REPETITIONS)
    ->Unit(benchmark::kMicrosecond);

// Keeps every repetition's time per step, for the ratio at the end.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> seconds;    // "BM_Ours/10" -> per-step move times
    std::map<std::string, std::vector<double>> withWorld;  // the same with the world step added
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            const std::string key = r.run_name.function_name + "/" + r.run_name.args;
            const double moves = r.GetAdjustedRealTime() * 1e-6;
            seconds[key].push_back(moves);
            auto world = r.counters.find("world_us");
            withWorld[key].push_back(moves + (world != r.counters.end() ? world->second.value * 1e-6 : 0));
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]));
}

// ---------------------------------------------------------------- main

void PrintTable(const std::map<std::string, std::vector<double>>& perStep, bool& fastEnough) {
    std::printf("%6s %14s %10s %14s %10s %8s\n", "chars", "ours us", "spread", "bullet us", "spread",
                "ratio");
    fastEnough = true;
    for (int n : {1, 10, 50}) {
        auto a = perStep.find("BM_Ours/" + std::to_string(n));
        auto b = perStep.find("BM_Bullet/" + std::to_string(n));
        if (a == perStep.end() || b == perStep.end()) continue;
        auto spread = [](const std::vector<double>& v) {
            auto [lo, hi] = std::minmax_element(v.begin(), v.end());
            return *lo > 0 ? *hi / *lo - 1 : 0.0;
        };
        double ma = Median(a->second), mb = Median(b->second);
        double ratio = ma > 0 ? mb / ma : 0;
        std::printf("%6d %14.2f %9.1f%% %14.2f %9.1f%% %7.2fx\n", n, ma * 1e6, spread(a->second) * 100,
                    mb * 1e6, spread(b->second) * 100, ratio);
        fastEnough = fastEnough && ratio >= 1.3;
    }
}

void PrintRatios(const Collector& c, bool& fastEnough) {
    std::printf("\nMove plus ground test, per step (median of %d runs; spread = max/min - 1):\n",
                REPETITIONS);
    PrintTable(c.seconds, fastEnough);
    bool withWorldFaster = false;
    std::printf("\nMove, ground test and the world's step, per step (median of %d runs):\n", REPETITIONS);
    PrintTable(c.withWorld, withWorldFaster);
    std::printf("ours at least 1.3 times faster with the world step: %s\n", withWorldFaster ? "yes" : "NO");
}

bool PrintScores() {
    Harness& h = Harness::I();
    Scores s[2] = {RunScores(h.ours, h.inputs), RunScores(h.bullet, h.inputs)};
    std::printf("\nScores over one course cycle, %d characters, %d steps per station:\n", SCORE_CHARACTERS,
                SCORE_STATION_STEPS);
    std::printf("%-40s %14s %14s   %s\n", "", CONTROLLER_NAMES[0], CONTROLLER_NAMES[1], "goal for ours");
    auto frac = [](int a, int b) { return std::to_string(a) + "/" + std::to_string(b); };
    auto row = [](const char* name, const std::string& a, const std::string& b, const char* goal) {
        std::printf("%-40s %14s %14s   %s\n", name, a.c_str(), b.c_str(), goal);
    };
    auto num = [](double v, const char* fmt) {
        char buf[32];
        std::snprintf(buf, sizeof buf, fmt, v);
        return std::string(buf);
    };
    row("deepest penetration after a step (cm)", num(s[0].deepestPenetration * 100, "%.2f"),
        num(s[1].deepestPenetration * 100, "%.2f"), "< 1");
    row("passes through pillars at 10 m/s", frac(s[0].pillarPasses, s[0].pillarRuns),
        frac(s[1].pillarPasses, s[1].pillarRuns), "0");
    row("wrong grounded answers at jump apexes", frac(s[0].apexWrong, s[0].apexChecks),
        frac(s[1].apexWrong, s[1].apexChecks), "0");
    row("stairs climbed", frac(s[0].stairClimbs, s[0].stairRuns), frac(s[1].stairClimbs, s[1].stairRuns),
        "at least the reference");
    row("slopes above the limit rejected", frac(s[0].steepRejected, s[0].steepRuns),
        frac(s[1].steepRejected, s[1].steepRuns), "at least the reference");
    row("walkable slopes climbed (information)", frac(s[0].gentleClimbed, s[0].gentleRuns),
        frac(s[1].gentleClimbed, s[1].gentleRuns), "");
    row("bump rows crossed (information)", frac(s[0].bumpCrossings, s[0].bumpRuns),
        frac(s[1].bumpCrossings, s[1].bumpRuns), "");
    row("standing jitter (mm)", num(s[0].standingJitter * 1000, "%.3f"),
        num(s[1].standingJitter * 1000, "%.3f"), "< 1");
    row("platform drift in 10 s (cm)", num(s[0].platformDrift * 100, "%.2f"),
        num(s[1].platformDrift * 100, "%.2f"), "< 1");
    row("  platform rides measured", std::to_string(s[0].platformRuns), std::to_string(s[1].platformRuns),
        "");

    const Scores& o = s[0];
    const Scores& r = s[1];
    bool absolute = o.deepestPenetration < 0.01f && o.pillarPasses == 0 && o.apexWrong == 0 &&
                    o.standingJitter < 0.001f && o.platformDrift < 0.01f;
    // Positions are floats a few hundred metres from the origin: each step rounds them by tens
    // of micrometres, so distances within a millimetre (a tenth for jitter) count as equal.
    bool asGood = o.deepestPenetration <= r.deepestPenetration + 1e-3f && o.pillarPasses <= r.pillarPasses &&
                  o.apexWrong <= r.apexWrong && o.stairClimbs >= r.stairClimbs &&
                  o.steepRejected >= r.steepRejected && o.standingJitter <= r.standingJitter + 1e-4f &&
                  o.platformDrift <= r.platformDrift + 1e-3f;
    std::printf("score goals (absolute): %s\n", absolute ? "met" : "NOT met");
    std::printf("at least as good as the reference on every score: %s\n", asGood ? "yes" : "NO");
    return absolute && asGood;
}

int Instructions(int argc, char** argv) {
    // One timed cycle of one controller, for callgrind's instruction counts.
    bool oursOnly = argc > 2 && std::strcmp(argv[2], "ours") == 0;
    int n = argc > 3 ? std::max(1, std::min(MAX_CHARACTERS, std::atoi(argv[3]))) : 10;
    Harness& h = Harness::I();
    double total = 0, world = 0;
    auto run = [&](auto& fleet) {
        fleet.Reset(n, TIMED_STATION_STEPS);
        for (int i = 0; i < TIMED_CYCLE; ++i) {
            StepTimes times = StepFleet(fleet, h.inputs, nullptr);
            total += times.moves;
            world += times.world;
        }
        // The characters leave the world before the program ends.
        fleet.Reset(0, TIMED_STATION_STEPS);
    };
    if (oursOnly) {
        run(h.ours);
    } else {
        run(h.bullet);
    }
    std::printf("%s: %d characters, %d steps, %d moves, %.3f s in the timed part, %.3f s in world steps\n",
                oursOnly ? "ours" : "bullet", n, TIMED_CYCLE, TIMED_CYCLE * n, total, world);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0) return Instructions(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--scores-only") == 0) return PrintScores() ? 0 : 1;

    // Ours and the reference take turns: repetitions of all the runs are interleaved.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    for (int i = 1; i < argc; ++i)
        given = given || std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    if (!given) args.push_back(interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    Harness::I();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    bool fastEnough = false;
    PrintRatios(collector, fastEnough);
    std::printf("ours at least 1.3 times faster at the median: %s\n", fastEnough ? "yes" : "NO");
    PrintScores();
    return 0;  // a report, not a test: the figures above say how it went
}
