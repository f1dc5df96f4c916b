/*
 * Opens the survey address or just closes the pop-up, through two handlers registered by name for
 * its buttons.
 */
#include "ui/Views/SurveyPopup.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/MethodRegistry.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(SurveyPopup)
[[maybe_unused]] static const bool s_SurveyMethods = [] {
    engine::MethodRegistry::Register("OnSurveyButton", &SurveyPopup::OnSurveyButton);
    engine::MethodRegistry::Register("OnCloseButton", &SurveyPopup::OnCloseButton);
    return true;
}();

void SurveyPopup::OnSurveyButton() {
    // An empty address only logs a warning; the pop-up still hides, so the player is not left on
    // it.
    if (m_SurveyUrl.empty())
        engine::Debug::LogWarning("[SurveyPopup] No survey address is set");
    else
        engine::Application::OpenURL(m_SurveyUrl);
    Hide();
}

void SurveyPopup::OnCloseButton() { Hide(); }

void SurveyPopup::Fields(engine::FieldVisitor& _Visitor) {
    View::Fields(_Visitor);
    _Visitor.Field("m_SurveyUrl", m_SurveyUrl);
}
