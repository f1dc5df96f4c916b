#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/World/WorldTimerWidget.h"

class BubbleSpot;

// The countdown panel of a bubble spot, created by the spot as its child. Its button either
// inflates the bubble at once (once the wait is over) or offers to shorten the wait for a
// ticket or a rewarded video. A shown video offer is reported only while the spot's model
// is on screen.
class BubbleSpotTimer : public WorldTimerWidget {
public:
    static constexpr const char* c_SuggestedRvName = "BubbleTimeReduce";

    std::string m_ReduceTimerMinutesLocaKey = "TIMER_REDUCE_MINUTES";
    engine::Ref<engine::GameObject> m_ButtonExpend;
    bool m_CanBeInflated = false;

    // Raised on a tap with whether the bubble can be inflated now (else: a time cut).
    engine::Event<bool> onInflateButton;

    BubbleSpot* GetBubbleSpot() const { return m_BubbleSpot.Get(); }
    void SetBubbleSpot(BubbleSpot* _Spot) { m_BubbleSpot = _Spot; }

    // With _DisplayButton: the inflate-now button when _CanBeInflated, else the time-cut
    // button; without it, the countdown alone.
    void SetInflateButtonAvailable(bool _CanBeInflated, bool _DisplayButton, bool _RVAvailable);
    // The time-cut caption: the instant-unlock text, or the hours (minutes) text with "%v".
    void SetRVRewardTimeReductionValue(float _TimeReduction, bool _UseTimeValue, bool _InMinutes);
    void SetInflateBubbleTimer(const std::string& _Timer) { SetTimer(_Timer); }
    void RefreshUI(bool _RVAvailable);

    bool IsInflateButtonShown() const { return m_IsInflateShown; }
    bool CanBeInflated() const { return m_CanBeInflated; }

    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    void RVTicketQuantityChanged() override;
    void OnVisibilityChanged(bool _IsVisible) override;
    void OnButtonClicked() override;
    bool CanSuggest() const override;
    std::string SuggestedRvName() const override { return c_SuggestedRvName; }

private:
    engine::Ref<BubbleSpot> m_BubbleSpot;
    bool m_IsInflateShown = false;
};
