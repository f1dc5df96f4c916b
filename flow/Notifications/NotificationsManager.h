#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/FieldVisitor.h"
#include "engine/Ref.h"
#include "platform/device/LocalNotifications.h"

// Schedules the Android local notifications: at each start of the application every
// earlier reminder is dropped and three re-engagement reminders are scheduled, plus one for
// the daily reward when it is far enough off; each claim of the daily reward adds a reminder
// for the next one. Created once per run; keeps itself and its static instance across
// scene loads.
class NotificationsManager : public engine::Behaviour {
public:
    // One notification text.
    struct Notif {
        std::string m_Title;
        std::string m_Content;
        void Fields(engine::FieldVisitor& _Visitor) {
            _Visitor.Field("m_Title", m_Title);
            _Visitor.Field("m_Content", m_Content);
        }
    };

    static constexpr const char* c_AndroidChannelId = "Android_channel";
    static constexpr const char* c_SmallIcon = "small_icon";
    static constexpr const char* c_LargeIcon = "large_icon";

    // Designer-set. The extractor also reads the first delay for its offline production.
    int32_t m_NbHourBeforeFirstNotification = 6;
    // The daily-reward reminder at start is scheduled only when more hours than this remain.
    int32_t m_NbHourLimitForDailyReward = 0;
    std::vector<Notif> m_6HourNotifs;
    std::vector<Notif> m_12HourNotifs;
    std::vector<Notif> m_36HourNotifs;
    std::vector<Notif> m_DailyRewardAvailableNotif;

    platform::NotificationChannel m_AndroidNotifChannel;

    // The instance, or null before creation (and once destroyed).
    static NotificationsManager* Instance() { return instance.Get(); }

    // One notification at local now + _HourCount hours + _MinCount minutes (_Subtitle is
    // not shown).
    void SendNotification(const std::string& _Title, const std::string& _Subtitle, const std::string& _Desc,
                          int32_t _HourCount, int32_t _MinCount);
    // Every notification of the application, scheduled or shown.
    void CancelNotifications();
    // A reminder for the moment the daily reward becomes claimable (nothing when it already is).
    void SendDailyRewardNotification();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& _Visitor) override;

private:
    // Follows the claims of the shop manager of the scene now loaded.
    void FollowDailyRewardClaims();
    // A random entry of the list, or null (with a warning) when the list is empty.
    const Notif* PickRandom(const std::vector<Notif>& _Notifs, const char* _What);
    // Schedules `_Notif` once the remaining time `_Remaining` has passed, in whole hours
    // and minutes.
    void ScheduleIn(const Notif& _Notif, platform::TimeSpan _Remaining);

    static inline engine::Ref<NotificationsManager> instance;
    engine::Subscription m_DailyRewardClaimed;
    engine::Subscription m_SceneLoaded;
};
