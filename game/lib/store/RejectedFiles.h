#pragma once
// Stored files the store refused (damaged, truncated, from another device or application id)
// are never overwritten in place: they are renamed beside the live file as
// NAME.rejected-<UTC time>, the newest REJECTED_KEPT of them kept, so a player's record can
// still be looked at and brought back (hopscape-save rejected / restore).
#include <string>
#include <vector>

namespace Bramble {

constexpr int REJECTED_KEPT = 3;
constexpr const char* REJECTED_MARK = ".rejected-";

namespace RejectedFiles {

// A new time stamp, "YYYYmmdd-HHMMSS-mmm" in UTC; sorts in time order as text.
std::string Stamp();
// Renames `path` to `path` + REJECTED_MARK + `stamp` (a counter is added when that name is
// taken) and drops the oldest copies beyond REJECTED_KEPT. Returns the new path, or an empty
// text when the file could not be moved (it is then left where it is).
std::string SetAside(const std::string& path, const std::string& stamp);
// The set-aside copies of `path`, newest first.
std::vector<std::string> List(const std::string& path);
// The stamp of a set-aside copy of `path` (the text after REJECTED_MARK).
std::string StampOf(const std::string& path, const std::string& copy);

}  // namespace RejectedFiles
}  // namespace Bramble
