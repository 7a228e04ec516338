#include "game/menus/LockDecision.h"
