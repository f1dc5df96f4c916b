/*
 * Works out which configuration groups a player gets by merging the values of the segments the
 * player is in. ComputeConfigGroups runs Pass twice over one shared Builders object, test segments
 * first, so whatever an earlier step put in place stands against later steps. Precedence is
 * therefore set purely by the order of the Add calls, and reordering the loops or the two passes
 * changes results. ComputeConfig then appends the initial groups that were not replaced.
 */
#include "sdk/config/ZuzoDir/ConfigResolver.h"

#include <algorithm>
#include <unordered_map>

#include "sdk/config/ZuzoDir/ConfigGroupBuilder.h"

namespace Nuvio::Sdk::ZuzoDir {

namespace {

class Builders {
public:
    void Add(const SegmentConfigGroup& group, const Json& values) {
        // The candidate index is stored only when the id is new. Ids "a", "b", "a" give indexes 0,
        // 1, 0, so the third call adds to the first builder.
        auto [it, created] = _byId.try_emplace(group.Id, _ordered.size());
        if (created) _ordered.emplace_back(group.Id, group.Type);  // the first type stays
        _ordered[it->second].TryAddValues(values);
    }
    ConfigGroupList ToGroups() const {
        ConfigGroupList groups;
        groups.reserve(_ordered.size());
        for (const auto& builder : _ordered) groups.push_back(builder.ToConfigGroup());
        return groups;
    }

private:
    // Maps a group id to its index in _ordered. Indexes stay valid when the vector grows, where
    // pointers to builders would not.
    std::unordered_map<std::string, size_t> _byId;
    std::vector<ConfigGroupBuilder> _ordered;
};

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

void Pass(Builders& builders, const std::vector<SegmentData>& segments, const std::vector<int32_t>& playerIds,
          const std::vector<std::string>& variantIds) {
    // Variant values first, then the segment defaults, each from the last segment to the first.
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
        if (!Contains(playerIds, segment->BitPosition)) continue;
        for (const auto& group : segment->ConfigGroups) {
            for (auto variant = group.VariantValues.rbegin(); variant != group.VariantValues.rend(); ++variant) {
                if (Contains(variantIds, variant->VariantId)) builders.Add(group, variant->Value);
            }
        }
    }
    // Needs its own loop: with defaults added in the loop above, a later segment's default x=2
    // would beat an earlier segment's matching variant x=1.
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
        if (!Contains(playerIds, segment->BitPosition)) continue;
        for (const auto& group : segment->ConfigGroups) builders.Add(group, group.DefaultValue);
    }
}

}  // namespace

ConfigGroupList ConfigResolver::ComputeConfig(const UserSegmentation& userSegmentation,
                                              const SegmentConfigs& responseSegmentationData,
                                              const ConfigGroupList& initialGroups) const {
    ConfigGroupList resolved = ComputeConfigGroups(responseSegmentationData, userSegmentation);
    // Taken before anything is appended, so initial groups are compared with resolved ones only.
    // Two initial groups sharing an id are both kept when no resolved group has it.
    const size_t resolvedCount = resolved.size();
    for (const auto& group : initialGroups) {
        const bool replaced = std::any_of(resolved.begin(), resolved.begin() + static_cast<ptrdiff_t>(resolvedCount),
                                          [&](const ConfigGroup& r) { return r.Id() == group.Id(); });
        if (!replaced) resolved.push_back(group);
    }
    return resolved;
}

ConfigGroupList ConfigResolver::ComputeConfigGroups(const SegmentConfigs& segmentConfigs,
                                                    const UserSegmentation& userSegmentation) const {
    Builders builders;
    Pass(builders, segmentConfigs.TestSegments, userSegmentation.TestSegmentIdsForUser(), userSegmentation.VariantIds());
    Pass(builders, segmentConfigs.RegularSegments, userSegmentation.SegmentIdsForUser(), userSegmentation.VariantIds());
    return builders.ToGroups();
}

}  // namespace Nuvio::Sdk::ZuzoDir
