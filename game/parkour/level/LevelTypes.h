#pragma once
// Registers the level's checkpoints for content files.
void RegisterLevelTypes();
