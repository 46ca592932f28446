/*
 * Forwards events and user properties to two independent hooks; either may be empty, and its calls
 * then do nothing.
 */
#include "game/services/Analytics.h"

void Analytics::LogEvent(const std::string& name, const EventParameters& parameters) {
    if (logEvent) logEvent(name, parameters);
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
    if (setUserProperty) setUserProperty(name, value);
}

void Analytics::Reset() {
    logEvent = nullptr;
    setUserProperty = nullptr;
}
