#pragma once
// Order of the Render phase (Runtime::AddSystem(FramePhase::Render, ..., order)):
//   RENDER_ORDER_WORLD      the 3D world
//   RENDER_ORDER_UI_BEGIN   the UI frame begins
//   RENDER_ORDER_UI         the UI toolkit emits its widgets into draw lists
//   RENDER_ORDER_CONSOLE    the developer console window
//   RENDER_ORDER_UI_END     the UI frame ends; the back end draws it over the world
//   RENDER_ORDER_PRESENT    screenshots, buffer swap

namespace engine {

inline constexpr int RENDER_ORDER_WORLD = 0;
inline constexpr int RENDER_ORDER_UI_BEGIN = 100;
inline constexpr int RENDER_ORDER_UI = 200;
inline constexpr int RENDER_ORDER_CONSOLE = 300;
inline constexpr int RENDER_ORDER_UI_END = 900;
inline constexpr int RENDER_ORDER_PRESENT = 1000;

}  // namespace engine
