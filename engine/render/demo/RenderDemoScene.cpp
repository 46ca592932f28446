/*
 * Fills a scene with a small obstacle course that shows meshes, materials, characters, labels and
 * particle effects together. BuildRenderDemoScene resets the shared render settings, then places
 * camera, light, course, characters and effects, with the course running along +z. Helpers make
 * the blocks, characters and labels. Once the scene updates, two small components turn the
 * sweeping bar and move the hopping character.
 */
#include "engine/render/demo/RenderDemoScene.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PrimitiveCharacter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldLabel.h"

namespace engine {
namespace {

// Turns its object about the world's up axis.
class DemoSpinner : public Component {
public:
    // The sweeper sets 45 instead, a full turn in 8 seconds.
    float degreesPerSecond = 60;
    void Update() override {
        // Scaled by the frame's time, so the speed does not depend on the frame rate.
        GetTransform().Rotate({0, degreesPerSecond * Time::DeltaTime(), 0}, Space::World);
    }
};

// Bobs a jumping character up and down in step with its jump and fall states.
class DemoHopper : public Component {
public:
    float height = 1.4f;  // metres
    float period = 1.3f;  // seconds per hop
    Vector3 base;
    // The rest position is taken once. Update sets base plus an offset rather than adding to the
    // last position, so no error builds up.
    void Start() override { base = GetTransform().LocalPosition(); }
    void Update() override {
        // The fraction of the current hop, from 0 to just under 1. It follows the global time, not
        // the moment this component started, and period must not be zero.
        float t = std::fmod(Time::GetTime(), period) / period;
        // A parabola, 0 at both ends and height in the middle: with 1.4 m, t = 0.25 gives 1.05 and
        // t = 0.5 gives 1.4.
        float y = 4.0f * height * t * (1.0f - t);
        GetTransform().SetLocalPosition(base + Vector3(0, y, 0));
        if (auto* c = GetComponent<PrimitiveCharacter>()) {
            // The first and last 8 percent, about 0.1 s each of a 1.3 s hop, count as standing.
            // The top of the arc at 0.5 divides jump from fall.
            const char* state = t < 0.08f || t > 0.92f ? "Idle" : (t < 0.5f ? "Jump" : "Fall");
            // The state is set only when it changes, not on every frame.
            if (c->stateName != state) c->SetState(state, 0, 0);
        }
    }
};

const Color WHITE(0.86f, 0.87f, 0.90f);
const Color PINK(1.0f, 0.42f, 0.62f);
const Color YELLOW(1.0f, 0.82f, 0.25f);
const Color CYAN(0.25f, 0.80f, 0.95f);
const Color ORANGE(1.0f, 0.56f, 0.22f);
const Color PURPLE(0.62f, 0.45f, 0.95f);
const Color GREEN(0.45f, 0.85f, 0.40f);
const Color GRASS(0.44f, 0.66f, 0.38f);

// The size becomes the local scale of the kind's base shape. The colour goes into this renderer's
// property block, so blocks differ in colour without a material each.
MeshRenderer* Block(Scene& scene, const std::string& name, MeshKind kind, const Vector3& at,
                    const Vector3& size, const Color& color, const Vector3& euler = Vector3::Zero(),
                    float tile = 0.02f) {
    GameObject* go = GameObject::CreateIn(scene, name);
    go->GetTransform().SetPosition(at);
    go->GetTransform().SetLocalScale(size);
    go->GetTransform().SetEulerAngles(euler);
    auto* r = go->AddComponent<MeshRenderer>();
    r->meshKind = kind;
    MaterialPropertyBlock block;
    block.SetColor(PROPERTY_COLOR, color);
    block.SetFloat(PROPERTY_SCALE_TILE, tile);
    r->SetPropertyBlock(block);
    return r;
}

PrimitiveCharacter* Character(Scene& scene, const std::string& name, const Vector3& at, float yaw,
                              const Color& shirt) {
    GameObject* go = GameObject::CreateIn(scene, name);
    go->GetTransform().SetPosition(at);
    go->GetTransform().SetEulerAngles({0, yaw, 0});
    auto* c = go->AddComponent<PrimitiveCharacter>();
    // Has to be set before ApplyColors, which would otherwise work from the old colour.
    c->bodyColor = shirt;
    c->ApplyColors();
    return c;
}

void Label(Scene& scene, Transform* parent, const Vector3& at, const std::string& text, float size,
           float maxDistance = 30) {
    GameObject* go = GameObject::CreateIn(scene, "Label", parent);
    // Relative to the parent, so the label moves along with it.
    go->GetTransform().SetLocalPosition(at);
    auto* l = go->AddComponent<WorldLabel>();
    l->text = text;
    l->fontSize = size;
    l->maxDistance = maxDistance;
}

}  // namespace

void BuildRenderDemoScene(Scene& scene) {
    // The settings are shared, so values left by an earlier scene are cleared before some are set
    // here.
    RenderSettings::Reset();
    RenderSettings& rs = RenderSettings::Current();
    rs.fogStartDistance = 30;
    rs.fogEndDistance = 150;
    rs.ambientIntensity = 0.75f;

    GameObject* cam = GameObject::CreateIn(scene, "Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 55;
    // Behind the runner and a little above, looking up the course as the follow camera would.
    cam->GetTransform().SetPosition({4.0f, 5.2f, -7.5f});
    // The direction depends on where the camera stands, so the position is set first.
    cam->GetTransform().LookAt({-0.8f, 1.6f, 12.0f});

    GameObject* sun = GameObject::CreateIn(scene, "Sun");
    sun->GetTransform().SetEulerAngles({52, 35, 0});
    sun->AddComponent<Light>();

    // The ground far below and the start pad.
    Block(scene, "Ground", MeshKind::Plane, {0, -4, 20}, {30, 1, 30}, GRASS, {}, 0.005f);
    // Centred at -0.5 and 1 tall, which puts its top at y = 0, the height the runner is placed at.
    Block(scene, "Start", MeshKind::Box, {0, -0.5f, 0}, {7, 1, 7}, WHITE);

    // Stepping stones up to a ramp, pillars, a bar that sweeps the path, and the finish.
    const Color steps[] = {PINK, YELLOW, CYAN, ORANGE, PURPLE};
    // Steps alternate between x -1.2 and 1.2, each 0.35 higher and 2.6 further on. The last, i =
    // 4, is at y 0.9 and z 15.9, level with RampBase. The bound must match the number of colours.
    for (int i = 0; i < 5; ++i) {
        float x = (i % 2 == 0 ? -1.2f : 1.2f);
        Block(scene, "Step" + std::to_string(i), MeshKind::Box, {x, -0.5f + 0.35f * i, 5.5f + 2.6f * i},
              {2.2f, 1, 2.2f}, steps[i]);
    }
    Block(scene, "RampBase", MeshKind::Box, {0, 0.9f, 20.5f}, {5, 1, 5}, GREEN);
    Block(scene, "Ramp", MeshKind::Wedge, {0, 2.4f, 24.5f}, {5, 2, 3}, ORANGE);
    Block(scene, "Top", MeshKind::Box, {0, 2.9f, 29}, {8, 1, 6}, WHITE);
    for (float x : {-3.0f, 3.0f}) {
        Block(scene, "Pillar", MeshKind::Cylinder, {x, 5.4f, 31.2f}, {0.7f, 2.0f, 0.7f}, PINK, {}, 0);
        Block(scene, "PillarCap", MeshKind::Sphere, {x, 7.6f, 31.2f}, {1.1f, 1.1f, 1.1f}, YELLOW, {}, 0);
    }
    Block(scene, "FinishBar", MeshKind::Box, {0, 7.4f, 31.2f}, {6.2f, 0.5f, 0.5f}, PURPLE, {}, 0);
    MeshRenderer* bumper =
        Block(scene, "Bumper", MeshKind::Sphere, {-3.2f, 1.6f, 21.0f}, {1.6f, 1.6f, 1.6f}, CYAN, {}, 0);
    // The bumper gets a material of its own, so the smoothness set next does not reach other
    // blocks.
    bumper->material = Material::Create("Glossy", Color::White());
    bumper->material->smoothness = 0.9f;

    // An unscaled pivot without a mesh: the spinner turns it and the bar, its child, sweeps round
    // with it. SweeperPost is no child and stands still.
    GameObject* hub = GameObject::CreateIn(scene, "Sweeper");
    hub->GetTransform().SetPosition({0, 1.0f, 20.5f});
    hub->AddComponent<DemoSpinner>()->degreesPerSecond = 45;
    GameObject* bar = GameObject::CreateIn(scene, "Bar", &hub->GetTransform());
    // A capsule on its side: 4.6 m long, 0.35 m thick.
    bar->GetTransform().SetLocalPosition({0, 0.9f, 0});
    // A quarter turn about z lays the capsule's long y axis along the hub's x, so the 2.3 in the
    // scale stretches it sideways.
    bar->GetTransform().SetLocalEulerAngles({0, 0, 90});
    bar->GetTransform().SetLocalScale({0.35f, 2.3f, 0.35f});
    auto* barRenderer = bar->AddComponent<MeshRenderer>();
    barRenderer->meshKind = MeshKind::Capsule;
    MaterialPropertyBlock barBlock;
    barBlock.SetColor(PROPERTY_COLOR, Color(0.95f, 0.25f, 0.25f));
    barBlock.SetFloat(PROPERTY_EMISSIVE_INTENSITY, 0.15f);
    barRenderer->SetPropertyBlock(barBlock);
    Block(scene, "SweeperPost", MeshKind::Cylinder, {0, 1.65f, 20.5f}, {0.35f, 0.5f, 0.35f}, WHITE, {}, 0);

    // A see-through block, half faded.
    MeshRenderer* ghost =
        Block(scene, "Ghost", MeshKind::Box, {3.3f, 0.6f, 13.0f}, {1.6f, 1.6f, 1.6f}, CYAN, {}, 0);
    MaterialPropertyBlock ghostBlock;
    // Reading the present block first keeps the colour and tile that Block stored; a fresh block
    // would hold the fade alone.
    ghost->GetPropertyBlock(ghostBlock);
    ghostBlock.SetFloat(PROPERTY_FADE, 0.45f);
    ghost->SetPropertyBlock(ghostBlock);

    // The characters.
    PrimitiveCharacter* runner = Character(scene, "Runner", {0.4f, 0, 1.0f}, -35, Color(0.95f, 0.38f, 0.22f));
    runner->SetState("Run", 0, 6.5f);
    Label(scene, &runner->GetTransform(), {0, 2.3f, 0}, "<b><color=#FFD23F>You</color></b>", 3);
    PrimitiveCharacter* hopper =
        Character(scene, "Hopper", {1.2f, 0.55f, 8.1f}, -10, Color(0.30f, 0.55f, 0.95f));
    // The hopper stands at x 1.2 and z 8.1, the place of Step1. DemoHopper takes that as its base
    // and drives height and state from there.
    hopper->GetGameObject().AddComponent<DemoHopper>();
    // The height 3.4 is the upper side of the Top block: its centre at 2.9 plus half its height of
    // 1.
    PrimitiveCharacter* winner =
        Character(scene, "Winner", {0.0f, 3.4f, 30.0f}, 200, Color(0.35f, 0.80f, 0.45f));
    winner->SetState("Victory", 0, 0);

    GameObject* finish = GameObject::CreateIn(scene, "Finish");
    finish->GetTransform().SetPosition({0, 3.4f, 31.2f});
    // The camera is about 39 m away, so the default reach of 30 would hide this label. With 80 the
    // fade starts only at 64 m.
    Label(scene, &finish->GetTransform(), {0, 5.2f, 0}, "<b>FINISH</b>", 12, 80);
    auto* fx = finish->AddComponent<ParticleEffect>();
    fx->preset = ParticlePreset::WinFirework;
    fx->playOnAwake = true;
    fx->loop = true;
    fx->seed = 7;

    GameObject* checkpoint = GameObject::CreateIn(scene, "Checkpoint");
    // Takes x and y from the last step, and nearly its z of 15.9, so it has to move when the steps
    // do.
    checkpoint->GetTransform().SetPosition({-1.2f, 0.9f, 16.0f});
    auto* cpFx = checkpoint->AddComponent<ParticleEffect>();
    cpFx->preset = ParticlePreset::CheckpointFirework;
    cpFx->playOnAwake = true;
    cpFx->loop = true;
    cpFx->seed = 3;
}

}  // namespace engine
