/*
 * Turns a checked blueprint into live objects in three passes that share one LiveObjects, which
 * holds the object and components of each node at that node's index. The first pass fills it, the
 * second reads the fields with its help, and the last names, poses and activates the roots. The
 * order matters because a field may refer to an object later in the tree.
 */
#include <exception>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/internal/Blueprint.h"
#include "engine/assets/internal/Contexts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine::assets_internal {

std::vector<GameObject*> Build(const Blueprint& bp, Scene& scene, const BuildOptions& options,
                               std::vector<std::string>& errors) {
    LiveObjects live;
    live.objects.resize(bp.nodes.size());
    live.components.resize(bp.nodes.size());

    // 1. Objects and components. Each root is switched off before anything is added to it, so
    //    no component wakes up before its fields and references are set.
    for (size_t i = 0; i < bp.nodes.size(); ++i) {
        const NodeDesc& node = bp.nodes[i];
        // Parents precede their children in nodes, so the parent's entry in live.objects is
        // already filled here.
        Transform* parent = node.parent >= 0 ? &live.objects[static_cast<size_t>(node.parent)]->GetTransform()
                                             : options.parent;
        GameObject* go = GameObject::CreateIn(scene, node.name, parent);
        live.objects[i] = go;
        go->SetActive(node.parent >= 0 ? node.active : false);
        go->SetTag(node.tag);
        go->SetLayer(node.layer);
        go->GetTransform().SetLocalPosition(node.position);
        go->GetTransform().SetLocalRotation(node.rotation);
        go->GetTransform().SetLocalScale(node.scale);
        for (const ComponentDesc& desc : node.components) {
            Component* c = desc.type->Create(*go);
            c->SetEnabled(desc.enabled);
            // Pushed in file order, so live.components[i][k] matches node.components[k] in the
            // field pass.
            live.components[i].push_back(c);
        }
    }

    // 2. Fields, with references resolved to the objects just made.
    try {
        for (size_t i = 0; i < bp.nodes.size(); ++i) {
            const NodeDesc& node = bp.nodes[i];
            BlueprintContext ctx(bp, node.scope, errors, nullptr, nullptr, &live);
            ctx.SetObjectPath(bp.PathOf(static_cast<int>(i)));
            for (size_t k = 0; k < node.components.size(); ++k) {
                const ComponentDesc& desc = node.components[k];
                ReadComponentFields(desc, desc.type->Cast(live.components[i][k]), ctx);
            }
        }
    } catch (const std::exception& e) {
        errors.push_back(bp.scopes.front().file + ": " + e.what());
    }

    // 3. Names and poses of the roots, then activation: Awake and OnEnable run in tree order.
    std::vector<Ref<GameObject>> roots;
    for (int r : bp.roots) {
        GameObject* go = live.objects[static_cast<size_t>(r)];
        if (options.rootName) go->SetName(*options.rootName);
        if (options.position || options.rotation) {
            // Given just a position, the root keeps the world rotation it already has from its
            // file and parent, and the other way round.
            go->GetTransform().SetPositionAndRotation(
                options.position ? *options.position : go->GetTransform().Position(),
                options.rotation ? *options.rotation : go->GetTransform().Rotation());
        }
        roots.emplace_back(go);
    }
    // Activation waits until all roots are named and posed. It runs component code, so each Ref is
    // tested here and once more when the result is gathered. roots[i] pairs with bp.roots[i]
    // because the loop above adds one entry per root.
    for (size_t i = 0; i < roots.size(); ++i) {
        if (roots[i]) roots[i]->SetActive(bp.nodes[static_cast<size_t>(bp.roots[i])].active);
    }
    std::vector<GameObject*> out;
    for (auto& r : roots) {
        if (r) out.push_back(r.get());
    }
    return out;
}

}  // namespace engine::assets_internal
