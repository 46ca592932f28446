#pragma once
// The local remote-configuration service: fetch, activate and typed reading of values with
// their source, as the game's remote reads expect of one. Values come from a source address:
//   file://PATH   a JSON file (the desktop profile: remote_config.json in the player's config
//                 folder, made from content/config/remote_config.json on first run, so a person
//                 can change the values and restart)
//   http://...    a JSON answer over HTTP (tests: a loopback server), with a timeout
// The JSON is one object; each member is a key, a text member its value and any other member
// the value's JSON text (so numbers, switches and maps all read as the service's texts).
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class HttpOperation;
}

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };
enum class LastFetchStatus { Success, Failure, Pending };

struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::StaticValue;

    // The service's typed readings; empty when the text does not read as that type.
    std::optional<bool> BooleanValue() const;
    std::optional<int64_t> LongValue() const;
    std::optional<double> DoubleValue() const;
};

// Reads the JSON text of a remote configuration into key -> value text. False with the reason
// when it is not one JSON object.
bool ParseRemoteConfig(std::string_view text, std::map<std::string, std::string>& out, std::string& error);

class RemoteConfigClient {
public:
    static constexpr const char* SOURCE_SETTING = "remote_config_url";
    static constexpr const char* TIMEOUT_SETTING = "remote_config_timeout";
    static constexpr float DEFAULT_TIMEOUT = 10;  // seconds
    static constexpr const char* FILE_NAME = "remote_config.json";

    // The source address: the setting, or the player's file (made from the defaults when absent).
    static std::string SourceAddress();

    // Starts a fetch from the source (the cache expiration is always zero: every fetch asks the
    // source). Poll FetchDone from the main thread.
    void FetchAsync();
    bool FetchDone();
    // Whether the finished fetch ran to completion with usable values, and why not.
    bool FetchSucceeded() const { return lastFetchStatus == LastFetchStatus::Success; }
    const std::string& FetchError() const { return fetchError; }

    // The fetched values become the active ones.
    void Activate();
    ConfigValue GetValue(const std::string& key) const;

    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    std::chrono::system_clock::time_point fetchTime{};

private:
    void FinishFetch(const std::string& text);
    void FailFetch(const std::string& why);

    bool fetching = false;
    std::shared_ptr<engine::HttpOperation> request;
    std::string fetchError;
    std::map<std::string, std::string> fetched;
    std::map<std::string, std::string> active;
};
