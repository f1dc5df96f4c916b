#pragma once

#include <string>

#include "engine/Event.h"
#include "ui/World/WorldTimerWidget.h"

// The countdown widget of a repairable element with its one time-cut button.
class RepairableTimer : public WorldTimerWidget {
public:
    // Designer-set: the background shown when the countdown has no button.
    engine::Ref<engine::GameObject> m_PlainBackground;
    // Name under which a shown video option is suggested.
    std::string reduceTimeSuggestedRv;

    engine::Event<> onRvButton;

    // True: the countdown with the time-cut button; false: the countdown alone.
    void SetInflateButtonAvailable(bool _DisplayButton, bool _RVAvailable);
    void SetRVRewardTimeReductionValue(float _TimeReduction, bool _UseTimeValue) {
        SetCutCaption(_TimeReduction, _UseTimeValue, true);
    }
    void HideButton();
    void SetEnabled(bool _Enable);
    void RefreshUI(bool _RVAvailable);
    void OnTimeCutPressed() override;

    void Update() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    // One frame after a change of state or look, a shown video option is reported as
    // suggested.
    bool m_SuggestPending = false;
};
