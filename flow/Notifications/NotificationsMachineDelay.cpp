// The machines of the world fill their stock for good after the time of the first local
// notification away ("your extractors are full"); they ask that delay of the notification
// manager through this link, since they sit below it.
#include "flow/Notifications/NotificationsManager.h"
#include "gameplay/world/GenerateCurrency.h"

namespace {
int32_t HoursBeforeFirstNotification() {
    NotificationsManager* notifications = NotificationsManager::Instance();
    return notifications ? notifications->m_NbHourBeforeFirstNotification : GenerateCurrency::c_DefaultHoursBeforeFullStock;
}

[[maybe_unused]] const bool s_Linked = (GenerateCurrency::s_HoursBeforeFullStock = &HoursBeforeFirstNotification, true);
}  // namespace
