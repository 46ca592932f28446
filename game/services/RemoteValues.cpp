/*
 * Every getter asks the hook the shell connected and otherwise returns the caller's fallback, so
 * gameplay can read values, or wait for the first fetch, without checking whether a service
 * exists.
 */
#include "game/services/RemoteValues.h"

int64_t RemoteValues::GetLong(const std::string& key, int64_t fallback) {
    return getLong ? getLong(key, fallback) : fallback;
}

bool RemoteValues::GetBool(const std::string& key, bool fallback) {
    return getBool ? getBool(key, fallback) : fallback;
}

std::string RemoteValues::GetString(const std::string& key, const std::string& fallback) {
    return getString ? getString(key, fallback) : fallback;
}

bool RemoteValues::FetchCompleted() {
    return !fetchCompleted || fetchCompleted();
}

void RemoteValues::Reset() {
    getLong = nullptr;
    getBool = nullptr;
    getString = nullptr;
    fetchCompleted = nullptr;
}
