/*
 * Passes each settings field to a visitor under its member name, and registers the type as a data
 * asset so that the engine knows it.
 */
#include "engine/UI/Document/PanelSettings.h"

#include "engine/FieldVisitor.h"
#include "engine/TypeRegistration.h"

namespace engine::UI::Doc {

void PanelSettings::Fields(FieldVisitor& v) {
    v.Field("m_ScaleMode", m_ScaleMode);
    v.Field("m_Scale", m_Scale);
    v.Field("m_ReferenceResolution", m_ReferenceResolution);
    v.Field("m_ScreenMatchMode", m_ScreenMatchMode);
    v.Field("m_Match", m_Match);
    v.Field("m_SortingOrder", m_SortingOrder);
}

}  // namespace engine::UI::Doc

OUTPOST_REGISTER_DATA_ASSET(engine::UI::Doc::PanelSettings)
