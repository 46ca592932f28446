#pragma once
// Connects the game's pieces to the services around them, once at start-up: the application's
// start-up behind every scene's UI manager, the lose popup, the level flow the popups call on,
// and (through the front end's shell) the local services behind analytics, remote values and
// rewarded videos.
void InstallGameShell();
