#pragma once
// The object runtime: the loaded scenes, the per-frame schedule of components, the destroy
// queue and the engine systems that plug into the frame (input, physics, tweens, animators,
// rendering). One frame, in order:
//   1 input  2 fixed steps of 1/60 s until the simulation reaches the frame's time, each: the
//     PhysicsStep systems (tweens that move bodies, then physics and triggers), FixedUpdate,
//     then the sequences that wait in steps  3 Start, then Update  4 sequences waiting for a
//     frame or a time  5 tweens  6 animators  7 LateUpdate  8 render (7 and 8 see interpolated
//     poses, InterpolatedTransform)  9 end-of-frame sequences  10 destruction of marked
//     objects, then scene loads
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NestedLists.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Scene;

enum class FramePhase { Input, PhysicsStep, Tweens, Animators, Render };

class Runtime {
public:
    static Runtime& I();

    // --- scenes ---
    Scene& ActiveScene();
    Scene& PersistentScene();
    std::vector<Scene*> LoadedScenes() const;
    // The same two scenes without building a list (null where a scene is absent).
    Scene* ActiveSceneIfAny() const { return active_.get(); }
    Scene* PersistentSceneIfAny() const { return persistent_.get(); }
    // Unloads the active scene (survivors stay) and makes an empty one active.
    Scene& ReplaceActiveScene(const std::string& name, int buildIndex);

    // --- the frame ---
    void Frame(float unscaledDeltaTime);
    bool InFrame() const { return inFrame_; }
    // Runs after this frame's destruction step, or at once when no frame is running.
    void AtEndOfFrame(std::function<void()> action);
    // Runs after the destruction step of the current frame, or of the next one outside a frame.
    void QueueEndOfFrame(std::function<void()> action) { endOfFrame_.push_back(std::move(action)); }

    // Engine systems hook into a phase; lower `order` runs first. Returns an id for removal.
    int AddSystem(FramePhase phase, std::function<void()> step, int order = 0);
    void RemoveSystem(int id);

    // Calls OnApplicationQuit on every component.
    void Quit();
    // Asks the run loop to stop after the current frame (a script's quit, a window close).
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    void ClearQuitRequest() { quitRequested_ = false; }
    // Destroys every scene and forgets all state (tests, a fresh run).
    void Reset();

    // --- used by GameObject and Component ---
    void Register(Component* component);
    void Unregister(Component* component);
    void RunStarts();
    // Puts a component that has not started back in line for Start (it was enabled again).
    void QueueStart(Component* component);
    void MarkForDestroy(Object* object);       // Destroy()
    void DestroyNow(Object* object);           // DestroyImmediate()
    void KeepAcrossLoads(GameObject* object);  // DontDestroyOnLoad()

private:
    Runtime();
    void RunHook(std::vector<Component*>& list, unsigned hook);
    void RunSystems(FramePhase phase);
    void SortSystems();
    void FlushDestroyQueue();
    void RunEndOfFrameActions();
    void DestroyComponentNow(Component& c);

    struct System {
        int id;
        FramePhase phase;
        int order;
        std::function<void()> step;
        bool removed = false;  // removed during a pass; erased after it
    };

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<Component*> updates_, lateUpdates_, fixedUpdates_, starts_;
    std::vector<Component*> startsPending_;  // RunStarts' pass; Unregister nulls it too
    bool startsRunning_ = false;
    std::vector<Ref<Object>> destroyQueue_;
    // The batches FlushDestroyQueue works through, one per depth of nested flushes.
    NestedLists<Ref<Object>> destroyBatches_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<System> systems_;
    std::vector<System> addedSystems_;  // added during a pass; join after it
    int systemPassDepth_ = 0;
    int nextSystemId_ = 1;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool runningEndOfFrame_ = false;
};

}  // namespace engine
