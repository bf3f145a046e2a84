// Sections joined side by side into one run: the run keeps one tread layout
// across all of them, given by the section last edited (the chain's head),
// and the treads of neighbours meet.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "platform/platForm.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"

namespace {

// Two tread lines meet when they cross, or when they run on one line (within
// this) end to end.
constexpr double kStepsMeetTolerance = 0.01;

// Where the two tread lines meet: their crossing, or the middle of their
// facing ends when they lie on one line. False when they are parallel apart.
bool stepsMeetAt(const pvector& mine, const Location2& myEnd, const pvector& theirs, const Location2& theirEnd,
                 Location2& meeting)
{
    // Both lines are treated as endless, so the crossing may lie beyond either tread. Lines from
    // (0,0) along x and from (5,3) along y give a cross product of 1 and t = 5, so they meet at
    // (5,0).
    const Vector2& u = mine.getVector();
    const Vector2& v = theirs.getVector();
    const Location2 a = mine.getStart();
    const Location2 b = theirs.getStart();
    const double cross = u.dx * v.dy - u.dy * v.dx;
    if (std::fabs(cross) > 1e-9) {
        const double t = ((b.x - a.x) * v.dy - (b.y - a.y) * v.dx) / cross;
        meeting = Location2(a.x + u.dx * t, a.y + u.dy * t);
        return true;
    }
    // Parallel: on one line only when the other's start lies on this line.
    const double off = (b.x - a.x) * u.dy - (b.y - a.y) * u.dx;
    if (std::fabs(off) > kStepsMeetTolerance) {
        return false;
    }
    // Facing ends at x = 36 and x = 36.5 meet at 36.25, which closes a small gap evenly from both
    // sides.
    meeting = Location2((myEnd.x + theirEnd.x) / 2.0, (myEnd.y + theirEnd.y) / 2.0);
    return true;
}

// The end of the line nearer the point.
int16_t stepEndNearer(const pvector& line, const Location2& point)
{
    return line.getEndPoint(ENDV).distanceTo(point) < line.getStart().distanceTo(point) ? ENDV : STARTV;
}

// Replaces one end and keeps the line's direction, since the rest of the code relies on the start
// lying on side 0 and the end on side 1. The fixed end is copied out before setLine replaces the
// line it came from.
void moveLineEnd(stepObj& step, int16_t end, const Location2& to)
{
    const pvector& line = step.getLine();
    const Location2 other = line.getEndPoint(end == ENDV ? STARTV : ENDV);
    step.setLine(end == ENDV ? pvector(other, to) : pvector(to, other));
}

// Edge slots can be empty, so the first edge is not necessarily at index 0.
Line* firstEdge(stairSection& section)
{
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        if (!section.isEdgeSlotEmpty(i)) {
            return &section.getLine(i);
        }
    }
    return nullptr;
}

// The edge of a section that runs along one straight edge, else null.
Line* soleStraightEdge(stairSection& section)
{
    Line* found = nullptr;
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        if (section.isEdgeSlotEmpty(i)) {
            continue;
        }
        if (found != nullptr || section.getLine(i).isArc()) {
            return nullptr;
        }
        found = &section.getLine(i);
    }
    return found;
}

// Start caps on one line within this, a gap beside the band under a nominal
// inch, tops apart along the run under 6 nominal inches.
constexpr double kJoinCapTolerance = 0.01;
constexpr double kJoinGapInches = 1.0;
constexpr double kJoinOffsetInches = 6.0;

} // namespace

// Joins the candidate to this section at the given side if both are single straight runs that
// start on one line, head the same way and lie next to each other. All tests come before the first
// change, so a refusal leaves both sections as they were.
bool stairSection::joinSections(stairSection& candidate, int side)
{
    if ((side != 0 && side != 1) || &candidate == this || candidate.getPicture() != getPicture() ||
        getPicture() == nullptr) {
        return false;
    }
    if (getLandingAt(0) != nullptr || candidate.getLandingAt(0) != nullptr) {
        return false;
    }
    Line* mine = soleStraightEdge(*this);
    Line* theirs = soleStraightEdge(candidate);
    if (mine == nullptr || theirs == nullptr ||
        !(hasOptionBit(kFlagTakesJoins) || candidate.hasOptionBit(kFlagTakesJoins))) {
        return false;
    }
    const Vector2 run = mine->getDirection(STARTV);
    const Vector2 theirRun = theirs->getDirection(STARTV);
    // The dot product of the two directions must be practically 1, so a section running the
    // opposite way is refused although it is parallel.
    if (run.dx * theirRun.dx + run.dy * theirRun.dy < 1.0 - 1e-9) {
        return false;
    }
    // Positions across the band from this section's side 1 (0) to its side
    // 0 (its width), and the distance off the cap's line.
    const pvector cap = getEndCap(0);
    const Vector2& across = cap.getVector();
    const Location2 origin = cap.getStart();
    auto place = [&](const Location2& p, double& along, double& off) {
        const double dx = p.x - origin.x;
        const double dy = p.y - origin.y;
        along = dx * across.dx + dy * across.dy;
        off = dx * run.dx + dy * run.dy;
    };
    const pvector theirCap = candidate.getEndCap(0);
    double a0 = 0.0, o0 = 0.0, a1 = 0.0, o1 = 0.0;
    place(theirCap.getStart(), a0, o0);
    place(theirCap.getEndPoint(ENDV), a1, o1);
    if (std::fabs(o0) > kJoinCapTolerance || std::fabs(o1) > kJoinCapTolerance) {
        return false;
    }
    const double inch = gRoundUnitsPerInch;
    // The free space between the bands, seen from the chosen side. With a width of 36 and the
    // candidate's cap from 36.5 to 72.5, side 0 gives 0.5; on side 1 a cap from -36.5 to -0.5
    // gives the same. Overlapping bands give a negative gap and are refused beyond the tolerance.
    const double gap = side == 0 ? std::min(a0, a1) - getWidth() : -std::max(a0, a1);
    if (gap < -kJoinCapTolerance || gap >= kJoinGapInches * inch) {
        return false;
    }
    const double myLength = mine->getLength();
    const double theirLength = theirs->getLength();
    if (std::fabs(myLength - theirLength) >= kJoinOffsetInches * inch) {
        return false;
    }
    const int32_t myIndex = getPictureIndex();
    const int32_t theirIndex = candidate.getPictureIndex();
    if (myIndex < 0 || theirIndex < 0) {
        return false;
    }
    // Both runs are brought to their mean length so that their tops line up: lengths of 120 and
    // 124 change by +2 and -2.
    const double meet = (myLength + theirLength) / 2.0;
    resizeEnd(3, meet - myLength);
    candidate.resizeEnd(3, meet - theirLength);
    recalculate();
    candidate.recalculate();
    // The link is written on both sections, at opposite ends: a neighbour on this section's side 0
    // has this section on its side 1. Walking the chain in either direction depends on the two
    // agreeing.
    setJoinLink(side == 0 ? 0 : 1, theirIndex);
    candidate.setJoinLink(side == 0 ? 1 : 0, myIndex);
    return true;
}

// Looks for a neighbour to join at one side, but only if the flight arrives somewhere at its top.
// When nothing joins, an existing link at that side is undone; the early returns above that point
// leave it alone.
bool stairSection::joinAtEnd(int side)
{
    if (side != 0 && side != 1) {
        return false;
    }
    picture* owner = getPicture();
    auto* floor = dynamic_cast<plan*>(owner != nullptr ? owner->getOwner() : nullptr);
    if (floor == nullptr || getLandingAt(0) != nullptr) {
        return false;
    }
    const double fine = gFineIncrement;
    const double top = getTopHeight() * fine;
    const double riser = mFields.riserHeight;
    bool arrives = false;
    if (const landing* platform = getLandingAt(1)) {
        const double level = platform->getTopElevation() * fine;
        // The landing may be level with the flight's top, within two fine units, or one riser
        // above it, within one.
        arrives = std::fabs(level - top) <= 2.0 * fine || std::fabs(level - (top + riser)) <= fine;
    } else if (const Line* last = getLastLine()) {
        const Location2 end = getEndPoint(1);
        const Vector2 ahead = last->getDirection(ENDV);
        // getDirection at the end points back into the line.
        const Location2 beyond(end.x - ahead.dx * gRoundUnitsPerInch, end.y - ahead.dy * gRoundUnitsPerInch);
        const double tolerance = 0.1 * gStepsPerInch;
        Document* document = floor->getDocument();
        // This floor is tried first, then the one above. Without a document the second entry is
        // null and is skipped.
        for (plan* level : {floor, document != nullptr ? document->getFloorPlan(floor->getFloorNumber() + 1) : nullptr}) {
            if (level == nullptr || arrives) {
                continue;
            }
            int32_t status = 1;
            const double at = getPlatformElevationAt(*level, beyond, 2, false, false, status);
            arrives = status == 0 && std::fabs(at - (top + riser)) <= tolerance;
        }
    }
    if (arrives) {
        const SparsePtrArray<lobject*>& objects = owner->getObjectList();
        // Runs from the highest index down and stops at the first section that accepts, so of
        // several possible neighbours the one latest in the list is joined.
        for (int32_t i = objects.size() - 1; i >= 0; --i) {
            auto* candidate = dynamic_cast<stairSection*>(objects.getAt(i));
            if (candidate != nullptr && candidate != this && joinSections(*candidate, side)) {
                return true;
            }
        }
    }
    unjoin(side);
    return false;
}

// Redoes the side joins for all sections of the staircase this one belongs to, then rebuilds their
// steps and spreads this section's layout along its chain. Links come first, steps second and the
// chain last, as each stage works on the result of the one before.
void stairSection::rejoinStaircase()
{
    std::vector<stairSection*> sections{this};
    bool junctions = getJunctionIndex(0) >= 0 || getJunctionIndex(1) >= 0;
    stairRunIterator walk(this, stairRunIterator::kAllLandings);
    while (polyLineS* member = walk.next()) {
        auto* section = dynamic_cast<stairSection*>(member);
        // Any member that is not a section counts as a junction. The search below keeps a section
        // that the walk meets again from being handled twice.
        if (section == nullptr) {
            junctions = true;
        } else if (std::find(sections.begin(), sections.end(), section) == sections.end()) {
            sections.push_back(section);
        }
    }
    // All old links at side 1 are cleared before any new one is made. In a single loop, a later
    // section's unjoin could remove the link that an earlier section had just set on it.
    for (stairSection* section : sections) {
        if (section->getJoinedSection(1) != nullptr) {
            section->unjoin(1);
        }
    }
    // Side 1 is tried only for a section standing alone; in a larger staircase each section looks
    // for its neighbour at side 0 only.
    const bool lone = sections.size() == 1 && !junctions;
    for (stairSection* section : sections) {
        section->joinAtEnd(0);
        if (lone) {
            section->joinAtEnd(1);
        }
    }
    for (stairSection* section : sections) {
        section->buildSteps();
    }
    propagateChain();
}

// Turns a stored link into the section it names. It gives null when the link is not marked valid,
// when the index is out of range or names something other than a section, and when it leads back
// to this section, so chain walks can simply stop at null.
stairSection* stairSection::getJoinedSection(int end) const
{
    const uint32_t bit = end == 0 ? kPrevLinkValid : kNextLinkValid;
    if ((end != 0 && end != 1) || (mFields.linkFlags & bit) == 0) {
        return nullptr;
    }
    const int32_t index = end == 0 ? mFields.prevLink : mFields.nextLink;
    picture* owner = getPicture();
    if (owner == nullptr || index < 0 || index >= owner->getObjectList().size()) {
        return nullptr;
    }
    auto* joined = dynamic_cast<stairSection*>(owner->getObjectList().getAt(index));
    return joined != this ? joined : nullptr;
}

// Searches towards side 0 first, then towards side 1, and returns the first section marked as
// head. If no other section is marked, this one stands in as head. The list of sections already
// met ends the walk if the links form a ring.
stairSection* stairSection::getChainHead()
{
    for (const int end : {0, 1}) {
        std::vector<const stairSection*> met{this};
        for (stairSection* at = getJoinedSection(end); at != nullptr; at = at->getJoinedSection(end)) {
            if (std::find(met.begin(), met.end(), at) != met.end()) {
                break;
            }
            if ((at->mFields.linkFlags & kChainHead) != 0) {
                return at;
            }
            met.push_back(at);
        }
    }
    return this;
}

// Makes this section the head and copies its tread layout to every other section in the chain,
// whose own tread count, tread width and riser height are overwritten. Calling it on a different
// member therefore changes which layout wins.
void stairSection::propagateChain()
{
    // Back along the start links to the chain's first section.
    std::vector<stairSection*> met{this};
    stairSection* first = this;
    for (stairSection* at = getJoinedSection(0); at != nullptr; at = at->getJoinedSection(0)) {
        if (std::find(met.begin(), met.end(), at) != met.end()) {
            break;
        }
        met.push_back(at);
        first = at;
    }
    mFields.linkFlags |= kChainHead;

    // The chain in order along the end links.
    std::vector<stairSection*> chain{first};
    for (stairSection* at = first->getJoinedSection(1); at != nullptr; at = at->getJoinedSection(1)) {
        if (std::find(chain.begin(), chain.end(), at) != chain.end()) {
            break;
        }
        chain.push_back(at);
    }

    Line* ownEdge = firstEdge(*this);
    const double ownLength = ownEdge != nullptr ? ownEdge->getPvector().getLength() : 0.0;
    const lineBox* ownBox = ownEdge != nullptr ? ownEdge->getLineBox() : nullptr;
    for (stairSection* other : chain) {
        if (other == this) {
            continue;
        }
        StairSectionFields& f = other->mFields;
        f.treadWidth = mFields.treadWidth;
        f.numTreads = mFields.numTreads;
        f.riserHeight = mFields.riserHeight;
        // Only one section in a chain may carry the head mark, because getChainHead stops at the
        // first it finds.
        f.linkFlags &= ~kChainHead;
        if (Line* edge = firstEdge(*other); edge != nullptr && ownEdge != nullptr) {
            // The edge's start moves along it, its end staying, so that it is
            // as long as this section's first edge.
            const pvector line = edge->getPvector();
            const Location2 end = line.getEndPoint(ENDV);
            const Vector2 direction = line.getDirection(STARTV);
            // Steps back from the fixed end by this section's length: with the end at (120,0),
            // direction (1,0) and length 100, the new start is (20,0).
            const Vector2 back(-direction.dx, -direction.dy, ownLength);
            const Location2 start(end.x + back.dx * back.length, end.y + back.dy * back.length);
            edge->setPvector(pvector(start, end));
            if (lineBox* box = edge->getLineBox(); box != nullptr && ownBox != nullptr) {
                // The line box holds a tread count of its own, which has to follow the section's
                // count.
                box->setNumTreads(ownBox->getNumTreads());
            }
        }
        if (getJunctionIndex(1) < 0) {
            other->buildSteps();
        }
    }
    // A separate loop, because neighbours can only be aligned once the steps of both have been
    // rebuilt to the same layout.
    for (stairSection* section : chain) {
        if (section->getJoinedSection(1) != nullptr) {
            section->alignJoinedSteps(1);
        }
    }
}

// Moves the facing ends of each pair of steps to one shared point, so the treads of two neighbours
// touch without a gap. It changes nothing and returns false if the step counts differ or any pair
// has no meeting point.
bool stairSection::alignJoinedSteps(int end)
{
    stairSection* joined = getJoinedSection(end);
    if (joined == nullptr || joined->getStepCount() != getStepCount()) {
        return false;
    }
    // Every pair must meet before any step moves.
    struct Meeting {
        stepObj* mine;
        stepObj* theirs;
        int16_t myEnd;
        int16_t theirEnd;
        Location2 at;
    };
    std::vector<Meeting> meetings;
    for (int32_t i = 0; i < getStepCount(); ++i) {
        stepObj* mine = getStep(i);
        stepObj* theirs = joined->getStep(i);
        if (mine == nullptr || theirs == nullptr) {
            return false;
        }
        // The facing end is found by distance to the middle of the other step, so this works for a
        // neighbour on either side.
        const int16_t myEnd = stepEndNearer(mine->getLine(), theirs->getLine().getMidPoint());
        const int16_t theirEnd = stepEndNearer(theirs->getLine(), mine->getLine().getMidPoint());
        Location2 at;
        if (!stepsMeetAt(mine->getLine(), mine->getLine().getEndPoint(myEnd), theirs->getLine(),
                         theirs->getLine().getEndPoint(theirEnd), at)) {
            return false;
        }
        meetings.push_back(Meeting{mine, theirs, myEnd, theirEnd, at});
    }
    for (const Meeting& m : meetings) {
        moveLineEnd(*m.mine, m.myEnd, m.at);
        moveLineEnd(*m.theirs, m.theirEnd, m.at);
    }
    return true;
}

// Writes one half of a link: the index and the bit that marks it valid, which must change
// together. A negative index clears the bit and stores -1. The caller has to set or clear the
// other section's half.
void stairSection::setJoinLink(int end, int32_t index)
{
    if (end != 0 && end != 1) {
        return;
    }
    if (index >= 0 && index == getPictureIndex()) {
        // A section joined to itself would walk its chain for ever.
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "secNo < 0 || secNo != getSequence()");
        return;
    }
    const uint32_t bit = end == 0 ? kPrevLinkValid : kNextLinkValid;
    if (index >= 0) {
        mFields.linkFlags |= bit;
    } else {
        mFields.linkFlags &= ~bit;
    }
    (end == 0 ? mFields.prevLink : mFields.nextLink) = index < 0 ? -1 : index;
}

void stairSection::unjoin(int end)
{
    if (end != 0 && end != 1) {
        return;
    }
    // The neighbour is looked up before this section's own link is cleared, as that link is the
    // only way to reach it here. Its steps go back to the edge of its own band, because joining
    // had moved their ends to the shared points; this section's own steps are not trimmed here.
    if (stairSection* joined = getJoinedSection(end)) {
        // Joined at this end, the other section was joined at its opposite
        // one, on its side facing this section.
        joined->setJoinLink(1 - end, -1);
        joined->trimStepsToSide(end == 1 ? 0 : 1);
    }
    setJoinLink(end, -1);
}

// Puts the ends of all steps on one side back on the band's side line, undoing what
// alignJoinedSteps moved. The line comes from the first edge in use, and a section without one is
// left unchanged.
void stairSection::trimStepsToSide(int side)
{
    if (side != 0 && side != 1) {
        return;
    }
    int32_t first = -1;
    for (int32_t i = 0; i < numEdges() && first < 0; ++i) {
        first = isEdgeSlotEmpty(i) ? -1 : i;
    }
    const std::unique_ptr<Line> bandSide = first < 0 ? nullptr : getBandLine(side == 1 ? 2 : 0, first);
    if (!bandSide) {
        return;
    }
    const int16_t end = side == 1 ? ENDV : STARTV;
    for (int32_t i = 0; i < getStepCount(); ++i) {
        stepObj* step = getStep(i);
        // A step without length has no direction to cross the band's side with.
        if (step == nullptr || step->getLine().getLength() <= 0.0) {
            continue;
        }
        const Location2 old = step->getLine().getEndPoint(end);
        const Line across(step->getLine());
        bool none = false;
        // The crossing nearest the old end is taken, so the step changes as little as possible. A
        // step that does not cross the side line keeps its end.
        const Location2 crossing = getNearestIntersection(*bandSide, across, old, none, false);
        if (!none) {
            moveLineEnd(*step, end, crossing);
        }
    }
}
