/*
 * Turns the engine's focus and pause callbacks into foreground changes for a stopwatch source. The
 * source is held weakly, so the scene object does not keep it alive, and reports after its end go
 * nowhere.
 */
#include "sdk/foundation/Stopwatch/ForegroundOnlyStopwatchMonitor.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "sdk/foundation/Stopwatch/ForegroundOnlyStopwatchSource.h"

namespace Nuvio::Sdk::Foundation {

ForegroundOnlyStopwatchMonitor::ForegroundOnlyStopwatchMonitor(std::weak_ptr<detail::StopwatchSourceState> _source)
    : m_Source(std::move(_source)) {}

bool ForegroundOnlyStopwatchMonitor::CreateFor(std::weak_ptr<detail::StopwatchSourceState> _source) {
    if (!engine::Runtime::TryCurrent()) return false;
    auto* object = engine::GameObject::Create(c_ObjectName);
    object->SetHideFlags(engine::HideFlags::HideAndDontSave);
    engine::Object::DontDestroyOnLoad(object);
    return object->AddComponent<ForegroundOnlyStopwatchMonitor>(std::move(_source)) != nullptr;
}

void ForegroundOnlyStopwatchMonitor::Apply(bool _foreground) {
    // Losing focus and being paused can both arrive for one switch to the background; the second
    // is dropped here.
    if (_foreground == m_Foreground) return;
    m_Foreground = _foreground;
    ForegroundOnlyStopwatchSource::ReportForeground(m_Source, _foreground);
}

// Clears the source's created flag, so a later StartNew builds another monitor.
void ForegroundOnlyStopwatchMonitor::OnDestroy() { ForegroundOnlyStopwatchSource::ReportMonitorGone(m_Source); }

}  // namespace Nuvio::Sdk::Foundation
