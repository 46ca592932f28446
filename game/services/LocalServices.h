#pragma once
// Creates the run's service objects once: remote configuration, analytics with its loggers,
// attribution, and the ad managers over the local ad network. They survive scene changes.
// Returns the object that holds the managers (the same one on later calls).
namespace engine {
class GameObject;
}

namespace LocalServices {
engine::GameObject* Create();
// Forgets what Create made (tests; the objects themselves go with the scene reset).
void ResetForTesting();
}  // namespace LocalServices
