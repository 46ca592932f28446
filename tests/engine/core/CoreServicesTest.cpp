/*
 * Exercises the small services under the game: random numbers, atomic file writes, saved
 * preferences, layered settings and facts about the device. Device answers are steered through
 * Settings::Override, and overrides, the preferences file and the device cache are static state
 * shared by the tests in this process. A test that changes them therefore has to put them back,
 * and the order of clearing, reloading and overriding matters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/core/AtomicFile.h"
#include "engine/core/Device.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "support/TempDir.h"

using namespace engine;

TEST(RandomNumbers, RangesHaveTheirDocumentedEnds) {
    Rng rng(42);
    std::set<int> ints;
    // Start at the wrong ends so that the first value drawn replaces both.
    float lo = 1, hi = 0;
    // With four possible integers, 20000 draws make it practically certain that each appears, and
    // the fixed seed makes the run repeatable.
    for (int i = 0; i < 20000; ++i) {
        ints.insert(rng.Range(3, 7));
        float v = rng.Value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(ints, (std::set<int>{3, 4, 5, 6})) << "max is excluded";
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // An empty or reversed range gives its lower argument back instead of failing.
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 2), 5);

    Rng a(7), b(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU64(), b.NextU64()) << "same seed, same run";
}

TEST(AtomicFiles, AFailedWriteLeavesTheOldFile) {
    hopscape_test::TempDir dir;
    const std::string path = dir.File("record");
    AtomicFile::Write(path, std::string("old"));
    for (const char* step : {"open", "write", "sync", "close", "rename"}) {
        // Returning false makes the named step fail; the steps before it run normally. So each
        // round breaks the write one stage later, up to the final rename.
        AtomicFile::SetFaultHook(
            [step](const char* s, const std::string&) { return std::string(s) != step; });
        try {
            AtomicFile::Write(path, std::string("new"));
            // Reached only if Write did not throw, which would mean that a failed step went
            // unreported.
            ADD_FAILURE() << "no error for " << step;
        } catch (const FileError& e) {
            EXPECT_EQ(e.Path(), path);
        }
        // The hook is global, so it is removed before the file is read back and before the next
        // round.
        AtomicFile::SetFaultHook(nullptr);
        EXPECT_EQ(*AtomicFile::ReadText(path), "old") << step;
        // A failure must also clean up the temporary file, whichever stage it had reached.
        EXPECT_FALSE(AtomicFile::Exists(path + ".tmp")) << step;
    }
    AtomicFile::Write(path, std::string("new"));
    EXPECT_EQ(*AtomicFile::ReadText(path), "new");
}

TEST(Preferences, ValuesPersistAndABrokenFileIsSetAside) {
    // Preferences live in a file that outlasts a test, so old values are removed first.
    Prefs::DeleteAll();
    Prefs::SetInt("MusicEnable", 0);
    Prefs::SetString("name", "Ana");
    // Reads the file again with no separate save call before it, so the setters' values must
    // already have reached the disk.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("MusicEnable", 1), 0);
    EXPECT_EQ(Prefs::GetString("name"), "Ana");
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_EQ(Prefs::GetInt("name", 3), 3) << "a string read as an integer gives the fallback";

    { std::ofstream(Prefs::FilePath()) << "{not json"; }
    // The stream above was a temporary, closed at the end of its statement, so the broken text is
    // on disk by now.
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("name"));
    EXPECT_TRUE(AtomicFile::Exists(Prefs::FilePath() + ".bad")) << "the unreadable file is kept";
    AtomicFile::Remove(Prefs::FilePath() + ".bad");
}

TEST(SettingsLayers, PlayerFileBeatsBuildFileAndOverridesBeatBoth) {
    // The build's file gives the cheat name; the player's file and an override win over it.
    EXPECT_EQ(Settings::GetString("cheat_name", "x"), "QW@m7k2p9");
    // Here fps is a string that holds no number, which lets one file test both a value that wins
    // and a value that is refused.
    AtomicFile::Write(Paths::ConfigPath() + "/settings.json",
                      std::string(R"({"application_id":"com.example.other","fps":"abc"})"));
    Settings::Load();
    EXPECT_EQ(Settings::GetString("application_id", ""), "com.example.other");
    EXPECT_EQ(Settings::GetInt("fps", 60), 60) << "a bad number gives the fallback";
    Settings::Override("application_id", "com.hopscape.test");
    EXPECT_EQ(Device::ApplicationIdentifier(), "com.hopscape.test");
    // The file goes before the Load below; otherwise its values would be read in again.
    AtomicFile::Remove(Paths::ConfigPath() + "/settings.json");
    Settings::ClearOverrides();
    Settings::Load();
    // ClearOverrides dropped these along with the one set above, so they are set again for later
    // tests. The application id is not, and the last check sees the build's value.
    Settings::Override("device.unique_id", "test-device-0001");
    Settings::Override("device.open_url", "off");
    EXPECT_EQ(Device::ApplicationIdentifier(), "com.hopscape.game");
}

TEST(DeviceFacts, UniqueIdIsStableAndNeverTheRawMachineId) {
    Settings::Override("device.unique_id", "");
    Device::ResetCache();
    std::string id = Device::UniqueIdentifier();
    // Without this the second call could just return the cached id, and the comparison would prove
    // nothing about how it is derived.
    Device::ResetCache();
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    EXPECT_EQ(id.size(), 32u);
    std::ifstream in("/etc/machine-id");
    std::string raw;
    // Some machines have no such file, or an empty one; the comparison is then skipped.
    if (in >> raw) {
        EXPECT_NE(id, raw);
    }
    Settings::Override("device.unique_id", "test-device-0001");
    // An override takes effect at once, even though an id was worked out before it and the cache
    // was not reset.
    EXPECT_EQ(Device::UniqueIdentifier(), "test-device-0001");
    Settings::Override("device.memory_mb", "2199");
    EXPECT_EQ(Device::SystemMemorySize(), 2199);
}

TEST(DeviceFacts, ReachabilityFollowsTheSettingOrTheDefaultRoute) {
    struct Case {
        const char* setting;
        NetworkReachability expected;
    };
    for (Case c : {Case{"none", NetworkReachability::NotReachable},
                   Case{"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
                   Case{"wifi", NetworkReachability::ReachableViaLocalAreaNetwork}}) {
        Settings::Override("device.reachability", c.setting);
        EXPECT_EQ(Device::InternetReachability(), c.expected) << c.setting;
    }
    // Without the setting the answer is the machine's: a default route off loopback, or none.
    Settings::Override("device.reachability", "");
    NetworkReachability machine = Device::InternetReachability();
    // The result depends on the machine running the test, so either answer passes, but a carrier
    // network is never inferred.
    EXPECT_TRUE(machine == NetworkReachability::NotReachable ||
                machine == NetworkReachability::ReachableViaLocalAreaNetwork);
    Settings::Override("device.reachability", "wifi");
}

TEST(DeviceFacts, OnlyWebAddressesAreOpened) {
    Settings::Override("device.open_url", "off");
    Device::OpenURL("https://example.org/store?id=com.hopscape.game");
    EXPECT_EQ(Device::LastOpenedURL(), "https://example.org/store?id=com.hopscape.game");
    for (const char* refused : {"file:///etc/passwd", "-x", "javascript:alert(1)", ""}) {
        // A refused address must leave the last accepted one in place, so each round compares with
        // the same store address.
        Device::OpenURL(refused);
        EXPECT_EQ(Device::LastOpenedURL(), "https://example.org/store?id=com.hopscape.game") << refused;
    }
}
