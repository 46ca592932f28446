#pragma once
// The live (active and enabled) renderable components of each kind, in the order they were
// enabled. Components add themselves in OnEnable and leave in OnDisable, so the renderer never
// walks the scene tree and never sees a disabled or destroyed component.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class RenderRegistry {
public:
    static void Add(T* item) {
        auto& list = Items();
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    static void Remove(T* item) {
        auto& list = Items();
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
    static const std::vector<T*>& All() { return Items(); }

private:
    // Never destroyed: scenes still standing at exit unregister their components while the
    // program's statics are being torn down, after a plain static list would be gone.
    static std::vector<T*>& Items() {
        static auto* items = new std::vector<T*>();
        return *items;
    }
};

}  // namespace engine
