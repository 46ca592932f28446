// Sections: helpers | dressing | parts | pet | engine hooks.
#include "game/skins/CharacterSkin.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveCharacter.h"
#include "game/data/RefData.h"
#include "game/data/SkinType.h"
#include "game/data/UserData.h"

using engine::Vector3;

// ---- helpers -------------------------------------------------------------------------------

namespace {

// The shown id for a requested one: clamped into the kind's list; -1 when the list is empty.
int ShownId(const RefData& ref, SkinType type, int id) {
    int count = static_cast<int>(ref.GetSkinInfos(type).size());
    if (count == 0) return -1;
    // With 5 skins, 7 gives 4 and -2 gives 0. The empty list has to leave earlier, because
    // std::clamp requires its lower bound not to exceed the upper one, and here they would be 0
    // and -1.
    return std::clamp(id, 0, count - 1);
}

}  // namespace

// ---- dressing ------------------------------------------------------------------------------

std::vector<int> CharacterSkin::LoadMyId() {
    const UserData& user = UserData::Cache();
    std::vector<int> result;
    result.reserve(SKIN_TYPES.size());
    // The result follows SKIN_TYPES, so position i belongs to SKIN_TYPES[i]; ChangeSubParts pairs
    // ids with kinds by that position.
    for (SkinType type : SKIN_TYPES) result.push_back(user.GetSkinSelectionData(type).CurrentId());
    return result;
}

CharacterSkin* CharacterSkin::Create(std::optional<std::vector<int>> allSkinId, engine::Transform* parent,
                                     bool removeAnim) {
    const RefData* ref = RefData::I();
    if (!ref) {
        engine::Log::Error("CharacterSkin: no reference data");
        return nullptr;
    }
    std::vector<int> skinIds = allSkinId ? std::move(*allSkinId) : LoadMyId();
    // Position 0 is the Character kind. An empty list, unlike no list at all, does not fall back
    // to the player's ids: it gives character 0 and leaves the other kinds as the template has
    // them.
    int requested = skinIds.empty() ? 0 : skinIds[0];
    int id = ShownId(*ref, SkinType::Character, requested);
    if (id < 0) {
        engine::Log::Error("CharacterSkin: no Character skins");
        return nullptr;
    }
    const std::string& model = ref->GetSkinInfo(SkinType::Character, id).model;
    auto tpl = engine::Template::Load(model);
    if (!tpl) return nullptr;  // logged by the loader
    engine::GameObject* root = engine::Instantiate(*tpl, parent);
    auto* skin = root ? root->GetComponent<CharacterSkin>() : nullptr;
    if (!skin) {
        engine::Log::Error("CharacterSkin: template '" + model + "' has no CharacterSkin");
        // The model is already in the scene at this point, so it is removed before giving up;
        // otherwise a character nobody holds would stay there.
        if (root) engine::DestroyImmediate(root);
        return nullptr;
    }
    // Stores the clamped id, not the requested one, so `ids` tells what is really shown.
    skin->ids[SkinType::Character] = id;
    // A new skin's `ids` holds no other kind yet, so each listed kind that has skins is applied,
    // id 0 included. The list is passed whole because ChangeSubParts skips position 0 itself.
    skin->ChangeSubParts(std::move(skinIds), removeAnim);
    return skin;
}

void CharacterSkin::ChangeSubParts(std::optional<std::vector<int>> allSkinId, bool removeAnim) {
    const RefData* ref = RefData::I();
    if (!ref) {
        engine::Log::Error("CharacterSkin: no reference data");
        return;
    }
    std::vector<int> skinIds = allSkinId ? std::move(*allSkinId) : LoadMyId();
    // Starts at 1 because the character model is picked in Create and cannot be swapped on a
    // living instance. A short list changes just the kinds it reaches: two ids touch only the kind
    // at position 1.
    for (std::size_t i = 1; i < SKIN_TYPES.size() && i < skinIds.size(); ++i) {
        SkinType type = SKIN_TYPES[i];
        int id = ShownId(*ref, type, skinIds[i]);
        if (id < 0) {
            engine::Log::Warning(std::string("CharacterSkin: no ") + SkinTypeName(type) + " skins");
            continue;
        }
        auto shown = ids.find(type);
        // Compared after clamping, so asking for id 9 of a kind with 5 skins while 4 is shown
        // rebuilds nothing.
        if (shown != ids.end() && shown->second == id) continue;
        ids[type] = id;
        // A face is a material on an existing renderer; the other kinds are models attached under
        // a parent object.
        if (type == SkinType::Face) {
            ChangeFace(id);
        } else {
            ChangePart(type, id, removeAnim);
        }
    }
}

// ---- parts ---------------------------------------------------------------------------------

engine::GameObject* CharacterSkin::FindPartParent(SkinType type) {
    // The count is checked before indexing because a template may list fewer parents than there
    // are kinds. Null therefore means either a list that is too short or an empty entry.
    return partParents.Count() > SkinPartParents::IndexOf(type) ? partParents[type].get() : nullptr;
}

engine::GameObject* CharacterSkin::PartParent(SkinType type) {
    engine::GameObject* attach = FindPartParent(type);
    if (!attach)
        engine::Log::Warning(std::string("CharacterSkin: ") + Name() + " has no " + SkinTypeName(type) +
                             " parent");
    return attach;
}

// Replaces what hangs at the kind's parent with a new instance of the skin's model. It uses the
// reference data unchecked and expects an id already in range; ChangeSubParts ensures both before
// calling.
void CharacterSkin::ChangePart(SkinType type, int id, bool removeAnim) {
    engine::GameObject* attach = PartParent(type);
    if (!attach) return;
    // Copy first: destroying a child edits the list being walked.
    std::vector<engine::Transform*> old = attach->GetTransform().Children();
    // Removed at once rather than later, so the new part becomes child 0, the place where TakeOff
    // and StartGame look for it.
    for (engine::Transform* child : old) engine::DestroyImmediate(&child->GetGameObject());

    const std::string& model = RefData::I()->GetSkinInfo(type, id).model;
    if (model.empty()) return;  // this skin has no part: the place stays empty
    auto tpl = engine::Template::Load(model);
    if (!tpl) return;  // logged by the loader
    engine::GameObject* part = engine::Instantiate(*tpl, &attach->GetTransform());
    if (!part || !removeAnim) return;
    for (engine::Animator* animator : part->GetComponentsInChildren<engine::Animator>(true))
        engine::DestroyImmediate(animator);
}

bool CharacterSkin::PutOn(SkinType type, int id, engine::GameObject& part) {
    engine::GameObject* attach = PartParent(type);
    if (!attach) return false;
    // A part already there goes, as ChangePart's would.
    engine::Transform& place = attach->GetTransform();
    // Takes the last child each time and relies on the immediate destruction to shrink the list,
    // which is what ends the loop.
    while (place.ChildCount() > 0)
        engine::DestroyImmediate(&place.GetChild(place.ChildCount() - 1)->GetGameObject());
    part.GetTransform().SetParent(&place, false);
    // Recorded as given, without clamping, so a later ChangeSubParts asking for the same id leaves
    // this part in place.
    ids[type] = id;
    return true;
}

engine::GameObject* CharacterSkin::TakeOff(SkinType type) {
    engine::GameObject* attach = FindPartParent(type);
    // Checked before `ids` is touched: when nothing is worn, the recorded id stays as it was.
    if (!attach || attach->GetTransform().ChildCount() == 0) return nullptr;
    ids[type] = 0;
    return &attach->GetTransform().GetChild(0)->GetGameObject();
}

engine::MeshRenderer* CharacterSkin::FaceRenderer() {
    // A renderer set by the template wins. Otherwise the figure's "Face" part is looked up and
    // kept in `rend`, so later calls skip the search; while none is found, each call searches
    // again.
    if (!rend) {
        auto* figure = GetComponentInChildren<engine::PrimitiveCharacter>(true);
        engine::Transform* face = figure ? figure->Part("Face") : nullptr;
        if (face) rend = face->GetGameObject().GetComponent<engine::MeshRenderer>();
    }
    return rend.get();
}

void CharacterSkin::ChangeFace(int id) {
    engine::MeshRenderer* face = FaceRenderer();
    if (!face) {
        engine::Log::Warning("CharacterSkin: " + Name() + " has no face renderer");
        return;
    }
    const std::string& materialName = RefData::I()->GetSkinInfo(SkinType::Face, id).model;
    auto material = engine::Assets::Load<engine::Material>(materialName);
    // Leaves before the renderer is touched, so the previous face stays visible when the material
    // cannot be loaded.
    if (!material) return;  // logged by the loader
    face->material = nullptr;
    face->materialAsset = engine::AssetRef<engine::Material>(materialName, material);
    // The figure paints its parts through a property block, which would hide the material.
    face->SetPropertyBlock(engine::MaterialPropertyBlock());
}

// ---- pet -----------------------------------------------------------------------------------

void CharacterSkin::StartGame(float speed) {
    // Set before the early return, so a call that finds no attached pet still changes the speed of
    // one already following.
    petSpeed = speed;
    if (partParents.Count() > SkinPartParents::IndexOf(SkinType::Pet)) petParent = partParents[SkinType::Pet];
    if (!petParent || petParent->GetTransform().ChildCount() == 0) return;
    engine::Transform* pet = petParent->GetTransform().GetChild(0);
    // Read while the pet is still a child, when its local scale is relative to the attachment
    // point; Update multiplies it by the anchor's scale. Only X is kept, so the pet is treated as
    // evenly scaled.
    startScale = pet->LocalScale().x;
    // Out of the hierarchy the pet no longer moves rigidly with the character; from here Update
    // places it each frame.
    pet->SetParent(nullptr, true);
    petModel = &pet->GetGameObject();
    petFollowing = true;
}

void CharacterSkin::DestroyPet() {
    if (petModel) engine::Destroy(petModel.get());
    petModel.reset();
    petFollowing = false;
}

// ---- engine hooks --------------------------------------------------------------------------

void CharacterSkin::Update() {
    if (!petFollowing) return;
    // Either object may be gone by now; following then ends for good, until StartGame detaches a
    // pet again.
    if (!petModel || !petParent) {
        petFollowing = false;
        return;
    }
    engine::Transform& pet = petModel->GetTransform();
    const engine::Transform& anchor = petParent->GetTransform();
    // The share of the remaining distance covered this frame: speed 5 at 0.02 s gives 0.1, a tenth
    // of the way. A long frame of 0.25 s gives 1.25, clamped to 1, so the pet lands on the anchor
    // instead of overshooting.
    float t = engine::Mathf::Clamp01(petSpeed * engine::Time::DeltaTime());
    Vector3 goal = anchor.Position();
    Vector3 at = Vector3::Lerp(pet.Position(), goal, t);
    // Height is left out so the pet turns about the vertical axis only and does not tilt towards a
    // higher or lower anchor.
    Vector3 look(goal.x - at.x, 0, goal.z - at.z);
    // Closer than 0.0001 units horizontally there is no usable direction to face, so the pet keeps
    // its rotation and only moves.
    if (look.SqrMagnitude() > 1e-8f) {
        pet.SetPositionAndRotation(at, engine::Quaternion::LookRotation(look));
    } else {
        pet.SetPosition(at);
    }
    // Detached, the pet no longer inherits the character's size, so it is applied here: an anchor
    // scale of 2 and a start scale of 0.5 give 1. Doing it each frame lets the pet follow a
    // character that grows or shrinks.
    pet.SetLocalScale(anchor.LossyScale() * startScale);
}

void CharacterSkin::OnDestroy() {
    DestroyPet();
}
