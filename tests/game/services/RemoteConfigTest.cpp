// Remote values from a loopback source: what a successful fetch changes and when, what every
// kind of failed fetch leaves, and the ad-configuration record's refresh.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "game/services/remote/FirebaseRemoteManager.h"
#include "support/FaultyServer.h"
#include "support/SilentPort.h"
#include "tests/game/services/ServicesFixture.h"

using namespace services_test;

namespace {

// The using declaration makes remoteAnswer public because the case tables below set it through a
// plain RemoteConfigTest& inside a lambda. C++ refuses protected access through a base-class
// reference there, as TEST_F bodies belong to a class derived from this one.
class RemoteConfigTest : public ServicesTest {
public:
    using ServicesTest::remoteAnswer;

protected:
    // Whatever a test wants the fetch to see (answer body, address, timeout, file contents) has to
    // be set before this call, since the services begin their work from here.
    void StartServices() {
        LocalServices::Create();
        Frames(1);
    }
    // Gives up after 300 frames with 2 ms naps, so at least 0.6 s of real time passes before it
    // returns false. It can only confirm success: a failed fetch leaves the flag down, and tests
    // of failures watch the log instead.
    bool Fetched() {
        return RunUntil([] { return FirebaseManager::RemoteConfigFetchCompleted(); }, 300);
    }
};

}  // namespace

// Integers and the other kinds differ on purpose here. The integer key is read before the fetch,
// so its default 2 is kept even though the source says 5, while the boolean read at the same
// moment turns true once the values are active. A key the source lacks gives the default passed
// in, here 4.
TEST_F(RemoteConfigTest, ReadsGiveDefaultsUntilActivationAndIntegersStayCached) {
    remoteAnswer.body = R"({"die_to_show_lose_popup":5,"force_update_version":true,"level_7":"LavaFloe"})";
    EXPECT_EQ(FirebaseManager::GetRemoteValue("die_to_show_lose_popup", int64_t{2}), 2)
        << "not started: default";
    EXPECT_FALSE(FirebaseManager::GetRemoteValue("force_update_version", false));
    engine::LogCapture log;
    StartServices();
    EXPECT_EQ(FirebaseManager::GetRemoteValue("die_to_show_lose_popup", int64_t{2}), 2)
        << "read before activation, and cached";
    ASSERT_TRUE(Fetched());
    EXPECT_TRUE(log->Contains(engine::LogLevel::Info, "RemoteConfig fetch completed successfully"));
    EXPECT_EQ(FirebaseManager::GetRemoteValue("die_to_show_lose_popup", int64_t{2}), 2)
        << "the same process keeps the first integer it handed out";
    EXPECT_EQ(FirebaseManager::GetRemoteValue("die_to_show_lose_popup_new", int64_t{4}), 4);
    EXPECT_TRUE(FirebaseManager::GetRemoteValue("force_update_version", false));
    EXPECT_EQ(FirebaseManager::GetRemoteValue("level_7", "CourseWorld"), "LavaFloe");
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Info, "GetRemoteValue force_update_version exists=True value=True"));
}

TEST_F(RemoteConfigTest, AFailedFetchLeavesEveryReadAtItsDefault) {
    hopscape_test::SilentPort hung;
    struct Case {
        const char* what;
        std::function<void(RemoteConfigTest&)> arrange;
        const char* logged;  // the start of the error line
    };
    // Each case pairs a way to break the source with the prefix its error line must have. The
    // first three change the loopback server's answer, and the last one swaps the address for a
    // port that stays silent.
    for (const Case& c : {Case{"server error",
                               [](RemoteConfigTest& t) {
                                   t.remoteAnswer = {500, "broken"};
                               },
                               "RemoteConfig fetch failed: ProtocolError"},
                          Case{"malformed JSON",
                               [](RemoteConfigTest& t) {
                                   t.remoteAnswer = {200, "{\"a\": "};
                               },
                               "RemoteConfig fetch failed: malformed JSON"},
                          Case{"not an object",
                               [](RemoteConfigTest& t) {
                                   t.remoteAnswer = {200, "[true]"};
                               },
                               "RemoteConfig fetch failed: malformed JSON"},
                          Case{"timeout",
                               [&hung](RemoteConfigTest&) {
                                   // These overrides outlive the case, since the loop does not
                                   // undo them and only TearDown clears them. The case therefore
                                   // has to stay last: one placed after it would still fetch from
                                   // the silent port and ignore remoteAnswer.
                                   engine::Settings::Override("remote_config_url", hung.Url("/config"));
                                   engine::Settings::Override("remote_config_timeout", "0.3");
                               },
                               "RemoteConfig fetch failed: Timeout"}}) {
        SCOPED_TRACE(c.what);
        // A fresh process: the old service objects go first, then the managers' state.
        engine::Runtime::I().Reset();
        engine::SceneManager::Reset();
        FirebaseManager::ResetForTesting();
        LocalServices::ResetForTesting();
        // The source is broken before the services start, and the capture is opened before them
        // too, so the fetch meets the fault and its error line is recorded.
        c.arrange(*this);
        engine::LogCapture log;
        StartServices();
        bool logged = RunUntil(
            [&] {
                // rfind with position 0 can match only at the start of the text, so this is a
                // prefix test and whatever detail follows the listed words does not matter.
                for (const auto& e : log->entries)
                    if (e.level == engine::LogLevel::Error && e.text.rfind(c.logged, 0) == 0) return true;
                return false;
            },
            300);
        EXPECT_TRUE(logged);
        EXPECT_FALSE(FirebaseManager::RemoteConfigFetchCompleted());
        EXPECT_FALSE(log->Contains(engine::LogLevel::Info, "RemoteConfig fetch completed successfully"));
        EXPECT_FALSE(FirebaseManager::GetRemoteValue("force_update_version", false));
        EXPECT_EQ(FirebaseManager::GetRemoteValue("die_to_show_lose_popup", int64_t{2}), 2);
        remoteAnswer = {200, "{}"};
    }
}

TEST_F(RemoteConfigTest, AMisbehavingServerEndsTheFetchInTimeWithoutHoldingAFrame) {
    using hopscape_test::FaultyServer;
    using Clock = std::chrono::steady_clock;
    // Matches the "1" given to remote_config_timeout below; change both together. The fetch must
    // end within 1.5 s in total, and a single frame must stay under 0.5 s.
    constexpr double TIMEOUT = 1;
    struct Case {
        const char* name;
        // With no mode, no FaultyServer is started and the address points at the SilentPort
        // instead.
        std::optional<FaultyServer::Mode> mode;  // none: the black hole
    };
    for (const Case& c :
         {Case{"black hole", std::nullopt}, Case{"stall after the headers", FaultyServer::Mode::Stall},
          Case{"garbage", FaultyServer::Mode::Garbage}, Case{"200 MB", FaultyServer::Mode::Huge},
          Case{"close mid-body", FaultyServer::Mode::CloseMidBody}}) {
        SCOPED_TRACE(c.name);
        engine::Runtime::I().Reset();
        engine::SceneManager::Reset();
        FirebaseManager::ResetForTesting();
        LocalServices::ResetForTesting();
        hopscape_test::SilentPort hole;
        std::optional<FaultyServer> server;
        if (c.mode) server.emplace(*c.mode);
        engine::Settings::Override("remote_config_url",
                                   server ? server->Url("/config") : hole.Url("/config"));
        engine::Settings::Override("remote_config_timeout", "1");
        engine::LogCapture log;
        const auto start = Clock::now();
        double longestFrame = 0;
        // Serves both as the loop's stop condition and as the final check, so it rescans the
        // captured entries at each call.
        auto failed = [&] {
            for (const auto& e : log->entries)
                if (e.level == engine::LogLevel::Error && e.text.rfind("RemoteConfig fetch failed", 0) == 0)
                    return true;
            return false;
        };
        StartServices();
        // The loop is written out instead of using RunUntil because it needs the time of each
        // frame and a limit in real seconds. The 10 s only stop a fetch that never ends from
        // hanging the test; the real limit is checked afterwards.
        while (!failed() && std::chrono::duration<double>(Clock::now() - start).count() < 10) {
            const auto before = Clock::now();
            Frames(1);
            // Only Frames(1) is timed. The 2 ms nap comes after the measurement, so it cannot be
            // mistaken for a frame blocked on the network.
            longestFrame =
                std::max(longestFrame, std::chrono::duration<double>(Clock::now() - before).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(failed());
        // The clock started before StartServices, so this covers the services' creation as well as
        // the wait.
        EXPECT_LE(std::chrono::duration<double>(Clock::now() - start).count(), TIMEOUT + 0.5);
        EXPECT_LT(longestFrame, TIMEOUT / 2) << "a frame waited for the network";
        EXPECT_FALSE(FirebaseManager::RemoteConfigFetchCompleted());
        EXPECT_FALSE(FirebaseManager::GetRemoteValue("force_update_version", false));
        EXPECT_EQ(FirebaseManager::GetRemoteValue("die_to_show_lose_popup", int64_t{2}), 2);
    }
}

TEST_F(RemoteConfigTest, TheFileSourceIsMadeFromTheDefaultsAndAPersonCanEditIt) {
    engine::Settings::Override("remote_config_url", "");
    // Asking for the address is also what puts the file in place: the text read just below already
    // holds the default keys, though nothing here has written it. The call must come before the
    // read.
    std::string address = RemoteConfigClient::SourceAddress();
    EXPECT_EQ(address, "file://" + engine::Paths::ConfigPath() + "/remote_config.json");
    auto text = engine::AtomicFile::ReadText(address.substr(7));
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("die_to_show_lose_popup"), std::string::npos);
    engine::AtomicFile::Write(address.substr(7), R"({"unlock_skin_without_confirm": true})");
    StartServices();
    ASSERT_TRUE(Fetched());
    EXPECT_TRUE(FirebaseManager::GetRemoteValue("unlock_skin_without_confirm", false));
}

TEST_F(RemoteConfigTest, TheRecordRefreshStopsAtASwitchThatDoesNotParseAndTheBridgeHearsNothing) {
    // The registry is given the address of a local object, so it does not own it and the bridge is
    // only valid inside this test. The fixture's TearDown empties the registry.
    struct Bridge : ILintelFirebaseRemote {
        int updates = 0;
        void OnFirebaseParamsUpdated() override { ++updates; }
    } bridge;
    LintelRegistry::Register<ILintelFirebaseRemote>(&bridge);
    // The values show two kinds of bad input. Broken JSON in inter_ad_capping_time costs only that
    // entry, while "maybe" for a boolean ends the refresh, so mrec_ad_on_off and inter_ad_id keep
    // their earlier values although the source sent good ones.
    remoteAnswer.body = R"({"inter_ad_capping_time":"{not json","open_ad_id":"  remote-open  ",)"
                        R"("native_ad_on_off":"maybe","mrec_ad_on_off":false,"inter_ad_id":"remote-inter"})";
    engine::LogCapture log;
    StartServices();
    ASSERT_TRUE(Fetched());
    // The completed flag speaks for the fetch; two more frames leave room for the record to be
    // refreshed from it.
    Frames(2);
    FirebaseRemoteData* data = FirebaseRemoteManager::Data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->inter_ad_capping_time.at("organic"), (std::vector<int>{120, 200}))
        << "a map that does not parse keeps the previous one and the refresh goes on";
    EXPECT_EQ(data->open_ad_id, "remote-open") << "texts are trimmed";
    EXPECT_TRUE(data->mrec_ad_on_off) << "the refresh stopped at native_ad_on_off";
    EXPECT_EQ(data->inter_ad_id, "local-inter-01");
    EXPECT_EQ(bridge.updates, 0);
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Exception, "Remote value native_ad_on_off is not a boolean: maybe"));

    // Cleared so that the line checked next can only come from LogFull.
    log->Clear();
    FirebaseRemoteManager::Instance()->LogFull();
    EXPECT_TRUE(log->Contains(
        engine::LogLevel::Info,
        R"([FirebaseRemoteManager] INTER_AD_CAPPING_TIME: {"organic":[120,200],"others":[120,60]})"));
}

TEST_F(RemoteConfigTest, AGoodActivationRefreshesTheRecordAndNotifiesTheBridge) {
    struct Bridge : ILintelFirebaseRemote {
        int updates = 0;
        void OnFirebaseParamsUpdated() override { ++updates; }
    } bridge;
    LintelRegistry::Register<ILintelFirebaseRemote>(&bridge);
    // Here the map arrives as a nested object, and the switch and the number arrive as texts:
    // "FALSE" reads as false whatever its case, and "7" becomes the integer 7. With every value
    // readable the refresh runs to its end, and the bridge is told exactly once.
    remoteAnswer.body =
        R"({"inter_ad_capping_time":{"organic":[30,40],"others":[5,6]},"native_ad_on_off":"FALSE",)"
        R"("time_auto_close_collap_banner":"7"})";
    StartServices();
    ASSERT_TRUE(Fetched());
    Frames(2);
    FirebaseRemoteData* data = FirebaseRemoteManager::Data();
    EXPECT_EQ(data->inter_ad_capping_time.at("others"), (std::vector<int>{5, 6}));
    EXPECT_FALSE(data->native_ad_on_off);
    EXPECT_EQ(data->time_auto_close_collap_banner, 7);
    EXPECT_EQ(bridge.updates, 1);
}
