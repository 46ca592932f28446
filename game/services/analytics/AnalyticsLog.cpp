#include "game/services/analytics/AnalyticsLog.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "engine/automation/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "game/lib/web/Json.h"

namespace AnalyticsLog {

namespace {

constexpr size_t LINE_ROOM = 1024;  // characters of a usual line
constexpr size_t PATH_ROOM = 512;   // characters of a usual data folder and file path

// One open file per log: every line used to open, append to and close its file. The file is
// opened again when the data folder changes or the file was deleted under it; a line goes out
// (flushed) before the event returns, as before. The buffers get their room with the program,
// so the first line of a run (a checkpoint's, in the middle of play) allocates nothing.
struct LogFile {
    std::string dir;  // the data folder the file was opened in
    std::string path;
    std::FILE* file = nullptr;
    std::string line;  // the line being written, reused

    LogFile() {
        dir.reserve(PATH_ROOM);
        path.reserve(PATH_ROOM);
        line.reserve(LINE_ROOM);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;
    void Close() {
        if (file) std::fclose(file);
        file = nullptr;
    }
    ~LogFile() { Close(); }
};

LogFile analyticsFile, crashFile;

LogFile& FileOf(const char* name) {
    return std::strcmp(name, CRASH_FILE_NAME) == 0 ? crashFile : analyticsFile;
}

bool Gone(std::FILE* file) {
    struct stat info {};
    return ::fstat(::fileno(file), &info) != 0 || info.st_nlink == 0;
}

// The line's start: {"frame":..,"t":.. and the members that follow them.
std::string& Begin(const char* name) {
    LogFile& log = FileOf(name);
    log.line.clear();
    log.line += "{\"frame\":";
    Bramble::AppendJson(engine::Value(engine::Time::FrameCount()), log.line);
    log.line += ",\"t\":";
    Bramble::AppendJson(engine::Value(engine::Time::UnscaledTimeAsDouble()), log.line);
    return log.line;
}

void MemberText(std::string& line, const char* key, const std::string& text) {
    line += ',';
    Bramble::AppendJsonString(key, line);
    line += ':';
    Bramble::AppendJsonString(text, line);
}

void Finish(const char* name) {
    LogFile& log = FileOf(name);
    log.line += "}\n";
    const std::string& dir = engine::Paths::PersistentDataPath();
    if (log.file && (log.dir != dir || Gone(log.file))) log.Close();
    if (!log.file) {
        log.dir = dir;
        log.path.assign(dir).append("/").append(name);
        log.file = std::fopen(log.path.c_str(), "ab");
    }
    bool written = log.file &&
                   std::fwrite(log.line.data(), 1, log.line.size(), log.file) == log.line.size() &&
                   std::fflush(log.file) == 0;
    // A dashboard that cannot be written loses a line, never the game.
    if (!written) {
        engine::Log::Warning("Analytics: cannot write " + (log.path.empty() ? dir + "/" + name : log.path));
        log.Close();
    }
}

// The parameters as an object: a key given twice keeps its first place with the last value.
engine::Value::Object ObjectOf(const std::vector<std::pair<std::string, engine::Value>>& parameters) {
    engine::Value::Object members;
    for (const auto& [key, value] : parameters) members.Set(key, value);
    return members;
}

}  // namespace

std::string Path() {
    return engine::Paths::PersistentDataPath() + "/" + FILE_NAME;
}

std::string CrashPath() {
    return engine::Paths::PersistentDataPath() + "/" + CRASH_FILE_NAME;
}

void Event(const std::string& service, const std::string& name, const engine::Value::Object& parameters) {
    std::string& line = Begin(FILE_NAME);
    MemberText(line, "service", service);
    MemberText(line, "event", name);
    line += ",\"params\":";
    Bramble::AppendJson(parameters, line);
    Finish(FILE_NAME);
    if (engine::EventLog::IsOpen())
        engine::EventLog::Write("analytics", {{"service", service}, {"name", name}, {"params", parameters}});
}

void EventOfList(const std::string& service, const std::string& name,
                 const std::vector<std::pair<std::string, engine::Value>>& parameters) {
    // A key given twice keeps its first place with the last value, as an object would.
    for (size_t i = 0; i < parameters.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (parameters[i].first == parameters[j].first) {
                Event(service, name, ObjectOf(parameters));
                return;
            }
    std::string& line = Begin(FILE_NAME);
    MemberText(line, "service", service);
    MemberText(line, "event", name);
    line += ",\"params\":{";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0) line += ',';
        Bramble::AppendJsonString(parameters[i].first, line);
        line += ':';
        Bramble::AppendJson(parameters[i].second, line);
    }
    line += '}';
    Finish(FILE_NAME);
    if (engine::EventLog::IsOpen())
        engine::EventLog::Write("analytics",
                                {{"service", service}, {"name", name}, {"params", ObjectOf(parameters)}});
}

void UserProperty(const std::string& name, const std::string& value) {
    std::string& line = Begin(FILE_NAME);
    MemberText(line, "service", FIREBASE);
    MemberText(line, "user_property", name);
    MemberText(line, "value", value);
    Finish(FILE_NAME);
    if (engine::EventLog::IsOpen())
        engine::EventLog::Write("analytics_user_property", {{"name", name}, {"value", value}});
}

void Revenue(const std::string& service, const engine::Value::Object& fields) {
    std::string& line = Begin(FILE_NAME);
    MemberText(line, "service", service);
    line += ",\"revenue\":";
    Bramble::AppendJson(fields, line);
    Finish(FILE_NAME);
    if (engine::EventLog::IsOpen())
        engine::EventLog::Write("ad_revenue", {{"service", service}, {"fields", fields}});
}

void Crash(const std::string& type, const std::string& message) {
    std::string& line = Begin(CRASH_FILE_NAME);
    MemberText(line, "type", type);
    MemberText(line, "message", message);
    Finish(CRASH_FILE_NAME);
    if (engine::EventLog::IsOpen())
        engine::EventLog::Write("crash_report", {{"type", type}, {"message", message}});
}

}  // namespace AnalyticsLog
