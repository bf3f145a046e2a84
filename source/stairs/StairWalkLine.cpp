// The walk line of a stair section as the staircase dialog reads and
// changes it: its length at the walk line's distance, the treads of each
// edge, and a flight made longer or shorter at one end with the rest of the
// staircase following.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"

namespace {

constexpr int16_t kArcEdgeKind = 40;
// An end edge keeps at least this many nominal inches.
constexpr double kShortestEndEdge = 7.0;

// The members of the staircase beyond the section's end, in the order the
// walk meets them: the landing there, the flight leaving (or entering) it,
// and so on, each landing once.
std::vector<lobject*> membersBeyondEnd(stairSection& section, int end)
{
    std::vector<lobject*> found;
    stairSection* current = &section;
    for (;;) {
        landing* platform = current->getLandingAt(end);
        if (platform == nullptr || std::find(found.begin(), found.end(), platform) != found.end()) {
            break;
        }
        found.push_back(platform);
        stairSection* next =
            end == 1 ? platform->getNextSection() : dynamic_cast<stairSection*>(platform->findSectionWithEnd(1, -1));
        if (next == nullptr || next == &section ||
            std::find(found.begin(), found.end(), next) != found.end()) {
            break;
        }
        found.push_back(next);
        current = next;
    }
    return found;
}

} // namespace

double stairSection::getWalkLength() const
{
    return getSideLength(getWalkLineDistance(), 5);
}

double stairSection::getEdgeWalkLength(int32_t edge) const
{
    if (edge < 0 || edge >= numEdges() || isEdgeSlotEmpty(edge)) {
        return 0.0;
    }
    return getEdgeSideLength(getLine(edge), getWalkLineDistance(), 5);
}

bool stairSection::hasArcEdge() const
{
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (!isEdgeSlotEmpty(i) && getLine(i).which() == kArcEdgeKind) {
            return true;
        }
    }
    return false;
}

int16_t stairSection::getEdgeTreads(int32_t edge) const
{
    if (edge < 0 || edge >= numEdges() || isEdgeSlotEmpty(edge)) {
        return 0;
    }
    const Line& line = getLine(edge);
    const lineBox* box = line.getUtilityType() == utility::kLineBox ? line.getLineBox() : nullptr;
    return box != nullptr ? box->getNumTreads() : 0;
}

void stairSection::setEdgeTreads(int32_t edge, int16_t treads)
{
    if (edge < 0 || edge >= numEdges() || isEdgeSlotEmpty(edge)) {
        return;
    }
    Line& line = getLine(edge);
    if (lineBox* box = line.getUtilityType() == utility::kLineBox ? line.getLineBox() : nullptr) {
        box->setNumTreads(treads);
    }
}

bool stairSection::stretchAtEnd(int end, double delta)
{
    if (end != 0 && end != 1) {
        return false;
    }
    int32_t index = -1;
    for (int32_t i = 0; i < numEdges(); ++i) {
        const int32_t slot = end == 1 ? numEdges() - 1 - i : i;
        if (!isEdgeSlotEmpty(slot)) {
            index = slot;
            break;
        }
    }
    if (index < 0) {
        return false;
    }
    Line& edge = getLine(index);
    if (edge.which() == kArcEdgeKind || !(edge.getLength() > 0.0)) {
        return false;
    }
    const double length = edge.getLength();
    const double kept = std::max(length + delta, kShortestEndEdge * gRoundUnitsPerInch);
    const double change = kept - length;
    if (change == 0.0) {
        return true;
    }
    // Along the edge, outwards at the moving end.
    const Vector2 along = edge.getDirection(STARTV);
    const double sign = end == 1 ? 1.0 : -1.0;
    const Location3 offset(along.dx * change * sign, along.dy * change * sign, 0.0);
    const Location2 moved = edge.getEndPoint(int16_t(end));
    const std::vector<lobject*> beyond = membersBeyondEnd(*this, end);
    edge.moveEndPoint(int16_t(end), Location2(moved.x + offset.x, moved.y + offset.y));
    recalculate();
    for (lobject* member : beyond) {
        member->move(offset);
    }
    return true;
}

int16_t stairSection::getSideStatus(int side)
{
    if (side != 0 && side != 1) {
        return 0;
    }
    if (mSteps.empty()) {
        buildSteps();
    }
    findStepSideWalls();
    int32_t treads = 0;
    int32_t against = 0;
    // Every step but the top one stands for a tread.
    for (size_t i = 0; i + 1 < mSteps.size(); ++i) {
        ++treads;
        against += mSteps[i]->getSideLink(side) >= 0 ? 1 : 0;
    }
    if (against == 0) {
        return 0;
    }
    return against == treads ? 1 : 2;
}
