// The connectivity check against loopback servers: a 204 is connectivity, a 500 or no answer
// within 3 s is not, and the frames go on while the request waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpListener.h"
#include "game/app/InternetChecker.h"
#include "game/services/RemoteValues.h"
#include "support/FaultyServer.h"
#include "support/SilentPort.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each test gets its own listener on loopback and a device that claims wifi, so the outcome hangs
// on the server's answer unless a test overrides the address or the reachability.
class InternetCheckerTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RemoteValues::Reset();
        engine::Settings::Override("device.reachability", "wifi");
        std::string error;
        // A fatal failure here keeps the test body from running, so no test goes on to build an
        // address from a listener that did not start.
        ASSERT_TRUE(server.Start(
            {},
            [](const engine::HttpServerRequest& r) {
                return engine::HttpServerResponse{r.path == "/fail" ? 500 : 204, ""};
            },
            error))
            << error;
    }
    void TearDown() override {
        // The client is shut down first, while the runtime and the listener still exist; the
        // listener is a member and goes only after this method.
        engine::HttpClient::Shutdown();
        RemoteValues::Reset();
        engine::Settings::ClearOverrides();
        RuntimeTest::TearDown();
    }
    InternetChecker* Make() {
        auto* checker = engine::GameObject::Create("InternetChecker")->AddComponent<InternetChecker>();
        // Only a failed check is reported. Success shows as no report at all, so tests also look
        // at ChecksRunning to tell it from a check that has not finished.
        checker->OnNoInternet.push_back([this] { ++reports; });
        return checker;
    }
    std::string Url(const char* path) const {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
    }
    // Frames until no check runs (real time passes for the request), at most `limit` seconds.
    // Returns the frames run and the longest one.
    std::pair<int, double> RunChecks(InternetChecker& checker, double limit = 6) {
        int frames = 0;
        double longest = 0;
        auto end = Clock::now() + std::chrono::duration<double>(limit);
        // Giving up at the limit is not an error here: the caller finds out through ChecksRunning
        // or the time taken.
        while (checker.ChecksRunning() > 0 && Clock::now() < end) {
            auto before = Clock::now();
            Frames(1);
            // Taken before the sleep, so the 2 ms pause does not count towards the longest frame.
            longest = std::max(longest, std::chrono::duration<double>(Clock::now() - before).count());
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return {frames, longest};
    }

    engine::HttpListener server;
    int reports = 0;
};

}  // namespace

TEST_F(InternetCheckerTest, A204IsConnectivityAndA500IsNot) {
    struct Case {
        const char* path;
        int reports;
    };
    // One checker serves both cases, so the report count goes back to zero before each check. It
    // has to exist before StartCheck, which is static and does nothing without one.
    InternetChecker* checker = Make();
    for (Case c : {Case{"/generate_204", 0}, Case{"/fail", 1}}) {
        SCOPED_TRACE(c.path);
        reports = 0;
        engine::Settings::Override("connectivity_url", Url(c.path));
        InternetChecker::StartCheck();
        RunChecks(*checker);
        EXPECT_EQ(checker->ChecksRunning(), 0);
        EXPECT_EQ(reports, c.reports);
    }
}

TEST_F(InternetCheckerTest, NoAnswerIsNoConnectivityAfterThreeSecondsAndNoFrameWaitsForIt) {
    hopscape_test::SilentPort silent;
    engine::Settings::Override("connectivity_url", silent.Url("/generate_204"));
    InternetChecker* checker = Make();
    auto started = Clock::now();
    InternetChecker::StartCheck();
    auto [frames, longest] = RunChecks(*checker);
    double took = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_EQ(reports, 1);
    EXPECT_GE(took, 2.9) << "the request's 3 s timeout";
    // Below the 6 s limit of RunChecks, so a check that never ended fails here instead of passing
    // as a slow one.
    EXPECT_LT(took, 5.0);
    // Frames ran all the while: had one waited for the answer, a handful would have filled 3 s.
    EXPECT_GT(frames, 100);
    std::printf("frames while waiting: %d, longest %.2f ms\n", frames, longest * 1000);
}

TEST_F(InternetCheckerTest, NoReachabilityIsReportedWithoutARequestAndTheDefaultAddressIsLoopback) {
    engine::Settings::Override("device.reachability", "none");
    InternetChecker* checker = Make();
    InternetChecker::StartCheck();
    // No frame runs between the start and this line, so the report has to come from within
    // StartCheck itself.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(engine::HttpClient::PendingCount(), 0);

    // Without a setting the checker answers itself on loopback.
    engine::Settings::Override("device.reachability", "wifi");
    std::string url = checker->CheckUrl();
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for the prefix.
    EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    reports = 0;
    InternetChecker::StartCheck();
    RunChecks(*checker);
    EXPECT_EQ(reports, 0);
}

TEST_F(InternetCheckerTest, RepeatsEveryThirtySecondsOnlyWhileTheRemoteSwitchSaysSo) {
    engine::Settings::Override("connectivity_url", Url("/fail"));
    bool repeat = true;
    int asked = 0;
    // The hook captures locals by reference, so it is good only while the test body runs. Other
    // keys get their fallback and are not counted, which keeps `asked` to the repeat switch alone.
    RemoteValues::getBool = [&](const std::string& key, bool fallback) {
        if (key != InternetChecker::REPEAT_KEY) return fallback;
        ++asked;
        return repeat;
    };
    InternetChecker* checker = Make();
    // At 60 frames to the second this stops at 29 s; the 62 frames after it reach 1802, just past
    // the 1800 of the first interval.
    Frames(60 * 29);
    EXPECT_EQ(asked, 0) << "nothing before the first interval";
    Frames(62);
    EXPECT_EQ(asked, 1);
    RunChecks(*checker);
    EXPECT_EQ(reports, 1);

    // Changed between two intervals, so the next reading is the first to see it: the switch is
    // asked a second time, but no check follows.
    repeat = false;
    Frames(60 * 31);
    RunChecks(*checker);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(reports, 1) << "the switch read false: no second check";
    // Covers more than two further intervals, so a loop that was only paused would have asked
    // again.
    Frames(60 * 70);
    EXPECT_EQ(asked, 2) << "the loop is over for the run";
}

// Uses plain TEST, without the fixture, so that no checker is created.
TEST(InternetCheckerStatic, StartCheckWithoutACheckerDoesNothing) {
    InternetChecker::StartCheck();
    EXPECT_EQ(InternetChecker::I(), nullptr);
}

TEST_F(InternetCheckerTest, MisbehavingServersEndWithinTheTimeoutAndOnlyAWholeAnswerIsConnectivity) {
    using Mode = hopscape_test::FaultyServer::Mode;
    struct Case {
        Mode mode;
        int reports;  // the check is a HEAD: the headers of a 200 are a whole answer
    };
    InternetChecker* checker = Make();
    for (Case c :
         {Case{Mode::Garbage, 1}, Case{Mode::Stall, 0}, Case{Mode::Huge, 0}, Case{Mode::CloseMidBody, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Hides the fixture's listener of the same name. It lives for one case only, so RunChecks
        // must finish with it before the scope ends.
        hopscape_test::FaultyServer server(c.mode);
        engine::Settings::Override("connectivity_url", server.Url("/generate_204"));
        reports = 0;
        const auto started = Clock::now();
        InternetChecker::StartCheck();
        RunChecks(*checker);
        const double took = std::chrono::duration<double>(Clock::now() - started).count();
        EXPECT_EQ(checker->ChecksRunning(), 0);
        EXPECT_EQ(reports, c.reports);
        // The half second on top allows for the frames and the pauses between them, in which the
        // end of the request is noticed.
        EXPECT_LE(took, InternetChecker::REQUEST_TIMEOUT + 0.5);
    }
    // The game stays at its defaults: nothing the servers sent reached a remote value.
    EXPECT_FALSE(RemoteValues::GetBool("repeat_internet_check", false));
}
