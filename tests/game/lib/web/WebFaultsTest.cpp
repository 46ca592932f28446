// Web time and location against servers that misbehave (a black hole, a stall after the
// headers, garbage, 200 MB, a close in the middle of the body): each look-up ends within its
// timeout plus half a second, no frame waits for it, and both results stay at their defaults.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "game/lib/web/WebUtils.h"
#include "support/FaultyServer.h"
#include "support/SilentPort.h"
#include "tests/engine/core/RuntimeFixture.h"

using Bramble::WebUtils;
using hopscape_test::FaultyServer;
using Clock = std::chrono::steady_clock;

namespace {

// Runs a look-up as a sequence on a component and times it frame by frame, so a test can tell a
// slow look-up from one that blocks the main thread.
class WebFaultsTest : public hopscape_test::RuntimeTest {
protected:
    static constexpr float TIMEOUT = 1;
    struct Host : engine::Component {};
    struct Ran {
        double seconds = 0;       // until the look-up's sequence ended
        double longestFrame = 0;  // the slowest frame meanwhile
    };

    void SetUp() override {
        RuntimeTest::SetUp();
        // Shortens the look-up timeout to 1 second, which keeps ten failing look-ups quick.
        engine::Settings::Override(WebUtils::TIMEOUT_SETTING, std::to_string(TIMEOUT));
        host = engine::GameObject::Create("Host")->AddComponent<Host>();
        // Both results are static and outlive a test, so they are put back to their defaults
        // before each one.
        WebUtils::ipAndLocationResult.reset();
        WebUtils::internetTimeResult = WebUtils::MIN_DATE;
    }
    void TearDown() override {
        engine::HttpClient::Shutdown();
        engine::Settings::ClearOverrides();
        RuntimeTest::TearDown();
    }
    Ran Run(engine::Sequence sequence) {
        Ran ran;
        const auto start = Clock::now();
        auto handle = host->StartSequence(std::move(sequence));
        // The 10 second cap is far above the allowed 1.5, so a look-up that hangs ends the loop
        // and fails the check below instead of blocking the run.
        while (handle.IsRunning() && ran.seconds < 10) {
            const auto before = Clock::now();
            Frames(1);
            ran.longestFrame =
                std::max(ran.longestFrame, std::chrono::duration<double>(Clock::now() - before).count());
            // Sleeps outside the measured part, so longestFrame holds frame work only.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ran.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        EXPECT_FALSE(handle.IsRunning());
        return ran;
    }

    Host* host = nullptr;
};

}  // namespace

TEST_F(WebFaultsTest, EveryMisbehavingServerEndsInTimeAndLeavesTheDefaults) {
    struct Case {
        const char* name;
        std::optional<FaultyServer::Mode> mode;  // none: the black hole
    };
    const Case cases[] = {{"black hole", std::nullopt},
                          {"stall after the headers", FaultyServer::Mode::Stall},
                          {"garbage", FaultyServer::Mode::Garbage},
                          {"200 MB", FaultyServer::Mode::Huge},
                          {"close mid-body", FaultyServer::Mode::CloseMidBody}};
    engine::LogCapture log;
    for (const Case& c : cases) {
        // Five servers times two look-ups gives ten runs, each with its own port or server, so no
        // run inherits a connection from the one before.
        for (bool time : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (time ? ", web time" : ", location"));
            hopscape_test::SilentPort hole;
            std::optional<FaultyServer> server;
            if (c.mode) server.emplace(*c.mode);
            // An empty mode leaves server unset, and the address of the silent port is used
            // instead.
            const std::string url = server ? server->Url("") : hole.Url("");
            engine::Settings::Override(time ? WebUtils::TIME_HOST_SETTING : WebUtils::LOCATION_HOST_SETTING,
                                       url);
            // Counted before the run, so the growth checked below belongs to this look-up alone.
            const size_t logged = log->entries.size();
            Ran ran = Run(time ? WebUtils::GetTimeFromInternet() : WebUtils::GetIpAndLocation());
            EXPECT_LE(ran.seconds, TIMEOUT + 0.5);
            // The limit is 0.5 seconds, half the timeout, so a frame that blocked for the whole
            // timeout would clearly exceed it.
            EXPECT_LT(ran.longestFrame, TIMEOUT / 2) << "a frame waited for the network";
            // Both results are checked whichever look-up ran. They are not reset between runs, so
            // a value written by one would also fail the later ones.
            EXPECT_EQ(WebUtils::internetTimeResult, WebUtils::MIN_DATE);
            EXPECT_FALSE(WebUtils::ipAndLocationResult);
            EXPECT_GT(log->entries.size(), logged) << "the failure is logged";
        }
    }
}
