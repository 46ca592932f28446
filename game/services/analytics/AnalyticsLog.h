#pragma once
// The local stand-in for the analytics, crash-report and attribution dashboards: every event,
// user property, revenue record and crash report becomes one JSON line of analytics.jsonl (or
// crashes.jsonl) in the data folder, and a line of the events file, so a run can be read back as
// a dashboard would show it. Numbers stay numbers. Main thread only: the files stay open and
// each line is put together in one kept buffer.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"

namespace AnalyticsLog {

inline constexpr const char* FILE_NAME = "analytics.jsonl";
inline constexpr const char* CRASH_FILE_NAME = "crashes.jsonl";
inline constexpr const char* FIREBASE = "firebase";
inline constexpr const char* APPSFLYER = "appsflyer";

// An event of `service` with its parameters.
void Event(const std::string& service, const std::string& name, const engine::Value::Object& parameters);
// The same from the parameters as callers list them, without making an object of them first.
void EventOfList(const std::string& service, const std::string& name,
                 const std::vector<std::pair<std::string, engine::Value>>& parameters);
void UserProperty(const std::string& name, const std::string& value);
// An ad-revenue record of `service`.
void Revenue(const std::string& service, const engine::Value::Object& fields);
// A crash report: the exception's type and message.
void Crash(const std::string& type, const std::string& message);

// The files' paths in the current data folder.
std::string Path();
std::string CrashPath();

}  // namespace AnalyticsLog
