// The drawing order of plan and block objects: objects draw group by group,
// a higher group on top.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace draw_order {

// The group of an object marked neither to draw first nor last.
constexpr int kPlainGroup = 4;
// Groups run from 0 to kLastGroup; a group outside is taken as the nearest.
constexpr int kLastGroup = 13;

// Puts the objects in drawing order: lower groups first, each group keeping
// the order the objects came in. Each object's group is asked once, and a
// list of one group is left as it is.
template <class Object, class GroupOf>
void orderByGroup(std::vector<Object*>& objects, GroupOf groupOf)
{
    if (objects.size() < 2) {
        return;
    }
    std::vector<uint8_t> groups(objects.size());
    std::array<size_t, kLastGroup + 2> starts{};
    bool mixed = false;
    for (size_t i = 0; i < objects.size(); ++i) {
        const int group = std::clamp(groupOf(*objects[i]), 0, kLastGroup);
        groups[i] = static_cast<uint8_t>(group);
        ++starts[group + 1];
        mixed = mixed || groups[i] != groups[0];
    }
    if (!mixed) {
        return;
    }
    for (size_t g = 1; g < starts.size(); ++g) {
        starts[g] += starts[g - 1];
    }
    std::vector<Object*> ordered(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        ordered[starts[groups[i]]++] = objects[i];
    }
    objects.swap(ordered);
}

} // namespace draw_order
