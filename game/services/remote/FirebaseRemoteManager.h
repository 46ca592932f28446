#pragma once
// Holds the ad-configuration record: defaults when it starts, the remote values once they are
// activated (OnFirebaseRemoteConfigFetched, called by FirebaseManager).
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/lib/core/ServiceSingleton.h"
#include "game/services/remote/FirebaseRemoteData.h"

// A remote switch or number whose text does not read as its type: the refresh stops there.
class RemoteFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FirebaseRemoteManager : public service_base::Singleton<FirebaseRemoteManager> {
public:
    std::string defaultJsonInterADCappingTime;
    std::string defaultJsonOpenADCappingTime;
    std::string defaultJsonBannerMRECOnOff;
    FirebaseRemoteData data;

    // The instance's record; null without an instance.
    static FirebaseRemoteData* Data();

    // Reads every remote field in order. Throws RemoteFormatError at a switch or integer that
    // does not parse, leaving the later fields as they were.
    void OnFirebaseRemoteConfigFetched();
    // Every field in the log, one line each: "[FirebaseRemoteManager] NAME: value".
    void LogFull() const;

    void Start() override;

    // JSON text of a map field, as the remote value of the same shape is written.
    static std::string MapJson(const std::map<std::string, std::string>& map);
    static std::string MapJson(const std::map<std::string, std::vector<int>>& map);
    // A map from its JSON text; false (map untouched) when the text is not an object of that shape.
    static bool ReadMap(const std::string& json, std::map<std::string, std::string>& map);
    static bool ReadMap(const std::string& json, std::map<std::string, std::vector<int>>& map);

private:
    template <class Map>
    void TryGetDataFromJson(const std::string& key, const std::string& defaultJson, Map& field);
};
