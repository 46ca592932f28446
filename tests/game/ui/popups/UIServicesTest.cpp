// The scene's interface services: toasts, vibration, the rewarded-video stand-in, the test
// aid that hides the interface, and the events written for popups and toasts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/automation/EventLog.h"
#include "engine/core/Device.h"
#include "engine/core/Prefs.h"
#include "engine/core/Settings.h"
#include "engine/ui/RectTransform.h"
#include "game/data/SettingData.h"
#include "game/ui/popups/UIManager.h"
#include "tests/game/ui/popups/PopupFixture.h"

using namespace popup_test;

namespace {

// Runs a UIManager on a live canvas and samples toasts, rewards, vibration and the event log.
// SetUp builds the manager inactive and wakes it once its label is assigned, because the toast's
// resting height is taken on waking. Time moves through Seconds, so each toast check belongs to a
// moment counted from its ShowToastText call. Settings, preferences and the event log are global,
// so TearDown puts them back before the base class cleans up.
class UIServices : public PopupTest {
protected:
    // A height other than 0 shows that the resting place was read from the label and is not a
    // default.
    static constexpr float START_Y = 120;

    void SetUp() override {
        PopupTest::SetUp();
        engine::Prefs::DeleteAll();
        engine::GameObject* object = engine::GameObject::Create("UI", &canvas->GetTransform());
        object->SetActive(false);
        engine::GameObject* label = engine::GameObject::Create("Toast", &object->GetTransform());
        label->GetTransform().SetLocalPosition({0, START_Y, 0});
        toast = label->AddComponent<engine::Text>();
        label->SetActive(false);
        ui = object->AddComponent<UIManager>();
        ui->toastText = toast;
        // Wakes the manager. The label's position and the toastText field must be set by now, or
        // the wrong resting height would be kept.
        object->SetActive(true);
    }
    void TearDown() override {
        // An override outlasts the test that sets it, so a granted reward would carry over into
        // later tests.
        engine::Settings::Override("test_reward", "false");
        engine::EventLog::Close();
        engine::Prefs::DeleteAll();
        PopupTest::TearDown();
    }
    float ToastY() const { return toast->GetTransform().LocalPosition().y; }

    engine::Text* toast = nullptr;
    UIManager* ui = nullptr;
};

// Returns the file's lines without their line ends. A file that is missing or cannot be opened
// gives an empty list, so callers must check the size before indexing.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(UIServices, ToastRisesFadesAndGoesAndANewOneCutsItShort) {
    EXPECT_EQ(ui->toastTextStartY, START_Y);
    ui->ShowToastText("SAVED");
    EXPECT_TRUE(toast->GetGameObject().ActiveSelf());
    EXPECT_EQ(toast->text, "SAVED");
    EXPECT_EQ(toast->color.a, 1.0f);
    // A toast starts 300 below its resting height: 120 - 300 = -180. It is back at 120 a quarter
    // of a second later.
    EXPECT_NEAR(ToastY(), START_Y - 300, 1e-3f);
    Seconds(0.25f);
    EXPECT_NEAR(ToastY(), START_Y, 1e-3f);
    Seconds(1.0f);
    EXPECT_GT(toast->color.a, 0.5f) << "an ease-in fade stays bright at first";

    // Arrives 1.25 s into the first toast, during its fade. Text, alpha and height must all start
    // afresh.
    ui->ShowToastText("VIDEO ADS NOT AVAILABLE");
    EXPECT_EQ(toast->text, "VIDEO ADS NOT AVAILABLE");
    EXPECT_EQ(toast->color.a, 1.0f);
    EXPECT_NEAR(ToastY(), START_Y - 300, 1e-3f);
    // This is 2.75 s after the first toast began, while a toast is gone within 2.5 s. An ending
    // left over from the first would have hidden the label by now.
    Seconds(1.5f);
    EXPECT_TRUE(toast->GetGameObject().ActiveSelf()) << "the first toast's end does not cut the second";
    Seconds(1.0f);
    EXPECT_FALSE(toast->GetGameObject().ActiveSelf());
    EXPECT_NEAR(toast->color.a, 0.0f, 1e-4f);
}

TEST_F(UIServices, AToastWithAPanelMovesAndFadesThePanelAndComesOutOnTop) {
    engine::GameObject* uiObject = &ui->GetGameObject();
    engine::GameObject* panel = engine::GameObject::Create("ToastPanel", &uiObject->GetTransform());
    engine::RectTransform::Ensure(*panel).anchoredPosition = {0, -400};
    toast->GetTransform().SetParent(&panel->GetTransform(), false);
    toast->GetTransform().SetLocalPosition({0, 0, 0});
    panel->SetActive(false);
    // A later sibling is drawn above the panel, so the panel comes out on top only if the toast
    // moves it to the end.
    engine::GameObject::Create("PopupOpenedLater", &uiObject->GetTransform());
    ui->toastPanel = panel;
    // SetUp already woke the manager without a panel, which recorded the label's height. The
    // second call replaces 120 with the panel's -400.
    ui->Awake();  // takes the panel's resting place
    ASSERT_EQ(ui->toastTextStartY, -400);

    ui->ShowToastText("VIDEO ADS NOT AVAILABLE");
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(toast->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel->GetTransform().GetSiblingIndex(), uiObject->GetTransform().ChildCount() - 1);
    auto* rect = panel->GetComponent<engine::RectTransform>();
    // The same drop of 300 as for a bare label: -400 - 300 = -700.
    EXPECT_NEAR(rect->anchoredPosition.y, -700, 1e-3f) << "placed by its anchors, not its local position";
    EXPECT_NEAR(ToastY(), 0, 1e-3f) << "the label stays in its panel";
    Seconds(0.25f);
    EXPECT_NEAR(rect->anchoredPosition.y, -400, 1e-3f);
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    // The test adds no such group to the panel, so showing the toast has to provide one for the
    // fade.
    ASSERT_NE(group, nullptr);
    Seconds(1.0f);
    EXPECT_GT(group->alpha, 0.5f);
    EXPECT_EQ(toast->color.a, 1.0f) << "the panel fades, not the label alone";
    // Brings the time since the toast began to 2.45 s, when the fade is over and the panel
    // switched off.
    Seconds(1.2f);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_NEAR(group->alpha, 0.0f, 1e-4f);
}

TEST_F(UIServices, VibratesOnlyWhenThePlayerAllowsIt) {
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        SettingData::SetVibrationEnable(allowed);
        // The device keeps a running total, so only the difference tells what this round added.
        int before = engine::Device::VibrationCount();
        UIManager::Vibrate();
        EXPECT_EQ(engine::Device::VibrationCount() - before, allowed ? 1 : 0);
    }
}

TEST_F(UIServices, RewardStandInGrantsOnlyInTestBuildsAndOtherwiseSaysSo) {
    int granted = 0;
    engine::Settings::Override("test_reward", "false");
    ui->CheckAndShowReward([&] { ++granted; }, "SkipCheckpoint", "cp_3");
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(toast->GetGameObject().ActiveSelf());
    EXPECT_EQ(toast->text, "VIDEO ADS NOT AVAILABLE");

    // Lets the refusal's toast run out. Otherwise the label would still be active and the check
    // after the granted reward would mean nothing.
    Seconds(3);
    engine::Settings::Override("test_reward", "true");
    ui->CheckAndShowReward([&] { ++granted; }, "SkipCheckpoint", "cp_3");
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(toast->GetGameObject().ActiveSelf()) << "a granted reward shows no toast";
    ui->CheckAndShowReward(nullptr, "UnlockSkin", "");  // no callback: nothing to run
}

TEST_F(UIServices, ToggleUIHidesAndShowsEveryListedGroup) {
    auto* a = engine::GameObject::Create("HUD", &canvas->GetTransform())->AddComponent<engine::CanvasGroup>();
    auto* b = engine::GameObject::Create("Top", &canvas->GetTransform())->AddComponent<engine::CanvasGroup>();
    // Starts partly transparent to pin down the rule for showing again: the alpha becomes 1 and
    // the earlier 0.4 is not restored.
    b->alpha = 0.4f;
    // The list may hold an empty entry, which must be passed over both when hiding and when
    // showing.
    ui->allCanvasGroupForTest = {a, b, nullptr};
    ui->ToggleUI();
    EXPECT_FALSE(ui->isUIEnabled);
    EXPECT_EQ(a->alpha, 0.0f);
    EXPECT_EQ(b->alpha, 0.0f);
    ui->ToggleUI();
    EXPECT_TRUE(ui->isUIEnabled);
    EXPECT_EQ(a->alpha, 1.0f);
    EXPECT_EQ(b->alpha, 1.0f);
}

TEST_F(UIServices, PopupsAndToastsAreWrittenToTheEventsFile) {
    std::string path = dir.File("events.jsonl");
    ASSERT_TRUE(engine::EventLog::Open(path));
    auto* placed = Place<ProbePopup>("Shop");
    manager->popups.push_back({placed, {}});
    manager->Show<ProbePopup>();
    manager->Show<ProbePopup>();  // already open: no second event
    // No time passes before the log is closed, so the close event has to be written when Close is
    // called and not when the hide animation ends.
    placed->Close();
    ui->ShowToastText("VIDEO ADS NOT AVAILABLE");
    // The log is closed before the file is read, so that its lines are on disk.
    engine::EventLog::Close();

    std::vector<std::string> popupLines;
    int toasts = 0;
    for (const std::string& line : Lines(path)) {
        // The opening quote ties the match to the start of a JSON string, which catches popup_open
        // and popup_close alike.
        if (line.find("\"popup_") != std::string::npos) popupLines.push_back(line);
        if (line.find("\"event\":\"toast\"") != std::string::npos) {
            ++toasts;
            EXPECT_NE(line.find("\"text\":\"VIDEO ADS NOT AVAILABLE\""), std::string::npos) << line;
        }
    }
    // Two Show calls and one Close leave one opening and one closing line, in that order.
    ASSERT_EQ(popupLines.size(), 2u);
    EXPECT_NE(popupLines[0].find("\"event\":\"popup_open\""), std::string::npos) << popupLines[0];
    EXPECT_NE(popupLines[1].find("\"event\":\"popup_close\""), std::string::npos) << popupLines[1];
    for (const std::string& line : popupLines) {
        // The type is the popup's class, while the name is that of its object in the scene.
        EXPECT_NE(line.find("\"type\":\"ProbePopup\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"name\":\"Shop\""), std::string::npos) << line;
    }
    EXPECT_EQ(toasts, 1);
}
