// Sections: jobs | views | stage | rendering.
#include "tools/thumbnail/AvatarStudio.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveCharacter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/data/RefData.h"
#include "game/skins/CharacterSkin.h"

using engine::Vector3;

namespace thumbnail {

// ---- jobs ----------------------------------------------------------------------------------

std::vector<AvatarJob> AvatarJobs(const RefData& ref) {
    std::vector<AvatarJob> jobs;
    for (SkinType type : SKIN_TYPES) {
        const std::vector<SkinInfo>& infos = ref.GetSkinInfos(type);
        for (size_t id = 0; id < infos.size(); ++id) {
            std::string number = std::to_string(id);
            if (number.size() < 2) number.insert(0, 1, '0');
            jobs.push_back({type, static_cast<int>(id), infos[id].model, SkinTypeName(type) + number});
        }
    }
    return jobs;
}

// ---- views ---------------------------------------------------------------------------------

namespace {

constexpr float FIELD_OF_VIEW = 22.0f;  // narrow, so the models keep their proportions
constexpr float FRAME_DT = 1.0f / 60.0f;

// Where the camera looks from, as a direction from the model, and how much of the picture's
// height or width the model may fill.
struct View {
    Vector3 fromModel;
    float fill;
};

Vector3 FromAngles(float yawDegrees, float pitchDegrees) {
    float yaw = yawDegrees * engine::Mathf::Deg2Rad, pitch = pitchDegrees * engine::Mathf::Deg2Rad;
    return Vector3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
}

// Models face +z; a backpack is seen from behind, as it shows on a character.
View ViewFor(SkinType type) {
    switch (type) {
        case SkinType::Character:
            return {FromAngles(32, 10), 0.88f};
        case SkinType::Backpack:
            return {FromAngles(180 + 22, 16), 0.78f};
        case SkinType::Pet:
            return {FromAngles(35, 18), 0.78f};
        case SkinType::Face:
            return {FromAngles(0, 6), 0.80f};
    }
    return {FromAngles(0, 0), 0.8f};
}

struct Box {
    Vector3 min{1e30f, 1e30f, 1e30f}, max{-1e30f, -1e30f, -1e30f};
    bool empty = true;
};

// The world box around every drawn renderer at or below `root`.
Box DrawnBounds(engine::Transform& root) {
    Box box;
    for (engine::MeshRenderer* r : root.GetGameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->IsActiveAndEnabled() || !r->ResolvedMesh()) continue;
        engine::Bounds b = r->WorldBounds();
        Vector3 lo = b.Min(), hi = b.Max();
        box.min = Vector3(std::min(box.min.x, lo.x), std::min(box.min.y, lo.y), std::min(box.min.z, lo.z));
        box.max = Vector3(std::max(box.max.x, hi.x), std::max(box.max.y, hi.y), std::max(box.max.z, hi.z));
        box.empty = false;
    }
    return box;
}

// Puts the camera on the view's line through the box's centre, as near as it can be with every
// corner of the box inside the framed part of the picture.
void FrameBox(engine::Camera& camera, engine::Light& light, const Box& box, const View& view) {
    Vector3 centre = (box.min + box.max) * 0.5f;
    Vector3 back = view.fromModel.Normalized();
    engine::Quaternion rotation = engine::Quaternion::LookRotation(-back);
    Vector3 right = rotation * Vector3::Right(), up = rotation * Vector3::Up();
    float slope = std::tan(camera.fieldOfView * 0.5f * engine::Mathf::Deg2Rad) * view.fill;
    float aspect = camera.Aspect();
    float distance = 0, depth = 0;
    for (int corner = 0; corner < 8; ++corner) {
        Vector3 p((corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                  (corner & 4) ? box.max.z : box.min.z);
        Vector3 rel = p - centre;
        float toward = Vector3::Dot(rel, back);  // how far the corner stands out toward the camera
        distance = std::max({distance, std::abs(Vector3::Dot(rel, up)) / slope + toward,
                             std::abs(Vector3::Dot(rel, right)) / (slope * aspect) + toward});
        depth = std::max(depth, rel.Magnitude());
    }
    camera.GetTransform().SetPositionAndRotation(centre + back * distance, rotation);
    camera.nearClipPlane = std::max(0.01f, (distance - depth) * 0.5f);
    camera.farClipPlane = distance + depth * 2 + 1;
    // The key light comes from above and to the left of the camera, so the sky behind the model
    // never shows the sun.
    light.GetTransform().SetRotation(
        engine::Quaternion::LookRotation(-back * 1.0f + Vector3::Down() * 0.8f + right * 0.35f));
}

}  // namespace

// ---- stage ---------------------------------------------------------------------------------

struct AvatarStudio::Impl {
    engine::Window window;
    int size = 0;
    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;
    bool open = false;

    engine::GameObject* Build(const AvatarJob& job, std::string& error);
    Picture Draw(const engine::Color& background);
};

AvatarStudio::AvatarStudio() : impl_(std::make_unique<Impl>()) {}
AvatarStudio::~AvatarStudio() {
    Close();
}

bool AvatarStudio::Open(int size, std::string& error) {
    Close();
    engine::WindowOptions options;
    options.title = "hopscape-thumbnail";
    options.width = options.height = size;
    options.offscreen = true;
    options.vsync = false;
    options.usePrefs = false;
    options.sizeIsExplicit = true;
    if (!impl_->window.Open(options, error)) return false;
    if (!engine::RenderSystem::InitGpu(impl_->window)) {
        impl_->window.Close();
        error = "the OpenGL renderer could not start";
        return false;
    }
    engine::RenderSystem::SetOnDemand(true);
    // Nothing moves: every part shows its rest pose, and both renders of a view are the same.
    engine::Time::SetTimeScale(0);

    engine::RenderSettings& look = engine::RenderSettings::Current();
    look.fog = false;
    look.shadows = false;  // a shadow map sized for courses is too coarse for one small model

    engine::GameObject* cameraObject = engine::GameObject::Create("Avatar Camera");
    cameraObject->SetTag("MainCamera");
    impl_->camera = cameraObject->AddComponent<engine::Camera>();
    impl_->camera->fieldOfView = FIELD_OF_VIEW;
    engine::GameObject* lightObject = engine::GameObject::Create("Avatar Light");
    impl_->light = lightObject->AddComponent<engine::Light>();
    impl_->light->intensity = 1.05f;
    impl_->light->shadows = false;
    impl_->size = size;
    impl_->open = true;
    return true;
}

void AvatarStudio::Close() {
    if (!impl_->open) return;
    impl_->open = false;
    if (impl_->camera) engine::DestroyImmediate(&impl_->camera->GetGameObject());
    if (impl_->light) engine::DestroyImmediate(&impl_->light->GetGameObject());
    impl_->camera = nullptr;
    impl_->light = nullptr;
    engine::RenderSystem::Shutdown();
    impl_->window.Close();
}

engine::GameObject* AvatarStudio::Impl::Build(const AvatarJob& job, std::string& error) {
    if (job.type == SkinType::Character || job.type == SkinType::Face) {
        // A character wears its own face; a face is shown on the first character's head.
        std::vector<int> ids =
            job.type == SkinType::Character ? std::vector<int>{job.id} : std::vector<int>{0, 0, job.id, 0};
        CharacterSkin* skin = CharacterSkin::Create(ids, nullptr, true);
        if (!skin) error = "the character could not be built (see the log)";
        return skin ? &skin->GetGameObject() : nullptr;
    }
    auto tpl = engine::Template::Load(job.model);
    engine::GameObject* part = tpl ? engine::Instantiate(*tpl) : nullptr;
    if (!part) {
        error = "template '" + job.model + "' could not be built (see the log)";
        return nullptr;
    }
    for (engine::Animator* animator : part->GetComponentsInChildren<engine::Animator>(true))
        engine::DestroyImmediate(animator);
    return part;
}

// ---- rendering -----------------------------------------------------------------------------

Picture AvatarStudio::Impl::Draw(const engine::Color& background) {
    engine::RenderSettings& look = engine::RenderSettings::Current();
    look.skyTopColor = look.skyHorizonColor = look.skyGroundColor = background;
    engine::RenderSystem::RequestFrame();
    engine::Runtime::I().Frame(FRAME_DT);
    Picture picture;
    engine::RenderSystem::ReadFrame(picture.rgba, picture.width, picture.height);
    return picture;
}

bool AvatarStudio::Render(const AvatarJob& job, Picture& out, std::string& error) {
    if (!impl_->open) {
        error = "the studio is not open";
        return false;
    }
    if (job.model.empty()) {
        if (job.type == SkinType::Backpack || job.type == SkinType::Pet) {
            out = NonePicture(impl_->size);
            return true;
        }
        error = "the skin names no model";
        return false;
    }
    engine::GameObject* root = impl_->Build(job, error);
    if (!root) return false;
    // The first frames run Awake and Start: figures build their parts and take their pose.
    engine::Runtime::I().Frame(FRAME_DT);
    engine::Runtime::I().Frame(FRAME_DT);

    engine::Transform* focus = &root->GetTransform();
    if (job.type == SkinType::Face) {
        auto* figure = root->GetComponentInChildren<engine::PrimitiveCharacter>();
        focus = figure ? figure->Part("Head") : nullptr;
    }
    Box box = focus ? DrawnBounds(*focus) : Box{};
    bool ok = false;
    if (box.empty) {
        error = "the model draws nothing";
    } else {
        FrameBox(*impl_->camera, *impl_->light, box, ViewFor(job.type));
        Picture overBlack = impl_->Draw(engine::Color(0, 0, 0, 1));
        Picture overWhite = impl_->Draw(engine::Color(1, 1, 1, 1));
        if (overBlack.rgba.empty() || overWhite.rgba.empty()) {
            error = "no frame was drawn";
        } else {
            out = MatteFromBackgrounds(overBlack, overWhite);
            ok = HasCoverage(out);
            if (!ok) error = "the picture came out empty";
        }
    }
    engine::DestroyImmediate(root);
    engine::Runtime::I().Frame(FRAME_DT);  // lets whatever the model queued for destruction go
    return ok;
}

}  // namespace thumbnail
