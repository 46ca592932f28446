#pragma once
// The engine's log: information, warning, error and exception lines delivered to sinks.
// The console sink prints to stderr; tests add a CaptureSink to read what was logged.
#include <cstdio>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

const char* LogLevelName(LogLevel level);

// A line as it is handed to the sinks: the text is the caller's, valid only during the call, so
// a line nobody keeps costs no copy. A sink that keeps lines copies them into LogEntry.
struct LogLine {
    LogLevel level;
    std::string_view text;
};

struct LogEntry {
    LogLevel level;
    std::string text;
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

// Keeps every entry it receives; for tests and for the developer console.
class CaptureSink : public ILogSink {
public:
    void Write(const LogLine& line) override { entries.push_back({line.level, std::string(line.text)}); }
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level, std::string_view text) const;
    void Clear() { entries.clear(); }
    std::vector<LogEntry> entries;
};

// Appends every line to a file (the game's log in the state folder), flushed per line.
// Writes every line to `path`. The file never grows past MAX_BYTES: it is then renamed to
// `path`.1 (the older ones moving to .2 and so on) and started again, keeping KEEP files in
// all. The log of the previous run is rotated the same way when the sink opens, so a crash
// leaves its log behind for the next start.
class FileLogSink : public ILogSink {
public:
    static constexpr size_t MAX_BYTES = size_t{1} << 20;
    static constexpr int KEEP = 3;

    explicit FileLogSink(const std::string& path, size_t maxBytes = MAX_BYTES);
    ~FileLogSink() override;
    void Write(const LogLine& line) override;
    bool IsOpen() const { return file_ != nullptr; }

private:
    void Rotate();

    std::string path_;
    size_t maxBytes_;
    size_t written_ = 0;
    std::FILE* file_ = nullptr;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(const std::exception& e);
    static void Write(LogLevel level, std::string_view text);
    // A line made of parts, joined in a buffer the log keeps, so a line in play builds no string
    // of its own: Log::Info({"Enter Stayable: ", object.Name()}).
    static void Info(std::initializer_list<std::string_view> parts);
    static void Warning(std::initializer_list<std::string_view> parts);
    static void Write(LogLevel level, std::initializer_list<std::string_view> parts);

    // A disabled log drops every line (the shipped game keeps it off until cheats switch it on).
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Lines below this level are not printed by the console sink (sinks still see them).
    static void SetConsoleLevel(LogLevel level);

    static void AddSink(std::shared_ptr<ILogSink> sink);
    static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
};

// Installs a CaptureSink for the lifetime of the object: `LogCapture capture; ... capture->Contains(...)`.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    CaptureSink* operator->() const { return sink_.get(); }
    CaptureSink& operator*() const { return *sink_; }

private:
    std::shared_ptr<CaptureSink> sink_;
};

}  // namespace engine
