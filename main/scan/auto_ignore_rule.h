#pragma once

#include <cstdint>
#include <optional>

namespace zmk {

class SettingsModel;

// The auto-ignore rule: with CheckBox141 on, a found file larger than the
// threshold of EditRozmiarIgnorowania (bytes) goes to the path ignore list
// instead of being listed for cleaning. The window's scan and the command
// line's clean both ask it.
struct AutoIgnoreRule {
    std::optional<std::int64_t> threshold;  // nullopt: the rule is off

    // A file of exactly the threshold is listed; one byte more is not.
    bool ignores(std::int64_t size) const { return threshold && size > *threshold; }
};

// The threshold when the field holds no number.
inline constexpr std::int64_t kDefaultAutoIgnoreThreshold = 2570000;

AutoIgnoreRule autoIgnoreRuleOf(const SettingsModel& settings);

}  // namespace zmk
