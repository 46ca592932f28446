#pragma once
// Two look-ups on the network, as timed sequences a component runs and waits on:
//   - the current time, from the "date" header of a web site's answer (on a worker thread);
//   - the public IP address and a coarse location, from an IP-geolocation JSON service.
// Each leaves its result in a static field for the caller to read once the sequence has ended.
// The addresses are settings (web_time_host, location_host): the desktop profile names none,
// so nothing leaves the machine unless a player or a test points them somewhere.
//
//   StartSequence(Bramble::WebUtils::GetTimeFromInternet());
//   ... once it ends: if (WebUtils::internetTimeResult != WebUtils::MIN_DATE) ...
//
// The parsers are plain functions so tests and fuzzers can reach them without a network.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/seq/Sequence.h"

namespace Bramble {

struct IpAndLocationData {
    std::string query;   // the public IP address the service saw
    std::string ip;      // a copy of query, set after a successful look-up
    std::string status;  // "success" when the service could answer
    std::string countryCode;
    std::string regionName;
    std::string city;
    std::string timezone;
    int32_t offset = 0;  // seconds from UTC of that time zone
    std::string currency;
};

// "Tue, 15 Nov 1994 08:12:31 GMT" as UTC; nothing for any other layout (another zone, a
// numeric offset, a wrong day name, a date that does not exist).
std::optional<std::chrono::sys_seconds> ParseWebTime(std::string_view header);

// Reads a location answer; members missing from the JSON stay empty or 0. False with the reason
// when the text is not a JSON object or a member has the wrong type.
bool ParseLocation(std::string_view body, IpAndLocationData& out, std::string& error);

class WebUtils {
public:
    static constexpr const char* TIME_HOST_SETTING = "web_time_host";
    static constexpr const char* LOCATION_HOST_SETTING = "location_host";
    static constexpr const char* TIMEOUT_SETTING = "web_timeout";
    static constexpr float REQUEST_TIMEOUT = 10;  // seconds, each look-up, unless the setting says
    // The path and query asked of the location service (after its host).
    static constexpr const char* LOCATION_QUERY =
        "/json?fields=query,status,countryCode,regionName,city,timezone,offset,currency&lang=en";

    // The smallest date: no web time (while a look-up runs, or after a failed one).
    static constexpr std::chrono::sys_seconds MIN_DATE{
        std::chrono::sys_days(std::chrono::year(1) / std::chrono::January / 1).time_since_epoch()};

    static inline std::chrono::sys_seconds internetTimeResult = MIN_DATE;
    // The last successful location look-up; empty before the first.
    static inline std::optional<IpAndLocationData> ipAndLocationResult;

    // The addresses the settings give; empty when none is set.
    static std::string TimeHost();
    static std::string LocationHost();
    // Seconds each look-up may take: the setting when it is a positive number, else 10.
    static float RequestTimeout();

    static engine::Sequence GetTimeFromInternet();
    static engine::Sequence GetIpAndLocation();

    // "1994-11-15 08:12:31" (UTC), for logs and the console.
    static std::string FormatTime(std::chrono::sys_seconds time);
};

}  // namespace Bramble
