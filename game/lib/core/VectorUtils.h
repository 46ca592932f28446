#pragma once
// Set single components of a transform's vectors, keeping the others, and the alpha of a colour.
//
//   VectorUtils::SetPosition(t, std::nullopt, 2.0f);     // y = 2, x and z unchanged
//   VectorUtils::SetVector(t, VectorUtils::LocalScale(), 1.0f, {}, 1.0f);
#include <concepts>
#include <functional>
#include <optional>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace Bramble {

class VectorUtils {
public:
    VectorUtils() = delete;

    // Which vector of a transform SetVector works on: read through `get`, written through `set`.
    struct Selector {
        std::function<engine::Vector3(const engine::Transform&)> get;
        std::function<void(engine::Transform&, const engine::Vector3&)> set;
    };
    static Selector Position();
    static Selector LocalPosition();
    static Selector EulerAngles();
    static Selector LocalEulerAngles();
    static Selector LocalScale();

    // The alpha of a colour, keeping red, green and blue.
    static void SetA(engine::Color& color, float a) { color.a = a; }
    // The same on anything that shows a colour through a `GetColor()` / `SetColor(Color)` pair,
    // such as a UI graphic.
    template <class Graphic>
    requires requires(Graphic& g, engine::Color c) {
        { g.GetColor() } -> std::convertible_to<engine::Color>;
        g.SetColor(c);
    }
    static void SetA(Graphic& graphic, float a) {
        engine::Color c = graphic.GetColor();
        c.a = a;
        graphic.SetColor(c);
    }

    // World position; a missing component keeps its current value.
    static void SetPosition(engine::Transform& transform, std::optional<float> x = {},
                            std::optional<float> y = {}, std::optional<float> z = {});
    static void SetLocalPosition(engine::Transform& transform, std::optional<float> x = {},
                                 std::optional<float> y = {}, std::optional<float> z = {});
    // World rotation as Euler angles in degrees; given angles are brought into [0, 360), missing
    // ones keep the current angles.
    static void SetRotation(engine::Transform& transform, std::optional<float> x = {},
                            std::optional<float> y = {}, std::optional<float> z = {});
    // Any vector of the transform chosen by `selector`.
    static void SetVector(engine::Transform& transform, const Selector& selector, std::optional<float> x = {},
                          std::optional<float> y = {}, std::optional<float> z = {});
};

}  // namespace Bramble
