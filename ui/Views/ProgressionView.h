#pragma once

#include <string>

#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/UI/Text.h"
#include "framework/Singleton/SingletonMB.h"

// The HUD. For now only its interstitial warning: the container shown before an
// interstitial and the countdown written into it.
class ProgressionView : public SingletonMB<ProgressionView> {
public:
    // Designer-set: the warning's container and its countdown text (either may be absent).
    engine::Ref<engine::GameObject> m_AdAlertContainer;
    engine::Ref<engine::UI::Text> m_AdAlertTimeText;

    // Shows or hides the interstitial warning.
    void EnableAdAlert(bool _Enabled);
    // Writes the warning's countdown.
    void SetAdAlertTime(const std::string& _Time);

    bool IsAdAlertEnabled() const { return m_IsAdAlertEnabled; }
    const std::string& AdAlertTime() const { return m_AdAlertTime; }

    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_AdAlertContainer", m_AdAlertContainer);
        _Visitor.Field("m_AdAlertTimeText", m_AdAlertTimeText);
    }

private:
    bool m_IsAdAlertEnabled = false;
    std::string m_AdAlertTime;
};
