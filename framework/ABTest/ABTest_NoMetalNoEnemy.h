#pragma once

#include "engine/FieldVisitor.h"
#include "framework/ABTest/ABTest.h"

// Keeps its object active exactly when the tunable NO_METAL_NO_ENNEMIS equals m_Activate.
class ABTest_NoMetalNoEnemy : public ABTest {
public:
    bool m_Activate = false;  // designer-set

    void ApplyABTest() override;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("m_Activate", m_Activate);
    }
};
