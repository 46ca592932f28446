/*
 * Steps a cursor over the typed lines. With three lines it starts at 3; Older moves to 2, 1, 0 and
 * stays there, and Newer climbs back to 3, which reads as empty.
 */
#include "engine/console/ConsoleHistory.h"

namespace engine {

void ConsoleHistory::Add(const std::string& line) {
    if (!line.empty() && (lines_.empty() || lines_.back() != line)) {
        lines_.push_back(line);
        if (lines_.size() > CAPACITY) lines_.erase(lines_.begin());
    }
    // Runs for skipped lines too, so browsing restarts at the newest.
    cursor_ = lines_.size();
}

std::string ConsoleHistory::Older() {
    if (lines_.empty()) return {};
    if (cursor_ > 0) --cursor_;
    return lines_[cursor_];
}

std::string ConsoleHistory::Newer() {
    if (cursor_ < lines_.size()) ++cursor_;
    return cursor_ < lines_.size() ? lines_[cursor_] : std::string();
}

void ConsoleHistory::Clear() {
    lines_.clear();
    cursor_ = 0;
}

}  // namespace engine
