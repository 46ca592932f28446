// Every popup of the game's own content played with the keyboard alone: when it opens, a
// control inside it has the focus; the arrows move the focus; Return presses the focused
// control as a tap would; Escape closes it (a forced update stays, a lost level's popup retries).
#include <gtest/gtest.h>

#include <vector>

#include <memory>
#include <string>

#include "engine/assets/ContentLibrary.h"
#include "engine/assets/Template.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "game/app/TypeRegistration.h"
#include "game/data/RefData.h"
#include "game/data/UserData.h"
#include "game/ui/popups/AppHooks.h"
#include "game/ui/popups/Popup.h"
#include "game/ui/popups/PopupManager.h"
#include "tests/engine/core/RuntimeFixture.h"

namespace {

// Plays the game's real popup templates on one canvas with one manager; each test drives them
// through injected input and whole frames.
class KeyboardPopupsTest : public hopscape_test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Device::SetScreenSize(1280, 720);
        engine::TweenManager::I().Reset();
        engine::Input::Reset();
        engine::FocusNavigator::BindDefaults();
        RegisterAllTypes();
        engine::ContentLibrary::SetDefault(nullptr);
        // The reference data has to be loaded and initialised before the user cache, which is
        // initialised from it a few lines below.
        ref = RefData::LoadAsset(RefData::AssetPath());
        ref->Init();
        UserData::ResetCache();
        UserData::Cache().Init(*ref);
        AppHooks::Reset();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::RectTransform::Ensure(*canvas);
        popups = canvas->AddComponent<PopupManager>();
    }
    void TearDown() override {
        AppHooks::Reset();
        engine::TweenManager::I().Reset();
        UserData::ResetCache();
        engine::Input::Reset();
        RuntimeTest::TearDown();
    }
    // Press and release go into separate frames, so each call costs two frames and the key is up
    // again before the next one.
    static void Key(const char* name) {
        engine::InputEvent e;
        e.type = engine::InputEventType::KeyDown;
        e.key = name;
        engine::Input::Inject(e);
        Frames(1);
        e.type = engine::InputEventType::KeyUp;
        engine::Input::Inject(e);
        Frames(1);
    }
    // Walks from the component up through its parents until it meets the popup's transform. A null
    // component, as when nothing has the focus, gives false.
    static bool Inside(const engine::Component* c, const Popup& popup) {
        for (const engine::Transform* t = c ? &c->GetTransform() : nullptr; t; t = t->Parent())
            if (t == &popup.GetTransform()) return true;
        return false;
    }

    std::shared_ptr<RefData> ref;
    PopupManager* popups = nullptr;
};

TEST_F(KeyboardPopupsTest, EveryPopupTakesTheFocusMovesItPressesWithReturnAndClosesWithEscape) {
    struct Case {
        const char* name;
        bool escapeCloses;
    };
    const Case cases[] = {
        {"SettingPopup", true}, {"NoInternetPopup", true}, {"ForceUpdatePopup", false},  {"SkinPopup", true},
        {"MysteryPopup", true}, {"UnlockSkinPopup", true}, {"LevelSelectorPopup", true}, {"LosePopup", true},
        {"EndGamePopup", true}, {"ProfilePopup", true},
    };
    // All cases share the manager, so each must leave it empty; a popup left over would keep the
    // focus from the next one or take its Escape.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Held through a Ref because the popup may be destroyed while the case runs; the later
        // checks test it before they use it.
        engine::Ref<Popup> popup(popups->Show<Popup>(engine::TemplateRef::Load(c.name)));
        ASSERT_TRUE(popup);
        Frames(40);  // the opening animation
        ASSERT_TRUE(popup->IsOpen());
        engine::Selectable* first = engine::FocusNavigator::Focused();
        ASSERT_NE(first, nullptr) << "a control has the focus when it opens";
        EXPECT_TRUE(Inside(first, *popup)) << "and it is the popup's: " << first->GetGameObject().Name();
        engine::Ref<engine::Selectable> firstRef(first);

        // Every control of the popup reports a press.
        int pressed = 0;
        // The focused control may be a button or a toggle, so both kinds feed one counter. These
        // listeners are added to those the popup has, so its own reaction to the press still takes
        // place.
        for (engine::Button* b : popup->GetGameObject().GetComponentsInChildren<engine::Button>())
            b->onClick.AddListener([&pressed] { ++pressed; });
        for (engine::Toggle* t : popup->GetGameObject().GetComponentsInChildren<engine::Toggle>())
            t->onValueChanged.AddListener([&pressed](bool) { ++pressed; });
        std::vector<engine::Selectable*> candidates;
        engine::FocusNavigator::Candidates(*engine::FocusScope::Top(), candidates);
        std::size_t controls = candidates.size();
        // With a single control the arrows have nowhere to go, so the movement check is skipped.
        if (controls > 1) {
            bool moved = false;
            for (const char* key : {"Down", "Right", "Up", "Left"}) {
                Key(key);
                // Collected after each key and not just at the end: Down followed by Up can bring
                // the focus back to where it began, which would look like no movement.
                moved = moved || engine::FocusNavigator::Focused() != firstRef.get();
            }
            EXPECT_TRUE(moved) << "the arrows move the focus between its " << controls << " controls";
            EXPECT_TRUE(Inside(engine::FocusNavigator::Focused(), *popup)) << "and keep it inside";
        }
        // The press can have real effects, such as closing this popup or opening another over it,
        // and the steps below have to cope with either.
        Key("Return");
        EXPECT_GE(pressed, 1) << "Return pressed the focused control";
        Frames(40);

        // Whatever the press did, Escape leaves no popup of its kind open (a forced update stays).
        for (int i = 0; i < 4 && popup && popup->IsOpen() && c.escapeCloses; ++i) {
            Key("Escape");
            Frames(40);
        }
        if (!c.escapeCloses) {
            Key("Escape");
            Frames(40);
        }
        // An empty Ref counts as closed, so a popup that was destroyed passes as well as one that
        // is merely shut.
        bool open = popup && popup->IsOpen();
        if (c.escapeCloses) {
            EXPECT_FALSE(open) << "Escape closed it";
        } else {
            EXPECT_TRUE(open) << "a forced update cannot be dismissed";
            // Escape has just been shown not to close it, so it is closed from code to leave the
            // manager free for the next case.
            popup->Close(false);
            Frames(2);
        }
        // Anything the press opened on top goes the same way.
        for (int i = 0; i < 5 && !popups->Empty(); ++i) {
            Key("Escape");
            Frames(40);
        }
        EXPECT_TRUE(popups->Empty()) << "nothing is left open";
    }
}

TEST_F(KeyboardPopupsTest, TheFocusFrameShowsOnlyToPlayersOnKeys) {
    // Looks up the focused control anew at each call, since the arrows move the focus between
    // checks. No focus, or no child named FocusFrame, counts as not shown.
    auto frameShown = [] {
        engine::Selectable* focused = engine::FocusNavigator::Focused();
        engine::Transform* frame = focused ? focused->GetTransform().Find("FocusFrame") : nullptr;
        return frame && frame->GetGameObject().ActiveInHierarchy();
    };
    auto touch = [this] {
        engine::InputEvent e;
        e.type = engine::InputEventType::PointerDown;
        e.x = e.y = 5;
        engine::Input::Inject(e);
        Frames(1);
        e.type = engine::InputEventType::PointerUp;
        engine::Input::Inject(e);
        Frames(1);
    };
    touch();  // a player on the touch screen
    engine::Ref<Popup> popup(popups->Show<Popup>(engine::TemplateRef::Load("SettingPopup")));
    Frames(40);
    // Makes sure that a control does have the focus; without this, the next check would pass
    // simply because there was nothing to frame.
    ASSERT_NE(engine::FocusNavigator::Focused(), nullptr);
    EXPECT_FALSE(frameShown()) << "a touch player opening a popup sees no frame";
    Key("Down");
    EXPECT_TRUE(frameShown()) << "the first arrow shows it";
    touch();
    EXPECT_FALSE(frameShown()) << "a finger on the screen hides it again";
    popup->Close(false);
    Frames(2);
}

}  // namespace
