/*
 * Turns consent enum values into their enumerator names, returned as string literals that the
 * caller must not free.
 */
#include "sdk/foundation/Orbix/Privacy/ConsentTypes.h"

namespace RavuvEvora::Orbix::Privacy {

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::NotDetermined: return "NotDetermined";
        case ConsentStatus::Denied: return "Denied";
        case ConsentStatus::Restricted: return "Restricted";
        case ConsentStatus::Granted: return "Granted";
    }
    // Reached only by a value outside the enumerators, such as 7 cast to ConsentStatus.
    return "NotDetermined";
}

const char* ToString(ConsentKind kind) {
    switch (kind) {
        case ConsentKind::TermsAndConditions: return "TermsAndConditions";
        case ConsentKind::Tracking: return "Tracking";
        case ConsentKind::AboveRequiredAge: return "AboveRequiredAge";
        case ConsentKind::AdsTailoring: return "AdsTailoring";
    }
    // Likewise, 4 cast to ConsentKind reads as TermsAndConditions.
    return "TermsAndConditions";
}

}  // namespace RavuvEvora::Orbix::Privacy
