#pragma once
// The lines typed into the console, newest last, and a cursor for stepping through them with
// the up and down keys.
#include <string>
#include <vector>

namespace engine {

class ConsoleHistory {
public:
    static constexpr size_t CAPACITY = 100;  // lines kept; the oldest go first

    // Keeps a line (not empty ones, nor a repeat of the last) and puts the cursor past the end.
    void Add(const std::string& line);
    // One step older (stays on the oldest), or one step newer (empty past the newest).
    std::string Older();
    std::string Newer();
    void Clear();
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    size_t cursor_ = 0;  // == lines_.size() when not browsing
};

}  // namespace engine
