/*
 * Loads scenes from a build list, at once or over several frames, and tells listeners about each
 * new one. Both ways check the index first and then leave the swap to an end-of-frame action, so a
 * running frame keeps its scene until its destruction step is over. PerformLoad does the actual
 * work for both. The list, the listeners and the failure count live in one state object created on
 * first use.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/seq/SequenceBlocks.h"

namespace engine {
namespace {

// Frames an asynchronous load spends "loading" before the scene is swapped in.
constexpr int ASYNC_LOAD_FRAMES = 2;

struct ManagerState {
    std::vector<SceneEntry> buildList;
    std::vector<std::pair<int, std::function<void(Scene&)>>> listeners;
    int nextListenerId = 1;
    int failedLoads = 0;
};

ManagerState& S() {
    static ManagerState s;
    return s;
}

bool ValidIndex(int index) {
    return index >= 0 && index < static_cast<int>(S().buildList.size());
}

void LogNotInBuildList(const std::string& what) {
    Log::Error("Scene '" + what + "' couldn't be loaded because it has not been added to the build list");
}

}  // namespace

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes) {
    S().buildList = std::move(scenes);
}

int SceneManager::SceneCountInBuildSettings() {
    return static_cast<int>(S().buildList.size());
}

int SceneManager::GetBuildIndexByName(const std::string& name) {
    for (size_t i = 0; i < S().buildList.size(); ++i) {
        if (S().buildList[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& SceneManager::GetSceneNameByBuildIndex(int index) {
    static const std::string none;
    return ValidIndex(index) ? S().buildList[static_cast<size_t>(index)].name : none;
}

bool SceneManager::PerformLoad(int buildIndex) {
    // A copy, so the entry stays valid even if its own callbacks replace the build list.
    const SceneEntry entry = S().buildList[static_cast<size_t>(buildIndex)];
    std::string error;
    // Failing here leaves the old scene active, since nothing has been unloaded yet.
    if (entry.prepare && !entry.prepare(error)) {
        Log::Error("Scene '" + entry.name + "' failed to load: " + error);
        ++S().failedLoads;
        return false;
    }
    Scene& scene = Runtime::I().ReplaceActiveScene(entry.name, buildIndex);
    // By now the old scene is gone: a failed build is counted and reported, yet the new scene
    // stays active and listeners still hear of it.
    bool ok = entry.build ? entry.build(scene, error) : true;
    if (!ok) {
        Log::Error("Scene '" + entry.name + "' failed to load: " + error);
        ++S().failedLoads;
    }
    // Calling from a copy lets a listener add or remove listeners; one removed during this loop is
    // still called this time.
    auto listeners = S().listeners;
    for (auto& [id, listener] : listeners) listener(scene);
    // The level's sequences, waits and tweens in play take their blocks from these.
    detail::ReserveSequenceBlocks(detail::SEQUENCE_BLOCKS_PER_CLASS);
    return ok;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        LogNotInBuildList(std::to_string(buildIndex));
        return false;
    }
    // Outside a frame this loads before returning. True means only that the index was accepted,
    // not that the load succeeded.
    Runtime::I().AtEndOfFrame([buildIndex] { PerformLoad(buildIndex); });
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    int index = GetBuildIndexByName(name);
    if (index < 0) {
        LogNotInBuildList(name);
        return false;
    }
    return LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        LogNotInBuildList(std::to_string(buildIndex));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->framesLeft_ = ASYNC_LOAD_FRAMES;
    // Each end of frame moves the operation on; the last one swaps the scene in.
    auto step = std::make_shared<std::function<void()>>();
    *step = [op, buildIndex, step] {
        // With 2 frames, the first call leaves 1, reports 0.9 * 1 / 2 = 0.45 and queues a copy for
        // the next frame's end; the second reaches 0 and loads.
        if (--op->framesLeft_ > 0) {
            op->progress_ =
                0.9f * static_cast<float>(ASYNC_LOAD_FRAMES - op->framesLeft_) / ASYNC_LOAD_FRAMES;
            Runtime::I().QueueEndOfFrame(*step);
            return;
        }
        // A failed load also counts as done, so callers need to check for failure separately.
        op->failed_ = !PerformLoad(buildIndex);
        op->done_ = true;
        *step = nullptr;  // break the self-reference
    };
    // Always queued, even outside a frame, so the caller gets the operation back before any
    // loading happens.
    Runtime::I().QueueEndOfFrame(*step);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int index = GetBuildIndexByName(name);
    if (index < 0) {
        LogNotInBuildList(name);
        return nullptr;
    }
    return LoadSceneAsync(index);
}

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    int id = S().nextListenerId++;
    S().listeners.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    auto& l = S().listeners;
    std::erase_if(l, [id](const auto& p) { return p.first == id; });
}

int SceneManager::FailedLoadCount() {
    return S().failedLoads;
}

// The listener id counter keeps running, so an id from before the reset can never remove a later
// listener.
void SceneManager::Reset() {
    S().failedLoads = 0;
    S().buildList.clear();
    S().listeners.clear();
}

}  // namespace engine
