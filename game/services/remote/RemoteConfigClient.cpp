/*
 * Fetches the remote configuration from a local file or over HTTP and serves it as key-to-text
 * values. FetchAsync starts a fetch, FetchDone polls it, and both end in FinishFetch or FailFetch,
 * which settle the status. Parsed values wait in `fetched` until Activate copies them to `active`,
 * the one map GetValue reads, so a finished fetch changes no reading by itself. The typed readings
 * of ConfigValue interpret the stored text on request.
 */
#include "game/services/remote/RemoteConfigClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "game/lib/web/Json.h"

namespace {

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool StartsWith(const std::string& text, std::string_view prefix) {
    // compare clips its count to the text's length, so a text shorter than the prefix just
    // compares unequal.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::optional<bool> ConfigValue::BooleanValue() const {
    std::string t = Lower(text);
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    return std::nullopt;
}

std::optional<int64_t> ConfigValue::LongValue() const {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12" reads as 12, while "12a" stops early, " 12" fails at
    // the space, and a number beyond 64 bits reports an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ConfigValue::DoubleValue() const {
    // Without this check an empty text would read as 0, since strtod stops at the start, which is
    // then also the end.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

bool ParseRemoteConfig(std::string_view text, std::map<std::string, std::string>& out, std::string& error) {
    engine::Value json;
    if (!Bramble::ParseJson(text, json, error)) return false;
    if (!json.IsObject()) {
        error = "the remote configuration is not a JSON object";
        return false;
    }
    // Built aside and moved at the end, so `out` keeps its old content on failure. The member
    // {"a": true} is stored as the text "true".
    std::map<std::string, std::string> values;
    for (const auto& member : json.AsObject()) {
        values[member.key] = member.value.GetKind() == engine::Value::Kind::String
                                 ? member.value.AsString()
                                 : Bramble::WriteJson(member.value);
    }
    out = std::move(values);
    return true;
}

std::string RemoteConfigClient::SourceAddress() {
    std::string address = engine::Settings::GetString(SOURCE_SETTING, "");
    if (!address.empty()) return address;
    std::string path = engine::Paths::ConfigPath() + "/" + FILE_NAME;
    try {
        // Copied only when the player's file is absent, so edited values survive later starts.
        if (!engine::AtomicFile::Exists(path)) {
            std::string defaults = engine::Paths::ContentPath() + "/config/" + FILE_NAME;
            if (auto text = engine::AtomicFile::ReadText(defaults)) engine::AtomicFile::Write(path, *text);
        }
    } catch (const engine::FileError& e) {
        // The fetch then fails on the missing file and every read keeps its default.
        engine::Log::Error(std::string("RemoteConfig: cannot make the local values: ") + e.what());
    }
    return "file://" + path;
}

void RemoteConfigClient::FetchAsync() {
    fetching = true;
    lastFetchStatus = LastFetchStatus::Pending;
    fetchError.clear();
    std::string address = SourceAddress();
    if (StartsWith(address, "file://")) {
        std::string path = address.substr(7);
        try {
            std::optional<std::string> text = engine::AtomicFile::ReadText(path);
            if (!text) return FailFetch("no file " + path);
            FinishFetch(*text);
        } catch (const engine::FileError& e) {
            FailFetch(e.what());
        }
        return;
    }
    if (!StartsWith(address, "http://") && !StartsWith(address, "https://"))
        return FailFetch("unsupported address " + address);
    float timeout = static_cast<float>(engine::Settings::GetDouble(TIMEOUT_SETTING, DEFAULT_TIMEOUT));
    request = engine::HttpClient::Send({address, engine::HttpMethod::Get, timeout});
}

bool RemoteConfigClient::FetchDone() {
    // Covers a file fetch or an early failure, already settled, and a client that never fetched,
    // whose status is still Pending and gives false.
    if (!fetching) return lastFetchStatus != LastFetchStatus::Pending;
    if (!request) return lastFetchStatus != LastFetchStatus::Pending;
    if (!request->IsDone()) return false;
    // Moving the operation out empties `request` before the result is handled; later polls are
    // answered from the status alone.
    std::shared_ptr<engine::HttpOperation> done = std::move(request);
    if (done->Result() != engine::HttpResult::Success) {
        FailFetch(std::string(engine::HttpResultName(done->Result())) +
                  (done->Error().empty() ? "" : ": " + done->Error()));
    } else {
        FinishFetch(done->Body());
    }
    return true;
}

void RemoteConfigClient::FinishFetch(const std::string& text) {
    std::map<std::string, std::string> values;
    std::string error;
    if (!ParseRemoteConfig(text, values, error)) return FailFetch("malformed JSON: " + error);
    fetched = std::move(values);
    fetchTime = std::chrono::system_clock::now();
    lastFetchStatus = LastFetchStatus::Success;
    fetching = false;
}

// Leaves `fetched` and `fetchTime` alone, so Activate after a failure still yields the values of
// the last successful fetch.
void RemoteConfigClient::FailFetch(const std::string& why) {
    fetchError = why;
    lastFetchStatus = LastFetchStatus::Failure;
    fetching = false;
    request.reset();
}

void RemoteConfigClient::Activate() {
    // Replaces the whole map: a key missing from the latest fetch disappears from the active
    // values too.
    active = fetched;
}

ConfigValue RemoteConfigClient::GetValue(const std::string& key) const {
    auto it = active.find(key);
    // An unknown key gives empty text with source StaticValue, and the three typed readings of it
    // are empty as well.
    if (it == active.end()) return {};
    return {it->second, ValueSource::RemoteValue};
}
