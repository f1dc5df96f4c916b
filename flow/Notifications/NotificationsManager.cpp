/*
 * Schedules local reminders on the device: a fresh set at each start, and one more whenever the
 * daily reward is claimed. Awake registers the channel and follows the shop's claim event, then
 * Start clears what was pending and books new reminders. Texts are drawn at random from designer
 * lists, and everything goes out through SendNotification, which turns a delay into a clock time.
 * The object outlives scene changes, so its link to the shop is renewed after each load.
 */
#include "flow/Notifications/NotificationsManager.h"

#include <cmath>

#include "engine/Debug.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "monetisation/Shop/IAPManager.h"
#include "platform/culture/DateTime.h"

namespace {

platform::LocalNotifications& Centre() { return platform::LocalNotifications::Instance(); }

}  // namespace

void NotificationsManager::Fields(engine::FieldVisitor& _Visitor) {
    _Visitor.Field("m_NbHourBeforeFirstNotification", m_NbHourBeforeFirstNotification);
    _Visitor.Field("m_NbHourLimitForDailyReward", m_NbHourLimitForDailyReward);
    _Visitor.Field("m_6HourNotifs", m_6HourNotifs);
    _Visitor.Field("m_12HourNotifs", m_12HourNotifs);
    _Visitor.Field("m_36HourNotifs", m_36HourNotifs);
    _Visitor.Field("m_DailyRewardAvailableNotif", m_DailyRewardAvailableNotif);
}

void NotificationsManager::Awake() {
    instance = this;
    engine::Object::DontDestroyOnLoad(GetGameObject());
    FollowDailyRewardClaims();
    // The shop manager lives with its scene: follow the new one after each load.
    m_SceneLoaded = engine::SceneManager::onSceneLoaded().Subscribe([this](engine::Scene*) { FollowDailyRewardClaims(); });

    // SendNotification posts under this channel's id, so the channel is registered here, before
    // Start books the first reminder.
    platform::NotificationChannel channel;
    channel.id = c_AndroidChannelId;
    channel.name = "Default android channel";
    channel.description = "Generic notifications";
    channel.group = "";
    channel.importance = 4;
    channel.canBypassDnd = false;
    channel.canShowBadge = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    channel.vibrationPattern.clear();
    channel.lockScreenVisibility = 0;
    m_AndroidNotifChannel = channel;
    Centre().RegisterChannel(m_AndroidNotifChannel);
}

// Dropping the old subscription first means that repeated calls for the same shop still leave one
// handler, hence one reminder per claim. Without a shop nothing is followed until a later scene
// load finds one.
void NotificationsManager::FollowDailyRewardClaims() {
    m_DailyRewardClaimed.Unsubscribe();
    if (IAPManager* shop = IAPManager::Instance()) {
        m_DailyRewardClaimed = shop->onDailyRewardClaimed.Subscribe([this] { SendDailyRewardNotification(); });
    }
}

// Both handlers capture this object, so they must not outlive it.
void NotificationsManager::OnDestroy() {
    m_SceneLoaded.Unsubscribe();
    m_DailyRewardClaimed.Unsubscribe();
}

void NotificationsManager::Start() {
    // Cancelling comes first: reminders booked by an earlier run would otherwise add to the new
    // ones, and a later cancel would wipe those booked below.
    CancelNotifications();
    // The delay for this list is the designer's hour count, whatever the list's name says; the
    // next two are fixed at 12 and 36 hours.
    if (const Notif* n = PickRandom(m_6HourNotifs, "first")) {
        SendNotification(n->m_Title, "", n->m_Content, m_NbHourBeforeFirstNotification, 0);
    }
    if (const Notif* n = PickRandom(m_12HourNotifs, "12-hour")) SendNotification(n->m_Title, "", n->m_Content, 12, 0);
    if (const Notif* n = PickRandom(m_36HourNotifs, "36-hour")) SendNotification(n->m_Title, "", n->m_Content, 36, 0);

    IAPManager* shop = IAPManager::Instance();
    platform::TimeSpan remaining = shop ? shop->GetDailyRewardRemainingTime() : platform::TimeSpan::Zero();
    // The whole time left counts, days included.
    if (remaining > platform::TimeSpan::Zero() && std::floor(remaining.TotalHours()) > m_NbHourLimitForDailyReward) {
        // Hours are floored and must exceed the limit: with a limit of 8, 8 h 59 min left books
        // nothing, while 9 h does.
        if (const Notif* n = PickRandom(m_DailyRewardAvailableNotif, "daily-reward")) ScheduleIn(*n, remaining);
    }
}

void NotificationsManager::SendDailyRewardNotification() {
    const Notif* n = PickRandom(m_DailyRewardAvailableNotif, "daily-reward");
    if (!n) return;
    IAPManager* shop = IAPManager::Instance();
    platform::TimeSpan remaining = shop ? shop->GetDailyRewardRemainingTime() : platform::TimeSpan::Zero();
    // A reward already claimable needs no reminder, and none may fire in the past.
    if (remaining <= platform::TimeSpan::Zero()) return;
    ScheduleIn(*n, remaining);
}

// Splits the time left into whole hours and minutes, dropping seconds: 1 h 30 min 45 s gives 90
// minutes, so 1 and 30. The reminder can thus be set up to a minute early.
void NotificationsManager::ScheduleIn(const Notif& _Notif, platform::TimeSpan _Remaining) {
    int64_t totalMinutes = _Remaining.Ticks() / platform::TimeSpan::TicksPerMinute;
    SendNotification(_Notif.m_Title, "", _Notif.m_Content, static_cast<int32_t>(totalMinutes / 60),
                     static_cast<int32_t>(totalMinutes % 60));
}

// The result points into the given list, so it holds only while that list is unchanged. An empty
// list gives null, which callers must test.
const NotificationsManager::Notif* NotificationsManager::PickRandom(const std::vector<Notif>& _Notifs, const char* _What) {
    if (_Notifs.empty()) {
        engine::Debug::LogWarning(std::string("[NotificationsManager] No text for the ") + _What +
                                  " reminder: none is scheduled");
        return nullptr;
    }
    return &_Notifs[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(_Notifs.size())))];
}

void NotificationsManager::SendNotification(const std::string& _Title, const std::string& _Subtitle,
                                            const std::string& _Desc, int32_t _HourCount, int32_t _MinCount) {
    (void)_Subtitle;
    platform::LocalNotification notification;
    notification.title = _Title;
    notification.text = _Desc;
    notification.smallIcon = c_SmallIcon;
    notification.largeIcon = c_LargeIcon;
    // The delay counts from the moment of this call, not from the start of the game.
    notification.fireTime = platform::DateTime::Now().AddHours(_HourCount).AddMinutes(_MinCount);
    Centre().SendNotification(notification, c_AndroidChannelId);
}

void NotificationsManager::CancelNotifications() { Centre().CancelAllNotifications(); }
