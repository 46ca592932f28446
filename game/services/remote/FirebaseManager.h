#pragma once
// The analytics platform's start-up, the remote values with a default at every read, the queue
// of gameplay events, user properties and the crash-report hand-off. One per process.
//
//   int64_t deaths = FirebaseManager::GetRemoteValue("die_to_show_lose_popup", int64_t{2});
//   FirebaseManager::LogEvent("die", {{"why", why}, {"scene", scene}, {"cp", "na"}});
//
// Integer and floating reads are cached per key on first use, so a value stays the same for the
// rest of the process even when it was the default because activation had not happened yet.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "game/lib/core/AutoCreateSingleton.h"
#include "game/services/remote/PendingEvents.h"
#include "game/services/remote/RemoteConfigClient.h"

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavilableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

class FirebaseManager : public Bramble::AutoCreateSingleton<FirebaseManager> {
public:
    using Parameters = std::vector<std::pair<std::string, engine::Value>>;

    static constexpr const char* PROPERTY_MAX_LEVEL = "ml";

    static inline bool started = false;
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    static inline std::map<std::string, int64_t> cacheRemoteLong;
    static inline std::map<std::string, double> cacheRemoteDouble;
    static inline PendingEvents logQueue;
    struct CachedException {
        std::string type;
        std::string message;
    };
    static inline std::vector<CachedException> exCache;

    // The platform's dependency check (the local platform is always available; tests change it).
    static inline std::function<DependencyStatus()> checkDependencies;

    static bool FirebaseInitialized() { return firebaseInitialized; }
    static bool RemoteConfigFetchCompleted() { return remoteConfigFetchCompleted; }
    static RemoteConfigClient& FRCInstance();

    static int64_t GetRemoteValue(const std::string& key, int64_t defaultValue);
    static double GetRemoteValue(const std::string& key, double defaultValue);
    static std::string GetRemoteValue(const std::string& key, const std::string& defaultValue);
    static std::string GetRemoteValue(const std::string& key, const char* defaultValue) {
        return GetRemoteValue(key, std::string(defaultValue));
    }
    static bool GetRemoteValue(const std::string& key, bool defaultValue);

    // Queues a gameplay event; dropped under cheat mode. One goes out per frame once ready.
    static void LogEvent(const std::string& name, const Parameters& parameters = {});
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void LogException(const std::exception& ex);
    static std::pair<std::string, engine::Value> BoolParameter(const std::string& parameterName,
                                                               bool parameterValue);

    void Start() override;
    void Update() override;

    // A fresh process: flags, caches, queues and the remote client (tests).
    static void ResetForTesting();

private:
    engine::Sequence FetchRemoteConfig();
    static void SendException(const CachedException& ex);

    static inline bool firebaseInitialized = false;
    static inline bool remoteConfigFetchCompleted = false;
};
