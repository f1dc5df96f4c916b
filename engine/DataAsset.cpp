/*
 * Gives data assets without designer-set fields an empty field list.
 */
#include "engine/DataAsset.h"

namespace engine {

void DataAsset::Fields(FieldVisitor&) {}

}  // namespace engine
