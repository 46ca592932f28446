#pragma once
// Facts about the device the game runs on, and the few things it can ask of it.
// Desktop values come from the system; every one can be pinned by a setting for tests.
#include <string>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};
enum class ScreenOrientation { Portrait = 1, LandscapeLeft = 3 };

struct SafeArea {
    float x = 0, y = 0, width = 0, height = 0;
};

class Device {
public:
    // Megabytes of system memory; setting "device.memory_mb" overrides /proc/meminfo.
    static int SystemMemorySize();

    // A stable identifier of this device for this application. Setting "device.unique_id"
    // overrides; otherwise it is derived from /etc/machine-id with a keyed hash, so the raw
    // machine id never leaves the system and other applications cannot correlate it.
    static std::string UniqueIdentifier();

    // Setting "application_id", default "com.hopscape.game".
    static std::string ApplicationIdentifier();
    static std::string ApplicationVersion();

    // Reachable (over the local network) when a network interface other than loopback has a
    // default route; setting "device.reachability" ("none", "carrier", "wifi") overrides.
    static NetworkReachability InternetReachability();

    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);  // set by the window or the headless runner
    static SafeArea GetSafeArea();
    static ScreenOrientation Orientation();

    // Phones buzz; the desktop counts the requests so tests and the event log can see them.
    static void Vibrate();
    static int VibrationCount();

    // Opens a web or store address (http or https only) with the desktop's opener, the address
    // as one argument (no shell involved); setting "device.open_url" = "off" only logs it.
    static void OpenURL(const std::string& url);
    static const std::string& LastOpenedURL();

    // Forgets cached values so changed settings take effect (tests).
    static void ResetCache();
};

}  // namespace engine
