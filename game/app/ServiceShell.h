#pragma once
#include <string>

// Connects the game's service seams to the local services: remote values and analytics to
// FirebaseManager, rewarded videos to the ads manager over the local ad network, the lose
// popup's attribution answer to SDKUtility, and the ad start-up the loading screen waits for.
// Adds the console commands of the web look-ups, and in development builds the data server
// when its setting is on.
void InstallServiceShell();

// The commands "webtime" and "location" of the developer console (also reached from tests).
namespace WebCommands {
std::string WebTime();
std::string Location();
}  // namespace WebCommands
