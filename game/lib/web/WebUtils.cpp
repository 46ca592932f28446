/*
 * Asks two web services for the current time and for the public address with a coarse location,
 * and turns their text answers into checked values. The time look-up blocks on a detached thread
 * and hands its outcome over in a shared record, whose flag the sequence polls; the location
 * look-up has no such thread and polls its request from the sequence itself. Both parsers are
 * strict and report failure instead of a partial value. A failed time look-up leaves MIN_DATE in
 * its static field, while a failed location look-up keeps the previous answer.
 */
#include "game/lib/web/WebUtils.h"

#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "game/lib/web/Json.h"

namespace Bramble {

using namespace std::chrono;

namespace {

// Sunday comes first because the index is compared with weekday::c_encoding(), where Sunday is 0.
constexpr std::array<std::string_view, 7> DAY_NAMES = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> MONTH_NAMES = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Exactly `count` decimal digits at `text[at]`.
bool Digits(std::string_view text, size_t at, size_t count, int& value) {
    // The index is not bounds-checked, so the caller must have checked the length first. "15"
    // builds up as 1, then 1 * 10 + 5.
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// What a worker's look-up leaves for the main thread.
struct TimeLookup {
    // Guards the two plain members below: the worker fills them before setting it, and the
    // sequence reads them after seeing it true.
    std::atomic<bool> done{false};
    std::optional<sys_seconds> result;
    std::string error;
};

// Runs on the worker thread, with host and timeout passed by value so that it needs nothing from
// the sequence that started it. Failures are thrown and caught inside, because an exception
// leaving a thread's function ends the program; their text travels back in `error`.
void LookUpTime(const std::shared_ptr<TimeLookup>& lookup, std::string host, float timeout) {
    try {
        if (host.empty())
            throw std::runtime_error("no web time host set (" + std::string(WebUtils::TIME_HOST_SETTING) +
                                     ")");
        auto request = engine::HttpClient::Send({host, engine::HttpMethod::Get, timeout});
        while (!request->IsDone()) std::this_thread::sleep_for(milliseconds(5));
        if (request->Result() != engine::HttpResult::Success)
            throw std::runtime_error("web time request failed: " + request->Error());
        std::string date = request->Header("date");
        if (date.empty()) throw std::runtime_error("the answer has no date header");
        lookup->result = ParseWebTime(date);
        if (!lookup->result) throw std::runtime_error("date header not in the expected layout: " + date);
    } catch (const std::exception& e) {
        lookup->result.reset();
        lookup->error = e.what();
    }
    // Reached after success and failure alike, and last: set earlier, it would let the main thread
    // read a half-written result; left out on failure, the sequence would wait forever.
    lookup->done = true;
}

}  // namespace

// Length and separators are checked first, so the fields can be read at fixed offsets: in "Tue, 15
// Nov 1994 08:12:31 GMT" the day is at 5, the month at 8, the year at 12 and the hour at 17.
std::optional<sys_seconds> ParseWebTime(std::string_view h) {
    // ddd, dd MMM yyyy HH:mm:ss 'GMT'
    if (h.size() != 29 || h.substr(3, 2) != ", " || h[7] != ' ' || h[11] != ' ' || h[16] != ' ' ||
        h[19] != ':' || h[22] != ':' || h.substr(25) != " GMT")
        return std::nullopt;
    // -1 stands for a name not found; the comparison is case-sensitive, so "tue" is refused.
    int dayName = -1;
    for (size_t i = 0; i < DAY_NAMES.size(); ++i)
        if (h.substr(0, 3) == DAY_NAMES[i]) dayName = static_cast<int>(i);
    int monthIndex = -1;
    for (size_t i = 0; i < MONTH_NAMES.size(); ++i)
        if (h.substr(8, 3) == MONTH_NAMES[i]) monthIndex = static_cast<int>(i);
    int d, y, hh, mm, ss;
    if (dayName < 0 || monthIndex < 0 || !Digits(h, 5, 2, d) || !Digits(h, 12, 4, y) ||
        !Digits(h, 17, 2, hh) || !Digits(h, 20, 2, mm) || !Digits(h, 23, 2, ss))
        return std::nullopt;
    // The day is left to date.ok(), which knows month lengths and leap years and refuses 31 Feb. A
    // leap second (60) is refused here.
    if (y < 1 || hh > 23 || mm > 59 || ss > 59) return std::nullopt;
    year_month_day date{year(y), month(static_cast<unsigned>(monthIndex + 1)), day(static_cast<unsigned>(d))};
    if (!date.ok()) return std::nullopt;
    sys_days days(date);
    // The day's name must be the date's own.
    if (weekday(days).c_encoding() != static_cast<unsigned>(dayName)) return std::nullopt;
    // 08:12:31 adds 28800 + 720 + 31 = 29551 seconds to midnight.
    return sys_seconds(days) + hours(hh) + minutes(mm) + seconds(ss);
}

// Fills a local copy and moves it to `out` at the very end, so a failure halfway leaves the
// caller's data untouched.
bool ParseLocation(std::string_view body, IpAndLocationData& out, std::string& error) {
    engine::Value json;
    if (!ParseJson(body, json, error)) return false;
    if (!json.IsObject()) {
        error = "the answer is not a JSON object";
        return false;
    }
    IpAndLocationData data;
    struct TextMember {
        const char* name;
        std::string IpAndLocationData::*field;
    };
    for (const TextMember& m : {TextMember{"query", &IpAndLocationData::query},
                                {"ip", &IpAndLocationData::ip},
                                {"status", &IpAndLocationData::status},
                                {"countryCode", &IpAndLocationData::countryCode},
                                {"regionName", &IpAndLocationData::regionName},
                                {"city", &IpAndLocationData::city},
                                {"timezone", &IpAndLocationData::timezone},
                                {"currency", &IpAndLocationData::currency}}) {
        const engine::Value& v = json[m.name];
        // A JSON null is treated like a missing member: the field keeps its default.
        if (v.IsNull()) continue;
        if (v.GetKind() != engine::Value::Kind::String) {
            error = std::string("member ") + m.name + " is not a text";
            return false;
        }
        data.*m.field = v.AsString();
    }
    const engine::Value& offset = json["offset"];
    if (!offset.IsNull()) {
        // The range is tested in 64 bits before narrowing, so 2147483648 is refused rather than
        // wrapped to a negative offset. The fallback lies outside the 32-bit range and so can't
        // pass for a real one.
        constexpr int64_t NO_FIT = INT64_MIN;
        int64_t seconds = offset.AsInteger(NO_FIT);
        if (offset.GetKind() != engine::Value::Kind::Integer || seconds == NO_FIT || seconds < INT32_MIN ||
            seconds > INT32_MAX) {
            error = "member offset is not a 32-bit integer";
            return false;
        }
        data.offset = static_cast<int32_t>(seconds);
    }
    out = std::move(data);
    return true;
}

std::string WebUtils::TimeHost() {
    return engine::Settings::GetString(TIME_HOST_SETTING, "");
}

std::string WebUtils::LocationHost() {
    return engine::Settings::GetString(LOCATION_HOST_SETTING, "");
}

float WebUtils::RequestTimeout() {
    double seconds = engine::Settings::GetDouble(TIMEOUT_SETTING, REQUEST_TIMEOUT);
    // NaN, infinity, zero, negatives and anything above an hour fall back to the default: 3600 is
    // kept, 3601 gives 10.
    return std::isfinite(seconds) && seconds > 0 && seconds <= 3600 ? static_cast<float>(seconds)
                                                                    : REQUEST_TIMEOUT;
}

std::string WebUtils::FormatTime(sys_seconds time) {
    // Rounds down rather than toward zero, so the time of day stays non-negative before 1970: one
    // second before the epoch is day -1 plus 86399 seconds, 23:59:59.
    sys_days days = floor<std::chrono::days>(time);
    year_month_day date(days);
    hh_mm_ss<seconds> clock(time - days);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long>(clock.seconds().count()));
    return text;
}

engine::Sequence WebUtils::GetTimeFromInternet() {
    // Cleared before the wait, so an earlier success can't be mistaken for this look-up's answer.
    internetTimeResult = MIN_DATE;
    auto lookup = std::make_shared<TimeLookup>();
    // The worker holds its own share of the result, so a sequence stopped early never waits
    // for it and the worker never writes into freed memory.
    std::thread(LookUpTime, lookup, TimeHost(), RequestTimeout()).detach();
    auto finished = [lookup] { return lookup->done.load(); };
    co_await engine::WaitUntil(finished);
    if (lookup->result) {
        internetTimeResult = *lookup->result;
    } else {
        engine::Log::Exception(std::runtime_error(lookup->error));
        internetTimeResult = MIN_DATE;
    }
}

engine::Sequence WebUtils::GetIpAndLocation() {
    std::string host = LocationHost();
    if (host.empty()) {
        engine::Log::Error(std::string("GetLocation: no location host set (") + LOCATION_HOST_SETTING + ")");
        co_return;
    }
    auto request =
        engine::HttpClient::Send({host + LOCATION_QUERY, engine::HttpMethod::Get, RequestTimeout()});
    // Holds its own share of the request for as long as the wait may call it.
    auto answered = [request] { return request->IsDone(); };
    co_await engine::WaitUntil(answered);
    if (request->Result() != engine::HttpResult::Success) {
        engine::Log::Error(request->Error());
        co_return;
    }
    std::string body = request->Body();
    engine::Log::Info(body);
    IpAndLocationData data;
    std::string error;
    // Well-formed JSON isn't enough: the service can answer with another status, and that counts
    // as a failure too.
    if (ParseLocation(body, data, error) && data.status == "success") {
        // LOCATION_QUERY asks for `query` and not for `ip`, so the address is copied across here.
        data.ip = data.query;
        ipAndLocationResult = std::move(data);
    } else {
        engine::Log::Error("GetLocation error" + body);
    }
}

}  // namespace Bramble
