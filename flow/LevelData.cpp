/*
 * Registers LevelData with the engine as a data asset type.
 */
#include "flow/LevelData.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_DATA_ASSET(LevelData)
