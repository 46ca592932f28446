// The gameplay queue, cheat mode, the ad loggers' log lines, exceptions and attribution.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/analytics/ADLoggerManager.h"
#include "tests/game/services/ServicesFixture.h"

using namespace services_test;

// LogLine is called without any service running, so these checks need no fixture. The same two
// parameters go through both loggers, which differ in brackets, separators and spacing.
TEST(AdLogLines, TheFirebaseAndAttributionLinesHaveTheirExactShape) {
    std::vector<MParameter> p{MParameter("placement", "UnlockSkin"), MParameter("error_code", 5)};
    EXPECT_EQ(FirebaseEventLoggerObj::LogLine("ads_reward_show_fail", p),
              "FB_VQ_LOG: ads_reward_show_fail { placement : UnlockSkin },  { error_code : 5 }");
    EXPECT_EQ(AppsFlyerEventLoggerObj::LogLine("af_rewarded_load_fail", p),
              "AF_VQ_LOG af_rewarded_load_fail- {placement :  UnlockSkin}- {error_code :  5}");
    // Without parameters the line ends after the event's name, with no empty braces.
    EXPECT_EQ(FirebaseEventLoggerObj::LogLine("ads_reward_show", {}), "FB_VQ_LOG: ads_reward_show");
}

namespace {

class AnalyticsTest : public ServicesTest {
protected:
    // Creates the services and runs one frame, which already sends the first waiting event.
    // Whatever a test wants queued has to be logged before this call.
    ADLoggerManager* Start() {
        LocalServices::Create();
        Frames(1);
        return ADLoggerManager::Instance();
    }
};

}  // namespace

TEST_F(AnalyticsTest, EventsBeforeReadyGoOutOneAFrameInOrderOnceReady) {
    for (int i = 0; i < 3; ++i) FirebaseManager::LogEvent("die", {{"why", "DeadZone"}, {"cp", i}});
    EXPECT_TRUE(Lines().empty());
    Start();
    std::vector<int> seenPerFrame;
    for (int f = 0; f < 4; ++f) {
        // Counted before stepping, so the first entry shows what the frame inside Start sent. The
        // fourth entry repeats 3 because the queue is empty by then.
        seenPerFrame.push_back(static_cast<int>(Events(AnalyticsLog::FIREBASE).size()));
        Frames(1);
    }
    EXPECT_EQ(seenPerFrame, (std::vector<int>{1, 2, 3, 3})) << "the start frame sends the first";
    std::vector<int64_t> order;
    for (const engine::Value& line : Lines()) order.push_back(line["params"]["cp"].AsInteger(-1));
    EXPECT_EQ(order, (std::vector<int64_t>{0, 1, 2})) << "numbers stay numbers, in the order logged";
}

TEST_F(AnalyticsTest, CheatModeDropsGameplayEventsButNotAdEvents) {
    ADLoggerManager* logger = Start();
    // Cheat mode is tied to the player's name, so the name is set to the configured one before it
    // is switched on.
    UserData::Cache().SetName(engine::Settings::GetString("cheat_name", ""));
    ASSERT_TRUE(UserData::Cache().EnableCheat());
    FirebaseManager::LogEvent("die", {{"why", "DeadZone"}});
    FirebaseManager::LogEvent("reach_cp", {{"cp", "1"}});
    logger->SendEventWithParameter(ETrackingType::All, "ads_reward_click",
                                   {MParameter("placement", "UnlockSkin")});
    // A tracking type of 3 must reach neither log, which is why "nowhere" is missing from both
    // lists below.
    logger->SendEventWithParameter(static_cast<ETrackingType>(3), "nowhere");
    // Queued events leave one a frame, so four frames would bring out both gameplay events if they
    // had been kept.
    Frames(4);
    EXPECT_EQ(Events(AnalyticsLog::FIREBASE), std::vector<std::string>{"ads_reward_click"});
    EXPECT_EQ(Events(AnalyticsLog::APPSFLYER), std::vector<std::string>{"ads_reward_click"});
}

TEST_F(AnalyticsTest, ExceptionsWaitForTheCrashReporterAndUserPropertiesGoAtOnce) {
    FirebaseManager::LogException(std::runtime_error("disk full"));
    // Nothing is written while the reporter is not ready; the exception reaches the file during
    // Start.
    EXPECT_FALSE(engine::AtomicFile::Exists(AnalyticsLog::CrashPath()));
    Start();
    auto crashes = engine::AtomicFile::ReadText(AnalyticsLog::CrashPath());
    ASSERT_TRUE(crashes);
    EXPECT_NE(crashes->find("disk full"), std::string::npos);
    FirebaseManager::SetUserProperty(FirebaseManager::PROPERTY_MAX_LEVEL, "CourseWorld3");
    // Read back without another frame in between, which shows that the property skipped the queue.
    // Its name in the log is the short "ml".
    EXPECT_EQ(Lines().back()["user_property"], engine::Value("ml"));
    EXPECT_EQ(Lines().back()["value"], engine::Value("CourseWorld3"));
}

TEST_F(AnalyticsTest, TheAttributionSettingDecidesWhatTheBridgeAnswers) {
    for (const char* setting : {"organic", "non-organic"}) {
        SCOPED_TRACE(setting);
        // These services keep static state, so all of it is cleared before the second setting is
        // tried. The override comes after the resets and before Start, so that the new services
        // see it.
        engine::Runtime::I().Reset();
        engine::SceneManager::Reset();
        FirebaseManager::ResetForTesting();
        MAppsFlyerApp::ResetForTesting();
        SDKUtility::ResetForTesting();
        LocalServices::ResetForTesting();
        LintelRegistry::Reset();
        engine::Settings::Override("attribution", setting);
        Start();
        EXPECT_FALSE(SDKUtility::Instance()->IsNonOrganicUser())
            << "organic until the conversion data arrives";
        // The answer arrives some frames after the start, so the check above sees the default and
        // the one below sees the setting.
        Frames(3);
        EXPECT_EQ(SDKUtility::Instance()->IsNonOrganicUser(), std::string(setting) == "non-organic");
    }
}

TEST_F(AnalyticsTest, EachLineIsInTheFileWhenTheEventReturnsAndADeletedFileStartsAgain) {
    // Every line begins with the frame and the time. No frame runs in this test, so one stamp fits
    // all the lines it writes.
    const std::string stamp = "{\"frame\":" + std::to_string(engine::Time::FrameCount()) + ",\"t\":" +
                              Bramble::WriteJson(engine::Value(engine::Time::UnscaledTimeAsDouble()));
    // A key listed twice keeps its first place with the last value, as an object keeps it.
    AnalyticsLog::EventOfList(AnalyticsLog::FIREBASE, "reach_cp", {{"cp", "3"}, {"time", 1.5f}, {"cp", "4"}});
    EXPECT_EQ(engine::AtomicFile::ReadText(AnalyticsLog::Path()).value_or(""),
              stamp + R"(,"service":"firebase","event":"reach_cp","params":{"cp":"4","time":1.5}})" + "\n");
    // The quotes and the line break have to be escaped: a raw break would split the record, and
    // the count of two lines would be wrong.
    AnalyticsLog::UserProperty("ml", "Course\"World\"\n3");
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines().back()["value"], engine::Value("Course\"World\"\n3"));

    std::remove(AnalyticsLog::Path().c_str());
    AnalyticsLog::Event(AnalyticsLog::APPSFLYER, "af_level", {{"level", 2}});
    // The file holds only the new line, so the event created it afresh and nothing of the earlier
    // lines came back.
    EXPECT_EQ(engine::AtomicFile::ReadText(AnalyticsLog::Path()).value_or(""),
              stamp + R"(,"service":"appsflyer","event":"af_level","params":{"level":2}})" + "\n");
}
