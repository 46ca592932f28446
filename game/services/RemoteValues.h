#pragma once
// Values the remote configuration may change without a new build. Each read names its key and
// the value the game uses when the service has none (or no service is connected: tests, a bare
// scene). The application shell connects the hooks at start-up.
#include <cstdint>
#include <functional>
#include <string>

struct RemoteValues {
    static inline std::function<int64_t(const std::string& key, int64_t fallback)> getLong;
    static inline std::function<bool(const std::string& key, bool fallback)> getBool;
    static inline std::function<std::string(const std::string& key, const std::string& fallback)> getString;
    // Whether the first fetch of remote values has completed (successfully or not).
    static inline std::function<bool()> fetchCompleted;

    static int64_t GetLong(const std::string& key, int64_t fallback);
    static bool GetBool(const std::string& key, bool fallback);
    static std::string GetString(const std::string& key, const std::string& fallback);
    // True when no service is connected: the defaults are all there will be.
    static bool FetchCompleted();

    // Forgets the hooks (tests, a fresh run).
    static void Reset();
};
