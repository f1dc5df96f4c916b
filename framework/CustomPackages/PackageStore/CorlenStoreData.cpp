/*
 * Registers CorlenStoreData with the engine as a data asset type.
 */
#include "framework/CustomPackages/PackageStore/CorlenStoreData.h"

#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_DATA_ASSET(CustomPackages::CorlenStoreData)
