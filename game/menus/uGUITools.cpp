#include "game/menus/uGUITools.h"
