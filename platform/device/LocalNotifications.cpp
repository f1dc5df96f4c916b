/*
 * Keeps channels, a scheduled list, a displayed list and a call log behind one mutex. A channel
 * has to be registered before anything can be sent on it. A send adds to the scheduled list, which
 * is kept sorted by fire time, and DeliverDue moves due entries from its front to the displayed
 * list. Queries return copies, so callers hold no references into the guarded vectors.
 */
#include "platform/device/LocalNotifications.h"

#include <algorithm>

#include "engine/Debug.h"

namespace platform {

LocalNotifications& LocalNotifications::Instance() {
    // Allocated once and never deleted, so the instance stays usable while other static objects
    // are being destroyed at exit.
    static LocalNotifications* centre = new LocalNotifications();
    return *centre;
}

void LocalNotifications::Reset() {
    std::lock_guard lock(m_mutex);
    m_channels.clear();
    m_scheduled.clear();
    m_displayed.clear();
    m_calls.clear();
    m_nextId = 1;
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back("RegisterChannel " + channel.id);
    auto it = std::find_if(m_channels.begin(), m_channels.end(), [&](const auto& c) { return c.id == channel.id; });
    // Registering an id again overwrites the stored channel in place, which keeps ids unique.
    if (it != m_channels.end()) {
        *it = channel;
    } else {
        m_channels.push_back(channel);
    }
}

std::optional<NotificationChannel> LocalNotifications::Channel(const std::string& id) const {
    std::lock_guard lock(m_mutex);
    for (const auto& c : m_channels) {
        if (c.id == id) return c;
    }
    return std::nullopt;
}

int32_t LocalNotifications::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    std::lock_guard lock(m_mutex);
    bool known = std::any_of(m_channels.begin(), m_channels.end(), [&](const auto& c) { return c.id == channelId; });
    if (!known) {
        m_calls.push_back("Send dropped: no channel " + channelId);
        engine::Debug::LogWarning("No notification channel \"" + channelId + "\"; the notification is dropped");
        // Ids start at 1, so 0 can mean dropped; no id is used up.
        return 0;
    }
    PostedNotification posted{m_nextId++, channelId, notification};
    m_calls.push_back("Send " + std::to_string(posted.id));
    m_scheduled.push_back(posted);
    // The stable sort keeps send order among equal fire times. DeliverDue relies on the earliest
    // entry being first.
    std::stable_sort(m_scheduled.begin(), m_scheduled.end(),
                     [](const auto& a, const auto& b) { return a.notification.fireTime < b.notification.fireTime; });
    return posted.id;
}

void LocalNotifications::CancelAllScheduledNotifications() {
    std::lock_guard lock(m_mutex);
    m_calls.push_back("CancelAllScheduled");
    m_scheduled.clear();
}

void LocalNotifications::CancelAllDisplayedNotifications() {
    std::lock_guard lock(m_mutex);
    m_calls.push_back("CancelAllDisplayed");
    m_displayed.clear();
}

std::vector<PostedNotification> LocalNotifications::Scheduled() const {
    std::lock_guard lock(m_mutex);
    return m_scheduled;
}

std::vector<PostedNotification> LocalNotifications::Displayed() const {
    std::lock_guard lock(m_mutex);
    return m_displayed;
}

size_t LocalNotifications::DeliverDue(DateTime localNow) {
    std::lock_guard lock(m_mutex);
    size_t delivered = 0;
    // The comparison is inclusive: with fire times 9:00, 10:00 and 11:00 and localNow at 10:00,
    // two entries move and the third ends the loop.
    while (!m_scheduled.empty() && m_scheduled.front().notification.fireTime <= localNow) {
        m_displayed.push_back(m_scheduled.front());
        m_scheduled.erase(m_scheduled.begin());
        ++delivered;
    }
    return delivered;
}

std::vector<std::string> LocalNotifications::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

}  // namespace platform
