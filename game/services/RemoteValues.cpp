#include "game/services/RemoteValues.h"

int64_t RemoteValues::GetLong(const std::string& key, int64_t fallback) {
    return getLong ? getLong(key, fallback) : fallback;
}

bool RemoteValues::GetBool(const std::string& key, bool fallback) {
    return getBool ? getBool(key, fallback) : fallback;
}

void RemoteValues::Reset() {
    getLong = nullptr;
    getBool = nullptr;
}
