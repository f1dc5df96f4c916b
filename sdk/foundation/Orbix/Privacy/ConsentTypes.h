/*
 * Defines the consent statuses and kinds that providers and the privacy service exchange, with
 * explicit int32_t values and text forms for both.
 */
#pragma once

#include <cstdint>

namespace RavuvEvora::Orbix::Privacy {

enum class ConsentStatus : int32_t { NotDetermined = 0, Denied = 1, Restricted = 2, Granted = 3 };
enum class ConsentKind : int32_t { TermsAndConditions = 0, Tracking = 1, AboveRequiredAge = 2, AdsTailoring = 3 };

const char* ToString(ConsentStatus status);
const char* ToString(ConsentKind kind);

}  // namespace RavuvEvora::Orbix::Privacy
