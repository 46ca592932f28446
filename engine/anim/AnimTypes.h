#pragma once
// Registers the Animator component with the content registry. Call once at start-up.
namespace engine {
void RegisterAnimTypes();
}
