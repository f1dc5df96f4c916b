#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "framework/Flow/GamePhase.h"

class Level;

namespace outpost::console {

// The game's story on the console, one line each, stamped with the game time: phase changes,
// the planet loaded and finished, and each mission begun (with the panel's text) and done.
// Call Frame() once per frame after the runtime's step.
class GameStory {
public:
    explicit GameStory(std::FILE* _Out = stdout);
    ~GameStory();
    GameStory(const GameStory&) = delete;
    GameStory& operator=(const GameStory&) = delete;

    void Frame();
    int32_t PlanetsFinished() const { return m_PlanetsFinished; }

    // A mission panel's text on one line: line breaks become spaces and inline icons
    // (<sprite name="Wood">) their names.
    static std::string OneLine(const std::string& _Text);

private:
    void Print(const std::string& _Line);

    std::FILE* m_Out;
    engine::Subscription m_Phases;
    engine::Subscription m_Completed;
    engine::Ref<Level> m_Level;  // null once the planet's scene is gone
    std::string m_Mission;
    int32_t m_MissionNumber = 0;
    std::string m_PendingMission;
    int32_t m_PendingFrames = 0;
    int32_t m_Planet = 0;
    int32_t m_PlanetsFinished = 0;
};

}  // namespace outpost::console
