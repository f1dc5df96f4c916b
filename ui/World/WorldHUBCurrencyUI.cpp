/*
 * Spreads the inherited list of lines over a fixed set of row objects. A new line goes to the row
 * computed from the line count. A count of 0 erases the entry, after which Reflow places the
 * remaining lines again from the first row, in the order of m_Currencies. A dropped resource has
 * to be registered again before it can show a count.
 */
#include "ui/World/WorldHUBCurrencyUI.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/CurrencyData.h"

void WorldHUBCurrencyUI::Awake() {
    WorldCurrencyUI::Awake();
    // Lines registered before Awake keep their rows and background; only an empty panel starts
    // hidden.
    if (m_Currencies.empty()) {
        EnableBackground(false);
        HideRows();
    }
}

engine::Transform* WorldHUBCurrencyUI::Row(int32_t _Index) const {
    if (_Index < 0 || _Index >= static_cast<int32_t>(m_Lines.size())) return nullptr;
    return m_Lines[static_cast<size_t>(_Index)].Get();
}

void WorldHUBCurrencyUI::HideRows() {
    for (const auto& row : m_Lines)
        if (engine::Transform* tr = row.Get()) tr->GetGameObject()->SetActive(false);
}

void WorldHUBCurrencyUI::RegisterCurrency(const CurrencyData* _CurrencyData) {
    if (!_CurrencyData) {
        engine::Debug::Log("Currency Data Missing for register");
        return;
    }
    EnableBackground(true);
    if (m_Currencies.empty()) HideRows();
    // A limit of 0 or less counts as 1, which keeps the division below defined.
    const int32_t perRow = m_LimitBeforeNextLine > 0 ? m_LimitBeforeNextLine : 1;
    // With 3 per row, a count of 2 gives row 0 and a count of 3 gives row 1.
    const int32_t index = LineCount() / perRow;
    engine::Transform* row = Row(index);
    if (!row) {
        // The panel holds rows × m_LimitBeforeNextLine lines.
        engine::Debug::LogError("[WorldHUBCurrencyUI] no row " + std::to_string(index) + " for " +
                                _CurrencyData->Name());
        return;
    }
    if (AddLine(_CurrencyData, row)) row->GetGameObject()->SetActive(true);
}

void WorldHUBCurrencyUI::SetCurrency(const std::string& _Name, int32_t _Value) {
    if (_Value != 0) {
        WorldCurrencyUI::SetCurrency(_Name, _Value);
        return;
    }
    auto it = Find(_Name);
    // Unlike a non-zero count, a 0 for an unknown name passes without a warning.
    if (it == m_Currencies.end()) return;
    if (CurrencyLine* line = it->second.m_Line.Get()) engine::Object::Destroy(line->GetGameObject());
    m_Currencies.erase(it);
    Reflow();
    if (m_Currencies.empty()) EnableBackground(false);
}

// Numbers the active lines with k and gives each the row k / perRow; switched-off lines take no
// place. With 3 per row and lines A, B, C, D, dropping B makes C number 1 and D number 2, so all
// fit row 0 and row 1 stays hidden.
void WorldHUBCurrencyUI::Reflow() {
    HideRows();
    const int32_t perRow = m_LimitBeforeNextLine > 0 ? m_LimitBeforeNextLine : 1;
    int32_t k = 0;
    for (const auto& [name, entry] : m_Currencies) {
        CurrencyLine* line = entry.m_Line.Get();
        if (!line || !line->GetGameObject()->ActiveSelf()) continue;
        if (engine::Transform* row = Row(k / perRow)) {
            line->GetTransform()->SetParent(row, false);
            // Moving each line to the end in turn makes the order within a row follow
            // m_Currencies.
            line->GetTransform()->SetAsLastSibling();
            row->GetGameObject()->SetActive(true);
        }
        ++k;
    }
}

int32_t WorldHUBCurrencyUI::RowOf(const std::string& _Name) const {
    const CurrencyLine* line = GetLine(_Name);
    if (!line) return -1;
    for (size_t i = 0; i < m_Lines.size(); ++i)
        if (m_Lines[i].Get() == line->GetTransform()->Parent()) return static_cast<int32_t>(i);
    return -1;
}

void WorldHUBCurrencyUI::Fields(engine::FieldVisitor& _Visitor) {
    WorldCurrencyUI::Fields(_Visitor);
    _Visitor.Field("m_LimitBeforeNextLine", m_LimitBeforeNextLine);
    _Visitor.Field("m_Lines", m_Lines);
}

OUTPOST_REGISTER_COMPONENT(WorldHUBCurrencyUI)
