#pragma once
// Connects the game's pieces to the services around them, once at start-up: the application's
// start-up behind every scene's UI manager, the lose popup, the level flow the popups call on,
// and (through the front end's shell) the local services behind analytics, remote values and
// rewarded videos.
void InstallGameShell();
// The end of a run: waits until every save asked for is on disk (the store writes on its own
// thread), logging a save that failed.
void FinishGameShell();
