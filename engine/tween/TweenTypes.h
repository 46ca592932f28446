#pragma once
// Registers TweenAnimation and the tween enums with the content registry. Call once at start-up.
namespace engine {
void RegisterTweenTypes();
}
