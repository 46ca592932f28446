/*
 * Copies templates and live objects by two separate routes. Template overloads hand the blueprint
 * to the shared builder and log whatever errors it collects. Live objects go through Clone, which
 * lists the subtree, creates the copies under a switched-off root, then redirects references in a
 * second pass before switching the root on. The remap table and the list of component pairs,
 * filled during the first pass, are what the second pass works from.
 */
#include "engine/assets/Instantiate.h"

#include <utility>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/internal/Blueprint.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"

namespace engine {
namespace {

// A given parent must belong to a scene, because its scene pointer is dereferenced; a null parent
// selects the active scene.
Scene& SceneFor(Transform* parent) {
    return parent ? *parent->GetGameObject().GetScene() : Runtime::I().ActiveScene();
}

// Errors do not decide the result: they are logged, and the first root is still returned if the
// builder produced one. Null means that no root came back.
GameObject* FromTemplate(const Template& original, Transform* parent, const Vector3* position,
                         const Quaternion* rotation) {
    std::string name = original.RootName() + "(Clone)";
    // The options hold a pointer to the local name, so the name has to outlive the Build call.
    assets_internal::BuildOptions options{parent, &name, position, rotation};
    std::vector<std::string> errors;
    auto roots = assets_internal::Build(*original.Blueprint(), SceneFor(parent), options, errors);
    for (const std::string& e : errors) Log::Error(e);
    return roots.empty() ? nullptr : roots.front();
}

GameObject* FromRef(const TemplateRef& original, Transform* parent, const Vector3* position,
                    const Quaternion* rotation) {
    if (!original) {
        Log::Error("Instantiate: the template reference is empty");
        return nullptr;
    }
    return FromTemplate(*original.get(), parent, position, rotation);
}

struct ClonePair {
    Component* original;
    Component* copy;
    const ComponentType* type;
};

// Lists the subtree parent first, each entry carrying its parent's index in the list. For A with
// children B and C, and D under B, the result is (A,-1), (B,0), (D,1), (C,0).
void Gather(GameObject& o, int parent, std::vector<std::pair<GameObject*, int>>& out) {
    int index = static_cast<int>(out.size());
    out.emplace_back(&o, parent);
    for (Transform* child : o.GetTransform().Children()) Gather(child->GetGameObject(), index, out);
}

// Copies one object without its children, which Clone handles as separate entries. Reference
// fields copied here still point at the originals until Clone's second pass.
GameObject* CopyObject(GameObject& original, Transform* parent, bool isRoot, Scene& scene, ObjectRemap& remap,
                       std::vector<ClonePair>& pairs) {
    GameObject* copy = GameObject::CreateIn(scene, original.Name(), parent);
    // The root stays off until every reference is remapped.
    copy->SetActive(isRoot ? false : original.ActiveSelf());
    copy->SetTag(original.Tag());
    copy->SetLayer(original.Layer());
    copy->GetTransform().SetLocalPosition(original.GetTransform().LocalPosition());
    copy->GetTransform().SetLocalRotation(original.GetTransform().LocalRotation());
    copy->GetTransform().SetLocalScale(original.GetTransform().LocalScale());
    remap.Add(&original, copy);
    for (const auto& owned : original.Components()) {
        Component* c = owned.get();
        // The lookup uses the component's runtime class, not the static Component type.
        const ComponentType* type = ComponentRegistry::I().FindComponent(std::type_index(typeid(*c)));
        if (!type || !type->CanCreate()) {
            Log::Warning("Instantiate: " + ShortName(DemangledName(typeid(*c))) + " on '" + original.Path() +
                         "' is not a registered component and was not copied");
            continue;
        }
        Component* made = type->Create(*copy);
        made->SetEnabled(c->Enabled());
        type->ForEachField(type->Cast(c), type->Cast(made),
                           [](const FieldInfo& f, void* from, void* to) { f.copy(from, to); });
        // Components are entered as well as objects because Ref fields can point at either. A
        // skipped component has no entry, so references to it keep pointing at the original.
        remap.Add(c, made);
        pairs.push_back({c, made, type});
    }
    return copy;
}

// `want`, when set, is a component of the original whose copy is returned in `wanted`
// (looked up before the copy wakes up, since Awake may destroy things).
GameObject* Clone(GameObject& original, Transform* parent, const Vector3* position,
                  const Quaternion* rotation, const Component* want = nullptr,
                  Ref<Component>* wanted = nullptr) {
    // The subtree is listed first, so a copy placed inside its own original is not copied again.
    std::vector<std::pair<GameObject*, int>> originals;
    Gather(original, -1, originals);
    ObjectRemap remap;
    std::vector<ClonePair> pairs;
    std::vector<GameObject*> copies;
    Scene& scene = SceneFor(parent);
    for (auto& [o, p] : originals) {
        // Parents precede children in the list, so the copy at index p already exists here. Only
        // the root has -1 and goes under the caller's parent.
        Transform* under = p < 0 ? parent : &copies[static_cast<size_t>(p)]->GetTransform();
        copies.push_back(CopyObject(*o, under, p < 0, scene, remap, pairs));
    }
    // Remapping waits until every copy exists, since a field of the first object may refer to a
    // component of the last.
    for (const ClonePair& pair : pairs) {
        pair.type->ForEachField(pair.type->Cast(pair.copy), nullptr,
                                [&](const FieldInfo& f, void* owner, void*) {
                                    if (f.remap) f.remap(owner, remap);
                                });
    }
    GameObject* root = copies.front();
    root->SetName(original.Name() + "(Clone)");
    // This is a world pose, applied while the root is still off; a missing half would keep the
    // root's current world value.
    if (position || rotation) {
        root->GetTransform().SetPositionAndRotation(position ? *position : root->GetTransform().Position(),
                                                    rotation ? *rotation : root->GetTransform().Rotation());
    }
    if (want && wanted) *wanted = Ref<Component>(dynamic_cast<Component*>(remap.Find(want)));
    // Activation can run code that destroys the copy, so the result is read back through a Ref
    // instead of the raw pointer.
    Ref<GameObject> alive(root);
    root->SetActive(original.ActiveSelf());
    return alive.get();
}

}  // namespace

GameObject* Instantiate(const Template& original, Transform* parent) {
    return FromTemplate(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return FromTemplate(original, parent, &position, &rotation);
}

GameObject* Instantiate(const TemplateRef& original, Transform* parent) {
    return FromRef(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const TemplateRef& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return FromRef(original, parent, &position, &rotation);
}

GameObject* Instantiate(GameObject& original, Transform* parent) {
    return Clone(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Clone(original, parent, &position, &rotation);
}

// Clones the component's whole object and subtree. The Ref is filled before activation and stays
// null when the component was not copied.
Component* InstantiateComponent(Component& original, Transform* parent) {
    Ref<Component> copy;
    Clone(original.GetGameObject(), parent, nullptr, nullptr, &original, &copy);
    return copy.get();
}

}  // namespace engine
