#pragma once
// What the layout pass keeps per canvas between passes: for every object it laid out, the
// inputs it read (what its parent passed down, the rectangle's fields, the transform's stamp,
// its canvas groups and mask) and the element it produced, with the object's component
// pointers. An object whose inputs are all unchanged keeps its element, and its children see
// the same inputs from it, so an interface that holds still is not laid out again.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"

namespace engine {
class CanvasGroup;
class RectMask2D;
}  // namespace engine

namespace engine::detail {

// What a parent passes down to its children.
struct LayoutInherited {
    Affine2D toScreen;
    UIRect rect;  // the parent's rectangle in its own space
    float alpha = 1;
    bool interactable = true;
    bool blocks = true;
    std::optional<UIRect> clip;
    int depth = 0;

    bool operator==(const LayoutInherited& o) const;
};

struct LayoutGroupState {
    CanvasGroup* group = nullptr;
    bool enabled = false;
    float alpha = 1;
    bool interactable = true, blocks = true, ignoreParent = false;

    bool operator==(const LayoutGroupState& o) const {
        return group == o.group && enabled == o.enabled && alpha == o.alpha &&
               interactable == o.interactable && blocks == o.blocks && ignoreParent == o.ignoreParent;
    }
};

struct LayoutNode {
    static constexpr int MAX_GROUPS = 2;  // objects with more groups are laid out every pass

    uint64_t id = 0;  // the object's instance id
    uint64_t componentsVersion = 0;
    // Component pointers, good while the object's components version is unchanged.
    RectTransform* rect = nullptr;
    RectMask2D* mask = nullptr;
    bool hasDrivers = false;
    // Inputs, as they stood after the pass.
    LayoutInherited in;
    uint64_t stamp = 0;  // the transform's own stamp
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    LayoutGroupState groups[MAX_GROUPS];
    int groupCount = 0;
    bool tooManyGroups = false;
    bool maskEnabled = false;
    // Outputs.
    LayoutInherited mine;
    UIElement element;
};

struct CanvasLayoutCache {
    std::vector<LayoutNode> nodes;          // last pass, in visit order
    std::vector<LayoutNode> next;           // being filled by this pass
    std::vector<Ref<GameObject>> children;  // a stack of child snapshots, shared by the walk
    size_t cursor = 0;                      // where the walk stands in `nodes`
    bool busy = false;                      // a pass is running (a driver may start another)
};

}  // namespace engine::detail
