#pragma once
// Registers NavMeshAgent with the content registry. Call once at start-up.
namespace engine {
void RegisterNavTypes();
}
