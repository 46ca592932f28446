#pragma once
// Registers the services' reference-data types (the "AdSettings" asset) for the asset loader.
void RegisterServiceTypes();
