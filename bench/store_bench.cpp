// Saving and loading a realistic profile (20 levels, 60 owned skins) through the local store.
// Goal: a save well inside one 16.67 ms frame. The game asks for a save at every new
// checkpoint; the main thread only makes the text (BM_SaveProfile) and the store's writer
// thread does the disk work (BM_SaveProfileToDisk waits for it). The reference is a bare
// crash-safe write of the same number of bytes, so the ratio save-to-disk / reference shows
// what the store adds on top of the disk. BM_CloseBigScene times closing a scene of many
// objects, which must grow in step with the count (compare its two sizes).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "game/data/UserData.h"
#include "game/lib/store/BaoMatNhanh.h"
#include "game/lib/store/JsonWrapper.h"
#include "game/lib/store/LocalData.h"

namespace {

void FillProfile(UserData& user) {
    user.openApp = 57;
    user.id = 48213;
    user.name = "Player 48213";
    user.claimDaily = 638500000000000000;
    user.dailyIndex = 4;
    user.levels.clear();
    for (int i = 0; i < 20; ++i) user.levels.emplace_back("Level" + std::to_string(i), i % 12);
    // 60 owned skins over the four kinds.
    for (int i = 1; i <= 15; ++i) {
        user.characterSkin.ownedId.push_back(i);
        user.backSkin.ownedId.push_back(i);
        user.faceSkin.ownedId.push_back(i);
        user.petSkin.ownedId.push_back(i);
    }
    user.characterSkin.equipId = 7;
    user.petSkin.equipId = 3;
}

size_t RecordSize() {
    return 8 + Bramble::JsonWrapper::ToJson(UserData::Cache()).size();
}

void BM_ReferenceAtomicWrite(benchmark::State& state) {
    const std::vector<uint8_t> bytes(RecordSize(), 0x5A);
    const std::string path = engine::Paths::PersistentDataPath() + "/reference";
    for (auto _ : state) engine::AtomicFile::Write(path, bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// What a frame pays: the text is made and handed to the writer (which coalesces).
void BM_SaveProfile(benchmark::State& state) {
    UserData& user = UserData::Cache();
    for (auto _ : state) {
        ++user.openApp;
        user.Save();
    }
    Bramble::LocalData::I().WaitForWrites();
    state.counters["record_bytes"] = static_cast<double>(RecordSize());
}

// A save until it is on disk: record, then the numbers file, on the writer thread.
void BM_SaveProfileToDisk(benchmark::State& state) {
    UserData& user = UserData::Cache();
    for (auto _ : state) {
        ++user.openApp;
        user.Save();
        Bramble::LocalData::I().WaitForWrites();
    }
}

// Closing a scene of `range(0)` objects (half roots, half children of one parent).
void BM_CloseBigScene(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scene& scene = engine::Runtime::I().ActiveScene();
        engine::GameObject* parent = engine::GameObject::Create("parent");
        for (int i = 0; i < count / 2; ++i) engine::GameObject::Create("child", &parent->GetTransform());
        for (int i = 0; i < count / 2; ++i) engine::GameObject::Create("root");
        state.ResumeTiming();
        scene.DestroyAll();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// A later load in the same run: deciphered and parsed again from the byte cache.
void BM_LoadProfileCached(benchmark::State& state) {
    UserData::Cache().Save();
    for (auto _ : state) benchmark::DoNotOptimize(UserData::Load().levels.size());
}

// The first load of a launch: the store reads the sequence pair and the record from disk.
void BM_LoadProfileFromDisk(benchmark::State& state) {
    UserData::Cache().Save();
    for (auto _ : state) {
        Bramble::LocalData::ResetInstance();
        UserData::ResetCache();
        benchmark::DoNotOptimize(UserData::Cache().levels.size());
    }
}

void BM_SerializeProfile(benchmark::State& state) {
    const UserData& user = UserData::Cache();
    for (auto _ : state) benchmark::DoNotOptimize(Bramble::JsonWrapper::ToJson(user));
}

constexpr int REPETITIONS = 10;

BENCHMARK(BM_ReferenceAtomicWrite)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveProfile)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveProfileToDisk)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CloseBigScene)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProfileCached)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadProfileFromDisk)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerializeProfile)
    ->Repetitions(REPETITIONS)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // A scratch folder: the benchmark never touches a real profile.
    char pattern[] = "/tmp/hopscape-store-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) return 1;
    engine::Paths::Configure(std::string(dir));
    engine::Settings::Load();
    FillProfile(UserData::Cache());

    std::printf(
        "Goal: a profile save well inside one 16.67 ms frame (BM_SaveProfile's median is what a\n"
        "frame pays; BM_SaveProfileToDisk the writer's work). BM_CloseBigScene: 4x the objects\n"
        "should take about 4x the time.\n"
        "Record: %zu bytes; BM_ReferenceAtomicWrite is a bare crash-safe write of that size.\n",
        RecordSize());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
