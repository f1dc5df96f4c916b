#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CurrencyData;
namespace engine {
class Collider;
class GameObject;
class Transform;
namespace UI {
class Image;
class Text;
}
}  // namespace engine

// The asteroid: it flies across the screen (parented to the camera) for a while with a
// resource reward; a tap on it (the camera ray hitting its touch collider) parks it and
// pays the reward for a held ticket or a rewarded video.
class BonusCurrencyPack : public engine::Behaviour {
public:
    struct Anchor {
        engine::Vector3 m_Offset;
        engine::Vector3 m_Direction;
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_Offset", m_Offset);
            _Visitor.Field("m_Direction", m_Direction);
        }
    };

    engine::Ref<engine::GameObject> m_TicketContainer;
    engine::Ref<engine::GameObject> m_RVContainer;
    engine::Ref<engine::GameObject> m_LoadingContainer;
    engine::Ref<engine::UI::Image> m_AsteroidIcon;
    engine::Ref<engine::Transform> m_FXTr;
    engine::Ref<engine::UI::Text> m_CurrencyAmountText;
    engine::Ref<engine::UI::Image> m_CurrencyIcon;
    std::vector<Anchor> m_Anchors;
    engine::Ref<engine::Collider> m_TouchTrigger;
    float m_AvailabilityDuration = 8.0f;
    engine::Color m_InactiveColor{0.5f, 0.5f, 0.5f, 1.0f};

    // Run time.
    bool m_IsPlaying = false;
    int32_t m_PickedAnchor = 0;
    std::string m_RVName;
    engine::Ref<CurrencyData> m_CurrencyType;
    int32_t m_CurrencyAmount = 0;
    bool m_IsRVAvailable = false;
    bool m_IsInteractable = false;
    float m_Progress = 0.0f;
    bool m_IsParked = false;

    static constexpr float c_TouchDistance = 100.0f;

    void Play(const std::string& _RVName, CurrencyData* _CurrencyType, int32_t _CurrencyAmount,
              engine::Transform* _Parent);
    void Refresh();
    // A screen point tapped: true when the ray hit the asteroid and it reacted.
    bool OnTap(engine::Vector2 _ScreenPos);
    void Grant();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    engine::Subscription m_RVListener;
    bool m_Granted = false;
};
