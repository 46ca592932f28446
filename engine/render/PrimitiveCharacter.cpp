/*
 * Builds a figure from primitive meshes hung on seven joints, and poses it every frame. Awake
 * creates the joints and parts, and Start looks for a pose source among the parents and snaps to
 * its state. From then on LateUpdate reads the state from the source, or from the component's own
 * fields when there is none, evaluates a pose and blends the joints toward it. A change of state
 * name records the current joints as the start of a new blend. Joints and parts are found by name
 * under "Model", so names tie the tables, the colours and the pose together.
 */
#include "engine/render/PrimitiveCharacter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// Joint pivots, relative to their parent joint (metres).
constexpr Vector3 HIP(0, 0.74f, 0);            // torso pivot, on the model
constexpr Vector3 NECK(0, 0.6f, 0);            // head pivot, on the torso
constexpr Vector3 SHOULDER(0.34f, 0.5f, 0);    // arm pivots, on the torso (x mirrored)
// Legs hang on the model, not on the torso, so a leaning torso does not drag the feet along.
constexpr Vector3 LEG_ROOT(0.135f, 0.74f, 0);  // leg pivots, on the model (x mirrored)

enum class Paint { Body, Skin, Leg, Shoe, Eye, EyeWhite, Hair };

// Part names must differ from each other and from the joint names, because FindDeep stops at the
// first match. `parent` must be a joint that BuildParts creates.
struct MeshPart {
    const char* name;
    const char* parent;  // a joint
    MeshKind kind;
    Vector3 position, scale;
    Paint paint;
};

// The figure's look: chunky limbs, a big round head, eyes with whites.
const MeshPart MESH_PARTS[] = {
    {"Body", "Torso", MeshKind::Capsule, {0, 0.3f, 0}, {0.58f, 0.34f, 0.42f}, Paint::Body},
    {"Face", "Head", MeshKind::Sphere, {0, 0.27f, 0}, {0.54f, 0.52f, 0.52f}, Paint::Skin},
    {"Hair", "Head", MeshKind::Sphere, {0, 0.38f, -0.035f}, {0.57f, 0.36f, 0.54f}, Paint::Hair},
    {"EyeWhiteL", "Head", MeshKind::Sphere, {-0.105f, 0.3f, 0.215f}, {0.13f, 0.15f, 0.08f}, Paint::EyeWhite},
    {"EyeWhiteR", "Head", MeshKind::Sphere, {0.105f, 0.3f, 0.215f}, {0.13f, 0.15f, 0.08f}, Paint::EyeWhite},
    {"EyeL", "Head", MeshKind::Sphere, {-0.1f, 0.29f, 0.245f}, {0.07f, 0.09f, 0.05f}, Paint::Eye},
    {"EyeR", "Head", MeshKind::Sphere, {0.1f, 0.29f, 0.245f}, {0.07f, 0.09f, 0.05f}, Paint::Eye},
    {"ArmMeshL", "ArmL", MeshKind::Capsule, {0, -0.25f, 0}, {0.16f, 0.27f, 0.16f}, Paint::Body},
    {"ArmMeshR", "ArmR", MeshKind::Capsule, {0, -0.25f, 0}, {0.16f, 0.27f, 0.16f}, Paint::Body},
    {"HandL", "ArmL", MeshKind::Sphere, {0, -0.54f, 0}, {0.17f, 0.17f, 0.17f}, Paint::Skin},
    {"HandR", "ArmR", MeshKind::Sphere, {0, -0.54f, 0}, {0.17f, 0.17f, 0.17f}, Paint::Skin},
    {"LegMeshL", "LegL", MeshKind::Capsule, {0, -0.34f, 0}, {0.21f, 0.34f, 0.21f}, Paint::Leg},
    {"LegMeshR", "LegR", MeshKind::Capsule, {0, -0.34f, 0}, {0.21f, 0.34f, 0.21f}, Paint::Leg},
    {"FootL", "LegL", MeshKind::Box, {0, -0.69f, 0.06f}, {0.2f, 0.1f, 0.32f}, Paint::Shoe},
    {"FootR", "LegR", MeshKind::Box, {0, -0.69f, 0.06f}, {0.2f, 0.1f, 0.32f}, Paint::Shoe},
};

}  // namespace

// The joints the pose turns, in the order of PrimitiveCharacter's blend arrays.
const std::array<const char*, 7> PrimitiveCharacter::JOINT_NAMES = {"Model", "Torso", "Head", "ArmL",
                                                                    "ArmR",  "LegL",  "LegR"};

namespace {

// One material serves all characters, so a change to it shows on every one of them. Colours that
// differ per character go into property blocks instead.
std::shared_ptr<Material> CharacterMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::Create("Character", Color::White());
        mat->scaleTile = 0;
        mat->tileContrast = 0;
        mat->smoothness = 0.45f;
        return mat;
    }();
    return m;
}

// Searches depth first, the root included, and returns the first match, or null when the name is
// nowhere below.
Transform* FindDeep(Transform& root, std::string_view name) {
    if (root.GetGameObject().Name() == name) return &root;
    for (Transform* child : root.Children()) {
        if (Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void PrimitiveCharacter::Awake() {
    BuildParts();
}

void PrimitiveCharacter::Start() {
    FindSource();
    // Comes after the search, so the first pose shown is already the source's and not the fields'
    // defaults.
    SnapPose();
}

void PrimitiveCharacter::BuildParts() {
    if (built_) return;
    built_ = true;
    // A copy of a built character already has its parts; it only needs its colours again.
    if (GetTransform().Find("Model")) {
        ApplyColors();
        return;
    }
    GameObject* model = GameObject::Create("Model", &GetTransform());
    auto joint = [](const char* name, Transform& parent, const Vector3& at) {
        GameObject* j = GameObject::Create(name, &parent);
        j->GetTransform().SetLocalPosition(at);
        return &j->GetTransform();
    };
    // The joints must stand before the parts loop, which looks them up by name. The torso comes
    // first because the head and arms hang on it.
    Transform* torso = joint("Torso", model->GetTransform(), HIP);
    joint("Head", *torso, NECK);
    joint("ArmL", *torso, {-SHOULDER.x, SHOULDER.y, SHOULDER.z});
    joint("ArmR", *torso, SHOULDER);
    joint("LegL", model->GetTransform(), {-LEG_ROOT.x, LEG_ROOT.y, LEG_ROOT.z});
    joint("LegR", model->GetTransform(), LEG_ROOT);
    for (const MeshPart& part : MESH_PARTS) {
        Transform* parent = FindDeep(model->GetTransform(), part.parent);
        GameObject* go = GameObject::Create(part.name, parent);
        // Positions are relative to the joint: a foot at -0.69 under a leg root at 0.74 has its
        // centre 0.05 above the model's origin, half its 0.1 height scale.
        go->GetTransform().SetLocalPosition(part.position);
        go->GetTransform().SetLocalScale(part.scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->meshKind = part.kind;
        r->material = CharacterMaterial();
    }
    ApplyColors();
}

// Call again after changing one of the colour fields, as the parts hold copies in their property
// blocks. A part that is missing or has lost its renderer is skipped.
void PrimitiveCharacter::ApplyColors() {
    Transform* model = GetTransform().Find("Model");
    if (!model) return;
    int colorId = Shader::PropertyToID(PROPERTY_COLOR);
    int tileId = Shader::PropertyToID(PROPERTY_SCALE_TILE);
    for (const MeshPart& part : MESH_PARTS) {
        Transform* t = FindDeep(*model, part.name);
        MeshRenderer* r = t ? t->GetGameObject().GetComponent<MeshRenderer>() : nullptr;
        if (!r) continue;
        Color c = bodyColor;
        switch (part.paint) {
            case Paint::Body:
                c = bodyColor;
                break;
            case Paint::Skin:
                c = skinColor;
                break;
            case Paint::Leg:
                c = legColor;
                break;
            case Paint::Shoe:
                c = shoeColor;
                break;
            case Paint::Eye:
                c = eyeColor;
                break;
            case Paint::EyeWhite:
                // The white of the eye is fixed; the other paints come from the component's
                // fields.
                c = Color(0.97f, 0.97f, 0.97f);
                break;
            case Paint::Hair:
                c = hairColor;
                break;
        }
        MaterialPropertyBlock block;
        // Starts from the part's present block, so other overrides on it, such as a fade, survive
        // the recolouring.
        r->GetPropertyBlock(block);
        block.SetColor(colorId, c);
        // An override wins over the material in MeshRenderer::Surface, so the tiling stays off
        // even if the part is given another material.
        block.SetFloat(tileId, 0);
        r->SetPropertyBlock(block);
    }
}

// Finds joints as well as mesh parts, and "Model" itself. Null before the parts are built or for
// an unknown name.
Transform* PrimitiveCharacter::Part(std::string_view name) const {
    Transform* model = GetTransform().Find("Model");
    return model ? FindDeep(*model, name) : nullptr;
}

// The source is not owned. For a component, sourceComponent_ tells whether it still exists; any
// other source must outlive its use here or be replaced first. Passing null clears the searched
// flag, so the next LateUpdate looks among the parents again.
void PrimitiveCharacter::SetPoseSource(ICharacterPoseSource* source) {
    source_ = source;
    auto* component = dynamic_cast<Component*>(source);
    sourceComponent_ = component;
    // Remembers that there was a component, so an empty sourceComponent_ can be read as a
    // destroyed one and not as a source of another type.
    sourceIsComponent_ = component != nullptr;
    sourceSearched_ = source != nullptr;
}

void PrimitiveCharacter::FindSource() {
    if (sourceSearched_) return;
    // Set before the search, so a character without a source does not walk its parents every
    // frame.
    sourceSearched_ = true;
    if (auto* found = GetComponentInParent<ICharacterPoseSource>()) SetPoseSource(found);
}

// These values count only while there is no live source; CurrentState prefers the source.
void PrimitiveCharacter::SetState(std::string_view name, float time, float moveSpeed) {
    stateName = std::string(name);
    normalizedTime = time;
    speed = moveSpeed;
}

CharacterAnimState PrimitiveCharacter::CurrentState() const {
    bool sourceAlive = source_ && (!sourceIsComponent_ || sourceComponent_);
    if (sourceAlive) return source_->GetCharacterAnimState();
    return {stateName, normalizedTime, speed};
}

// At weight 1 ApplyPose ignores the recorded start, so this works before a blend was ever
// captured. lastStateName_ stays as it is, and the next LateUpdate may still begin a blend, from
// the pose set here.
void PrimitiveCharacter::SnapPose() {
    CharacterAnimState state = CurrentState();
    kind_ = PoseKindFromStateName(state.stateName);
    CharacterPoseInput in{kind_, state.normalizedTime, state.speed, Time::GetTime(), runPhase_};
    transition_ = 1;
    ApplyPose(EvaluateCharacterPose(in), 1.0f);
}

void PrimitiveCharacter::ResetPose() {
    lastStateName_.clear();
    // Cleared before SnapPose, which feeds the run phase into the pose.
    runPhase_ = 0;
    fromRotation_ = {};
    fromOffset_ = Vector3::Zero();
    SnapPose();
}

void PrimitiveCharacter::LateUpdate() {
    // A destroyed source component: look again (a new animator may have been added).
    if (sourceIsComponent_ && !sourceComponent_) {
        source_ = nullptr;
        sourceIsComponent_ = false;
        sourceSearched_ = false;
    }
    FindSource();
    float dt = Time::DeltaTime();
    bool handDriven = !source_;
    // Without a source nobody else moves the time on, so it grows by one per second: SetState with
    // 0.2 stands at 0.7 half a second later.
    if (handDriven) normalizedTime += dt;
    CharacterAnimState state = CurrentState();
    // Only a new name starts a blend; calling SetState again with the same name just moves the
    // time. The capture must come before ApplyPose overwrites the joints.
    if (state.stateName != lastStateName_) {
        lastStateName_ = state.stateName;
        kind_ = PoseKindFromStateName(state.stateName);
        // Blend from wherever the joints are now, so a state change never snaps.
        CaptureTransitionStart();
    }
    // A NaN speed must not reach runPhase_: the phase adds to itself each frame and would stay NaN
    // until ResetPose.
    float moveSpeed = std::isfinite(state.speed) ? std::fabs(state.speed) : 0.0f;
    // Adding up the phase lets a change of speed alter the pace without a jump in the stride,
    // which time multiplied by speed would cause. The wrap keeps the number small enough for float
    // precision.
    runPhase_ = std::fmod(runPhase_ + dt * StrideRate(moveSpeed), 1000.0f);
    CharacterPoseInput in{kind_, std::isfinite(state.normalizedTime) ? state.normalizedTime : 0.0f, moveSpeed,
                          Time::GetTime(), runPhase_};
    // With poseBlendTime 0.2 and frames of 0.05 s this climbs by 0.25 and is done in four frames;
    // the first weight is SmoothStep's 0.156. A blend time of 0 or less finishes at once and
    // avoids the division.
    transition_ = poseBlendTime > 0 ? std::min(1.0f, transition_ + dt / poseBlendTime) : 1.0f;
    ApplyPose(EvaluateCharacterPose(in), Mathf::SmoothStep(0, 1, transition_));
}

// Takes the joints as they are shown, so a state change in the middle of a blend goes on from the
// half-blended pose. Identity only fills the slot of a missing joint, which ApplyPose skips too.
void PrimitiveCharacter::CaptureTransitionStart() {
    Transform* model = GetTransform().Find("Model");
    if (!model) return;
    for (size_t i = 0; i < JOINT_NAMES.size(); ++i) {
        Transform* t = FindDeep(*model, JOINT_NAMES[i]);
        fromRotation_[i] = t ? t->LocalRotation() : Quaternion::Identity();
    }
    fromOffset_ = model->LocalPosition();
    transition_ = 0;
}

void PrimitiveCharacter::ApplyPose(const CharacterPose& pose, float weight) {
    Transform* model = GetTransform().Find("Model");
    if (!model) return;
    // Must keep the order of JOINT_NAMES: index 3 is ArmL and armLeftEuler. A swap would compile
    // and turn the wrong limb.
    const Vector3* euler[] = {&pose.rootEuler,     &pose.torsoEuler,   &pose.headEuler,    &pose.armLeftEuler,
                              &pose.armRightEuler, &pose.legLeftEuler, &pose.legRightEuler};
    for (size_t i = 0; i < JOINT_NAMES.size(); ++i) {
        Transform* t = FindDeep(*model, JOINT_NAMES[i]);
        if (!t) continue;
        Quaternion target = Quaternion::Euler(*euler[i]);
        // Blends from the recorded start, not from the joint's present rotation, so the motion
        // follows the weight's curve whatever the frame rate.
        t->SetLocalRotation(weight >= 1.0f ? target : Quaternion::Slerp(fromRotation_[i], target, weight));
    }
    // The model is the only joint that also moves; the others keep the pivots set in BuildParts.
    model->SetLocalPosition(weight >= 1.0f ? pose.rootOffset
                                           : Vector3::Lerp(fromOffset_, pose.rootOffset, weight));
}

}  // namespace engine
