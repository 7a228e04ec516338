#include "game/menus/LockedLevel.h"
