#pragma once
// The record types the fuzz targets read: the player's profile as the game stores it.
#include "game/data/UserData.h"
#include "game/lib/store/JsonWrapper.h"
