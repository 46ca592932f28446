#include "game/services/analytics/AnalyticsLog.h"

#include <fstream>

#include "engine/automation/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "game/lib/web/Json.h"

namespace AnalyticsLog {

namespace {

void Append(const std::string& path, engine::Value::Object line) {
    engine::Value::Object record{{"frame", engine::Time::FrameCount()},
                                 {"t", engine::Time::UnscaledTimeAsDouble()}};
    for (const auto& member : line) record.Set(member.key, member.value);
    std::ofstream out(path, std::ios::app);
    out << Bramble::WriteJson(engine::Value(std::move(record))) << '\n';
    // A dashboard that cannot be written loses a line, never the game.
    if (!out) engine::Log::Warning("Analytics: cannot write " + path);
}

}  // namespace

std::string Path() {
    return engine::Paths::PersistentDataPath() + "/" + FILE_NAME;
}

std::string CrashPath() {
    return engine::Paths::PersistentDataPath() + "/" + CRASH_FILE_NAME;
}

void Event(const std::string& service, const std::string& name, const engine::Value::Object& parameters) {
    Append(Path(), {{"service", service}, {"event", name}, {"params", parameters}});
    engine::EventLog::Write("analytics", {{"service", service}, {"name", name}, {"params", parameters}});
}

void UserProperty(const std::string& name, const std::string& value) {
    Append(Path(), {{"service", FIREBASE}, {"user_property", name}, {"value", value}});
    engine::EventLog::Write("analytics_user_property", {{"name", name}, {"value", value}});
}

void Revenue(const std::string& service, const engine::Value::Object& fields) {
    Append(Path(), {{"service", service}, {"revenue", fields}});
    engine::EventLog::Write("ad_revenue", {{"service", service}, {"fields", fields}});
}

void Crash(const std::string& type, const std::string& message) {
    Append(CrashPath(), {{"type", type}, {"message", message}});
    engine::EventLog::Write("crash_report", {{"type", type}, {"message", message}});
}

}  // namespace AnalyticsLog
