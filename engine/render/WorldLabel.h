#pragma once
// Text floating in the world at its object's position: always facing the viewer, sized by its
// distance like a sign would be, fading out toward `maxDistance`, hidden behind the camera, beyond
// `maxDistance` and, with `depthTest`, behind anything solid (the scene's colliders, through
// `occluder`). Drawn over the world (under the UI) through ImGuiLayer's background draw list
// with the UI's font.
// The text understands <color=#RRGGBB> and <b> (see RichText.h).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Camera;

class WorldLabel : public Component {
public:
    std::string text;
    float fontSize = 3.0f;  // world size: one line is fontSize × 0.1 m tall
    Color color = Color::White();
    bool bold = false;
    float maxDistance = 30.0f;  // metres from the camera
    bool outline = true;        // a dark rim that keeps the text readable on any background
    Color outlineColor = {0, 0, 0, 0.8f};
    float minPixelSize = 12.0f;  // far labels never shrink below this (pixels per line)
    float maxPixelSize = 96.0f;  // nor grow above this when the camera is right at them
    bool depthTest = true;       // hidden while something solid stands between camera and label

    // Whether something solid lies on the segment from `eye` to `point`. The application sets
    // it over the physics scene; empty, nothing hides a label.
    static inline std::function<bool(const Vector3& eye, const Vector3& point)> occluder;
    static constexpr float FADE_BAND = 0.2f;  // of maxDistance: the far end over which it fades out

    // Where and how big the label shows on screen for `camera`.
    struct Placement {
        bool visible = false;
        Vector2 screen;       // screen pixels (bottom-left origin, y up): the centre of the text
        float pixelSize = 0;  // line height in pixels
        float depth = 0;      // metres in front of the camera
        float alpha = 1;      // 1 well inside maxDistance, down to 0 at it
    };
    Placement ComputePlacement(const Camera& camera) const;

    // Draws every live label for `camera` into the background draw list (far ones first).
    // Does nothing outside an ImGui frame.
    static void DrawAll(const Camera& camera);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
