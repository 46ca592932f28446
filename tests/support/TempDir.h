/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction;
 * copying is barred so that one object owns it.
 */
#pragma once
// A temporary folder that is removed with the object.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace hopscape_test {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "hopscape") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        // mkdtemp writes the unique name over the X's, so it needs a writable buffer.
        char* made = ::mkdtemp(pattern.data());
        path_ = made ? made : pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Gives the owner access back first, in case a test took it away.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace hopscape_test
