#pragma once

#include "framework/ABTest/ABTest.h"

// Keeps its object active exactly when the tunable NEW_TUTO_V31 equals m_Activate.
class ABTest_BubbleVariant : public ABTest {
public:
    bool m_Activate = false;  // designer-set

    void ApplyABTest() override;

    template <class V>
    void Fields(V& v) {
        v.Field("m_Activate", m_Activate);
    }
};
