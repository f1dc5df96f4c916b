#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "framework/Flow/GamePhase.h"
#include "framework/Singleton/SingletonMB.h"
#include "ui/Views/IView.h"

// The layer arbitration over every screen below it. Only the screens of the highest
// visible layer receive touches; a press over one of them (unless the screen lets presses
// through to movement) never moves the astronaut. It also shows and hides the screens that
// follow the game phases.
class UIBinding : public SingletonMB<UIBinding> {
public:
    // The saved level, read when the game enters LOADING.
    int32_t m_LevelIndex = 0;
    // The arbitrated screens (layer -1 left out), by ascending layer.
    std::vector<IView*> m_Views;

    // Recomputes which screens receive touches: with at least one screen visible, each
    // visible screen listens exactly when its layer is the highest visible one, and each
    // hidden screen does not. With none visible, nothing changes.
    void RefreshRaycasters();
    // True when the position lies over a screen of the highest visible layer that does not
    // let presses through to movement; false when no screen is visible. The movement
    // joystick ignores a new press where this is true.
    bool CanMovePlayerFromUIPos(engine::Vector2 _ScreenPos);

    // A screen made below this object after it woke (a template instantiated later) joins
    // the arbitration; a destroyed one leaves it. Both are called by the screens themselves.
    void AddView(IView* _View);
    void RemoveView(IView* _View);

    // Collects the screens below this object (inactive ones included) and follows the phases.
    void Awake() override;
    void OnDestroySpecific() override;

private:
    void SortViews();
    // The highest layer among the visible arbitrated screens, -1 when none is visible.
    int32_t TopVisibleLayer() const;
    void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
    // Any screen below this object whose component type has that name, arbitrated or not.
    IView* FindView(std::string_view _TypeName) const;
    void ShowView(std::string_view _TypeName);
    void HideView(std::string_view _TypeName);
    engine::Routine TutorialJoystickSequence();
    bool IsLevelTransitionRunning() const;

    std::vector<IView*> m_AllViews;
    engine::Subscription m_PhaseSubscription;
    engine::RoutineHandle m_TutorialJoystick;
};
