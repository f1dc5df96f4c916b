#pragma once

#include <functional>
#include <string>

#include "engine/Event.h"
#include "ui/Views/View.h"

class RVBonusData;
namespace engine {
class GameObject;
namespace UI {
class Image;
class Text;
}
}  // namespace engine

// The offer pop-up of a rewarded-video bonus: the bonus's look and description with one
// claim button (free trial, held ticket, video, or a loading one while no video is ready)
// and a close button. It holds the astronaut from its show to its hide.
class FreeTrialView : public View<FreeTrialView> {
public:
    engine::Ref<engine::GameObject> freeTrialButton;
    engine::Ref<engine::GameObject> rvButton;
    engine::Ref<engine::GameObject> rvLoadingButton;
    engine::Ref<engine::GameObject> ticketButton;
    engine::Ref<engine::UI::Image> mainIcon;
    engine::Ref<engine::UI::Text> titleText;
    engine::Ref<engine::UI::Text> descriptionText;
    engine::Ref<engine::UI::Image> topGradient;
    engine::Ref<engine::UI::Image> midGradient;
    engine::Ref<engine::UI::Image> botGradient;
    std::function<void()> OnClaim;
    std::function<void()> OnClose;
    bool _hasFreeTrial = false;

    static constexpr const char* c_BlockOwner = "FreeTrialView";

    void SetData(bool _HasFreeTrial, RVBonusData* _BonusData, std::function<void()> _OnClaim,
                 std::function<void()> _OnClose);
    void Show() override;
    void Hide() override;
    void OnClaimButton();
    void OnCloseButton();
    void UpdateButtons();
    // "{0}" of the format takes the value: the data's description value, else its duration
    // in whole minutes (halves to even).
    static std::string Description(const std::string& _Format, const RVBonusData& _Data);

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    void Release();
    engine::Subscription m_RVListener;
    bool m_IsHolding = false;
};
