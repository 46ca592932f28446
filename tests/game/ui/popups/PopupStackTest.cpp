// The popup framework: placed popups reused, template copies made once while open and
// destroyed on closing, button popups, the open list, and the animations' end states.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "game/ui/popups/ConfirmPopup.h"
#include "game/ui/popups/HomePopup.h"
#include "game/ui/popups/ScaleFromButtonPopup.h"
#include "game/ui/popups/ShowPopupButton.h"
#include "tests/game/ui/popups/PopupFixture.h"

using namespace popup_test;
using engine::Vector3;

namespace {

// Drives a popup manager through opening and closing and checks the state at each stage. Tests
// list their popups as a placed object, a template, or a template with a button, then call Show,
// ShowBP or Keep. Time moves only through Seconds and Frames, so a check made straight after a
// call sees the animation's start and one made after half a second sees its end. The manager's
// showing list is the shared state: a popup stays in it until its closing has finished, and Empty
// reports on that.
const char* const PROBE_TEMPLATE = R"({"name": "Probe",
  "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}, {"type": "ProbePopup"}],
  "children": [{"name": "Root", "active": false}]})";

// Has the same shape as the probe, but with the type that ShowBP is asked for. Root starts
// inactive, so a fresh copy has no visible content until it is opened.
const char* const MYSTERY_TEMPLATE = R"({"name": "Mystery",
  "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}, {"type": "ScaleFromButtonPopup"}],
  "children": [{"name": "Root", "active": false}]})";

class Popups : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The files must exist before a test body runs, because TemplateRef::Load("Probe") finds
        // this one by its name without folder or extension.
        Write("templates/Probe.json", PROBE_TEMPLATE);
        Write("templates/Mystery.json", MYSTERY_TEMPLATE);
    }
    // Reads the scale of the content under root, not of the popup object itself. 0 is fully shrunk
    // and 1 the authored size. The popup's root must be set.
    static Vector3 RootScale(Popup& p) { return p.root->GetTransform().LocalScale(); }
};

}  // namespace

TEST_F(Popups, PlacedPopupOpensToItsAuthoredLookAndIsHiddenNotDestroyedOnClose) {
    auto* placed = Place<ProbePopup>("Placed");
    // An entry with an object and an empty template stands for a placed popup: Show hands back
    // this very object and makes no copy.
    manager->popups.push_back({placed, {}});

    ASSERT_EQ(manager->Show<ProbePopup>(), placed);
    EXPECT_TRUE(placed->IsOpen());
    EXPECT_FALSE(manager->Empty());
    ASSERT_TRUE(placed->root);
    EXPECT_TRUE(placed->root->ActiveSelf());
    EXPECT_TRUE(placed->background->Enabled());
    EXPECT_EQ(placed->background->color.a, 0.0f) << "the dimming fades in from nothing";

    // Half a second is longer than the opening animation, so the shown callback has run and the
    // values below are end states.
    Seconds(0.5f);
    EXPECT_EQ(placed->shownCount, 1);
    EXPECT_NEAR(placed->background->color.a, BG_ALPHA, 1e-4f);
    EXPECT_NEAR(RootScale(*placed).x, 1.0f, 1e-4f);

    // Close works in two steps. IsOpen turns false at once, while the place in the list, the
    // closed callback and the switching off of root and background wait for the hide animation.
    placed->Close();
    EXPECT_FALSE(placed->IsOpen());
    EXPECT_FALSE(manager->Empty()) << "still listed until the hide animation ends";
    Seconds(0.5f);
    EXPECT_EQ(placed->closedCount, 1);
    EXPECT_TRUE(manager->Empty());
    // The hide leaves the scale and the alpha at 0, so the next opening has to set its own
    // starting and target values.
    EXPECT_NEAR(RootScale(*placed).x, 0.0f, 1e-4f);
    EXPECT_FALSE(placed->root->ActiveSelf());
    EXPECT_FALSE(placed->background->Enabled());
    EXPECT_NEAR(placed->background->color.a, 0.0f, 1e-4f);

    // The same object opens again, to the alpha it was authored with.
    Frames(1);
    // Closing left the background's alpha at 0. Show must fade to the remembered authored alpha;
    // taking the current colour as its target would leave the dimming invisible from the second
    // showing on.
    ASSERT_EQ(manager->Show<ProbePopup>(), placed);
    Seconds(0.5f);
    EXPECT_EQ(placed->shownCount, 2);
    EXPECT_NEAR(placed->background->color.a, BG_ALPHA, 1e-4f);
}

TEST_F(Popups, TemplateCopyIsMadeOnceWhileOpenBroughtToFrontAndDestroyedOnClose) {
    // With no object in the entry, Show builds a copy of the template under the canvas.
    manager->popups.push_back({nullptr, engine::TemplateRef::Load("Probe")});
    auto* first = manager->Show<ProbePopup>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().Name(), "Probe");
    // Tells a copy from a placed popup: with reuse off, closing destroys the object instead of
    // hiding it.
    EXPECT_FALSE(first->reuse);
    EXPECT_EQ(first->GetTransform().Parent(), &canvas->GetTransform());
    Seconds(0.5f);
    Place<ProbePopup>("Later");  // drawn above the copy for now

    auto* again = manager->Show<ProbePopup>();
    EXPECT_EQ(again, first);
    // The last child is drawn on top. "Later" was added after the copy, so this holds only if the
    // second Show moved the open copy to the end.
    EXPECT_EQ(canvas->GetTransform().GetChild(canvas->GetTransform().ChildCount() - 1),
              &first->GetTransform());
    EXPECT_EQ(manager->showing.size(), 1u);
    Seconds(0.5f);
    EXPECT_EQ(first->shownCount, 1) << "not shown a second time";

    // A Ref turns false once its object is destroyed. The raw pointer would dangle, so nothing may
    // read through first after the close has finished.
    engine::Ref<ProbePopup> copy(first);
    first->Close();
    Seconds(0.5f);
    EXPECT_FALSE(copy) << "a template copy goes when it closes";
    EXPECT_TRUE(manager->Empty());

    // The entry still holds its template, so a new copy can be made. Its address is not compared
    // with the old one, since freed memory may be handed out again.
    auto* fresh = manager->Show<ProbePopup>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsOpen());
}

TEST_F(Popups, AKeptCopyIsBuiltOnceRestsClosedAndOpensEachTimeAsANewCopyWould) {
    manager->popups.push_back({nullptr, engine::TemplateRef::Load("Probe")});
    manager->Keep<ProbePopup>();
    // The second call must find the resting copy and leave it alone, although that copy is not in
    // the open list.
    manager->Keep<ProbePopup>();
    ASSERT_EQ(canvas->GetTransform().ChildCount(), 1) << "one copy, however often it is asked for";
    // Nothing else has been placed on the canvas yet, so its first child must be the kept copy.
    auto* kept = canvas->GetTransform().GetChild(0)->GetGameObject().GetComponent<ProbePopup>();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetGameObject().Name(), "Probe");
    EXPECT_FALSE(kept->IsOpen());
    EXPECT_FALSE(kept->root->ActiveSelf());
    EXPECT_FALSE(kept->background->Enabled());
    EXPECT_TRUE(manager->Empty()) << "resting closed is not open";

    // Two rounds are needed: the first opens a copy straight from its building, the second opens
    // one that a close has left shrunk and faded. Both must look the same.
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(testing::Message() << "showing " << showing);
        Place<ProbePopup>("Later");  // drawn above the kept copy until it opens
        ASSERT_EQ(manager->Show<ProbePopup>(), kept);
        // The count goes up once per opening, the very first included, so it equals the round
        // number: 1, then 2.
        EXPECT_EQ(kept->recycledCount, showing) << "the last showing is forgotten first";
        EXPECT_EQ(canvas->GetTransform().GetChild(canvas->GetTransform().ChildCount() - 1),
                  &kept->GetTransform())
            << "opened on top";
        EXPECT_TRUE(kept->root->ActiveSelf());
        EXPECT_TRUE(kept->background->Enabled());
        EXPECT_EQ(kept->background->color.a, 0.0f) << "the dimming fades in from nothing";
        EXPECT_EQ(RootScale(*kept).x, 0.0f) << "the content grows from nothing";
        Seconds(0.5f);
        EXPECT_EQ(kept->shownCount, showing);
        EXPECT_NEAR(kept->background->color.a, 0.5f, 1e-4f) << "the template's own dimming";
        EXPECT_NEAR(RootScale(*kept).x, 1.0f, 1e-4f);

        // Watches the object through the close. If the copy were destroyed, the assertion stops
        // the test before kept is read again.
        engine::Ref<ProbePopup> alive(kept);
        kept->Close();
        Seconds(0.5f);
        ASSERT_TRUE(alive) << "the kept copy is hidden, not destroyed";
        EXPECT_FALSE(kept->root->ActiveSelf());
        EXPECT_FALSE(kept->background->Enabled());
        EXPECT_TRUE(manager->Empty());
    }
}

// The kept copy's focus scope is made while it rests, not at its first showing: it must take
// the keys from that first showing on, and none while the copy rests (in play the arrows steer).
TEST_F(Popups, AKeptCopyTakesTheKeysWhileOpenFromItsFirstShowingAndNoneWhileItRests) {
    // Input state is global, so the test starts from a clean one and then binds the default keys
    // that its Escape presses rely on.
    engine::Input::Reset();
    engine::FocusNavigator::BindDefaults();
    // Sends one key event and runs one frame, so that the press and the release are handled in
    // separate frames.
    auto escape = [](engine::InputEventType type) {
        engine::InputEvent e;
        e.type = type;
        e.key = "Escape";
        engine::Input::Inject(e);
        Frames(1);
    };
    manager->popups.push_back({nullptr, engine::TemplateRef::Load("Probe")});
    manager->Keep<ProbePopup>();
    auto* kept = canvas->GetTransform().GetChild(0)->GetGameObject().GetComponent<ProbePopup>();
    ASSERT_NE(kept, nullptr);
    // Gives a scope on the resting copy a frame in which it could take the keys, so the check
    // below is not passed merely by being early.
    Frames(1);
    EXPECT_EQ(engine::FocusScope::Top(), nullptr) << "a resting copy takes nothing";

    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(testing::Message() << "showing " << showing);
        ASSERT_EQ(manager->Show<ProbePopup>(), kept);
        Seconds(0.5f);
        engine::FocusScope* top = engine::FocusScope::Top();
        ASSERT_NE(top, nullptr);
        // The scope sits on root, the part that is switched off while the copy rests. That ties
        // taking the keys to being shown.
        EXPECT_EQ(&top->GetGameObject(), kept->root.get());
        escape(engine::InputEventType::KeyDown);
        // Without the release the key would still count as held when the second round presses it.
        escape(engine::InputEventType::KeyUp);
        EXPECT_FALSE(kept->IsOpen()) << "Escape closes it";
        Seconds(0.5f);
        EXPECT_EQ(engine::FocusScope::Top(), nullptr);
        EXPECT_TRUE(manager->Empty());
    }
    // Leaves no bindings or key states behind for the tests that follow.
    engine::Input::Reset();
}

TEST_F(Popups, TypesThatNoListHoldsAreLoggedAndGiveNone) {
    // The list holds a confirm popup and a probe but no home page, and the separate buttonPopups
    // list stays empty. Each of the two failing requests therefore searches a list without a
    // match.
    manager->popups.push_back({Place<ConfirmPopup>("Confirm"), {}});
    manager->popups.push_back({nullptr, engine::TemplateRef::Load("Probe")});
    engine::LogCapture log;

    EXPECT_EQ(manager->Show<HomePopup>(), nullptr);
    EXPECT_EQ(manager->ShowBP<ScaleFromButtonPopup>(), nullptr);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "Can't find popup type=HomePopup"), 1);
    EXPECT_EQ(log->Count(engine::LogLevel::Error, "Can't find popup type=ScaleFromButtonPopup"), 1);
    EXPECT_TRUE(manager->Empty());

    // A base type finds the first entry that derives from it: the placed confirm popup.
    EXPECT_NE(dynamic_cast<ConfirmPopup*>(manager->Show<ScalePopup>()), nullptr);
    EXPECT_NE(manager->Show<ProbePopup>(), nullptr) << "found among the templates";
    // One placed popup and one copy are open. The two failed requests added nothing.
    EXPECT_EQ(manager->showing.size(), 2u);
}

TEST_F(Popups, ButtonPopupsOpenACopyPerRequestAndShakeTheirButtonInRealTime) {
    engine::GameObject* buttonObject = engine::GameObject::Create("Gift", &canvas->GetTransform());
    auto* button = buttonObject->AddComponent<engine::Button>();
    // The button stands well to the right, so movement toward it shows up as a growing x.
    buttonObject->GetTransform().SetPosition({300, 40, 0});
    manager->buttonPopups.push_back({engine::TemplateRef::Load("Mystery"), button});

    // ShowBP makes a new copy for each request, unlike Show, which returns the copy already open.
    // Both copies share the one button.
    auto* a = manager->ShowBP<ScaleFromButtonPopup>();
    auto* b = manager->ShowBP<ScaleFromButtonPopup>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->startButton.get(), button);
    EXPECT_FALSE(a->reuse);
    EXPECT_EQ(manager->showing.size(), 2u);

    Seconds(0.5f);
    a->Close();
    // A twentieth of a second is short enough to catch the content on its way, before the close
    // ends and destroys the copy.
    Seconds(0.05f);
    Vector3 halfway = a->root->GetTransform().Position();
    EXPECT_GT(halfway.x, 0.0f) << "the content travels toward its button";

    // Paused game: the closing popup waits, the button's shake still plays out.
    engine::Time::SetTimeScale(0);
    // The copy is destroyed when its close ends, so its life is followed through a Ref and not
    // through the raw pointer.
    engine::Ref<ScaleFromButtonPopup> waiting(a);
    Seconds(0.5f);
    EXPECT_TRUE(waiting);
    EXPECT_EQ(manager->showing.size(), 2u);
    // Closing without animation needs no game time: the list drops from 2 to 1 within this call
    // even at time scale 0, and the button starts to shake.
    b->Close(false);
    EXPECT_EQ(manager->showing.size(), 1u);
    Frames(3);
    EXPECT_GT(std::abs(buttonObject->GetTransform().LocalEulerAngles().z - 0.0f), 0.01f) << "shaking";
    Seconds(0.5f);
    float z = buttonObject->GetTransform().LocalEulerAngles().z;
    // Angles may read from 0 to 360, so a tiny negative tilt comes out near the top: 359.9995
    // gives min(359.9995, 0.0005), which is 0.0005. Comparing z alone with 0 would fail there.
    EXPECT_NEAR(std::min(z, 360.0f - z), 0.0f, 1e-3f) << "back where it was";

    // Game time runs again, so the waiting close can finish and destroy its copy.
    engine::Time::SetTimeScale(1);
    Seconds(0.5f);
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(manager->Empty());
}

TEST_F(Popups, PausedGameHoldsTheAnimationsAndTheirCallbacks) {
    auto* placed = Place<ProbePopup>("Placed");
    manager->popups.push_back({placed, {}});
    // The scale is set to 0 before Show, so the opening animation begins paused and has no frame
    // in which to move.
    engine::Time::SetTimeScale(0);
    manager->Show<ProbePopup>();
    // A full second of frames would be ample for the animation in a running game. Here the scale
    // stays at 0 and the shown callback does not run.
    Seconds(1);
    EXPECT_EQ(placed->shownCount, 0);
    EXPECT_NEAR(RootScale(*placed).x, 0.0f, 1e-4f);
    engine::Time::SetTimeScale(1);
    Seconds(0.5f);
    EXPECT_EQ(placed->shownCount, 1);
}

TEST_F(Popups, CloseWithoutAnimationEndsAtOnce) {
    auto* placed = Place<ProbePopup>("Placed");
    manager->popups.push_back({placed, {}});
    manager->Show<ProbePopup>();
    Seconds(0.5f);
    // All closing steps happen inside this call: the popup leaves the list, its callback runs and
    // root is switched off, with no frame in between.
    placed->Close(false);
    EXPECT_TRUE(manager->Empty());
    EXPECT_EQ(placed->closedCount, 1);
    EXPECT_FALSE(placed->root->ActiveSelf());
    EXPECT_NEAR(RootScale(*placed).x, 1.0f, 1e-4f) << "no hide animation ran";
    // Waits as long as a hide animation would take, to show that no second closed callback arrives
    // late.
    Seconds(0.5f);
    EXPECT_EQ(placed->closedCount, 1);

    // Repeated requests are ignored.
    placed->Close(false);
    EXPECT_EQ(placed->closedCount, 1);
}

TEST_F(Popups, ReopenedWhileClosingStaysOpen) {
    auto* placed = Place<ProbePopup>("Placed");
    manager->popups.push_back({placed, {}});
    manager->Show<ProbePopup>();
    Seconds(0.5f);
    placed->Close();
    // The hide animation is still running here, so the popup is closed by IsOpen but not yet out
    // of the list.
    Seconds(0.05f);
    manager->Show<ProbePopup>();
    // Long enough for both the new opening and the old hide to end. A hide left running would
    // switch root off and count a close by now.
    Seconds(0.5f);
    EXPECT_TRUE(placed->IsOpen());
    EXPECT_EQ(placed->closedCount, 0) << "the interrupted close never finishes";
    EXPECT_TRUE(placed->root->ActiveSelf());
    EXPECT_NEAR(RootScale(*placed).x, 1.0f, 1e-4f);
    // The popup had not left the list when it was shown again, so it must not be added twice.
    EXPECT_EQ(manager->showing.size(), 1u);
}

TEST_F(Popups, ConfirmAnswersRunTheirCallbackThenClose) {
    struct Case {
        bool yes;
        bool withCallback;
    };
    // Covers each answer with and without callbacks. An answer without a callback must still close
    // the popup.
    for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "yes " << c.yes << " callback " << c.withCallback);
        auto* confirm = Place<ConfirmPopup>("Confirm");
        // Replaces the list in each round, so Show cannot meet the popup destroyed at the end of
        // the round before.
        manager->popups = {{confirm, {}}};
        manager->Show<ConfirmPopup>()->SetText("Skip?");
        int yes = 0, no = 0;
        if (c.withCallback) {
            confirm->onYes = [&] { ++yes; };
            confirm->onNo = [&] { ++no; };
        }
        c.yes ? confirm->OnYesClick() : confirm->OnNoClick();
        EXPECT_FALSE(confirm->IsOpen());
        // The condition reads as (withCallback && yes) ? 1 : 0. For {true, true} the counts are
        // yes 1 and no 0; for {false, true} they are 0 and 1.
        EXPECT_EQ(yes, c.withCallback && c.yes ? 1 : 0);
        EXPECT_EQ(no, c.withCallback && !c.yes ? 1 : 0);
        Seconds(0.5f);
        EXPECT_TRUE(manager->Empty());
        // Removes the popup before yes and no go out of scope, as its callbacks hold references to
        // them.
        engine::DestroyImmediate(&confirm->GetGameObject());
    }
}

TEST_F(Popups, HomePageHidesTheHomeScreenAndComesBackToItsPlace) {
    std::vector<bool> homeUI;
    // The hook is static and captures a local vector by reference, so it must be cleared before
    // the test returns.
    HomePopup::setActiveHomeUI = [&](bool active) { homeUI.push_back(active); };
    auto* page = Place<HomePopup>("Levels");
    manager->popups.push_back({page, {}});
    manager->Show<HomePopup>();
    // A page starts at twice its size and shrinks to 1, where the scaling popups above grow from
    // 0.
    EXPECT_NEAR(page->root->GetTransform().LocalScale().x, 2.0f, 1e-4f);
    Seconds(0.5f);
    EXPECT_NEAR(page->root->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    page->Close();
    Seconds(0.5f);
    // Closing slides the page one screen width to the left and leaves it there.
    EXPECT_NEAR(page->root->GetTransform().LocalPosition().x,
                -static_cast<float>(engine::Device::ScreenWidth()), 1e-3f);
    // The home screen is switched off once by opening and on once by closing, in that order.
    EXPECT_EQ(homeUI, (std::vector<bool>{false, true}));

    manager->Show<HomePopup>();
    // Show must bring the page back to x 0, or it would open a screen width out of view.
    EXPECT_NEAR(page->root->GetTransform().LocalPosition().x, 0.0f, 1e-4f);
    HomePopup::setActiveHomeUI = nullptr;
}

TEST_F(Popups, ShowPopupButtonOpensAConfirmTemplateWhoseButtonsAnswer) {
    // The fields name their targets by path from the copy's root object, so renaming a child here
    // breaks the link to its label or button.
    Write("templates/Confirm.json", R"({"name": "Confirm",
      "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}},
                     {"type": "ConfirmPopup", "fields": {"customText": "Confirm/Root/Message",
                      "yesButton": "Confirm/Root/Yes", "noButton": "Confirm/Root/No"}}],
      "children": [{"name": "Root", "active": false, "children": [
          {"name": "Message", "components": [{"type": "Text"}]},
          {"name": "Yes", "components": [{"type": "Button"}]},
          {"name": "No", "components": [{"type": "Button"}]}]}]})");
    engine::GameObject* opener = engine::GameObject::Create("Ask", &canvas->GetTransform());
    // Kept inactive while the component is added and filled in, so that it wakes with its template
    // already set.
    opener->SetActive(false);
    auto* openButton = opener->AddComponent<engine::Button>();
    opener->AddComponent<ShowPopupButton>()->popup = engine::TemplateRef::Load("Confirm");
    opener->SetActive(true);

    // The template comes from the button component itself. Nothing is added to the manager's
    // popups list in this test.
    openButton->Press();
    openButton->Press();  // the open copy is reused
    ASSERT_EQ(manager->showing.size(), 1u);
    auto* confirm = dynamic_cast<ConfirmPopup*>(manager->showing.front().get());
    ASSERT_NE(confirm, nullptr);
    confirm->SetText("Reset progress?");
    EXPECT_EQ(confirm->customText->text, "Reset progress?");
    int yes = 0;
    confirm->onYes = [&] { ++yes; };
    Seconds(0.5f);
    // Presses the button inside the copy, which checks the link from the layout to the answer and
    // not just OnYesClick.
    confirm->yesButton->Press();
    EXPECT_EQ(yes, 1);
    Seconds(0.5f);
    EXPECT_TRUE(manager->Empty());
}
