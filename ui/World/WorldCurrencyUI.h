#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/UI/Canvas.h"
#include "engine/Vector3.h"
#include "gameplay/player/IWorldCurrencyUI.h"
#include "ui/CurrencyLine.h"
#include "ui/World/FollowCamera.h"

class CurrencyData;

// A panel of resource lines in the world (what a need spot still asks, what a depot holds),
// keyed by the resource asset's name. It grows with the camera zoom.
class WorldCurrencyUI : public FollowCamera, public IWorldCurrencyUI {
public:
    struct CurrencyStruct {
        engine::Ref<CurrencyData> m_Data;
        engine::Ref<CurrencyLine> m_Line;
    };

    engine::Ref<engine::UI::Canvas> m_Canvas;
    engine::Ref<engine::GameObject> m_BackgroundGo;
    engine::TemplateRef<CurrencyLine> m_CurrencyLinePrefab;
    engine::Ref<engine::Transform> m_CurrencyContainer;
    engine::Vector3 m_BaseScale = engine::Vector3::One();
    // In registration order.
    std::vector<std::pair<std::string, CurrencyStruct>> m_Currencies;

    void Init(engine::Vector3 _LocalPos, engine::Vector2 _UIOffsets) override { FollowCamera::Init(_LocalPos, _UIOffsets); }
    void RegisterCurrency(const CurrencyData* _CurrencyData) override;
    // The count, abbreviated.
    void SetCurrency(const std::string& _Name, int32_t _Value) override;
    // A ready-made text, unchanged.
    void SetCurrency(const std::string& _Name, const std::string& _Value);
    void EnableCurrency(const std::string& _Name, bool _Enable) override;
    void EnableBackground(bool _Enable);

    // The line of a resource, or null.
    CurrencyLine* GetLine(const std::string& _Name) const;
    int32_t LineCount() const { return static_cast<int32_t>(m_Currencies.size()); }

    void OnCameraZoomFactorChanged(float _ZoomFactor) override;
    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

protected:
    // The new line under _Parent, with the resource's icon, stored under its name; null
    // (logged) for a missing resource.
    CurrencyLine* AddLine(const CurrencyData* _CurrencyData, engine::Transform* _Parent);
    std::vector<std::pair<std::string, CurrencyStruct>>::iterator Find(const std::string& _Name);
};
