#pragma once

#include <string>

#include "ui/Views/View.h"

// A survey invitation: its button opens the survey form, then the pop-up hides; the close
// button hides it.
class SurveyPopup : public View<SurveyPopup> {
public:
    // The survey form's web address (designer-set).
    std::string m_SurveyUrl;

    void OnSurveyButton();
    void OnCloseButton();

    void Fields(engine::FieldVisitor& _Visitor) override;
};
