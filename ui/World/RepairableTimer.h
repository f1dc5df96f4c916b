#pragma once

#include <string>

#include "engine/Event.h"
#include "ui/World/WorldTimerWidget.h"

// The countdown panel of a repairable element, with its one time-cut button (ticket or
// rewarded video). A shown video offer is reported under reduceTimeSuggestedRv.
class RepairableTimer : public WorldTimerWidget {
public:
    // Scene-set name under which a shown video option is suggested.
    std::string reduceTimeSuggestedRv;

    engine::Event<> onRvButton;

    // True: the countdown with the time-cut button; false: the countdown alone.
    void SetInflateButtonAvailable(bool _DisplayButton, bool _RVAvailable);
    // The time-cut caption: the reduce text with "%v" as the value, or the instant-unlock text.
    void SetRVRewardTimeReductionValue(float _TimeReduction, bool _UseTimeValue);
    void SetEnabled(bool _Enable);

    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    void OnVisibilityChanged(bool _IsVisible) override;
    void OnButtonClicked() override;
    std::string SuggestedRvName() const override { return reduceTimeSuggestedRv; }
};
