#pragma once
// Registers the level driver, its game types and animated sections for content files.
void RegisterGameManagerTypes();
