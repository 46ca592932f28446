#pragma once
// Connects the steal mode to what lies around it: the rivals' made-up names and the `steal`
// section of the state dump.
#include "engine/core/Value.h"

void InstallStealShell();
// The mode's state as the dump shows it; null outside the steal scene.
engine::Value StealDumpSection();
