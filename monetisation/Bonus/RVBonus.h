#pragma once

#include "engine/Event.h"
#include "monetisation/Bonus/Bonus.h"

class RVBonusData;
class RVButtonUI;

// A pickup traded for a rewarded video, a held ticket or a free trial. Its button shows the
// ticket look when one is held, else the video look (with the loading and daily-limit
// states); with automatic trigger on, standing on it fills the button for 2 s and then
// plays the video. A bonus with a free-trial pop-up opens the pop-up instead of the button.
class RVBonus : public Bonus {
public:
    bool m_CanBeAutoTriggered = false;

    // Run time.
    bool m_IsRVAvailable = false;
    bool m_IsFilling = false;
    float m_FillAmount = 0.0f;
    bool m_hasFreeTrial = false;

    RVBonusData* GetRVData() const;
    RVButtonUI* GetRVButton() const;
    void Refresh();
    void SetPassive(bool _Passive) override;
    void OnButton() override;
    void OnEnter() override;
    void OnExit() override;
    virtual void OnRewardGranted(bool _FromRVTicket);
    virtual void OnRVFailed() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    virtual std::string Title() const;

private:
    bool AutoFillApplies() const;
    void StartAutoFill();
    void StopAutoFill();
    void ShowPopup();
    void OnRewardedVideoAvailable(bool _Available);
    engine::Subscription m_RVListener;
    engine::Subscription m_PackListener;
};
