#pragma once
// Registers the skin pick-up and the tutorial zone and panel for content files.
void RegisterItemTypes();
