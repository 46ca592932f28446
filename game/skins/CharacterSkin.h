#pragma once
// A character model dressed from one skin id per kind (SkinType): the character template of the
// Character id, a backpack and a pet attached at their parents, and a face material on the face
// renderer. Every character of the game is built through Create. A pet can be detached to follow
// the character on its own (StartGame) until DestroyPet.
//
// Ids out of a kind's range show the nearest skin (the reference data clamps them); `ids` holds
// what is shown, so asking for the parts a character already shows changes nothing.
//
// Sections: tuning and parts | dressing | pet | engine hooks | internals.
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/SkinType.h"
#include "game/skins/SkinPartParents.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

class CharacterSkin : public engine::Component {
public:
    // --- tuning and parts (set on the character template) ---
    SkinPartParents partParents;                   // attachment point of each kind (backpack, pet)
    engine::Ref<engine::MeshRenderer> rend;        // the face renderer; empty takes the figure's "Face" part
    engine::Ref<engine::GameObject> weaponParent;  // where the steal mode attaches a weapon
    std::map<SkinType, int> ids;                   // the skin id each kind shows now
    float petSpeed = 5;                            // detached pet's follow blend per second (0..1 per frame)
    bool petFollowing = false;                     // the pet is detached and following
    engine::Ref<engine::GameObject> petModel;      // the detached pet, or empty
    engine::Ref<engine::GameObject> petParent;     // the pet's attachment point
    float startScale = 1;                          // the pet's own X scale when it was detached

    // --- dressing ---
    // The player's worn id of every kind, in kind order.
    static std::vector<int> LoadMyId();
    // Creates the character template of allSkinId[Character] under `parent` (scene root when
    // null) and dresses it. Without ids it wears the player's. `removeAnim` strips the animators
    // of the attached parts (runners' parts stay still). Null, logged, when the reference data
    // or the character's template is missing.
    static CharacterSkin* Create(std::optional<std::vector<int>> allSkinId = std::nullopt,
                                 engine::Transform* parent = nullptr, bool removeAnim = false);
    // Changes the backpack, face and pet to the given ids (as far as the list reaches); kinds
    // already showing their id are left alone.
    void ChangeSubParts(std::optional<std::vector<int>> allSkinId = std::nullopt, bool removeAnim = false);

    // --- kept parts (built once, worn by one character after another) ---
    // Wears `part`, a built model of skin `id` of `type` (a backpack or a pet), at the kind's
    // parent in place of what is there; `ids` shows `id`. False, logged, without such a parent.
    bool PutOn(SkinType type, int id, engine::GameObject& part);
    // The part worn at `type`'s parent, for the caller to move elsewhere (it is still a child
    // there); the kind shows its plain skin (id 0) from now on. Null when none is worn.
    engine::GameObject* TakeOff(SkinType type);

    // --- pet ---
    // Detaches the pet (when there is one) to follow the character at `petSpeed`.
    void StartGame(float petSpeed);
    // Destroys the detached pet. Whoever replaces a character model calls it first.
    void DestroyPet();

    // --- engine hooks ---
    void Update() override;
    // A detached pet does not outlive its character.
    void OnDestroy() override;

private:
    void ChangePart(SkinType type, int id, bool removeAnim);
    // The attachment point of `type`; null (logged) without one.
    engine::GameObject* PartParent(SkinType type);
    // The same, silently.
    engine::GameObject* FindPartParent(SkinType type);
    void ChangeFace(int id);
    engine::MeshRenderer* FaceRenderer();
};
