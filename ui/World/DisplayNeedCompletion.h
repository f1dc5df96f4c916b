#pragma once

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "engine/UI/Image.h"

class NeedCurrency;

// The round progress gauge of a need spot: follows the need it was given and shows how
// much of it is paid; once the element's need is complete it shows full and stays hidden
// until it is given another need.
class DisplayNeedCompletion : public engine::Behaviour {
public:
    enum class State : int32_t { NOT_VISIBLE = 0, VISIBLE_FAR = 1, VISIBLE_NEAR = 2 };

    // Designer-set.
    engine::Ref<engine::UI::Image> m_FillImage;
    engine::Ref<engine::GameObject> m_Container;

    // A current-goal gauge shows from afar.
    bool m_IsCurrentGoal = false;

    // Follows _NeedCurrency: with _Immediate the fill jumps to the current progress.
    void Init(NeedCurrency* _NeedCurrency, bool _Immediate);
    // Full, hidden, and deaf to the need until the next Init.
    void NeedCompleted();
    void SetIsCurrentGoal(bool _IsGoal);

    float Fill() const { return m_Fill; }
    bool IsCompleted() const { return m_IsCompleted; }
    State GetState() const { return m_State; }
    NeedCurrency* GetNeed() const { return m_Need.Get(); }

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void OnNeedChanged();
    void SetFill(float _Fill);
    void SetState(State _State);

    engine::Ref<NeedCurrency> m_Need;
    engine::Subscription m_NeedChanged;
    float m_Fill = 0.0f;
    bool m_IsCompleted = false;
    State m_State = State::NOT_VISIBLE;
};
