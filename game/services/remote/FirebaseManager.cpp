/*
 * Starts the analytics service, fetches remote values and passes events, user properties and
 * exceptions on to AnalyticsLog. Start checks the dependencies, opens the service and launches the
 * fetch sequence, which activates the values, refreshes FirebaseRemoteManager and then tells the
 * ad bridge. Events wait in a queue that Update drains, and exceptions wait in a cache that Start
 * empties. Nearly all state is static, so the static calls work before an instance has started.
 */
#include "game/services/remote/FirebaseManager.h"

#include <ctime>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "game/data/UserData.h"
#include "game/services/analytics/AnalyticsLog.h"
#include "game/services/bridge/LintelRegistry.h"
#include "game/services/remote/FirebaseRemoteManager.h"

namespace {

// Gameplay queues an event and sets a user property at every checkpoint; the queue gets its room
// when the service starts, and the log lines are joined in the log's own buffer, so not even the
// first checkpoint allocates.
constexpr size_t QUEUE_ROOM = 8;      // events waiting at once (one goes out a frame)
constexpr size_t PARAMETER_ROOM = 8;  // parameters of an event

std::unique_ptr<RemoteConfigClient>& Client() {
    static std::unique_ptr<RemoteConfigClient> client;
    return client;
}

// Read often in play (a switch asked at every pick-up): the line is joined in the log's own
// buffer instead of a string of its own.
void LogRead(std::string_view key, bool exists, std::string_view value) {
    engine::Log::Info({"GetRemoteValue ", key, " exists=", exists ? "True" : "False", " value=", value});
}

std::string FormatFetchTime(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    // The time is broken down as UTC, so the logged text does not depend on the device's time
    // zone.
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavilableMissing:
            return "UnavilableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "UnavailableOther";
}

// The client is made on first use and lives until ResetForTesting, which ends every reference
// handed out here.
RemoteConfigClient& FirebaseManager::FRCInstance() {
    if (!Client()) Client() = std::make_unique<RemoteConfigClient>();
    return *Client();
}

void FirebaseManager::Start() {
    // The flag is static, so a second instance is refused as well as a second call on the same
    // one.
    if (started) throw std::logic_error("FirebaseManager already started");
    started = true;
    logQueue.Reserve(QUEUE_ROOM, PARAMETER_ROOM);
    // With no check installed the platform counts as available.
    dependencyStatus = checkDependencies ? checkDependencies() : DependencyStatus::Available;
    if (dependencyStatus != DependencyStatus::Available) {
        engine::Log::Error(std::string("Could not resolve all Firebase dependencies: ") +
                           DependencyStatusName(dependencyStatus));
        // From here the service stays closed: reads return their defaults, and queued events and
        // cached exceptions remain where they are.
        return;
    }
    // Must precede the fetch and the flush below, because this flag opens the remote reads, lets
    // Update send and makes LogException send directly.
    firebaseInitialized = true;
    StartSequence(FetchRemoteConfig());
    // Exceptions caught before the service was ready go out in the order they were logged.
    for (const CachedException& ex : exCache) SendException(ex);
    exCache.clear();
}

engine::Sequence FirebaseManager::FetchRemoteConfig() {
    RemoteConfigClient& client = FRCInstance();
    client.FetchAsync();
    co_await engine::WaitUntil([&client] { return client.FetchDone(); });
    if (client.lastFetchStatus != LastFetchStatus::Success) {
        // Every read keeps its default for the rest of the process.
        engine::Log::Error("RemoteConfig fetch failed: " + client.FetchError());
        co_return;
    }
    engine::Log::Info("RemoteConfig fetch completed successfully");
    client.Activate();
    co_await engine::NextFrame();
    engine::Log::Info("Remote data loaded and ready: last fetch time " + FormatFetchTime(client.fetchTime));
    // Set before the refresh, so it stays true even when the refresh throws: it tells that values
    // were activated, not that all of them were accepted.
    remoteConfigFetchCompleted = true;
    if (FirebaseRemoteManager* remote = FirebaseRemoteManager::Instance()) {
        try {
            remote->OnFirebaseRemoteConfigFetched();
        } catch (const std::exception& e) {
            // The refresh stopped at the key that did not parse; the bridge hears nothing of it.
            engine::Log::Exception(e);
            co_return;
        }
    }
    // Comes last so that a bridge reacting to the call finds the refreshed ad data already in
    // place.
    if (auto* bridge = LintelRegistry::Get<ILintelFirebaseRemote>()) bridge->OnFirebaseParamsUpdated();
}

// The first answer after initialization is kept, whichever default later callers pass. With no
// remote value, a read with default 2 followed by one with default 5 gives 2 both times. Callers
// need an exact int64_t, since a plain int converts equally well to int64_t, double and bool and
// the call would be ambiguous.
int64_t FirebaseManager::GetRemoteValue(const std::string& key, int64_t defaultValue) {
    // Returns before the cache is touched, so reads made too early do not pin their default.
    if (!firebaseInitialized) return defaultValue;
    if (auto it = cacheRemoteLong.find(key); it != cacheRemoteLong.end()) return it->second;
    ConfigValue value = FRCInstance().GetValue(key);
    bool exists = value.source == ValueSource::RemoteValue;
    int64_t result = defaultValue;
    if (exists) {
        if (auto read = value.LongValue()) {
            result = *read;
        } else {
            // Text that is not an integer falls back to the default, and that default is cached
            // below like any other result.
            engine::Log::Warning("GetRemoteValue " + key + ": not an integer: " + value.text);
        }
    }
    LogRead(key, exists, std::to_string(result));
    cacheRemoteLong[key] = result;
    return result;
}

double FirebaseManager::GetRemoteValue(const std::string& key, double defaultValue) {
    if (!firebaseInitialized) return defaultValue;
    if (auto it = cacheRemoteDouble.find(key); it != cacheRemoteDouble.end()) return it->second;
    ConfigValue value = FRCInstance().GetValue(key);
    bool exists = value.source == ValueSource::RemoteValue;
    double result = defaultValue;
    if (exists) {
        if (auto read = value.DoubleValue()) {
            result = *read;
        } else {
            engine::Log::Warning("GetRemoteValue " + key + ": not a number: " + value.text);
        }
    }
    // std::to_string prints six decimals, so 0.0000001 is logged as 0.000000. The cached and
    // returned value keeps its full precision.
    LogRead(key, exists, std::to_string(result));
    cacheRemoteDouble[key] = result;
    return result;
}

// Text is not cached, so a read that gave the default before activation can give the remote text
// afterwards.
std::string FirebaseManager::GetRemoteValue(const std::string& key, const std::string& defaultValue) {
    if (!firebaseInitialized) return defaultValue;
    ConfigValue value = FRCInstance().GetValue(key);
    bool exists = value.source == ValueSource::RemoteValue;
    std::string result = exists ? value.text : defaultValue;
    LogRead(key, exists, result);
    return result;
}

// Asks the client afresh each time, like the text read. A remote value that is not a boolean gives
// the default with a warning on each such read.
bool FirebaseManager::GetRemoteValue(const std::string& key, bool defaultValue) {
    if (!firebaseInitialized) return defaultValue;
    ConfigValue value = FRCInstance().GetValue(key);
    bool exists = value.source == ValueSource::RemoteValue;
    bool result = defaultValue;
    if (exists) {
        if (auto read = value.BooleanValue()) {
            result = *read;
        } else {
            engine::Log::Warning("GetRemoteValue " + key + ": not a boolean: " + value.text);
        }
    }
    LogRead(key, exists, result ? "True" : "False");
    return result;
}

void FirebaseManager::LogEvent(const std::string& name, const Parameters& parameters) {
    engine::Log::Info({"Firebase: ", name});
    // Checked after the log line, so under cheat mode the event still shows in the log but never
    // reaches the queue.
    if (UserData::Cache().EnableCheat()) return;
    logQueue.Push(name, parameters);
}

void FirebaseManager::Update() {
    // Events logged before the service is ready are held by this test and start going out
    // afterwards, oldest first.
    if (!firebaseInitialized || logQueue.empty()) return;
    const PendingEvents::Event& event = logQueue.Front();
    AnalyticsLog::EventOfList(AnalyticsLog::FIREBASE, event.name, event.parameters);
    // Popped only after sending, because the event above is a reference into the queue.
    logQueue.Pop();
}

void FirebaseManager::SetUserProperty(const std::string& name, const std::string& value) {
    engine::Log::Info({"SetUserProperty: ", name, " ", value});
    AnalyticsLog::UserProperty(name, value);
}

void FirebaseManager::SendException(const CachedException& ex) {
    AnalyticsLog::Crash(ex.type, ex.message);
}

void FirebaseManager::LogException(const std::exception& ex) {
    engine::Log::Exception(ex);
    // typeid on a reference to a polymorphic type gives the dynamic type, so a std::logic_error
    // passed as std::exception is recorded under its own name. Name and message are copied because
    // the exception may be gone by the time the cache is sent.
    CachedException cached{engine::DemangledName(typeid(ex)), ex.what()};
    if (firebaseInitialized) {
        SendException(cached);
    } else {
        exCache.push_back(std::move(cached));
    }
}

std::pair<std::string, engine::Value> FirebaseManager::BoolParameter(const std::string& parameterName,
                                                                     bool parameterValue) {
    // Flags travel as the integers 1 and 0, not as a boolean value.
    return {parameterName, engine::Value(parameterValue ? 1 : 0)};
}

// The base class drops the instance, but the statics outlive it and have to be cleared one by one.
void FirebaseManager::ResetForTesting() {
    AutoCreateSingleton<FirebaseManager>::ResetForTesting();
    started = false;
    firebaseInitialized = false;
    remoteConfigFetchCompleted = false;
    cacheRemoteLong.clear();
    cacheRemoteDouble.clear();
    logQueue.Clear();
    exCache.clear();
    checkDependencies = nullptr;
    Client().reset();
}
