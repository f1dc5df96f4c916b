/*
 * Keeps a list of named resource lines and passes each count, text or on/off request to the line
 * with that name. RegisterCurrency has to come before the setters: it builds the line from the
 * template and stores it in m_Currencies, while a setter given an unknown name just logs a
 * warning. Awake records the base scale, which Start and later zoom changes multiply by the zoom
 * factor.
 */
#include "ui/World/WorldCurrencyUI.h"

#include "engine/Debug.h"
#include "engine/Instantiate.h"
#include "engine/Transform.h"
#include "engine/TypeRegistration.h"
#include "gameplay/player/CurrencyData.h"
#include "gameplay/player/MainCamera.h"

void WorldCurrencyUI::Awake() {
    FollowCamera::Awake();
    m_BaseScale = GetTransform()->LocalScale();
    if (engine::UI::Canvas* canvas = m_Canvas.Get()) {
        if (MainCamera* camera = m_MainCamera.Get()) canvas->SetWorldCamera(camera->m_Camera.Get());
    }
}

void WorldCurrencyUI::Start() {
    FollowCamera::Start();
    GetTransform()->SetLocalScale(m_BaseScale * CurrentZoomFactor());
}

void WorldCurrencyUI::OnCameraZoomFactorChanged(float _ZoomFactor) {
    FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
    GetTransform()->SetLocalScale(m_BaseScale * _ZoomFactor);
}

void WorldCurrencyUI::RegisterCurrency(const CurrencyData* _CurrencyData) {
    // Without a container the lines hang directly under this panel.
    engine::Transform* parent = m_CurrencyContainer ? m_CurrencyContainer.Get() : GetTransform();
    AddLine(_CurrencyData, parent);
}

// Builds the new line before looking for an old one, so a missing template returns null and leaves
// the registered line untouched. A replaced entry keeps its place in m_Currencies, and LineCount
// does not grow.
CurrencyLine* WorldCurrencyUI::AddLine(const CurrencyData* _CurrencyData, engine::Transform* _Parent) {
    if (!_CurrencyData) {
        engine::Debug::Log("Currency Data Missing for register");
        return nullptr;
    }
    CurrencyLine* line = m_CurrencyLinePrefab ? engine::Instantiate(m_CurrencyLinePrefab, _Parent) : nullptr;
    if (!line) {
        engine::Debug::LogError("[WorldCurrencyUI] " + GetGameObject()->Name() + " has no line template");
        return nullptr;
    }
    if (engine::Sprite* icon = _CurrencyData->m_Icon.Get()) line->SetIcon(icon);
    CurrencyStruct entry;
    // The reference type holds a non-const pointer, hence the cast; this class does not change the
    // asset through it.
    entry.m_Data = const_cast<CurrencyData*>(_CurrencyData);
    entry.m_Line = line;
    auto it = Find(_CurrencyData->Name());
    if (it != m_Currencies.end()) {
        // A resource registered again replaces its old line.
        if (CurrencyLine* old = it->second.m_Line.Get()) engine::Object::Destroy(old->GetGameObject());
        it->second = entry;
    } else {
        m_Currencies.emplace_back(_CurrencyData->Name(), entry);
    }
    return line;
}

// Linear search by exact name. Do not keep the iterator across an added or erased entry, since the
// vector may move its elements.
std::vector<std::pair<std::string, WorldCurrencyUI::CurrencyStruct>>::iterator WorldCurrencyUI::Find(
    const std::string& _Name) {
    for (auto it = m_Currencies.begin(); it != m_Currencies.end(); ++it)
        if (it->first == _Name) return it;
    return m_Currencies.end();
}

// Null covers two cases: no entry under the name, or an entry whose reference yields no line.
CurrencyLine* WorldCurrencyUI::GetLine(const std::string& _Name) const {
    for (const auto& [name, entry] : m_Currencies)
        if (name == _Name) return entry.m_Line.Get();
    return nullptr;
}

void WorldCurrencyUI::SetCurrency(const std::string& _Name, int32_t _Value) {
    if (CurrencyLine* line = GetLine(_Name))
        line->SetCount(_Value);
    else
        engine::Debug::LogWarning("[WorldCurrencyUI] no line for " + _Name);
}

void WorldCurrencyUI::SetCurrency(const std::string& _Name, const std::string& _Value) {
    if (CurrencyLine* line = GetLine(_Name))
        line->SetCount(_Value);
    else
        engine::Debug::LogWarning("[WorldCurrencyUI] no line for " + _Name);
}

// Switches only the line's object; the entry stays registered, so GetLine still finds it and
// LineCount still includes it.
void WorldCurrencyUI::EnableCurrency(const std::string& _Name, bool _Enable) {
    if (CurrencyLine* line = GetLine(_Name))
        line->GetGameObject()->SetActive(_Enable);
    else
        engine::Debug::LogWarning("[WorldCurrencyUI] no line for " + _Name);
}

void WorldCurrencyUI::EnableBackground(bool _Enable) {
    if (engine::GameObject* go = m_BackgroundGo.Get()) go->SetActive(_Enable);
}

void WorldCurrencyUI::Fields(engine::FieldVisitor& _Visitor) {
    FollowCamera::Fields(_Visitor);
    _Visitor.Field("m_Canvas", m_Canvas);
    _Visitor.Field("m_BackgroundGo", m_BackgroundGo);
    _Visitor.Field("m_CurrencyLinePrefab", m_CurrencyLinePrefab);
    _Visitor.Field("m_CurrencyContainer", m_CurrencyContainer);
}

OUTPOST_REGISTER_COMPONENT(WorldCurrencyUI)
