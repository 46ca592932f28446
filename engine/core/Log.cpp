#include "engine/core/Log.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace engine {
namespace {

struct LogState {
    bool enabled = true;
    LogLevel consoleLevel = LogLevel::Info;
    std::vector<std::shared_ptr<ILogSink>> sinks;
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

void FileLogSink::Write(const LogEntry& entry) {
    if (!file_) return;
    const size_t length = entry.text.size() + std::strlen(LogLevelName(entry.level)) + 4;
    if (written_ > 0 && written_ + length > maxBytes_) Rotate();
    if (!file_) return;
    // One line never takes more than the whole file may hold.
    const int shown =
        static_cast<int>(std::min(entry.text.size(), maxBytes_ > 64 ? maxBytes_ - 64 : size_t{0}));
    std::fprintf(file_, "[%s] %.*s\n", LogLevelName(entry.level), shown, entry.text.c_str());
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
    LogEntry entry{level, std::string(text)};
    if (level >= s.consoleLevel) {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), entry.text.c_str());
    }
    // Copy: a sink may add or remove sinks while it writes.
    auto sinks = s.sinks;
    for (auto& sink : sinks) sink->Write(entry);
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
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

LogCapture::LogCapture() : sink_(std::make_shared<CaptureSink>()) {
    Log::AddSink(sink_);
}
LogCapture::~LogCapture() {
    Log::RemoveSink(sink_);
}

}  // namespace engine
