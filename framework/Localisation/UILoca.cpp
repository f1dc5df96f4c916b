/*
 * Fills the label at start through LocaManager, whose first request loads the language file; with
 * no label or no manager it warns and sets no text.
 */
#include "framework/Localisation/UILoca.h"

#include "engine/Debug.h"
#include "framework/Localisation/LocaManager.h"

void UILoca::Start() {
    if (!m_TMPText) m_TMPText = GetComponent<engine::UI::Text>();
    LocaManager* loca = LocaManager::Instance();
    if (!m_TMPText || !loca) {
        engine::Debug::LogWarning("[UILoca] " + Name() + " cannot show \"" + m_LocaKey + "\": " +
                                  (m_TMPText ? "no LocaManager" : "no text label"));
        return;
    }
    m_TMPText->SetText(loca->GetText(m_LocaKey));
}
