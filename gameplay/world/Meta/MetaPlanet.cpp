/*
 * Switches a planet between its inactive and active looks and can make it pulse. SetActive first
 * stops any activation under way, then either sets the final look directly or starts two routines
 * side by side: one blends texture and colour, the other starts one PropSwap after another. Each
 * swap records its forms' scales in m_Swaps, so that StopActivation can give them back if it is
 * cut short. The pulse runs apart from all this and scales the planet's own transform.
 */
#include "gameplay/world/Meta/MetaPlanet.h"

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Time.h"
#include "engine/TypeRegistration.h"

namespace {

// t advanced by one frame over a duration; a duration of zero or less ends at once.
float Advance(float _T, float _Duration) {
    // A 0.02 s frame over a 2 s duration adds 0.01. The result may pass 1, as nothing caps it
    // here.
    return _Duration > 0.0f ? _T + engine::Time::DeltaTime() / _Duration : engine::Mathf::Max(_T, 1.0f);
}

void ShowForm(engine::Transform* _Form, bool _Show) {
    if (_Form) _Form->GetGameObject()->SetActive(_Show);
}

}  // namespace

void MetaPlanet::MetaProp::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_InactiveProp", m_InactiveProp);
    _Visitor.Field("m_ActiveProp", m_ActiveProp);
}

engine::Material* MetaPlanet::PlanetMaterial() {
    engine::MeshRenderer* renderer = m_PlanetRenderer.Get();
    return renderer ? renderer->GetMaterial() : nullptr;
}

bool MetaPlanet::IsActivating() const {
    // The props routine may end while its last swaps still run, so each swap is asked as well.
    if (m_TextureActivation.IsRunning() || m_PropsActivation.IsRunning()) return true;
    for (const Swap& swap : m_Swaps)
        if (swap.m_Routine.IsRunning()) return true;
    return false;
}

void MetaPlanet::StopActivation() {
    if (m_TextureActivation.IsRunning()) StopRoutine(m_TextureActivation);
    if (m_PropsActivation.IsRunning()) StopRoutine(m_PropsActivation);
    // m_Swaps is filled only when a props activation starts, so its length may differ from
    // m_Props; the loop stays within both.
    for (size_t k = 0; k < m_Swaps.size() && k < m_Props.size(); ++k) {
        Swap& swap = m_Swaps[k];
        if (!swap.m_Routine.IsRunning()) continue;
        StopRoutine(swap.m_Routine);
        // An interrupted swap gives both forms back their own size.
        if (engine::Transform* form = m_Props[k].m_InactiveProp.Get()) form->SetLocalScale(swap.m_InactiveScale);
        if (engine::Transform* form = m_Props[k].m_ActiveProp.Get()) form->SetLocalScale(swap.m_ActiveScale);
    }
}

void MetaPlanet::SetActive(bool _Active, bool _Immediate) {
    // Stopping comes first: an old routine would keep writing over the new look, and new swaps
    // would record half-changed scales as the forms' own.
    StopActivation();
    engine::Material* material = PlanetMaterial();
    if (material) {
        // Both textures are set even for an immediate change, because c_TexLerp blends between the
        // two slots.
        material->SetTexture(c_InactiveTexSlot, m_InactiveTexture.Get());
        material->SetTexture(c_ActiveTexSlot, m_ActiveTexture.Get());
    }
    // Only activation is animated; deactivation is immediate whatever _Immediate says.
    if (_Active && !_Immediate) {
        m_TextureActivation = StartRoutine(TextureActivation());
        m_PropsActivation = StartRoutine(PropsActivation());
        return;
    }
    for (const MetaProp& prop : m_Props) {
        ShowForm(prop.m_InactiveProp.Get(), !_Active);
        ShowForm(prop.m_ActiveProp.Get(), _Active);
    }
    if (material) {
        material->SetMainColor(_Active ? m_ActiveColor : m_InactiveColor);
        material->SetFloat(c_TexLerp, _Active ? 1.0f : 0.0f);
    }
}

engine::Routine MetaPlanet::TextureActivation() {
    float t = 0.0f;
    // The body runs before the test, so a zero duration still writes one full blend step.
    do {
        t = Advance(t, m_ActivationDuration);
        // The material is fetched anew each frame, so a renderer lost during a wait only skips the
        // writes.
        if (engine::Material* material = PlanetMaterial()) {
            // The blend value follows t as it is; only the colour is held to the two looks.
            material->SetFloat(c_TexLerp, t);
            material->SetMainColor(engine::Color::Lerp(m_InactiveColor, m_ActiveColor, t));
        }
        co_await engine::NextFrame();
    } while (t < 1.0f);
    if (engine::Material* material = PlanetMaterial()) material->SetMainColor(m_ActiveColor);
}

engine::Routine MetaPlanet::PropsActivation() {
    const int32_t count = static_cast<int32_t>(m_Props.size());
    if (count == 0) co_return;
    // Sized in full before any swap starts, because each PropSwap writes into its own element
    // through a reference and resizing could move it.
    m_Swaps.assign(static_cast<size_t>(count), Swap{});
    // Four props over 2 s start at 0, 0.5, 1 and 1.5 s. Each swap then takes its own
    // m_PropActivationDuration, so the last may finish after the texture blend.
    const float interval = m_ActivationDuration / static_cast<float>(count);
    for (int32_t k = 0; k < count; ++k) {
        m_Swaps[static_cast<size_t>(k)].m_Routine = StartRoutine(PropSwap(k));
        co_await engine::WaitForSeconds(interval);
    }
}

engine::Routine MetaPlanet::PropSwap(int32_t _Index) {
    const size_t index = static_cast<size_t>(_Index);
    engine::Transform* inactive = m_Props[index].m_InactiveProp.Get();
    engine::Transform* active = m_Props[index].m_ActiveProp.Get();
    Swap& remembered = m_Swaps[index];
    // Recorded before the first scaling, so an interrupted swap can restore them; a missing form
    // gets a scale of one as a filler.
    remembered.m_InactiveScale = inactive ? inactive->LocalScale() : engine::Vector3::One();
    remembered.m_ActiveScale = active ? active->LocalScale() : engine::Vector3::One();
    // Local copies serve the rest of the routine, so after the first wait it no longer relies on
    // the reference into m_Swaps.
    const engine::Vector3 inactiveScale = remembered.m_InactiveScale;
    const engine::Vector3 activeScale = remembered.m_ActiveScale;
    if (inactive) {
        inactive->SetLocalScale(inactiveScale);
        ShowForm(inactive, true);
    }
    ShowForm(active, true);
    float t = 0.0f;
    do {
        t = Advance(t, m_PropActivationDuration);
        // Neither t nor the curve is held to 0..1: a curve may overshoot for a bounce.
        inactive = m_Props[index].m_InactiveProp.Get();
        active = m_Props[index].m_ActiveProp.Get();
        // At t = 0.5 the inactive form is at 0.505 of its recorded scale. The active form is at
        // 0.01 of its own where the curve gives 0, and at full scale where it gives 1.
        if (inactive) inactive->SetLocalScale(inactiveScale * (1.0f - 0.99f * t));
        if (active) active->SetLocalScale(activeScale * (0.01f + 0.99f * m_PropActivationCurve.Evaluate(t)));
        co_await engine::NextFrame();
    } while (t < 1.0f);
    // Both forms stay visible during the swap; the inactive one is hidden only once t has reached
    // 1.
    ShowForm(m_Props[index].m_InactiveProp.Get(), false);
}

void MetaPlanet::PlayPulse() {
    // A running pulse is left alone: a second one would take a scale from mid-pulse as its base,
    // and both would write to the same transform.
    if (m_Pulse.IsRunning()) return;
    m_Pulse = StartRoutine(Pulse());
}

engine::Routine MetaPlanet::Pulse() {
    const engine::Vector3 scale = GetTransform()->LocalScale();
    float t = 0.0f;
    // The pulse has no end of its own and repeats until the routine is stopped from outside.
    for (;;) {
        t = Advance(t, m_PulseDuration);
        // Unlike the prop curve, this one is held to 0..1, so the scale stays between the base and
        // the factor. With a factor of 1.2 and a curve value of 0.5 the planet is at 1.1 times its
        // base.
        const float k = engine::Mathf::Clamp01(m_PulseCurve.Evaluate(t));
        GetTransform()->SetLocalScale(scale * (1.0f + (m_PulseScaleFactor - 1.0f) * k));
        co_await engine::NextFrame();
        // Reset after the wait, so the end of the curve is shown for a frame. With a zero duration
        // t is 1 at every step and the planet holds the curve's end value.
        if (t >= 1.0f) t = 0.0f;
    }
}

// Routine handles and recorded scales are not visited; they are run-time state that SetActive and
// PlayPulse create anew.
void MetaPlanet::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_PlanetRenderer", m_PlanetRenderer);
    _Visitor.Field("m_Props", m_Props);
    _Visitor.Field("m_InactiveTexture", m_InactiveTexture);
    _Visitor.Field("m_ActiveTexture", m_ActiveTexture);
    _Visitor.Field("m_InactiveColor", m_InactiveColor);
    _Visitor.Field("m_ActiveColor", m_ActiveColor);
    _Visitor.Field("m_ActivationDuration", m_ActivationDuration);
    _Visitor.Field("m_PropActivationDuration", m_PropActivationDuration);
    _Visitor.Field("m_PropActivationCurve", m_PropActivationCurve);
    _Visitor.Field("m_PulseDuration", m_PulseDuration);
    _Visitor.Field("m_PulseScaleFactor", m_PulseScaleFactor);
    _Visitor.Field("m_PulseCurve", m_PulseCurve);
}

OUTPOST_REGISTER_COMPONENT(MetaPlanet)
