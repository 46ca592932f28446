/*
 * Moves a refused file out of the way by renaming it beside its old place, and finds such copies
 * again later. A copy is known by its name alone: the live name, REJECTED_MARK and a UTC stamp. No
 * index is kept, so List reads the folder afresh and relies on text order being time order.
 * SetAside renames first, then prunes through List.
 */
#include "game/lib/store/RejectedFiles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace Bramble::RejectedFiles {
namespace fs = std::filesystem;

std::string Stamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    // The zero padding keeps text order equal to time order: 45 ms must read "045", since "45"
    // would sort after "120".
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

std::vector<std::string> List(const std::string& path) {
    std::vector<std::string> copies;
    const fs::path live(path);
    const std::string prefix = live.filename().string() + REJECTED_MARK;
    std::error_code ec;
    const fs::path folder = live.has_parent_path() ? live.parent_path() : fs::path(".");
    // A folder that cannot be read sets ec and ends the walk instead of throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
            copies.push_back(it->path().string());
    }
    // Stamps sort in time order; a counter suffix ("-2") sorts after its stamp.
    std::sort(copies.begin(), copies.end(), std::greater<>());
    return copies;
}

std::string StampOf(const std::string& path, const std::string& copy) {
    const std::string prefix = fs::path(path).filename().string() + REJECTED_MARK;
    const std::string name = fs::path(copy).filename().string();
    return name.size() > prefix.size() ? name.substr(prefix.size()) : std::string();
}

std::string SetAside(const std::string& path, const std::string& stamp) {
    std::string target = path + REJECTED_MARK + stamp;
    std::error_code ec;
    // symlink_status looks at a link itself, so even a dangling link counts as a taken name.
    for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n)
        target = path + REJECTED_MARK + stamp + "-" + std::to_string(n);
    // rename() moves what stands there, whatever it is (a folder, a link), without reading it.
    if (std::rename(path.c_str(), target.c_str()) != 0) return "";
    std::vector<std::string> copies = List(path);
    // Newest first, so with five copies indexes 3 and 4 go.
    for (size_t i = REJECTED_KEPT; i < copies.size(); ++i) fs::remove_all(copies[i], ec);
    return target;
}

}  // namespace Bramble::RejectedFiles
