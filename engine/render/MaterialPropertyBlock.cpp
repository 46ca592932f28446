/*
 * Stores overrides as two short unsorted lists searched from the front, one for colours and one
 * for floats. Setters go through Put, which overwrites an id already present, so an id appears at
 * most once per list; getters and Has checks go through Find.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
namespace {

template <class List, class T>
void Put(List& list, int id, const T& value) {
    for (auto& e : list) {
        if (e.id == id) {
            e.value = value;
            return;
        }
    }
    list.push_back({id, value});
}

// The result points into the list, so a later Put that grows it can leave the pointer dangling;
// callers here read it at once. Null means the id is absent.
template <class List>
auto Find(const List& list, int id) -> decltype(&list.front()) {
    for (const auto& e : list) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

}  // namespace

void MaterialPropertyBlock::SetColor(int id, const Color& value) {
    Put(colors_, id, value);
}
void MaterialPropertyBlock::SetFloat(int id, float value) {
    Put(floats_, id, value);
}

Color MaterialPropertyBlock::GetColor(int id) const {
    auto* e = Find(colors_, id);
    return e ? e->value : Color::Clear();
}

float MaterialPropertyBlock::GetFloat(int id) const {
    auto* e = Find(floats_, id);
    return e ? e->value : 0.0f;
}

bool MaterialPropertyBlock::HasColor(int id) const {
    return Find(colors_, id) != nullptr;
}
bool MaterialPropertyBlock::HasFloat(int id) const {
    return Find(floats_, id) != nullptr;
}

void MaterialPropertyBlock::Reserve(size_t moreColors, size_t moreFloats) {
    colors_.reserve(colors_.size() + moreColors);
    floats_.reserve(floats_.size() + moreFloats);
}

void MaterialPropertyBlock::Clear() {
    colors_.clear();
    floats_.clear();
}

}  // namespace engine
