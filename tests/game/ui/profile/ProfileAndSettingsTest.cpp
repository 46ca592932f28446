// The profile and settings popups on the game's own layouts: the name filter and what Save
// keeps, the settings switches, the hidden entry's taps, and the two small popups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/EngineTypes.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/tween/TweenManager.h"
#include "game/data/GameDataTypes.h"
#include "game/data/RefData.h"
#include "game/data/SettingData.h"
#include "game/data/UserData.h"
#include "game/parkour/level/ItemTypes.h"
#include "game/ui/home/HomeTypes.h"
#include "game/ui/popups/AppHooks.h"
#include "game/ui/popups/PopupManager.h"
#include "game/ui/popups/PopupTypes.h"
#include "game/ui/profile/ForceUpdatePopup.h"
#include "game/ui/profile/NoInternetPopup.h"
#include "game/ui/profile/ProfilePopup.h"
#include "game/ui/profile/ProfileTypes.h"
#include "game/ui/profile/SettingPopup.h"
#include "game/ui/skins/SkinShopTypes.h"
#include "tests/game/ui/home/FrontEndFixture.h"

namespace {

// Opens the profile, settings and small popups from the game's own layouts and works their fields
// and buttons as a player would. Open shows a layout through the PopupManager and waits for its
// animation, after which tests act on the popup and read the result. Values are checked in
// UserData's cache and through Load, which tells what was stored from what is only in memory.
// AppHooks are global, so they are cleared before and after each test.
class ProfileAndSettings : public hopscape_test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // Component types have to be registered before a layout that names them is built.
        RegisterProfileTypes();
        RegisterSkinShopTypes();
        // Stores the starting record, so that a later Load can be compared with the cache.
        UserData::Cache().Save();
        AppHooks::Reset();
        popups = engine::GameObject::Create("Canvas")->AddComponent<PopupManager>();
    }
    void TearDown() override {
        // Tests put lambdas into the hooks that refer to their own local counters, so none may
        // stay set once a test is over.
        AppHooks::Reset();
        FrontEndTest::TearDown();
    }
    // Shows the named layout and runs 20 frames, about a third of a second, so callers find the
    // popup fully open. The result can be null and has to be checked before use.
    template <class T>
    T* Open(const char* name) {
        T* popup = popups->Show<T>(engine::TemplateRef::Load(name));
        Frames(20);
        return popup;
    }
    // Activates the field first and then sends the text as keyboard input, which takes the path
    // that typing takes, unlike SetText.
    void Type(ProfilePopup& profile, const std::string& text) {
        profile.nameInput->ActivateInputField();
        profile.nameInput->OnTextInput(text);
    }

    PopupManager* popups = nullptr;
};

}  // namespace

TEST(ProfileName, OnlyLettersDigitsSpacesUnderscoresAndHyphensStay) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Characters outside the set are dropped, not replaced: "Ab-c d_9!" loses only its last one.
    // The ë takes two bytes in UTF-8 and both go, leaving "Zo". A tab does not count as a space,
    // so "tab" and "here" join up.
    for (Case c : {Case{"Ab-c d_9!", "Ab-c d_9"}, Case{"QW@m7k2p9", "QWm7k2p9"}, Case{"Zoë", "Zo"},
                   Case{"<b>x</b>", "bxb"}, Case{"tab\there", "tabhere"}, Case{"", ""}}) {
        EXPECT_EQ(ProfilePopup::FilterName(c.typed), c.kept) << c.typed;
    }
}

TEST_F(ProfileAndSettings, TheInputKeepsTheFilteredNameAndSaveStoresItWithTheAvatar) {
    auto* profile = Open<ProfilePopup>("ProfilePopup");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->nameInput->text, UserData::Cache().Name());
    EXPECT_EQ(profile->nameInput->characterLimit, ProfilePopup::NAME_LIMIT);
    // Empties the field, which opened with the current name, so that only the typed text is left
    // to compare.
    profile->nameInput->SetText("");
    Type(*profile, "Ab-c d_9!");
    // The filter works while typing, before Save: nine characters went in and eight remain.
    EXPECT_EQ(profile->nameInput->text, "Ab-c d_9");
    profile->SetAvatarId(5);
    profile->Save();
    // Load reads the stored record, so this fails if Save changed only the cache.
    EXPECT_EQ(UserData::Load().Name(), "Ab-c d_9") << "stored";
    EXPECT_EQ(UserData::Cache().avatarId, 5);
    EXPECT_FALSE(profile->IsOpen());
}

TEST_F(ProfileAndSettings, ABlankNameIsRefusedAndTheAccessNameOpensTheConsole) {
    int consoles = 0;
    AppHooks::createLog = [&] { ++consoles; };
    auto* profile = Open<ProfilePopup>("ProfilePopup");
    std::string before = UserData::Cache().Name();
    // Spaces pass the name filter, so Save itself has to refuse a name made of nothing else.
    profile->nameInput->SetText("   ");
    profile->Save();
    EXPECT_TRUE(profile->IsOpen()) << "a blank name keeps the popup open";
    EXPECT_EQ(UserData::Load().Name(), before);

    // The access name is a setting; this build's passes the filter.
    engine::Settings::Override("cheat_name", "Dev_Access");
    profile->nameInput->SetText("Dev_Access");
    // Saving the access name does two things: it sets the flag in the user data and runs the
    // createLog hook once.
    profile->Save();
    EXPECT_TRUE(UserData::Cache().EnableCheat());
    EXPECT_EQ(consoles, 1);
}

TEST_F(ProfileAndSettings, SwitchesAreStoredAndAppliedAndTheHiddenEntryNeedsTenQuickTaps) {
    auto* settings = Open<SettingPopup>("SettingPopup");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->musicToggle->isOn);
    settings->musicToggle->SetIsOn(false);
    settings->vibrationToggle->SetIsOn(false);
    EXPECT_FALSE(SettingData::MusicEnable());
    EXPECT_FALSE(SettingData::VibrationEnable());
    // Sound was not touched, which shows that each switch writes its own setting only.
    EXPECT_TRUE(SettingData::SoundEnable());

    engine::GameObject* input = &settings->cheatPasswordInput->GetGameObject();
    EXPECT_FALSE(input->ActiveSelf()) << "hidden until revealed";
    // One tap and the six frames after it, so taps in a row come 0.1 s apart.
    auto tap = [&] {
        settings->OnCheatLableClick();
        Frames(6);  // 0.1 s between taps
    };
    for (int i = 0; i < 9; ++i) tap();
    // These frames add to the six that the ninth tap already ran, so the next tap comes 0.4 s
    // after it, too late to continue the row.
    Frames(18);  // a pause of 0.3 s
    tap();
    EXPECT_FALSE(input->ActiveSelf()) << "nine quick taps and a pause";
    EXPECT_EQ(settings->clickCount, 1) << "the tap after the pause counts as the first";
    // The tap after the pause was number one, so nine more make ten.
    for (int i = 0; i < 9; ++i) tap();
    EXPECT_TRUE(input->ActiveSelf()) << "the tenth quick tap";
    // Revealing the entry also sets the count back, so a further row would start from nothing.
    EXPECT_EQ(settings->clickCount, 0);

    // The entry stores its text as typed, with none of the profile's filtering.
    settings->cheatPasswordInput->onEndEdit.Invoke("QW@m7k2p9");
    // The @ survives here, while the same text typed as a profile name would be stored without it.
    EXPECT_EQ(UserData::Load().Name(), "QW@m7k2p9");
    EXPECT_TRUE(UserData::Cache().EnableCheat());
}

TEST_F(ProfileAndSettings, ClosingTheNoConnectionPopupChecksAgain) {
    int checks = 0;
    AppHooks::startInternetCheck = [&] { ++checks; };
    auto* offline = Open<NoInternetPopup>("NoInternetPopup");
    ASSERT_NE(offline, nullptr);
    // The button only starts the closing. The hook runs when the animation ends, so the count is
    // still 0 on the next line and 1 after 20 more frames.
    offline->retryButton->Press();
    EXPECT_EQ(checks, 0) << "after the closing animation";
    Frames(20);
    EXPECT_EQ(checks, 1);
}

TEST_F(ProfileAndSettings, TheUpdateOpensThisApplicationsStorePageOnly) {
    // With opening switched off, the address is only recorded for LastOpenedURL and no browser
    // starts.
    engine::Settings::Override("device.open_url", "off");
    auto* update = Open<ForceUpdatePopup>("ForceUpdatePopup");
    ASSERT_NE(update, nullptr);
    update->updateButton->Press();
    EXPECT_EQ(engine::Device::LastOpenedURL(),
              "https://play.google.com/store/apps/details?id=com.hopscape.game");
    // Letters, digits, dots and underscores are accepted in an identifier and go into the address
    // unchanged.
    EXPECT_EQ(ForceUpdatePopup::StoreAddress("com.example.app_2"),
              "https://play.google.com/store/apps/details?id=com.example.app_2");
    // An identifier that is empty or holds another character, such as & or # or a slash, yields an
    // empty address. It is refused as a whole and not trimmed to its valid part.
    for (const char* bad : {"", "x&y=1", "a b", "com.game/../../x", "id#frag"})
        EXPECT_EQ(ForceUpdatePopup::StoreAddress(bad), "") << bad;
}
