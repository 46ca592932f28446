#include "engine/core/Log.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace engine {
namespace {

constexpr size_t JOINED_ROOM = 256;  // characters; a line of parts rarely needs more

// Where this thread joins a line of parts. Made with room for a usual line, and made by the
// thread that sets the log up (AddSink) before play, so a line logged in play grows nothing.
std::string& JoinBuffer() {
    thread_local std::string joined;
    if (joined.capacity() < JOINED_ROOM) joined.reserve(JOINED_ROOM);
    return joined;
}

struct LogState {
    bool enabled = true;
    LogLevel consoleLevel = LogLevel::Info;
    // Replaced, never changed in place, when a sink is added or removed: a line being written
    // keeps the list it started with (a sink may add or remove sinks while it writes) without
    // copying it.
    using Sinks = std::vector<std::shared_ptr<ILogSink>>;
    std::shared_ptr<const Sinks> sinks = std::make_shared<const Sinks>();
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "info";
}

bool CaptureSink::Contains(LogLevel level, std::string_view text) const {
    return Count(level, text) > 0;
}

int CaptureSink::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text == text;
    }));
}

FileLogSink::FileLogSink(const std::string& path, size_t maxBytes) : path_(path), maxBytes_(maxBytes) {
    Rotate();
}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Rotate() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0 && info.st_size > 0) {
        for (int i = KEEP - 1; i >= 1; --i) {
            const std::string from = i == 1 ? path_ : path_ + "." + std::to_string(i - 1);
            std::rename(from.c_str(), (path_ + "." + std::to_string(i)).c_str());
        }
    }
    file_ = std::fopen(path_.c_str(), "w");
    written_ = 0;
}

void FileLogSink::Write(const LogLine& line) {
    if (!file_) return;
    const size_t length = line.text.size() + std::strlen(LogLevelName(line.level)) + 4;
    if (written_ > 0 && written_ + length > maxBytes_) Rotate();
    if (!file_) return;
    // One line never takes more than the whole file may hold.
    const int shown =
        static_cast<int>(std::min(line.text.size(), maxBytes_ > 64 ? maxBytes_ - 64 : size_t{0}));
    std::fprintf(file_, "[%s] %.*s\n", LogLevelName(line.level), shown, line.text.data());
    std::fflush(file_);
    written_ += length;
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::Exception(const std::exception& e) {
    Write(LogLevel::Exception, e.what());
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (!s.enabled) return;
    if (level >= s.consoleLevel) {
        // Up to a NUL, as the line's text would print.
        const std::string_view shown = text.substr(0, text.find('\0'));
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(shown.size()),
                     shown.data());
    }
    const std::shared_ptr<const LogState::Sinks> sinks = s.sinks;
    if (sinks->empty()) return;
    const LogLine line{level, text};
    for (const auto& sink : *sinks) sink->Write(line);
}

void Log::Info(std::initializer_list<std::string_view> parts) {
    Write(LogLevel::Info, parts);
}
void Log::Warning(std::initializer_list<std::string_view> parts) {
    Write(LogLevel::Warning, parts);
}

void Log::Write(LogLevel level, std::initializer_list<std::string_view> parts) {
    if (!State().enabled) return;
    // A sink may log while a line goes out: the inner line then joins its parts apart.
    thread_local bool busy = false;
    std::string own;
    std::string& text = busy ? own : JoinBuffer();
    text.clear();
    size_t length = 0;
    for (std::string_view part : parts) length += part.size();
    text.reserve(length);  // at once, when a line is longer than any before
    for (std::string_view part : parts) text += part;
    if (&text == &own) {
        Write(level, text);
        return;
    }
    busy = true;
    struct Release {
        ~Release() { busy = false; }
    } release;
    Write(level, text);
}

void Log::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Log::Enabled() {
    return State().enabled;
}
void Log::SetConsoleLevel(LogLevel level) {
    State().consoleLevel = level;
}

void Log::AddSink(std::shared_ptr<ILogSink> sink) {
    JoinBuffer();
    auto sinks = std::make_shared<LogState::Sinks>(*State().sinks);
    sinks->push_back(std::move(sink));
    State().sinks = std::move(sinks);
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    auto sinks = std::make_shared<LogState::Sinks>(*State().sinks);
    sinks->erase(std::remove(sinks->begin(), sinks->end(), sink), sinks->end());
    State().sinks = std::move(sinks);
}

LogCapture::LogCapture() : sink_(std::make_shared<CaptureSink>()) {
    Log::AddSink(sink_);
}
LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
}

}  // namespace engine
