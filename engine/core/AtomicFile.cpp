#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine::AtomicFile {
namespace {

FaultHook& Hook() {
    static FaultHook hook;
    return hook;
}

// Asks the test hook before a step runs; a refusal behaves like the disk refusing it.
void Before(const char* step, const std::string& path) {
    if (Hook() && !Hook()(step, path))
        throw FileError(path, std::string("cannot ") + step + " (injected fault)");
}

void Check(const char* step, const std::string& path, bool ok, int err) {
    if (!ok) throw FileError(path, std::string("cannot ") + step + ": " + std::strerror(err));
}

std::string ParentOf(const std::string& path) {
    auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string tmp = path + ".tmp";
    int fd = -1;
    try {
        Before("open", path);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        Check("open", path, fd >= 0, errno);
        Before("write", path);
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            Check("write", path, n > 0, n == 0 ? ENOSPC : errno);
            done += static_cast<size_t>(n);
        }
        Before("sync", path);
        Check("sync", path, ::fsync(fd) == 0, errno);
        Before("close", path);
        int closed = ::close(fd);
        fd = -1;
        Check("close", path, closed == 0, errno);
        Before("rename", path);
        Check("rename", path, ::rename(tmp.c_str(), path.c_str()) == 0, errno);
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    // Make the rename itself durable; a failure here cannot undo the new file, so it is not fatal.
    int dir = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void Write(const std::string& path, const std::string& text) {
    Write(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::optional<std::vector<uint8_t>> Read(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError(path, "cannot open for reading");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw FileError(path, "cannot read");
    return bytes;
}

std::optional<std::string> ReadText(const std::string& path) {
    auto bytes = Read(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void Remove(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

void CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) throw FileError(path, "cannot create folder: " + ec.message());
}

void SetFaultHook(FaultHook hook) {
    Hook() = std::move(hook);
}

}  // namespace engine::AtomicFile
