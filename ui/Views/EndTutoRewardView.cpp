/*
 * Registers the claim handler under its method name, so that a button can reach it; a claim merely
 * calls Hide.
 */
#include "ui/Views/EndTutoRewardView.h"

#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(EndTutoRewardView)
[[maybe_unused]] static const bool s_EndTutoRewardViewMethods = [] {
    engine::MethodRegistry::Register("OnClaimButton", &EndTutoRewardView::OnClaimButton);
    return true;
}();

void EndTutoRewardView::OnClaimButton() { Hide(); }
