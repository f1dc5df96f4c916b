#pragma once

#include "engine/FieldVisitor.h"
#include "framework/ABTest/ABTest.h"

// Keeps its object active exactly when the tunable NEW_TUTO_V31 equals m_Activate.
class ABTest_BubbleVariant : public ABTest {
public:
    bool m_Activate = false;  // designer-set

    void ApplyABTest() override;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("m_Activate", m_Activate);
    }
};
