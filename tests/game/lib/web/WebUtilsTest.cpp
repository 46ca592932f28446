// Web time and IP location: the parsers on their own, then each look-up against a loopback
// server (the time on its worker thread, the location polled), with the failures that leave the
// results as they were.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpListener.h"
#include "game/lib/web/Json.h"
#include "game/lib/web/WebUtils.h"
#include "tests/engine/core/RuntimeFixture.h"

using namespace std::chrono;
using Bramble::IpAndLocationData;
using Bramble::WebUtils;

// Feeds fixed strings to the date and location parsers, then runs whole look-ups through
// WebLookupTest. There a test points a setting at the loopback listener, fills `answer`, lets Run
// step the sequence to its end and reads the static results in WebUtils. Those results outlive a
// look-up and a test: SetUp resets them, while inside a test they carry over on purpose, so a
// later failing answer can show whether it overwrites the last value or leaves it.
TEST(ParseWebTime, OnlyTheExactLayoutInUtcReads) {
    auto t = Bramble::ParseWebTime("Tue, 15 Nov 1994 08:12:31 GMT");
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, sys_days(year(1994) / November / 15) + hours(8) + minutes(12) + seconds(31));
    // The weekday is checked against the date: 15 Nov 1994 was a Tuesday, so "Wed" is refused
    // though the rest is well formed. Ranges count too, as November has no 31st and hours stop at
    // 23, and a single trailing space is enough to fail.
    for (const char* bad : {"Tue, 15 Nov 1994 08:12:31 +0000",  // a numeric zone
                            "Tue, 15 Nov 1994 08:12:31 UTC", "Wed, 15 Nov 1994 08:12:31 GMT",  // wrong day
                            "Tue, 5 Nov 1994 08:12:31 GMT", "Tue, 15 nov 1994 08:12:31 GMT",
                            "Tue, 31 Nov 1994 08:12:31 GMT", "Tue, 15 Nov 1994 24:12:31 GMT",
                            "Tuesday, 15-Nov-94 08:12:31 GMT", "", "Tue, 15 Nov 1994 08:12:31 GMT "}) {
        EXPECT_FALSE(Bramble::ParseWebTime(bad)) << bad;
    }
}

TEST(ParseLocation, MembersReadMissingOnesStayEmptyAndWrongTypesAreRefused) {
    IpAndLocationData data;
    std::string error;
    ASSERT_TRUE(Bramble::ParseLocation(
        R"({"query":"203.0.113.7","status":"success","countryCode":"NZ","city":"Nelson","offset":46800})",
        data, error))
        << error;
    EXPECT_EQ(data.query, "203.0.113.7");
    EXPECT_EQ(data.countryCode, "NZ");
    EXPECT_EQ(data.offset, 46800);
    EXPECT_EQ(data.timezone, "");
    EXPECT_EQ(data.ip, "") << "ip is the caller's copy, not the service's";

    // Taken after the good parse, so a refused text that wrote some members before failing would
    // show as a difference.
    IpAndLocationData kept = data;
    // The refusals cover a number given as a string, 9999999999 (beyond the 2147483647 a 32-bit
    // int holds), a string member given as a number, an array at the top, and text that ends too
    // early.
    for (const char* bad :
         {R"({"offset":"46800"})", R"({"offset":9999999999})", R"({"city":3})", "[1]", "{", ""}) {
        EXPECT_FALSE(Bramble::ParseLocation(bad, data, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(data.query, kept.query) << "a refused answer leaves the target as it was";
    }
}

TEST(ParseLocation, AnAnswerNestedTooDeepIsRefusedBeforeItIsWalked) {
    // A megabyte of brackets (what an outside answer may be) would overflow the stack.
    const std::string deep(1 << 20, '[');
    IpAndLocationData data;
    data.query = "kept";
    std::string error;
    EXPECT_FALSE(Bramble::ParseLocation(deep, data, error));
    // The brackets are also never closed, so naming the depth in the error shows that the limit is
    // met before the end of the text is.
    EXPECT_NE(error.find("nested deeper than 256 levels"), std::string::npos) << error;
    EXPECT_EQ(data.query, "kept");

    engine::Value value = 7;
    error.clear();
    // These 300 levels are balanced, which leaves depth as the one reason to refuse them.
    EXPECT_FALSE(Bramble::ParseJson(std::string(300, '[') + std::string(300, ']'), value, error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    EXPECT_EQ(value, engine::Value(7)) << "a refused text leaves the value alone";
    // Exactly 256 levels still parse: the limit is inclusive, and 257 is the first depth refused.
    EXPECT_TRUE(Bramble::ParseJson(std::string(256, '[') + std::string(256, ']'), value, error)) << error;
}

namespace {

// Gives each test its own listener and a component to run sequences on. The handler returns a copy
// of `answer` at the time of the request, so a test sets it before Run and reads `lastPath` after
// Run; neither is touched while a look-up is under way.
class WebLookupTest : public hopscape_test::RuntimeTest {
protected:
    // Sequences are started on a component, and this empty one serves for nothing else.
    struct Host : engine::Component {};

    void SetUp() override {
        RuntimeTest::SetUp();
        std::string error;
        ASSERT_TRUE(server.Start(
            {},
            [this](const engine::HttpServerRequest& r) {
                lastPath = r.path;
                return answer;
            },
            error))
            << error;
        // The port is known once Start has succeeded, so the address can't be built earlier.
        base = "http://127.0.0.1:" + std::to_string(server.Port());
        host = engine::GameObject::Create("Host")->AddComponent<Host>();
        WebUtils::ipAndLocationResult.reset();
        WebUtils::internetTimeResult = WebUtils::MIN_DATE;
    }
    void TearDown() override {
        // The handler captures this fixture, so the listener stops while the fixture's members
        // still exist.
        server.Stop();
        engine::HttpClient::Shutdown();
        // Overrides are static like the results; left in place they would point later tests at a
        // server that has gone.
        engine::Settings::ClearOverrides();
        RuntimeTest::TearDown();
    }
    // Runs the look-up frame by frame until it ends (or a few seconds pass).
    void Run(engine::Sequence sequence) {
        auto handle = host->StartSequence(std::move(sequence));
        // 600 rounds of 5 ms allow at least 3 s of real time. The sleep matters because stepping
        // frames alone may finish before the network has answered.
        for (int i = 0; i < 600 && handle.IsRunning(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(milliseconds(5));
        }
        // A fatal assertion in a helper returns from the helper alone, so after a timeout the
        // calling test still goes on to its own checks.
        ASSERT_FALSE(handle.IsRunning());
    }

    engine::HttpListener server;
    engine::HttpServerResponse answer;
    std::string lastPath, base;
    Host* host = nullptr;
};

}  // namespace

TEST_F(WebLookupTest, TheTimeComesFromTheDateHeaderAndEveryFailureGivesTheSmallestDate) {
    engine::Settings::Override(WebUtils::TIME_HOST_SETTING, base + "/");
    // The listener sets the date header itself; only its layout matters here.
    answer = {200, "hello"};
    Run(WebUtils::GetTimeFromInternet());
    // The header carries whole seconds, so the clock is cut to the same precision before
    // comparing.
    auto now = floor<seconds>(system_clock::now());
    EXPECT_LE(abs((WebUtils::internetTimeResult - now).count()), 5) << "the loopback server's clock is ours";

    answer = {200, "hello", "text/plain", {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}}};
    Run(WebUtils::GetTimeFromInternet());
    EXPECT_EQ(WebUtils::internetTimeResult,
              sys_days(year(1994) / November / 15) + hours(8) + minutes(12) + seconds(31));

    engine::LogCapture log;
    // The result still holds the 1994 date here, so finding MIN_DATE afterwards proves that a
    // failure overwrites it.
    answer = {200, "hello", "text/plain", {{"Date", "Tue, 15 Nov 1994 08:12:31 +0000"}}};
    Run(WebUtils::GetTimeFromInternet());
    EXPECT_EQ(WebUtils::internetTimeResult, WebUtils::MIN_DATE) << "a numeric zone is another layout";
    EXPECT_TRUE(log->Contains(engine::LogLevel::Exception,
                              "date header not in the expected layout: Tue, 15 Nov 1994 08:12:31 +0000"));

    // An HTTP error status ends like an unreadable date: the smallest date and an exception as the
    // newest log entry.
    answer = {500, "broken"};
    Run(WebUtils::GetTimeFromInternet());
    EXPECT_EQ(WebUtils::internetTimeResult, WebUtils::MIN_DATE);
    EXPECT_EQ(log->entries.back().level, engine::LogLevel::Exception);

    engine::Settings::Override(WebUtils::TIME_HOST_SETTING, "");
    Run(WebUtils::GetTimeFromInternet());
    EXPECT_EQ(WebUtils::internetTimeResult, WebUtils::MIN_DATE) << "no address: no traffic, no time";
}

TEST_F(WebLookupTest, ALocationIsKeptOnlyFromASuccessfulAnswer) {
    engine::Settings::Override(WebUtils::LOCATION_HOST_SETTING, base);
    answer = {200,
              R"({"query":"198.51.100.4","status":"success","countryCode":"PT","city":"Porto","offset":0})"};
    Run(WebUtils::GetIpAndLocation());
    // The setting holds just the host; the look-up adds the path.
    EXPECT_EQ(lastPath, "/json");
    ASSERT_TRUE(WebUtils::ipAndLocationResult);
    // The parser leaves `ip` empty, so the look-up itself must have copied it from `query`.
    EXPECT_EQ(WebUtils::ipAndLocationResult->ip, "198.51.100.4");
    EXPECT_EQ(WebUtils::ipAndLocationResult->city, "Porto");

    engine::LogCapture log;
    std::string fail = R"({"status":"fail","message":"private range","query":"10.0.0.1"})";
    // The HTTP status is 200, yet the "status" member inside the body makes this a failure. The
    // body also has a `query`, which must not reach the stored result.
    answer = {200, fail};
    Run(WebUtils::GetIpAndLocation());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "GetLocation error" + fail));
    EXPECT_EQ(WebUtils::ipAndLocationResult->city, "Porto") << "a failed answer keeps the last good one";

    answer = {200, "{not json"};
    Run(WebUtils::GetIpAndLocation());
    // The raw body follows the fixed text with no separator, even when it isn't JSON.
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "GetLocation error{not json"));
    answer = {503, "busy"};
    Run(WebUtils::GetIpAndLocation());
    EXPECT_EQ(WebUtils::ipAndLocationResult->ip, "198.51.100.4");
}
