#pragma once

#include "ui/Views/View.h"

// The end-of-tutorial reward screen: shown once the tutorial missions are over; its claim
// button closes it (the reward itself is given by the mission that ends the tutorial).
class EndTutoRewardView : public View<EndTutoRewardView> {
public:
    void OnClaimButton();
};
