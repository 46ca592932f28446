/*
 * Appends game events to a file as JSON lines, stamped with frame and time, and keeps counts of
 * them in memory. Opening the log also hooks scene loads and the engine's log, so those lines take
 * the same write path as the game's own. The counts start over at the next successful open and
 * stay readable after closing.
 */
#include "engine/automation/EventLog.h"

#include <cstdio>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/internal/ValueJson.h"

namespace engine {
namespace {

struct EventLogState {
    std::FILE* file = nullptr;
    int lines = 0;
    std::map<std::string, int, std::less<>> counts;  // lines per event name
    int sceneListener = 0;
    std::shared_ptr<ILogSink> logSink;
    bool writing = false;  // a log line raised while writing must not recurse
};

EventLogState& S() {
    static EventLogState s;
    return s;
}

class EventLogSink : public ILogSink {
public:
    void Write(const LogLine& line) override {
        EventLog::Write("log", {{"level", LogLevelName(line.level)}, {"text", std::string(line.text)}});
    }
};

}  // namespace

bool EventLog::Open(const std::string& path) {
    // A second open drops the old listener and sink first, otherwise scene loads and log lines
    // would be written twice.
    Close();
    S().file = std::fopen(path.c_str(), "w");
    if (!S().file) {
        Log::Error("Cannot open the events file " + path);
        return false;
    }
    S().lines = 0;
    S().counts.clear();
    S().sceneListener = SceneManager::AddSceneLoadedListener([](Scene& scene) {
        Write("scene_loaded", {{"scene", scene.Name()}, {"index", scene.BuildIndex()}});
    });
    S().logSink = std::make_shared<EventLogSink>();
    Log::AddSink(S().logSink);
    return true;
}

void EventLog::Close() {
    if (!S().file) return;
    // The hooks go first, so the sink is already detached when the file is closed.
    SceneManager::RemoveSceneLoadedListener(S().sceneListener);
    Log::RemoveSink(S().logSink);
    S().logSink.reset();
    std::fclose(S().file);
    S().file = nullptr;
}

void EventLog::Write(const std::string& event, std::initializer_list<ValueMember> fields) {
    if (!S().file || S().writing) return;
    Write(event, Value::Object(fields));
}

bool EventLog::IsOpen() {
    return S().file != nullptr;
}

void EventLog::Write(const std::string& event, const Value::Object& fields) {
    if (!S().file || S().writing) return;
    S().writing = true;
    // The ordered JSON type keeps keys as inserted; the plain one would sort them by name.
    nlohmann::ordered_json line = {
        {"frame", Time::FrameCount()}, {"t", Time::TimeAsDouble()}, {"event", event}};
    for (const ValueMember& field : fields) line[field.key] = ToJson(field.value);
    // Line breaks inside a text come out escaped, so one event stays one line.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::fputs(text.c_str(), S().file);
    std::fflush(S().file);  // a crash still leaves every event before it
    ++S().lines;
    ++S().counts[event];
    S().writing = false;
}

int EventLog::Count(std::string_view event) {
    // The map's transparent comparison finds a string_view without building a string.
    auto it = S().counts.find(event);
    return it == S().counts.end() ? 0 : it->second;
}

int EventLog::LineCount() {
    return S().lines;
}

}  // namespace engine
