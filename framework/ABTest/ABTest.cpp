/*
 * Turns the comparison of two flags into the object's active state, so false with false also
 * activates it.
 */
#include "framework/ABTest/ABTest.h"

#include "engine/GameObject.h"

void ABTest::ActivateWhen(bool tunable, bool activate) {
    if (auto* object = GetGameObject()) object->SetActive(tunable == activate);
}
