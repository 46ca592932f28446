#pragma once
// Registers the autopilot's content types (hint zones) for scene files.
void RegisterAutopilotTypes();
