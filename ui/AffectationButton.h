#pragma once

#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

class AffectationUI;

// One resource of a HUB worker house's panel: its icon on a background that tells whether
// it is the worker's resource; a tap assigns it.
class AffectationButton : public engine::Behaviour {
public:
    // Designer-set.
    engine::Ref<engine::UI::Image> m_Icon;
    engine::Ref<engine::UI::Image> m_Background;
    engine::Ref<engine::Sprite> m_UnselectedBgSprite;
    engine::Ref<engine::Sprite> m_SelectedBgSprite;
    engine::Ref<engine::UI::Button> m_Button;

    // Run time.
    int32_t m_Index = -1;
    engine::Ref<AffectationUI> m_AffectationUI;
    bool m_IsSelected = false;

    void Init(AffectationUI* _UI, int32_t _Index, engine::Sprite* _Sprite);
    void SetSelected(bool _Selected);
    bool IsSelected() const { return m_IsSelected; }
    void OnButtonClicked();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    uint64_t m_Click = 0;
};
