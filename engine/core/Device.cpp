#include "engine/core/Device.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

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

std::string Device::ApplicationIdentifier() { return Settings::GetString("application_id", "com.hopscape.game"); }

std::string Device::ApplicationVersion() { return Settings::GetString("application_version", HOPSCAPE_VERSION); }

NetworkReachability Device::InternetReachability() {
    std::string v = Settings::GetString("device.reachability", "wifi");
    if (v == "none") return NetworkReachability::NotReachable;
    if (v == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

int Device::ScreenWidth() { return S().screenWidth; }
int Device::ScreenHeight() { return S().screenHeight; }

void Device::SetScreenSize(int width, int height) {
    S().screenWidth = width;
    S().screenHeight = height;
}

SafeArea Device::GetSafeArea() {
    // Desktop windows have no notch; a setting can simulate one for layout checks (pixels).
    float inset = static_cast<float>(Settings::GetDouble("device.safe_area_inset", 0.0));
    return SafeArea{inset, 0, static_cast<float>(S().screenWidth) - 2 * inset, static_cast<float>(S().screenHeight)};
}

ScreenOrientation Device::Orientation() {
    return S().screenWidth >= S().screenHeight ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void Device::Vibrate() { ++S().vibrations; }
int Device::VibrationCount() { return S().vibrations; }

void Device::OpenURL(const std::string& url) {
    S().lastUrl = url;
    Log::Info("Open URL " + url);
    if (Settings::GetString("device.open_url", "on") == "off") return;
    // The address goes to xdg-open as one argument: no shell ever parses it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Cannot open URL " + url);
    }
}

const std::string& Device::LastOpenedURL() { return S().lastUrl; }

void Device::ResetCache() { S().uniqueId.reset(); }

}  // namespace engine
