#pragma once

#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/World/WorldTimerWidget.h"

class BubbleSpot;

// The countdown widget of a bubble spot, created by the spot as its child. It shows the
// time left of a paid level and, by turns, the time-cut button (ticket, video or loading
// look) or the inflate button once the level may be inflated.
class BubbleSpotTimer : public WorldTimerWidget {
public:
    // Designer-set.
    engine::Ref<engine::GameObject> m_InflateButtonGo;
    engine::Ref<engine::UI::Button> m_InflateButton;

    // Raised with true for the inflate button, false for the time-cut button.
    engine::Event<bool> onInflateButton;

    BubbleSpot* GetBubbleSpot() const { return m_BubbleSpot.Get(); }
    void SetBubbleSpot(BubbleSpot* _Spot) { m_BubbleSpot = _Spot; }

    // With _DisplayButton: the inflate button when _CanBeInflated, else the time-cut
    // button; without it, the timer alone.
    void SetInflateButtonAvailable(bool _CanBeInflated, bool _DisplayButton, bool _RVAvailable);
    bool IsInflateButtonShown() const { return m_IsInflateShown; }
    bool CanBeInflated() const { return m_CanBeInflated; }
    void SetRVRewardTimeReductionValue(float _TimeReduction, bool _UseTimeValue, bool _InMinutes) {
        SetCutCaption(_TimeReduction, _UseTimeValue, _InMinutes);
    }
    void SetInflateBubbleTimer(const std::string& _Timer) { SetTimer(_Timer); }
    void RefreshUI(bool _RVAvailable);

    // What a tap on each button does.
    void OnInflatePressed();
    void OnTimeCutPressed() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Ref<BubbleSpot> m_BubbleSpot;
    bool m_IsInflateShown = false;
    bool m_CanBeInflated = false;
    uint64_t m_InflateClick = 0;
};
