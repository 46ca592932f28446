#pragma once
// Registers the game-data types (RefData) with the content registry. Call once at start-up,
// before content is loaded or validated.
void RegisterGameDataTypes();
