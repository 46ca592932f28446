#pragma once
// The base of every computer-controlled runner: an ordinary character whose controller writes
// the motor's input itself. It gives the runner a random look, makes no sound, and takes the
// runner out of the level when it dies in a level without revival or reaches the goal. Runners
// have no display name; their object is named after the skins they wear ("AI_12_0_0_3").
//
// Sections: look | motor events | level | internals.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "game/parkour/control/BaseController.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class IRunnerLevel;

class BaseAIController : public BaseController {
public:
    static constexpr const char* NAME_PREFIX = "AI_";
    static constexpr float PART_SKIN_CHANCE = 0.5f;  // a draw at or above it wears a backpack (or pet)
    // Why a runner left the level, as the events file records it.
    static constexpr const char* REMOVED_STUCK = "stuck";
    static constexpr const char* REMOVED_AHEAD = "ahead";
    static constexpr const char* REMOVED_DIED = "died";
    static constexpr const char* REMOVED_GOAL = "goal";

    // --- look ---
    // Builds a random look as a child of `parent`: any character skin, a backpack and a pet
    // half the time each, the plain face; no ownership test. Names `parent`'s object
    // "AI_" + the four ids joined with "_". Null (logged) when the model cannot be built.
    static CharacterSkin* CreateRandomCharacter(engine::Transform& parent);
    // The four ids of a random look, in skin-kind order, for lists of `counts[kind]` skins.
    static std::vector<int> RandomSkinIds(const std::vector<int>& counts);
    // The same without building lists: one id (or count) per skin kind, in kind order.
    using Look = std::array<int, 4>;
    static Look RandomLook(const Look& counts);
    // How many skins of each kind the reference data lists (zeros without it).
    static Look SkinCounts();
    // Names `object` after a look: "AI_" + the four ids joined with "_".
    static void NameAfter(engine::GameObject& object, const Look& look);

    // What kind of runner this is, as the state dump and the events file name it.
    virtual const char* Kind() const = 0;

    // --- motor events ---
    bool IsPlayerController() const override { return false; }
    void PlaySound(const std::string&) override {}
    void OnDie(const std::string& why, bool canRevive) override;
    void OnReachGoal() override;

    // --- a kept body (the level's runner pool) ---
    // Wears `model` (built elsewhere, a child of this object) as this runner's look: before the
    // first activation it is what the runner wakes with, afterwards the motor is bound to it now.
    void Wear(CharacterSkin* model, bool awake);
    // Forgets what the last run left (its route and the like) before the body is used again.
    virtual void ForgetRun() {}

    // --- level ---
    // The level driver of the loaded scenes, looked up once for every runner and kept while it
    // stands and is active; null without one.
    static IRunnerLevel* Level();
    // Leaves the level: through the driver when there is one, else the object goes.
    void Remove(const std::string& reason);

protected:
    // A random look, unless the body was given one before it woke (Wear).
    CharacterSkin* CreateCharacter() override;
    // Writes the movement input unless the motor's input is locked (a locked motor keeps its own).
    void SetInput(engine::Vector2 horizontal, float climb);
    // Stops the motor and clears the input it would take next frame.
    void Stop();
};
