#pragma once
// Crash-safe whole-file writes: the bytes go to a temporary file beside the target, are flushed
// and synced, and the temporary file is renamed over the target. A crash at any point leaves
// either the old file or the new one, never a mix.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A file operation failed (full disk, denied write, ...). The message names the file.
class FileError : public std::runtime_error {
public:
    FileError(const std::string& path, const std::string& what)
        : std::runtime_error(what + ": " + path), path_(path) {}
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

namespace AtomicFile {

// Replaces `path` with `bytes`. Throws FileError naming the file; the old file stays as it was.
void Write(const std::string& path, const std::vector<uint8_t>& bytes);
void Write(const std::string& path, const std::string& text);

// What Read takes at most unless told otherwise: far above any file of ours, far below what
// a link to an endless device would make us hold.
constexpr size_t DEFAULT_MAX_READ = size_t{256} << 20;

// The whole file, or nothing when it does not exist. Throws FileError when it exists but
// cannot be read, is not a regular file (a folder, a device, a FIFO: never waited on) or holds
// more than `maxBytes`.
std::optional<std::vector<uint8_t>> Read(const std::string& path, size_t maxBytes = DEFAULT_MAX_READ);
std::optional<std::string> ReadText(const std::string& path, size_t maxBytes = DEFAULT_MAX_READ);

bool Exists(const std::string& path);
void Remove(const std::string& path);
// Creates the folder and its parents. Throws FileError when that fails.
void CreateDirectories(const std::string& path);

// Test seam: asked before every low-level step of a write ("open", "write", "sync", "close",
// "rename", "dirsync") with the step's name and the target file. `error` 0 lets the step run;
// otherwise the step fails with that errno (ENOSPC, EIO, ...). `shortWrite` makes a write
// step take only half of what is left (the loop writes the rest). The seam may also throw to
// stop the write where it stands (a power cut in tests).
struct Fault {
    int error = 0;
    bool shortWrite = false;
};
using FaultInjector = std::function<Fault(const char* step, const std::string& path)>;
void SetFaultInjector(FaultInjector injector);
// The same seam, simpler: returning false fails the step with EIO.
using FaultHook = std::function<bool(const char* step, const std::string& path)>;
void SetFaultHook(FaultHook hook);

}  // namespace AtomicFile
}  // namespace engine
