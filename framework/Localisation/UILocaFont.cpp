/*
 * Sets the manager's main font, fallbacks included, on the label at start; if the manager has no
 * font, the label keeps its own without a warning.
 */
#include "framework/Localisation/UILocaFont.h"

#include "engine/Debug.h"
#include "framework/Localisation/LocaManager.h"

void UILocaFont::Start() {
    if (!m_TMPText) m_TMPText = GetComponent<engine::UI::Text>();
    LocaManager* loca = LocaManager::Instance();
    if (!m_TMPText || !loca) {
        engine::Debug::LogWarning("[UILocaFont] " + Name() + " cannot take the language's font: " +
                                  (m_TMPText ? "no LocaManager" : "no text label"));
        return;
    }
    if (engine::Font* font = loca->GetTMPFont()) m_TMPText->SetFont(font);
}
