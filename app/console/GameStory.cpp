/*
 * Turns phase events and a per-frame look at the current goal into time-stamped story lines. The
 * phase subscription lasts as long as the object, while the one for completed missions belongs to
 * a single Level and is renewed in Frame() when the Level singleton changes. Frame() notices a new
 * goal by its object's name and delays the line until the panel has caught up. The number stored
 * with that line is the one the completion line prints later.
 */
#include "app/console/GameStory.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/UI/Text.h"
#include "framework/Flow/FSMManager.h"
#include "framework/Save/SaveManager.h"
#include "gameplay/missions/GoalStep.h"
#include "gameplay/missions/Level.h"
#include "ui/GoalView.h"

namespace outpost::console {

namespace {

std::string PanelText() {
    GoalView* panel = SingletonMB<GoalView>::Instance();
    if (!panel || !panel->m_GoalText) return std::string();
    return GameStory::OneLine(panel->m_GoalText->GetText());
}

}  // namespace

GameStory::GameStory(std::FILE* _Out) : m_Out(_Out) {
    m_Phases = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase _Old, GamePhase _New) {
        SaveManager* save = SingletonMB<SaveManager>::Instance();
        const int32_t planet = save ? save->GetLevel() : 0;
        Print("phase " + std::string(ToString(_Old)) + " -> " + ToString(_New) + " (planet " + std::to_string(planet) + ")");
        if (_New == GamePhase::LAUNCH) {
            ++m_PlanetsFinished;
            Print("planet " + std::to_string(planet) + " finished");
        }
    });
}

// Both callbacks capture this, so they must be detached before the object goes away.
GameStory::~GameStory() {
    m_Completed.Unsubscribe();
    m_Phases.Unsubscribe();
}

// Copies the text in one pass. A tag with a name attribute leaves only that name, other tags
// vanish, and a '<' with no '>' after it is kept as plain text.
std::string GameStory::OneLine(const std::string& _Text) {
    std::string out;
    out.reserve(_Text.size());
    for (size_t i = 0; i < _Text.size();) {
        const char c = _Text[i];
        if (c == '\n' || c == '\r' || c == '\t') {
            // A run of breaks adds one space, and none at the start: "a\r\nb" becomes "a b".
            if (!out.empty() && out.back() != ' ') out += ' ';
            ++i;
            continue;
        }
        if (c == '<') {
            const size_t end = _Text.find('>', i);
            if (end != std::string::npos) {
                const std::string tag = _Text.substr(i, end - i + 1);
                const size_t name = tag.find("name=\"");
                if (name != std::string::npos) {
                    const size_t close = tag.find('"', name + 6);
                    if (close != std::string::npos) out += tag.substr(name + 6, close - name - 6);
                }
                i = end + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void GameStory::Print(const std::string& _Line) {
    std::fprintf(m_Out, "  t=%.2fs %s\n", engine::Time::TimeAsDouble(), _Line.c_str());
}

void GameStory::Frame() {
    Level* level = SingletonMB<Level>::Instance();
    SaveManager* save = SingletonMB<SaveManager>::Instance();
    if (level != m_Level.Get()) {
        m_Level = engine::Ref<Level>(level);
        // Forgetting the old name lets the new planet's first goal be announced even if it is
        // called the same.
        m_Mission.clear();
        m_PendingMission.clear();
        m_Completed.Unsubscribe();
        if (level && save) {
            m_Completed = level->OnMissionCompleted.Subscribe([this](GoalStep* _Step) {
                Print("mission " + std::to_string(m_MissionNumber) + " done (" + _Step->GetGameObject()->Name() + ")");
            });
            m_Planet = save->GetLevel();
            Print("planet " + std::to_string(m_Planet) + " (" + save->GetLevelName() + ") loaded, " +
                  std::to_string(level->GetGoalStepCount()) + " missions");
        }
    }
    if (!level || !save) return;
    GoalStep* step = level->GetCurrentGoal();
    const std::string name = step ? step->GetGameObject()->Name() : std::string();
    if (name != m_Mission) {
        m_Mission = name;
        m_PendingMission = name;
        m_PendingFrames = 2;  // the panel takes the new step's text within a frame
    }
    // The count drops in the same frame that sets it: 2 becomes 1 now, and the next call reaches 0
    // and prints. With no current goal the pending name is empty, so nothing is announced.
    if (!m_PendingMission.empty() && --m_PendingFrames <= 0) {
        m_MissionNumber = save->CurrentTotalGoalsIndex();
        Print("mission " + std::to_string(m_MissionNumber) + " begun: " + PanelText() + " (" + m_PendingMission + ")");
        m_PendingMission.clear();
    }
}

}  // namespace outpost::console
