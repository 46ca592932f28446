#pragma once
// Registers the parkour obstacles (and InstanceColor) for content files.
void RegisterObstacleTypes();
