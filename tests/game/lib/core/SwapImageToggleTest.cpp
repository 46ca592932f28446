/*
 * Drives a toggle through a fake button, checking which image is shown, what the callback reports
 * and how many times one click counts. The fixture puts both components on one object and replaces
 * the two image hooks with lambdas that store the last value. Init must come first, as it takes
 * the start state and the callback; clicks then flip the state and report it.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/lib/core/IToggleButton.h"
#include "game/lib/core/SwapImageToggle.h"
#include "tests/game/lib/core/FrameFixture.h"

using namespace engine;
using Bramble::IToggleButton;
using Bramble::SwapImageToggle;
using hopscape_test::FrameTest;

namespace {

class FakeButton : public Component, public IToggleButton {
public:
    // Listeners are kept for good, so the button goes on calling one whose toggle has been
    // destroyed.
    void AddClickListener(std::function<void()> listener) override {
        listeners.push_back(std::move(listener));
    }
    void Click() {
        for (auto& l : listeners) l();
    }
    std::vector<std::function<void()>> listeners;
};

class SwapImageToggleTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        object = GameObject::Create("Sound");
        button = object->AddComponent<FakeButton>();
        toggle = object->AddComponent<SwapImageToggle>();
        toggle->onImage = [this](bool shown) { onShown = shown; };
        toggle->offImage = [this](bool shown) { offShown = shown; };
    }
    std::function<void(bool)> Recorder() {
        return [this](bool on) { reported.push_back(on); };
    }
    GameObject* object = nullptr;
    FakeButton* button = nullptr;
    SwapImageToggle* toggle = nullptr;
    bool onShown = false;
    bool offShown = false;
    std::vector<bool> reported;
};

}  // namespace

TEST_F(SwapImageToggleTest, InitShowsTheStateAndClicksFlipIt) {
    toggle->Init(true, Recorder());
    EXPECT_TRUE(onShown);
    EXPECT_FALSE(offShown);
    // The test never assigns the button: Init found it on the same object.
    EXPECT_EQ(toggle->button, button);
    EXPECT_TRUE(reported.empty()) << "Init reports nothing";

    button->Click();
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(onShown);
    EXPECT_TRUE(offShown);
    button->Click();
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(onShown);
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

TEST_F(SwapImageToggleTest, InitAgainTakesTheNewStateWithoutDoublingClicks) {
    toggle->Init(true, Recorder());
    std::vector<bool> second;
    toggle->Init(false, [&](bool on) { second.push_back(on); });
    EXPECT_FALSE(onShown);
    EXPECT_TRUE(offShown);

    // Had the second Init added another listener, this click would flip twice and leave isOn
    // false.
    button->Click();
    EXPECT_TRUE(toggle->isOn) << "one click flips once";
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_TRUE(reported.empty()) << "the first callback was replaced";
}

TEST_F(SwapImageToggleTest, WorksWithoutAButtonAndIgnoresClicksOnceGone) {
    GameObject* bare = GameObject::Create("Bare");
    auto* lone = bare->AddComponent<SwapImageToggle>();
    {
        LogCapture log;
        lone->Init(false, Recorder());
        EXPECT_EQ(log->Count(LogLevel::Warning, "SwapImageToggle has no button: Bare"), 1);
    }
    // Called directly, since there is no button to click. The state still flips from false to true
    // and is reported.
    lone->OnClick();
    EXPECT_TRUE(lone->isOn);
    EXPECT_EQ(reported, std::vector<bool>{true});

    toggle->Init(false, Recorder());
    // Destroys just the component. The object, its button and the stored listener remain, so the
    // click below still reaches that listener.
    DestroyImmediate(toggle);
    button->Click();
    // The one entry comes from the toggle without a button.
    EXPECT_EQ(reported, std::vector<bool>{true}) << "a click after the toggle is gone does nothing";
}
