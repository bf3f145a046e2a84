// Sections joined side by side into one run: the run keeps one tread layout
// across all of them, given by the section last edited (the chain's head),
// and the treads of neighbours meet.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "stairs/lineBox.h"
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
    meeting = Location2((myEnd.x + theirEnd.x) / 2.0, (myEnd.y + theirEnd.y) / 2.0);
    return true;
}

// The end of the line nearer the point.
int16_t stepEndNearer(const pvector& line, const Location2& point)
{
    return line.getEndPoint(ENDV).distanceTo(point) < line.getStart().distanceTo(point) ? ENDV : STARTV;
}

void moveLineEnd(stepObj& step, int16_t end, const Location2& to)
{
    const pvector& line = step.getLine();
    const Location2 other = line.getEndPoint(end == ENDV ? STARTV : ENDV);
    step.setLine(end == ENDV ? pvector(other, to) : pvector(to, other));
}

Line* firstEdge(stairSection& section)
{
    for (int32_t i = 0; i < section.numEdges(); ++i) {
        if (!section.isEdgeSlotEmpty(i)) {
            return &section.getLine(i);
        }
    }
    return nullptr;
}

} // namespace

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
        f.linkFlags &= ~kChainHead;
        if (Line* edge = firstEdge(*other); edge != nullptr && ownEdge != nullptr) {
            // The edge's start moves along it, its end staying, so that it is
            // as long as this section's first edge.
            const pvector line = edge->getPvector();
            const Location2 end = line.getEndPoint(ENDV);
            const Vector2 direction = line.getDirection(STARTV);
            const Vector2 back(-direction.dx, -direction.dy, ownLength);
            const Location2 start(end.x + back.dx * back.length, end.y + back.dy * back.length);
            edge->setPvector(pvector(start, end));
            if (lineBox* box = edge->getLineBox(); box != nullptr && ownBox != nullptr) {
                box->setNumTreads(ownBox->getNumTreads());
            }
        }
        if (getJunctionIndex(1) < 0) {
            other->buildSteps();
        }
    }
    for (stairSection* section : chain) {
        if (section->getJoinedSection(1) != nullptr) {
            section->alignJoinedSteps(1);
        }
    }
}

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
