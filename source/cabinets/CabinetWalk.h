#pragma once
// The walk over neighbouring cabinets that countertop and molding groups
// share: depth first from a cabinet through its six neighbour slots (the
// four sides, then the two corner partners), with its own stack of the
// cabinets it came through.
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

class cabinet;

namespace cabinet3d {

enum class WalkStep { kPass, kEnter, kStop };

// next(current, slot) names the candidate in a slot or null; visit(candidate)
// passes it by, enters it (the walk goes on from there) or stops the walk.
// Answers the cabinet the walk stopped at, or null when it ran out.
template <class Next, class Visit>
const cabinet* walkNeighbours(const cabinet& start, Next next, Visit visit)
{
    constexpr int16_t kSlots = 6;
    std::vector<std::pair<const cabinet*, int16_t>> stack;
    const cabinet* current = &start;
    int16_t slot = 0;
    for (;;) {
        if (slot >= kSlots) {
            if (stack.empty()) {
                return nullptr;
            }
            std::tie(current, slot) = stack.back();
            stack.pop_back();
            continue;
        }
        const int16_t tried = slot++;
        const cabinet* candidate = next(*current, tried);
        if (candidate == nullptr) {
            continue;
        }
        const WalkStep step = visit(candidate);
        if (step == WalkStep::kStop) {
            return candidate;
        }
        if (step == WalkStep::kEnter) {
            stack.emplace_back(current, slot);
            current = candidate;
            slot = 0;
        }
    }
}

} // namespace cabinet3d
