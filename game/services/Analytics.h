#pragma once
// Analytics as every gameplay area calls it: named events with typed parameters (numbers stay
// numbers) and user properties. The application shell connects the hooks to the analytics service at
// start-up; left empty (tests, a bare scene) events and properties go nowhere.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"

struct Analytics {
    using EventParameters = std::vector<std::pair<std::string, engine::Value>>;

    static inline std::function<void(const std::string& name, const EventParameters& parameters)> logEvent;
    static inline std::function<void(const std::string& name, const std::string& value)> setUserProperty;

    // Queues an event; nothing when no service is connected.
    static void LogEvent(const std::string& name, const EventParameters& parameters = {});
    static void SetUserProperty(const std::string& name, const std::string& value);
    // Whether a service listens (callers skip building costly parameters otherwise).
    static bool Connected() { return static_cast<bool>(logEvent); }

    // Forgets the hooks (tests, a fresh run).
    static void Reset();
};
