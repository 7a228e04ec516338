#include "game/machines/BulldozerControl.h"

// Everything the bulldozer does lives in MachineControllerBase.
