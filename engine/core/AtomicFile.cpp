#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine::AtomicFile {
namespace {

// Never destroyed: a writer thread may still ask it while the program's statics go.
FaultInjector& Injector() {
    static FaultInjector* injector = new FaultInjector();
    return *injector;
}

// Asks the test seam before a step runs; an injected error behaves like the disk's own.
Fault Before(const char* step, const std::string& path) {
    if (!Injector()) return {};
    Fault fault = Injector()(step, path);
    if (fault.error != 0)
        throw FileError(path,
                        std::string("cannot ") + step + ": " + std::strerror(fault.error) + " (injected)");
    return fault;
}

// Takes the call's result, so errno is read after the call: as an argument beside the call
// it could be read first (the order of argument evaluation is unspecified).
void Check(const char* step, const std::string& path, int result) {
    if (result < 0) {
        const int err = errno;
        throw FileError(path, std::string("cannot ") + step + ": " + std::strerror(err));
    }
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
        Check("open", path, fd);
        size_t done = 0;
        while (done < bytes.size()) {
            const Fault fault = Before("write", path);
            size_t chunk = bytes.size() - done;
            if (fault.shortWrite && chunk > 1) chunk /= 2;
            ssize_t n = ::write(fd, bytes.data() + done, chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) errno = ENOSPC;
            Check("write", path, n > 0 ? 0 : -1);
            done += static_cast<size_t>(n);
        }
        Before("sync", path);
        Check("sync", path, ::fsync(fd));
        Before("close", path);
        int closed = ::close(fd);
        fd = -1;
        Check("close", path, closed);
        Before("rename", path);
        Check("rename", path, ::rename(tmp.c_str(), path.c_str()));
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    // The rename is durable only once the folder is synced. A failure here is reported: the
    // new file is in place but may not survive a power cut, so what a caller writes next
    // (the store's sequence files) must not go ahead as if it would.
    Before("dirsync", path);
    int dir = ::open(ParentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Check("dirsync", path, dir);
    const int synced = ::fsync(dir);
    const int err = errno;
    ::close(dir);
    errno = err;
    Check("dirsync", path, synced);
}

void Write(const std::string& path, const std::string& text) {
    Write(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::optional<std::vector<uint8_t>> Read(const std::string& path, size_t maxBytes) {
    // Non-blocking, so that opening a FIFO returns at once; the type test below refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return std::nullopt;
        throw FileError(path, std::string("cannot open for reading: ") + std::strerror(err));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    Check("stat", path, ::fstat(fd, &info));
    if (!S_ISREG(info.st_mode)) {
        const char* kind = S_ISDIR(info.st_mode)    ? "a folder"
                           : S_ISFIFO(info.st_mode) ? "a FIFO"
                           : S_ISCHR(info.st_mode)  ? "a character device"
                           : S_ISBLK(info.st_mode)  ? "a block device"
                           : S_ISSOCK(info.st_mode) ? "a socket"
                                                    : "not a regular file";
        throw FileError(path, std::string("cannot read ") + kind + ", only a regular file");
    }
    // The size is a hint only (files under /proc report 0): the loop reads to the end, capped.
    std::vector<uint8_t> bytes;
    if (info.st_size > 0) bytes.reserve(std::min(static_cast<size_t>(info.st_size), maxBytes) + 1);
    uint8_t chunk[64 * 1024];
    while (true) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        Check("read", path, n < 0 ? -1 : 0);
        if (n == 0) break;
        if (bytes.size() + static_cast<size_t>(n) > maxBytes)
            throw FileError(path, "cannot read: larger than " + std::to_string(maxBytes) + " bytes");
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

std::optional<std::string> ReadText(const std::string& path, size_t maxBytes) {
    auto bytes = Read(path, maxBytes);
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

void SetFaultInjector(FaultInjector injector) {
    Injector() = std::move(injector);
}

void SetFaultHook(FaultHook hook) {
    if (!hook) {
        Injector() = nullptr;
        return;
    }
    Injector() = [hook = std::move(hook)](const char* step, const std::string& path) {
        return hook(step, path) ? Fault{} : Fault{EIO, false};
    };
}

}  // namespace engine::AtomicFile
