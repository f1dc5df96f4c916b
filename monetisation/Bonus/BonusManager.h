#pragma once

#include <cstdint>
#include <vector>

#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "framework/Singleton/SingletonMB.h"

class Bonus;
class BonusData;
class BubbleSpot;

// The bonus system of the scene "Game". For now its one channel to the rest of the game:
// the activation event that the astronaut, its stack and the world listen to by bonus key.
class BonusManager : public SingletonMB<BonusManager> {
public:
    // (world bonus or none, its data, where it was taken, enabled): enabled true when a
    // bonus is taken or activated, false when a timed bonus runs out.
    engine::Event<Bonus*, BonusData*, engine::Vector3, bool> onBonusActivated;

    // Raised after a chosen permanent bonus has been applied (its save-store value is
    // already updated); listeners test the data's m_BonusKey ("PermaBonus_...").
    engine::Event<const BonusData*> onPermaBonusActivated;
    // A machine was built or collected from at that position. The machine-capacity drops
    // that this may start come with the bonus system; for now the calls are counted.
    void MachineBuildOrCollectedFrom(engine::Vector3 _Position) {
        ++m_MachineUseCount;
        m_LastMachineUsePosition = _Position;
    }
    int32_t m_MachineUseCount = 0;
    engine::Vector3 m_LastMachineUsePosition;

    // Raises onBonusActivated for a bonus activated from its data alone.
    void ActivateBonus(BonusData* _Data, engine::Vector3 _Position, bool _Enabled) {
        onBonusActivated.Invoke(nullptr, _Data, _Position, _Enabled);
    }

    // Designer-set: a timed level shorter than an hour whose minutes do not exceed this
    // does not try the offer that removes timers.
    int32_t m_MinTimeForNoMoreTimeBubbleProc = 10;

    // The spots whose next needs the bonus system draws resources from.
    void RegisterBubbleSpot(BubbleSpot* _BubbleSpot);
    const std::vector<engine::Ref<BubbleSpot>>& BubbleSpots() const { return m_BubbleSpots; }
    // A timed level was paid there. The world offers are not built yet: the request is
    // counted and nothing drops.
    void OnTimedBubbleNeedsCompleted(engine::Vector3 _Position);
    int32_t TimedBubbleOfferRequests() const { return m_TimedBubbleOfferRequests; }

    void Fields(engine::FieldVisitor& _Visitor) override {
        _Visitor.Field("m_MinTimeForNoMoreTimeBubbleProc", m_MinTimeForNoMoreTimeBubbleProc);
    }

private:
    std::vector<engine::Ref<BubbleSpot>> m_BubbleSpots;
    int32_t m_TimedBubbleOfferRequests = 0;
};
