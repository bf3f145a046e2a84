// A section whose tread width is locked keeps it through an edit only when
// the user says so: an edit whose fitting to walls, landings or other
// sections changed the width asks whether to unlock the width or to retain
// it, and a retained width moves the edited end so that the walk line holds
// a whole number of treads again.
#include <cstdint>
#include <utility>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "shell/UserQuestions.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"

namespace {

// "Locked tread width may change": 1 unlocks the width, 2 retains it.
constexpr int32_t kLockedTreadQuestion = 3007;
constexpr int32_t kRetainTreadWidth = 2;

Document* lockedTreadDocumentOf(const stairSection& section)
{
    auto* floor = dynamic_cast<plan*>(section.getPicture() != nullptr ? section.getPicture()->getOwner() : nullptr);
    return floor != nullptr ? floor->getDocument() : nullptr;
}

} // namespace

void stairSection::keepLockedTreadWidth(int32_t edge, int16_t end, double oldTread)
{
    if (edge < 0 || edge >= numEdges() || isEdgeSlotEmpty(edge)) {
        setOptionBit(kFlagLockedTread, false);
        return;
    }
    if (askStringMessage(kLockedTreadQuestion) != kRetainTreadWidth) {
        setOptionBit(kFlagLockedTread, false);
        return;
    }
    mFields.treadWidth = oldTread;
    const bool atEnd = end == 1;
    const int16_t moved = atEnd ? ENDV : STARTV;
    // The edges beyond the moved end are carried along by the end's move;
    // each is placed by its end away from the edited edge, which the fit
    // below leaves where it is.
    const int16_t far = atEnd ? ENDV : STARTV;
    std::vector<std::pair<int32_t, Location2>> beyond;
    for (int32_t i = atEnd ? edge + 1 : 0; i < (atEnd ? numEdges() : edge); ++i) {
        if (!isEdgeSlotEmpty(i)) {
            beyond.emplace_back(i, getLine(i).getEndPoint(far));
        }
    }
    const Location2 before = getLine(edge).getEndPoint(moved);
    const bool pathEnd = atEnd ? beyond.empty() : edge == 0;
    if (pathEnd && getJunctionIndex(0) < 0) {
        // The end of the walk line itself: it moves along the line until the
        // whole walk line holds a whole number of treads.
        snapLengthToTreads(atEnd ? 1 : 0);
    } else {
        moveEdgeEndToWholeTreads(edge, moved);
    }
    const Location2 after = getLine(edge).getEndPoint(moved);
    const Location3 offset(after.x - before.x, after.y - before.y, 0.0);
    if (offset.x != 0.0 || offset.y != 0.0) {
        for (const auto& [index, point] : beyond) {
            Line& line = getLine(index);
            const Location2 now = line.getEndPoint(far);
            line.move(Location3(point.x + offset.x - now.x, point.y + offset.y - now.y, 0.0));
            // The neighbour stays joined to the moved end.
            if (index == (atEnd ? edge + 1 : edge - 1)) {
                line.moveEndPoint(atEnd ? STARTV : ENDV, after);
            }
        }
        recalculate();
        // What the staircase holds beyond that end follows it.
        stairRunIterator walk(this, atEnd ? stairRunIterator::kForward : stairRunIterator::kBackward);
        while (polyLineS* member = walk.next()) {
            if (member != this) {
                member->move(offset);
            }
        }
    }
    updateStaircase(lockedTreadDocumentOf(*this));
}
