#pragma once
// The parkour sections of the automation state dump: "player" (position, checkpoint, dead,
// scale) and "level" (scene, kind, running, checkpoints). Each is an empty object when there is
// no player or no level.
void InstallLevelDumpSections();
