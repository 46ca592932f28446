#include "game/data/Const.h"
#include "game/data/Tags.h"
