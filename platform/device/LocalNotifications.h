#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/culture/DateTime.h"

namespace platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    std::string group;
    int32_t importance = 3;  // 4: high
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = true;
    std::vector<int64_t> vibrationPattern;
    int32_t lockScreenVisibility = 0;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    DateTime fireTime;  // local wall-clock time
};

struct PostedNotification {
    int32_t id = 0;
    std::string channelId;
    LocalNotification notification;
};

// The Android notification centre of the application: channels, scheduled and shown
// notifications, and a log of every call ("RegisterChannel <id>", "Send <id>", ...).
// Notifications outlive the application; DeliverDue moves those whose time has come to
// the shown list, as the phone would.
class LocalNotifications {
public:
    static LocalNotifications& Instance();
    void Reset();

    void RegisterChannel(const NotificationChannel& channel);
    std::optional<NotificationChannel> Channel(const std::string& id) const;
    // Schedules the notification and returns its id; on an unregistered channel Android
    // drops it (nothing is scheduled, the call is logged) and 0 is returned.
    int32_t SendNotification(const LocalNotification& notification, const std::string& channelId);
    void CancelAllScheduledNotifications();
    void CancelAllDisplayedNotifications();
    void CancelAllNotifications() {
        CancelAllScheduledNotifications();
        CancelAllDisplayedNotifications();
    }

    std::vector<PostedNotification> Scheduled() const;  // by fire time
    std::vector<PostedNotification> Displayed() const;
    size_t DeliverDue(DateTime localNow);
    std::vector<std::string> Calls() const;

private:
    LocalNotifications() = default;
    mutable std::mutex m_mutex;
    std::vector<NotificationChannel> m_channels;
    std::vector<PostedNotification> m_scheduled;
    std::vector<PostedNotification> m_displayed;
    std::vector<std::string> m_calls;
    int32_t m_nextId = 1;
};

}  // namespace platform
