#pragma once
// Registers TweenAnimation, the tween enums and InterpolatedTransform with the content registry.
// Call once at start-up.
namespace engine {
void RegisterTweenTypes();
}
