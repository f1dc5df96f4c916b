/*
 * Extends the shared account fields with profile texts, counters, dates and an optional plan. A
 * visit goes through the base fields first and then through the ones added here, so a reader or
 * writer sees one flat record.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/FieldJson.h"
#include "engine/FieldVisitor.h"
#include "framework/CustomPackages/PackageStore/AccountSummary.h"
#include "framework/CustomPackages/PackageStore/Plan.h"

namespace CustomPackages {

class User : public AccountSummary {
public:
    std::string name;
    std::string company;
    std::string blog;
    std::string location;
    std::string email;
    // hireable and bio stay raw Json, so code that reads them must check which kind of value they
    // hold.
    engine::Json hireable;
    engine::Json bio;
    int32_t public_repos{};
    int32_t public_gists{};
    int32_t followers{};
    int32_t following{};
    std::chrono::sys_seconds created_at{};
    std::chrono::sys_seconds updated_at{};
    int32_t private_gists{};
    int32_t total_private_repos{};
    int32_t owned_private_repos{};
    int32_t disk_usage{};
    int32_t collaborators{};
    bool two_factor_authentication{};
    // Empty when the record carries no plan, so test it before use.
    std::optional<Plan> plan;

    // Hides the base version instead of overriding it: a call made through an AccountSummary
    // reference visits the shared fields alone.
    void Fields(engine::FieldVisitor& v) {
        AccountSummary::Fields(v);
        v.Field("name", name);
        v.Field("company", company);
        v.Field("blog", blog);
        v.Field("location", location);
        v.Field("email", email);
        v.Field("hireable", hireable);
        v.Field("bio", bio);
        v.Field("public_repos", public_repos);
        v.Field("public_gists", public_gists);
        v.Field("followers", followers);
        v.Field("following", following);
        v.Field("created_at", created_at);
        v.Field("updated_at", updated_at);
        v.Field("private_gists", private_gists);
        v.Field("total_private_repos", total_private_repos);
        v.Field("owned_private_repos", owned_private_repos);
        v.Field("disk_usage", disk_usage);
        v.Field("collaborators", collaborators);
        v.Field("two_factor_authentication", two_factor_authentication);
        v.Field("plan", plan);
    }
};

}  // namespace CustomPackages
