/*
 * Darkens the planet-map screen to black in a coroutine and then raises onLoadLevel; PlayLoading
 * is the way in. The handle m_Loading keeps it to one fade at a time. Background and text are both
 * optional: with either one missing, the timing and the event stay the same.
 */
#include "ui/Views/MetaView.h"

#include "engine/Color.h"
#include "engine/Debug.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"

OUTPOST_REGISTER_COMPONENT(MetaView)

void MetaView::Awake() {
    View::Awake();
    if (m_LoadingBackground) m_LoadingBackground->SetEnabled(false);
    if (m_LoadingText) m_LoadingText->SetEnabled(false);
}

void MetaView::PlayLoading() {
    // A second call starts the fade over; left running, the first one would raise onLoadLevel as
    // well.
    if (m_Loading.IsRunning()) StopRoutine(m_Loading);
    if (!GetGameObject() || !GetGameObject()->ActiveInHierarchy()) {
        // The fade belongs to the screen: without it shown, the next level still loads.
        engine::Debug::LogWarning("[MetaView] PlayLoading while the screen is not shown: loading at once");
        onLoadLevel.Invoke();
        return;
    }
    m_Loading = StartRoutine(Loading());
}

engine::Routine MetaView::Loading() {
    float t = 0.0f;
    if (m_LoadingBackground) {
        m_LoadingBackground->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
        m_LoadingBackground->SetEnabled(true);
    }
    while (t < 1.0f) {
        co_await engine::NextFrame();
        // With a duration of 2 and a frame of 0.5 s, t grows by 0.25. A duration of zero or less
        // ends the fade after one frame and avoids the division.
        t = m_LoadingDuration > 0.0f ? t + engine::Time::DeltaTime() / m_LoadingDuration : 1.0f;
        if (m_LoadingBackground) m_LoadingBackground->SetColor(engine::Color(0.0f, 0.0f, 0.0f, engine::Mathf::Clamp01(t)));
    }
    if (m_LoadingText) m_LoadingText->SetEnabled(true);
    co_await engine::WaitForSeconds(c_DelayBeforeLoad);
    onLoadLevel.Invoke();
}

void MetaView::Fields(engine::FieldVisitor& _Visitor) {
    View::Fields(_Visitor);
    _Visitor.Field("m_LoadingBackground", m_LoadingBackground);
    _Visitor.Field("m_LoadingText", m_LoadingText);
    _Visitor.Field("m_LoadingDuration", m_LoadingDuration);
}
