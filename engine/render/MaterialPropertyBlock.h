#pragma once
// Per-object overrides of material properties: one renderer gets its own colour, fade, tile
// scale or emission while every renderer keeps sharing one material. Colours and floats are kept
// apart, so a name may carry one of each.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Shader.h"

namespace engine {

class MaterialPropertyBlock {
public:
    static int PropertyToID(std::string_view name) { return Shader::PropertyToID(name); }

    void SetColor(int id, const Color& value);
    void SetColor(std::string_view name, const Color& value) { SetColor(PropertyToID(name), value); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }

    // Unset properties read as clear black and 0.
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    bool HasColor(int id) const;
    bool HasFloat(int id) const;

    bool IsEmpty() const { return colors_.empty() && floats_.empty(); }
    // Room for this many more properties of each kind, so setting them later does not allocate.
    void Reserve(size_t moreColors, size_t moreFloats);
    void Clear();

private:
    template <class T>
    struct Entry {
        int id;
        T value;
    };
    std::vector<Entry<Color>> colors_;
    std::vector<Entry<float>> floats_;
};

}  // namespace engine
