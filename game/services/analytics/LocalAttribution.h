#pragma once
// The local stand-in of the attribution service: once started it delivers conversion data, as
// JSON text, to the receiver given at initialisation. The setting attribution ("organic", the
// default, or "non-organic") decides which install this is. Events go to the local dashboard.
#include <functional>
#include <map>
#include <string>

class LocalAttribution {
public:
    static constexpr const char* ATTRIBUTION_SETTING = "attribution";

    struct Receiver {
        std::function<void(const std::string& conversionJson)> onConversionDataSuccess;
        std::function<void(const std::string& error)> onConversionDataFail;
    };

    static void SetIsDebug(bool debug) { isDebug = debug; }
    static void InitSDK(const std::string& devKey, const std::string& appID, Receiver receiver);
    // Starts the service; the conversion data arrives at once (the receiver runs on this call).
    static void StartSDK();
    static bool Started() { return started; }
    static void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);
    // The conversion data the setting gives.
    static std::string ConversionJson();
    static void Reset();

private:
    static inline bool isDebug = false;
    static inline bool started = false;
    static inline Receiver receiver;
};
