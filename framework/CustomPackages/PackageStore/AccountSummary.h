/*
 * Holds the account fields that several account records have in common and passes them to a
 * visitor under fixed text keys. Derived records inherit both the data and the visit.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/FieldVisitor.h"

namespace CustomPackages {

// The account fields shared by User, Author and Uploader.
class AccountSummary {
public:
    // Numbers and flags are value-initialised, so a record that nothing has filled reads as empty
    // texts, id 0 and site_admin false.
    std::string login;
    int32_t id{};
    std::string avatar_url;
    std::string gravatar_id;
    std::string url;
    std::string html_url;
    std::string followers_url;
    std::string following_url;
    std::string gists_url;
    std::string starred_url;
    std::string subscriptions_url;
    std::string organizations_url;
    std::string repos_url;
    std::string events_url;
    std::string received_events_url;
    std::string type;
    bool site_admin{};

    // Not virtual: a derived class that adds fields declares its own Fields and calls this one
    // first, or the shared fields are skipped.
    void Fields(engine::FieldVisitor& v) {
        v.Field("login", login);
        v.Field("id", id);
        v.Field("avatar_url", avatar_url);
        v.Field("gravatar_id", gravatar_id);
        v.Field("url", url);
        v.Field("html_url", html_url);
        v.Field("followers_url", followers_url);
        v.Field("following_url", following_url);
        v.Field("gists_url", gists_url);
        v.Field("starred_url", starred_url);
        v.Field("subscriptions_url", subscriptions_url);
        v.Field("organizations_url", organizations_url);
        v.Field("repos_url", repos_url);
        v.Field("events_url", events_url);
        v.Field("received_events_url", received_events_url);
        v.Field("type", type);
        v.Field("site_admin", site_admin);
    }
};

}  // namespace CustomPackages
