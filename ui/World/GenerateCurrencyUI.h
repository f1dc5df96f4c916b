#pragma once

#include <cstdint>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"
#include "engine/Vector3.h"
#include "gameplay/world/GenerateCurrency.h"
#include "ui/World/FollowCamera.h"

class CurrencyData;

// The stock gauge over a machine: the resource's icon, count / capacity in plain numbers,
// and the production gauge coloured by its state (full, golden, normal).
class GenerateCurrencyUI : public FollowCamera {
public:
    engine::Ref<engine::GameObject> m_Container;
    engine::Ref<engine::UI::Image> m_CurrencyIcon;
    engine::Ref<engine::UI::Text> m_CurrencyAmount;
    engine::Ref<engine::UI::Image> m_FillImage;
    engine::Color m_FillNormalColor = engine::Color::White();
    engine::Color m_FillGoldenColor{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Color m_FillFullColor{0.9f, 0.25f, 0.2f, 1.0f};
    engine::Vector3 m_BaseScale = engine::Vector3::One();

    void SetEnabled(bool _Enable);
    void InitCurrency(const CurrencyData* _CurrencyData);
    void SetCurrency(int32_t _Count, int32_t _MaxCapacity);
    void SetFillAmount(float _Fill);
    void RefreshFillColor(bool _IsFull, bool _IsGolden);
    // Follows its machine's gauge state: shown or hidden, the count, fill and colour.
    void Apply(const GenerateCurrency::GaugeState& _State);

    void OnCameraZoomFactorChanged(float _ZoomFactor) override;
    void Awake() override;
    void Fields(engine::FieldVisitor& _Visitor) override;
};
