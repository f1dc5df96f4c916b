/*
 * Supplies the settings and display text of a countdown. The settings functions ask the
 * RemoteConfigData instance at each call and fall back to DVR values when there is none.
 */
#include "gameplay/world/UnlockTimer.h"

#include <cstdint>
#include <cstdio>

#include "framework/Data/RemoteConfigData.h"
#include "framework/Tunables/DVR.h"

namespace UnlockTimer {

bool UseChunk() {
    const Data::RemoteConfigData* data = Data::RemoteConfigData::Instance();
    return data ? data->UseRvBubbleTimerTimeChunk() : DVR::RV_BUBBLETIMER_TIMECHUNK() > 0;
}

float Threshold() {
    const Data::RemoteConfigData* data = Data::RemoteConfigData::Instance();
    return data ? data->RVBubbleTimerThreshold() : static_cast<float>(DVR::RV_BUBBLETIMER_THRESHOLD());
}

std::pair<bool, float> Reduction(float _TimerMinutes) {
    const Data::RemoteConfigData* data = Data::RemoteConfigData::Instance();
    if (data) return data->GetBubbleRVTimeReduction(_TimerMinutes);
    const float chunk = static_cast<float>(DVR::RV_BUBBLETIMER_TIMECHUNK());
    // With a chunk of 30, 60 minutes give {false, 30} and 59 give {true, 59}: true goes with the
    // whole time.
    if (_TimerMinutes >= 2 * chunk) return {false, chunk};
    return {true, _TimerMinutes};
}

std::string Format(platform::TimeSpan _Remaining) {
    if (_Remaining < platform::TimeSpan::Zero()) _Remaining = platform::TimeSpan::Zero();
    // Total hours keep full days in the text, so 26 h 5 min reads 26:05:00. A negative span was
    // raised to zero above and reads 00:00:00.
    const int64_t hours = static_cast<int64_t>(_Remaining.TotalHours());
    char text[48];
    std::snprintf(text, sizeof(text), "%02lld:%02d:%02d", static_cast<long long>(hours), _Remaining.Minutes(),
                  _Remaining.Seconds());
    return text;
}

}  // namespace UnlockTimer
