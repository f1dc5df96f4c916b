#pragma once

#include <string>
#include <utility>

#include "platform/culture/TimeSpan.h"

// The rules shared by the wall-clock timers of bubble levels and repairs: the remote time
// chunk, the threshold under which no time cut is offered, the size of one cut, and the
// countdown text.
namespace UnlockTimer {

// The chunk rule applies (a positive chunk in minutes).
bool UseChunk();
// Minutes under which a timed level is not offered a cut.
float Threshold();
// For a timer in minutes: (true, timer) when one cut removes it whole, (false, chunk) when
// it takes one chunk off.
std::pair<bool, float> Reduction(float _TimerMinutes);
// "HH:MM:SS" from the whole hours left (a day shows as 24 and more) and the minutes and
// seconds; an elapsed time reads "00:00:00".
std::string Format(platform::TimeSpan _Remaining);

}  // namespace UnlockTimer
