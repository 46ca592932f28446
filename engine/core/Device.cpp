#include "engine/core/Device.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"

extern char** environ;

namespace engine {
namespace {

struct DeviceState {
    std::optional<std::string> uniqueId;
    int screenWidth = 1280;
    int screenHeight = 720;
    int vibrations = 0;
    std::string lastUrl;
};

DeviceState& S() {
    static DeviceState s;
    return s;
}

std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return line;
}

std::string Hex(const unsigned char* bytes, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// An application-specific id from the machine id: HMAC-SHA256 keyed by the machine id over a
// fixed application tag, the first 16 bytes in hex (32 characters).
std::string DeriveFromMachineId(const std::string& machineId) {
    static const char tag[] = "hopscape-device-id";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), machineId.data(), static_cast<int>(machineId.size()),
         reinterpret_cast<const unsigned char*>(tag), sizeof(tag) - 1, digest, &len);
    return Hex(digest, 16);
}

// Machines without a machine id (some containers) get a random id kept in the config folder.
std::string FallbackId() {
    const std::string path = Paths::ConfigPath() + "/device-id";
    if (auto text = AtomicFile::ReadText(path); text && !text->empty()) return *text;
    unsigned char raw[16];
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    urandom.read(reinterpret_cast<char*>(raw), sizeof raw);
    std::string id = Hex(raw, sizeof raw);
    AtomicFile::Write(path, id);
    return id;
}

// Whether the kernel has a default route (IPv4 or IPv6) that is up, through an interface other
// than loopback: the machine could reach the internet if the network beyond it is there.
bool HasDefaultRoute() {
    constexpr unsigned RTF_UP_FLAG = 0x1;
    std::ifstream v4("/proc/net/route");
    std::string line;
    std::getline(v4, line);  // the header
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway;
        unsigned flags = 0;
        if (!(fields >> iface >> destination >> gateway >> std::hex >> flags)) continue;
        if (iface != "lo" && destination == "00000000" && (flags & RTF_UP_FLAG)) return true;
    }
    std::ifstream v6("/proc/net/ipv6_route");
    while (std::getline(v6, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refs, use, flagText, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refs >> use >>
              flagText >> iface))
            continue;
        unsigned flags = static_cast<unsigned>(std::strtoul(flagText.c_str(), nullptr, 16));
        if (iface != "lo" && prefix == "00" && destination == std::string(32, '0') && (flags & RTF_UP_FLAG))
            return true;
    }
    return false;
}

}  // namespace

int Device::SystemMemorySize() {
    int pinned = Settings::GetInt("device.memory_mb", -1);
    if (pinned >= 0) return pinned;
    std::ifstream in("/proc/meminfo");
    std::string key;
    long kb = 0;
    while (in >> key >> kb) {
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
        in.ignore(256, '\n');
    }
    return 0;
}

std::string Device::UniqueIdentifier() {
    std::string pinned = Settings::GetString("device.unique_id", "");
    if (!pinned.empty()) return pinned;
    if (S().uniqueId) return *S().uniqueId;
    std::string machineId = ReadFirstLine("/etc/machine-id");
    if (machineId.empty()) machineId = ReadFirstLine("/var/lib/dbus/machine-id");
    S().uniqueId = machineId.empty() ? FallbackId() : DeriveFromMachineId(machineId);
    return *S().uniqueId;
}

std::string Device::ApplicationIdentifier() {
    static const std::string DEFAULT_ID = "com.hopscape.game";
    std::string id = Settings::GetString("application_id", DEFAULT_ID);
    if (id.find_first_not_of(" \t\r\n") != std::string::npos) return id;
    // The store's cipher key is made from this id: an empty one cannot key anything.
    static bool told = false;
    if (!told) Log::Warning("Setting application_id is empty; using " + DEFAULT_ID);
    told = true;
    return DEFAULT_ID;
}

std::string Device::ApplicationVersion() {
    return Settings::GetString("application_version", HOPSCAPE_VERSION);
}

NetworkReachability Device::InternetReachability() {
    std::string v = Settings::GetString("device.reachability", "");
    if (v == "none") return NetworkReachability::NotReachable;
    if (v == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    if (v == "wifi") return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (!v.empty()) Log::Warning("Setting device.reachability is none, carrier or wifi, not " + v);
    return HasDefaultRoute() ? NetworkReachability::ReachableViaLocalAreaNetwork
                             : NetworkReachability::NotReachable;
}

int Device::ScreenWidth() {
    return S().screenWidth;
}
int Device::ScreenHeight() {
    return S().screenHeight;
}

void Device::SetScreenSize(int width, int height) {
    S().screenWidth = width;
    S().screenHeight = height;
}

SafeArea Device::GetSafeArea() {
    // Desktop windows have no notch; a setting can simulate one for layout checks (pixels).
    float inset = static_cast<float>(Settings::GetDouble("device.safe_area_inset", 0.0));
    return SafeArea{inset, 0, static_cast<float>(S().screenWidth) - 2 * inset,
                    static_cast<float>(S().screenHeight)};
}

ScreenOrientation Device::Orientation() {
    return S().screenWidth >= S().screenHeight ? ScreenOrientation::LandscapeLeft
                                               : ScreenOrientation::Portrait;
}

void Device::Vibrate() {
    ++S().vibrations;
}
int Device::VibrationCount() {
    return S().vibrations;
}

void Device::OpenURL(const std::string& url) {
    // Web addresses only: the desktop's opener would also start programs for other schemes.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("Not opening " + url + ": only http and https addresses are opened");
        return;
    }
    S().lastUrl = url;
    Log::Info("Open URL " + url);
    if (Settings::GetString("device.open_url", "on") == "off") return;
    // The address goes to xdg-open as one argument: no shell ever parses it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Cannot open URL " + url);
        return;
    }
    // Reaped when it ends, so no finished opener lingers as a zombie.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

const std::string& Device::LastOpenedURL() {
    return S().lastUrl;
}

void Device::ResetCache() {
    S().uniqueId.reset();
}

}  // namespace engine
