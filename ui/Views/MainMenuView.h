#pragma once

#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "ui/Views/View.h"

// The main menu: the planet's name and icon, its number, the planet's goals (escape, save the
// astronauts) and the play button, which starts the opening transition. A tunable can hide
// the play button and start the level by itself.
class MainMenuView : public View<MainMenuView> {
public:
    // Seconds of game time before the level starts by itself without a play button.
    static constexpr float c_AutoPlayDelay = 1.5f;

    engine::Ref<engine::UI::Image> m_PlanetIcon;
    engine::Ref<engine::UI::Text> m_PlanetName;
    engine::Ref<engine::UI::Text> m_LevelText;
    engine::Ref<engine::GameObject> m_EscapeGoalContainer;
    engine::Ref<engine::GameObject> m_SaveGoalContainer;
    engine::Ref<engine::UI::Text> m_SaveGoalText;
    engine::Ref<engine::UI::Button> m_PlayButton;

    using View::Show;
    // The base show, then the play button (or the automatic start) and "LEVEL n".
    void Show(int32_t _Level);

    void SetPlanetName(const std::string& _PlanetName);
    void SetPlanetIcon(engine::Sprite* _PlanetIcon);
    void EnableEscapeGoal(bool _Enable);
    // "Save n Astronaut", with "s" from 2 on.
    void EnableSaveGoal(bool _Enable, int32_t _WorkerCount);
    // The play button: the opening transition starts.
    void OnPlayButton();

    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Routine AutoPlay();
    engine::RoutineHandle m_AutoPlay;
};
