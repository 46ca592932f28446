#pragma once
// The build list of scenes and scene changes. Index 0 is the start-up scene, 1 the home scene,
// 2 the first basic level; the rest are reached by name. A load replaces the active scene;
// objects kept with DontDestroyOnLoad survive it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

// How a scene of the build list is made. Returns false (with a message) when it cannot be.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;
// Optional check that runs before the active scene is replaced. Returns false (with a
// message) to refuse the load, which then leaves the current scene standing.
using ScenePreparer = std::function<bool(std::string& error)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
    ScenePreparer prepare = nullptr;
};

// A scene load in progress: done a few frames after it was asked for.
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.0f : progress_; }
    bool Failed() const { return failed_; }

private:
    friend class SceneManager;
    int framesLeft_ = 0;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
public:
    static void SetBuildList(std::vector<SceneEntry> scenes);
    static int SceneCountInBuildSettings();
    // -1 when no scene of the build list has that name.
    static int GetBuildIndexByName(const std::string& name);
    static const std::string& GetSceneNameByBuildIndex(int index);

    // Loads at the end of the current frame (at once outside a frame). Returns false when the
    // scene is not in the build list (logged; nothing changes).
    static bool LoadScene(int buildIndex);
    static bool LoadScene(const std::string& name);
    // Completes over a few frames; null when the scene is not in the build list.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene& GetActiveScene() { return Runtime::I().ActiveScene(); }

    // Told after every completed load, with the new scene.
    static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
    static void RemoveSceneLoadedListener(int id);

    // The first active and enabled component of type T in the loaded scenes (inactive ones
    // too when asked); null when there is none.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    // The same, appended to `out`, so a caller can reuse one list.
    template <class T>
    static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);

    // Forgets the build list and listeners (tests).
    // Loads of this run whose scene did not build (each logged as "failed to load").
    static int FailedLoadCount();
    static void Reset();

private:
    static bool PerformLoad(int buildIndex);
};

template <class T>
T* SceneManager::FindObjectOfType(bool includeInactive) {
    // In LoadedScenes' order, walked in place like FindObjectsOfType: a search copies no list.
    for (Scene* scene : {Runtime::I().ActiveSceneIfAny(), Runtime::I().PersistentSceneIfAny()}) {
        if (!scene) continue;
        for (const auto& owned : scene->Objects()) {
            GameObject* o = owned.get();
            if (!o || (!includeInactive && !o->ActiveInHierarchy())) continue;
            for (const auto& c : o->Components()) {
                auto* t = dynamic_cast<T*>(c.get());
                if (t && (includeInactive || c->Enabled())) return t;
            }
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneManager::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
}

template <class T>
void SceneManager::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    // As LoadedScenes orders them, walked in place: the search copies no list.
    for (Scene* scene : {Runtime::I().ActiveSceneIfAny(), Runtime::I().PersistentSceneIfAny()}) {
        if (!scene) continue;
        for (const auto& owned : scene->Objects()) {
            GameObject* o = owned.get();
            // A removed object leaves a hole until the scene compacts its list.
            if (!o || (!includeInactive && !o->ActiveInHierarchy())) continue;
            for (const auto& c : o->Components()) {
                auto* t = dynamic_cast<T*>(c.get());
                if (t && (includeInactive || c->Enabled())) out.push_back(t);
            }
        }
    }
}

// The same search, in the engine's usual spelling.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return SceneManager::FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
