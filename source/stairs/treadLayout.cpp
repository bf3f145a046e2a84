// How many treads a stair section gets, where their nosing lines lie along
// the walk line, how high each riser is, and how a staircase is fitted
// between the floor it starts on and the floor it reaches.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/transform.h"
#include "platform/platForm.h"
#include "rooms/roomParam.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kLayoutSource = "treadLayout";
// A staircase whose walk comes back to a landing it passed.
constexpr int kStaircaseLoops = 272003888;
// Orders that disagree with the walk.
constexpr long long kSectionOrderWrong = 314006129;
constexpr long long kLandingOrderWrong = 314006128;
// A member of a split staircase whose order names a member of the other
// kind, or that is neither a section nor a landing.
constexpr long long kParallelMemberKind = 314006130;
constexpr long long kParallelMemberUnknown = 314006131;
// The most landings one walk remembers.
constexpr size_t kMostRememberedLandings = 48;
// The balancing of a forced count gives up after this many passes.
constexpr int kBalancingPasses = 10;
// Riser limits of the fit, in nominal inches.
constexpr double kLargestRiser = 9.0;
constexpr double kDefaultRiser = 7.0;
constexpr double kFirstTrialTread = 11.0;
constexpr int kFitPasses = 4;

// Elevations and tread widths are kept as whole fine units, and multiplying by gFineIncrement
// turns them back into model lengths. Each call rounds to the nearest unit, so sums are made in
// model lengths first and converted last.
int32_t toFine(double modelLength)
{
    return int32_t(std::lround(modelLength * gLengthSubdivisions));
}

// A landing whose height follows the stair (its first flag bit) rather than
// a fixed elevation of its own.
bool followsStair(const landing& platform)
{
    return (platform.getDefaultBits() & 0x01) != 0;
}

stairSection* sectionLeaving(const landing& platform)
{
    return platform.getNextSection();
}

// The section whose end 1, its top, meets the landing: the way on for a walk down. Null when none
// does.
stairSection* sectionEntering(const landing& platform)
{
    return dynamic_cast<stairSection*>(platform.findSectionWithEnd(1, -1));
}

// The member above this one in its staircase: the landing at a section's
// end while its height follows the stair, the section leaving a landing;
// null at the top. A landing met a second time ends the walk with closed
// set: the staircase loops.
polyLineS* nextUp(polyLineS* member, std::vector<const landing*>& passed, bool& closed)
{
    closed = false;
    if (auto* section = dynamic_cast<stairSection*>(member)) {
        landing* platform = section->getLandingAt(1);
        // A landing with an elevation of its own ends the walk, since the members beyond it do not
        // get their heights from this part of the staircase.
        if (platform == nullptr || !followsStair(*platform)) {
            return nullptr;
        }
        if (std::find(passed.begin(), passed.end(), platform) != passed.end()) {
            closed = true;
            return nullptr;
        }
        if (passed.size() < kMostRememberedLandings) {
            passed.push_back(platform);
        }
        return platform;
    }
    if (auto* platform = dynamic_cast<landing*>(member)) {
        return sectionLeaving(*platform);
    }
    return nullptr;
}

// The walk up a staircase from its first member.
struct UpWalk {
    explicit UpWalk(polyLineS* first) : member(first)
    {
        // A walk that starts on a landing remembers it at once; otherwise coming back to it would
        // not be seen as a loop until the second time round.
        if (auto* platform = dynamic_cast<const landing*>(first)) {
            passed.push_back(platform);
        }
    }
    // Moves on; false at the top, or where the staircase loops (closed).
    bool next()
    {
        // At the top this leaves member null, so a caller that needs to know what the last member
        // was must look before calling.
        member = nextUp(member, passed, closed);
        return member != nullptr;
    }
    polyLineS* member;
    std::vector<const landing*> passed;
    bool closed = false;
};

// One used edge of the path: its length measured at the walking line, and the box that holds its
// own tread count, null for an edge that has none.
struct WalkEdge {
    lineBox* box = nullptr;
    double length = 0.0;
};

} // namespace

// The junction index is a place in the picture's object list. A negative or too large index means
// that nothing is joined there, and an object that is not a landing gives null through the cast.
landing* stairSection::getLandingAt(int end) const
{
    const picture* owner = getPicture();
    const int32_t index = getJunctionIndex(end);
    if (owner == nullptr || index < 0 || index >= owner->getObjectList().size()) {
        return nullptr;
    }
    return dynamic_cast<landing*>(owner->getObjectList().getAt(index));
}

double stairSection::getWalkLineDistance() const
{
    if (hasOptionBit(kFlagWalklineAtOffset)) {
        return mFields.walklineOffset * gFineIncrement;
    }
    return getWidth() / 2.0;
}

// Works out the tread count and where the nosing lines lie, and answers the count, or 0 when
// nothing can be laid. The positions get one line more than there are treads, as the top line is
// included, and are left as they were on a 0 answer. Only with store are the section's count and
// width and the edges' shares changed, so a trial width can be counted without a trace.
int16_t stairSection::layoutTreads(std::vector<double>* positions, int32_t treadWidthFine, bool store,
                                   int16_t forcedCount)
{
    const double d = getWalkLineDistance();
    const double walkLength = getSideLength(d, 5);
    std::vector<WalkEdge> edges;
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (!isEdgeSlotEmpty(i)) {
            Line& edge = getLine(i);
            edges.push_back({edge.getUtilityType() == utility::kLineBox ? edge.getLineBox() : nullptr,
                             getEdgeSideLength(edge, d, 5)});
        }
    }
    if (edges.empty() || !(walkLength > 0.0)) {
        return 0;
    }
    int32_t count = 0;
    // The first rule that applies decides: the section's stored count, then its locked tread
    // width, then the count the caller asks for, then the width passed in. A stored count also
    // replaces the caller's, so that it takes the branches for a forced count further down.
    if (hasOptionBit(kFlagStoredCount)) {
        count = mFields.numTreads;
        forcedCount = mFields.numTreads;
    } else if (hasOptionBit(kFlagLockedTread)) {
        count = mFields.treadWidth > 0.0 ? int32_t(std::lround(walkLength / mFields.treadWidth)) : 0;
    } else if (forcedCount != 0) {
        count = forcedCount;
    } else {
        const double tread = treadWidthFine * gFineIncrement;
        count = tread > 0.0 ? std::min<int32_t>(int32_t(std::lround(walkLength / tread)), kMostAutomaticTreads) : 0;
        if (tread > 0.0 && std::lround(walkLength / tread) > kMostAutomaticTreads) {
            // Beyond the most an automatic count gives, the edges share
            // that many treads as a count asked for.
            forcedCount = kMostAutomaticTreads;
        }
    }
    if (count < 1) {
        return 0;
    }
    std::vector<double> along;
    auto add = [&along](double distance) {
        // Lines past the limit are dropped without a report. In the automatic branch, where the
        // result is read back from the number of lines, this also limits the answer.
        if (along.size() < size_t(kMaxStairTreads)) {
            along.push_back(distance);
        }
    };
    int32_t result = count;
    // Lays every edge out with its own share of the treads (the last edge
    // also gets its end), spacing each share evenly along the edge.
    auto perEdge = [&](auto shareOf, bool storeShares) {
        double before = 0.0;
        for (size_t e = 0; e < edges.size(); ++e) {
            const double l = edges[e].length;
            const int32_t n = std::max<int32_t>(shareOf(l, edges[e]), 1);
            // The shares are kept with the edges so that getTreadPositions can lay the same lines
            // again later without knowing the tread width used here.
            if (storeShares && edges[e].box != nullptr) {
                edges[e].box->setNumTreads(int16_t(std::min<int32_t>(n, INT16_MAX)));
            }
            // An edge before the last leaves out its end, because the next edge starts with a line
            // at the same corner. Edges of 30 and 20 with shares 3 and 2 give 0, 10, 20 and then
            // 30, 40, 50: six lines for five treads.
            const int32_t last = e + 1 == edges.size() ? n : n - 1;
            for (int32_t j = 0; j <= last; ++j) {
                add(before + j * l / n);
            }
            before += l;
        }
    };
    if (hasOptionBit(kFlagLockedTread) || hasOptionBit(kFlagEvenTreads)) {
        // Here the lines ignore the corners and are spaced over the whole walking line. When
        // positions are wanted the number of lines is limited, but the spacing still comes from
        // the full count, so the lines kept do not spread out.
        const int32_t n = positions != nullptr ? std::min<int32_t>(count, kMaxStairTreads - 1) : count;
        for (int32_t i = 0; i <= n; ++i) {
            add(i * walkLength / count);
        }
        result = n;
    } else if (forcedCount == 0) {
        const double tread = treadWidthFine * gFineIncrement;
        // Each edge rounds by itself, so the total can differ from the count worked out above. Two
        // edges of 25 with a tread of 10 make 5 treads as a whole but 3 + 3 = 6 here, and the
        // answer is 6.
        perEdge([tread](double l, const WalkEdge&) { return int32_t(std::lround(l / tread)); }, store);
        result = int32_t(along.size()) - 1;
    } else if (hasOptionBit(kFlagEdgeCounts)) {
        // The edges already carry their own counts, so they are read and not written back. An edge
        // without a box gets one tread.
        perEdge([](double, const WalkEdge& edge) { return edge.box != nullptr ? int32_t(edge.box->getNumTreads()) : 1; },
                false);
    } else {
        // Balancing: the spacing shrinks until the edges' whole shares add
        // up to the count asked for.
        double t = walkLength / count;
        for (int pass = 0; pass < kBalancingPasses; ++pass) {
            int32_t sum = 0;
            double largest = 0.0;
            for (size_t e = 0; e < edges.size() && e < size_t(kStairLandLimit); ++e) {
                // Whole treads of at least t that fit the edge, never fewer than one. For edges of
                // 30 and 20 and a count of 6, t starts at 8.33 and gives 3 + 2 = 5; the largest
                // spacing that adds a tread is 30 / 4 = 7.5, and with it the shares are 4 + 2 = 6.
                const int32_t k = std::max<int32_t>(int32_t(edges[e].length / t), 1);
                sum += k;
                largest = std::max(largest, edges[e].length / (k + 1));
            }
            if (sum >= count) {
                break;
            }
            // The small step below the exact spacing matters because the shares are cut down to
            // whole numbers: at exactly 7.5 a rounding error could leave the quotient just under
            // 4, and the next pass would change nothing.
            t = largest - 0.0000001;
        }
        perEdge([t](double l, const WalkEdge&) { return int32_t(l / t); }, store);
    }
    if (positions != nullptr) {
        positions->clear();
        for (const double distance : along) {
            // The treads are spaced at the walking line's offset, but the path is measured along
            // its own line, so each distance is converted before it is handed out.
            positions->push_back(sideDistanceToPathDistance(distance, d));
        }
    }
    if (store && result > 0) {
        mFields.numTreads = int16_t(std::min<int32_t>(result, INT16_MAX));
        // The width kept is the one that results, not the one asked for: a walking line of 121
        // with 12 treads stores about 10.08.
        mFields.treadWidth = walkLength / result;
    }
    return int16_t(std::min<int32_t>(result, INT16_MAX));
}

void stairSection::setEndPoint(int16_t end, const Location2& point, int16_t flags)
{
    path::setEndPoint(end, point, flags);
    // With a locked width the end may not stay where it was put: it goes on to the nearest place
    // that gives whole treads.
    if (hasOptionBit(kFlagLockedTread)) {
        snapLengthToTreads(end);
    }
}

void stairSection::snapLengthToTreads(int16_t end)
{
    const double tread = mFields.treadWidth;
    if (!(tread > 0.0)) {
        return;
    }
    const double walkLength = getSideLength(getWalkLineDistance(), 5);
    // At least one tread stays, however short the path. With a tread of 10, a walking line of 47
    // rounds to 5 treads and the end moves out by 3, while one of 44 rounds to 4 and the end moves
    // in by 4.
    const double n = std::max<double>(double(std::lround(walkLength / tread)), 1.0);
    const double change = n * tread - walkLength;
    if (change == 0.0) {
        return;
    }
    // Outward at that end: the end's direction into the path, turned round.
    const Vector2 inward = getEndDirection(end != 0);
    const Location2 from = getEndPoint(end);
    const Location2 to(from.x - inward.dx * change, from.y - inward.dy * change);
    // The base class method is called on purpose: this class's own setEndPoint would come back
    // here and snap again.
    path::setEndPoint(end, to, 0);
}

void stairSection::moveEdgeEndToWholeTreads(int32_t edgeIndex, int16_t movedEnd)
{
    const double tread = mFields.treadWidth;
    if (!hasOptionBit(kFlagLockedTread) || !(tread > 0.0) || edgeIndex < 0 || edgeIndex >= numEdges() ||
        isEdgeSlotEmpty(edgeIndex)) {
        return;
    }
    const double d = getWalkLineDistance();
    const double walkLength = getSideLength(d, 5);
    const double edgeLength = getEdgeSideLength(getLine(edgeIndex), d, 5);
    const double n = std::max<double>(double(std::lround(walkLength / tread)), 1.0);
    // The other edges keep their lengths and this one takes up the difference. With a tread of 10,
    // a walking line of 47 and an edge of 17, the total becomes 50 and the edge 50 - 30 = 20. If
    // the others alone use up the whole length, the target is not positive and fitEdgeToLength
    // refuses it without a change.
    fitEdgeToLength(edgeIndex, movedEnd == ENDV ? STARTV : ENDV, n * tread - (walkLength - edgeLength));
}

// Scales the edge about its fixed end until its length at the walking line is the target. The
// checks at the top refuse without touching anything, but a false answer after the trials still
// leaves the edge scaled and the path recalculated.
bool stairSection::fitEdgeToLength(int32_t edgeIndex, int16_t fixedEnd, double target)
{
    constexpr int kFitTrials = 11;
    constexpr double kFitTolerance = 0.00000001;
    if (edgeIndex < 0 || edgeIndex >= numEdges() || isEdgeSlotEmpty(edgeIndex) || !(target > 0.0)) {
        return false;
    }
    Line& edge = getLine(edgeIndex);
    const int16_t movedEnd = fixedEnd == STARTV ? ENDV : STARTV;
    const Location2 fixed = edge.getEndPoint(fixedEnd);
    const double d = getWalkLineDistance();
    bool fitted = false;
    // One scaling need not reach the target, because the length is measured at the walking line's
    // offset and not on the edge itself. Each trial therefore measures again and corrects by the
    // ratio that is left.
    for (int trial = 0; trial < kFitTrials; ++trial) {
        const double length = getEdgeSideLength(edge, d, 5);
        if (std::fabs(length - target) <= kFitTolerance) {
            fitted = true;
            break;
        }
        if (!(length > 0.0)) {
            break;
        }
        ::transform scale;
        // Moving the fixed end to the origin and back keeps it in place while the rest of the edge
        // scales.
        scale.applyOperation(::transform::kTranslate, -fixed.x, -fixed.y);
        scale.applyOperation(::transform::kScale, target / length, 0.0);
        scale.applyOperation(::transform::kTranslate, fixed.x, fixed.y);
        edge.transform(scale);
    }
    // The loop measures before it scales, so the outcome of the last trial is checked here.
    fitted = fitted || std::fabs(getEdgeSideLength(edge, d, 5) - target) <= kFitTolerance;
    // The edge that meets the moved end starts or ends there again.
    const int32_t neighbour = movedEnd == ENDV ? edgeIndex + 1 : edgeIndex - 1;
    if (neighbour >= 0 && neighbour < numEdges() && !isEdgeSlotEmpty(neighbour)) {
        getLine(neighbour).moveEndPoint(movedEnd == ENDV ? STARTV : ENDV, edge.getEndPoint(movedEnd));
    }
    recalculate();
    return fitted;
}

// Lays the nosing lines again from the stored count and edge shares, changing nothing, so
// layoutTreads must have stored a layout first. It answers the tread count, which is normally one
// less than the number of positions.
int16_t stairSection::getTreadPositions(std::vector<double>& positions) const
{
    positions.clear();
    const double d = getWalkLineDistance();
    const double walkLength = getSideLength(d, 5);
    std::vector<double> along;
    if (hasOptionBit(kFlagLockedTread) || hasOptionBit(kFlagEvenTreads)) {
        const int32_t n = std::min<int32_t>(mFields.numTreads, kMaxStairTreads - 1);
        // The test on the count is what keeps the division from a zero count: such a section gets
        // no positions, and so no steps.
        for (int32_t i = 0; mFields.numTreads > 0 && i <= n; ++i) {
            along.push_back(i * walkLength / mFields.numTreads);
        }
    } else {
        double before = 0.0;
        for (int32_t i = 0; i < numEdges(); ++i) {
            if (isEdgeSlotEmpty(i)) {
                continue;
            }
            const Line& edge = getLine(i);
            const lineBox* box = edge.getUtilityType() == utility::kLineBox ? edge.getLineBox() : nullptr;
            const int32_t n = std::max<int32_t>(box != nullptr ? box->getNumTreads() : 1, 1);
            const double l = getEdgeSideLength(edge, d, 5);
            // One place is held back for the line at the end of the walk, which is added after the
            // last edge.
            for (int32_t j = 0; j < n && along.size() + 1 < size_t(kMaxStairTreads); ++j) {
                along.push_back(before + j * l / n);
            }
            before += l;
        }
        along.push_back(walkLength);
    }
    for (const double distance : along) {
        positions.push_back(sideDistanceToPathDistance(distance, d));
    }
    return mFields.numTreads;
}

// Walks from this section to the bottom (which 0) or the top of its staircase. With kinds 0 the
// answer is whatever stands last, bit 0 asks for a section and bit 1 for a landing, the latter
// null when there is none. Unlike the walk up in nextUp, this one also crosses landings with an
// elevation of their own.
polyLineS* stairSection::findRunEnd(int which, int kinds)
{
    if ((kinds & 2) != 0) {
        // Landings only: the end member when it is one, else the landing
        // next to the end section, towards the other end.
        polyLineS* member = findRunEnd(which, 0);
        if (auto* platform = dynamic_cast<landing*>(member)) {
            return platform;
        }
        auto* section = dynamic_cast<stairSection*>(member);
        return section != nullptr ? section->getLandingAt(which == 0 ? 1 : 0) : nullptr;
    }
    const int end = which == 0 ? 0 : 1;
    stairSection* current = this;
    std::vector<const landing*> passed;
    for (;;) {
        landing* platform = current->getLandingAt(end);
        // With no landing at the end, or one met before, the staircase ends in the current
        // section. The second test is what stops the walk on a staircase that loops.
        if (platform == nullptr || std::find(passed.begin(), passed.end(), platform) != passed.end() ||
            passed.size() >= kMostRememberedLandings) {
            break;
        }
        passed.push_back(platform);
        stairSection* next = end == 0 ? sectionEntering(*platform) : sectionLeaving(*platform);
        if (next == nullptr || next == current) {
            // The staircase ends in this landing.
            return (kinds & 1) != 0 ? static_cast<polyLineS*>(current) : platform;
        }
        current = next;
    }
    return current;
}

// Each tread of a section counts as one riser and so does each landing, plus one for the last step
// when the walk ends on a section. Sections of 7 and 6 with a landing between them give 7 + 1 + 6
// + 1 = 15. With store only the sections' counts are written, not the edges' shares.
int16_t stairSection::countRunRisers(int32_t treadWidthFine, bool store)
{
    UpWalk walk(findRunEnd(0, 0));
    int32_t total = 0;
    while (walk.member != nullptr) {
        // Taken before the walk moves on, because the member is null once the top is reached.
        const bool isSection = dynamic_cast<stairSection*>(walk.member) != nullptr;
        if (auto* section = dynamic_cast<stairSection*>(walk.member)) {
            const int16_t n = section->layoutTreads(nullptr, treadWidthFine, false, 0);
            if (store) {
                section->mFields.numTreads = n;
            }
            total += n;
        } else {
            total += 1;
        }
        if (!walk.next()) {
            if (walk.closed) {
                // A staircase that closes on itself: the count so far is the
                // answer, and the landing stays where it is.
                getMessagingSystem().report(kLayoutSource, __LINE__, kWarning, kStaircaseLoops, nullptr, "");
            } else if (isSection) {
                // The step onto the floor.
                total += 1;
            }
            break;
        }
    }
    return int16_t(std::min<int32_t>(total, INT16_MAX));
}

// Picks the tread width whose riser comes closest to a comfortable height: narrower treads give
// more and lower risers, wider ones fewer and higher. Answers the riser count for that width, or 0
// with the first trial width when nothing can be counted.
int16_t stairSection::chooseTreadWidth(double rise, int32_t& treadWidthFine)
{
    const double unit = gRoundUnitsPerInch;
    auto fine = [unit](double inches) { return toFine(inches * unit); };
    double w = 10.5;
    int16_t c = countRunRisers(fine(w), false);
    VIX_ASSERT(c != 0);
    if (c == 0) {
        treadWidthFine = fine(w);
        return 0;
    }
    // Riser heights compared in nominal inches.
    double r = rise / c / unit;
    // Each retry needs both a riser still above its limit and a width still to narrow. For one
    // straight section with a run of 147 inches and a rise of 112.5, treads of 10.5 give 15 risers
    // of 7.5; at 10 there are 16 risers of about 7.03, and the search stops.
    auto retry = [&](double limit, double width) {
        if (r > limit && w > width) {
            w = width;
            c = countRunRisers(fine(w), false);
            if (c > 0) {
                r = rise / c / unit;
            }
        }
    };
    retry(7.25, 10.0);
    retry(7.5, 9.5);
    if (r > 8.0 && w > 9.0) {
        w = 9.0;
        c = countRunRisers(fine(w), false);
    }
    if (r < 7.0 && w < 12.0) {
        const int16_t c12 = countRunRisers(fine(12.0), false);
        // The wider tread is kept only if its riser stays within the limit. With a run of 147 and
        // a rise of 90, treads of 10.5 give 15 risers of 6; at 12 there are 13 of about 6.92, so
        // 12 is taken.
        if (c12 > 0 && rise / c12 / unit <= 7.0) {
            w = 12.0;
            c = c12;
            r = rise / c12 / unit;
        }
    }
    if (r < 6.0 && w < 13.0) {
        const int16_t c13 = countRunRisers(fine(13.0), false);
        VIX_ASSERT(c13 != 0);
        if (c13 > 0 && rise / c13 / unit <= 6.0) {
            w = 13.0;
            c = c13;
        }
    }
    treadWidthFine = fine(w);
    return c;
}

// Writes the chosen rise into the staircase, walking up from its first member, and answers the
// risers laid. With bottom 0, a riser of 7 and sections of 7 and 6 treads, the first section runs
// from 0 to 49, the landing from 49 to 56 and the second section from 56 to 98; the last step
// reaches 105.
int16_t stairSection::distributeRise(int32_t treadWidthFine, double bottom, double top, int16_t risers)
{
    polyLineS* first = findRunEnd(0, 0);
    VIX_ASSERT(first != nullptr);
    if (first == nullptr || risers < 1) {
        return 0;
    }
    double riser = (top - bottom) / risers;
    const auto* firstSection = dynamic_cast<const stairSection*>(first);
    const int16_t direction = firstSection != nullptr ? firstSection->mFields.direction : mFields.direction;
    // Ten risers over 100 inches would be 10 each, above the limit of 9, so they become 7 each and
    // the bottom comes up to 70 below the top. The top stays, as a staircase down hangs from it.
    if (direction == 1 && riser > kLargestRiser * gRoundUnitsPerInch) {
        // A staircase down stops short of a floor too far below.
        riser = kDefaultRiser * gRoundUnitsPerInch;
        bottom = top - risers * riser;
    }
    // The first member's order need not be zero, so orders are compared with the place in the walk
    // plus this offset.
    const int16_t countOffset = runOrderOf(first);
    double u = bottom;
    int32_t total = 0;
    int16_t place = 0;
    // The members laid by the walk, by their place in it.
    std::array<polyLineS*, kStairLandLimit> laid{};
    UpWalk walk(first);
    while (walk.member != nullptr && place < kStairLandLimit) {
        laid[size_t(place)] = walk.member;
        const bool isSection = dynamic_cast<stairSection*>(walk.member) != nullptr;
        if (auto* section = dynamic_cast<stairSection*>(walk.member)) {
            const int16_t n = section->layoutTreads(nullptr, treadWidthFine, true, 0);
            StairSectionFields& f = section->mFields;
            // The height is added up as a double and rounded separately for each member, so
            // rounding errors do not build up along the staircase.
            section->setBottomElevation(toFine(u));
            u += n * riser;
            section->setTopElevation(toFine(u));
            total += n;
            f.riserHeight = riser;
            f.numTreads = n;
            f.staircaseBottom = bottom;
            f.staircaseRisers = risers;
            f.staircaseRise = top - bottom;
            f.heightToReach = mFields.heightToReach;
            copySettingsTo(*section, false);
            if (f.sorder != countOffset + place) {
                reportInternalError(kLayoutSource, __LINE__, kSectionOrderWrong);
                f.sorder = int16_t(countOffset + place);
            }
        } else if (auto* platform = dynamic_cast<landing*>(walk.member)) {
            platform->setBottomElevation(toFine(u));
            u += riser;
            platform->setTopElevation(toFine(u));
            total += 1;
            if (platform->getOrder() != countOffset + place) {
                reportInternalError(kLayoutSource, __LINE__, kLandingOrderWrong);
            }
        }
        ++place;
        if (!walk.next()) {
            total += isSection && !walk.closed ? 1 : 0;
            break;
        }
    }
    // This comes after the walk because the other branch copies heights and counts that the walk
    // has just written.
    takeParallelMembers(laid, countOffset, treadWidthFine);
    return int16_t(std::min<int32_t>(total, INT16_MAX));
}

void stairSection::takeParallelMembers(const std::array<polyLineS*, kStairLandLimit>& laid, int16_t countOffset,
                                       int32_t treadWidthFine)
{
    // Members the walk did not lay (the other branch where a staircase
    // splits) take the values of the member laid at their order.
    stairRunIterator all(this, stairRunIterator::kAllLandings);
    while (polyLineS* member = all.next()) {
        auto* section = dynamic_cast<stairSection*>(member);
        auto* platform = dynamic_cast<landing*>(member);
        if (section == nullptr && platform == nullptr) {
            reportInternalError(kLayoutSource, __LINE__, kParallelMemberUnknown);
            continue;
        }
        const int32_t place = (section != nullptr ? section->mFields.sorder : platform->getOrder()) - countOffset;
        if (place >= kStairLandLimit) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                                 section != nullptr ? "sec->sorder - countOffset < stlandLimit"
                                                                    : "land->sorder - countOffset < stlandLimit");
            continue;
        }
        // Passed over are members ordered before the first one laid, orders the walk did not reach
        // and the laid members themselves.
        if (place < 0 || laid[size_t(place)] == nullptr || laid[size_t(place)] == member) {
            continue;
        }
        polyLineS* entry = laid[size_t(place)];
        if (section != nullptr) {
            const auto* model = dynamic_cast<const stairSection*>(entry);
            if (model == nullptr) {
                reportInternalError(kLayoutSource, __LINE__, kParallelMemberKind);
                continue;
            }
            const StairSectionFields& d = model->mFields;
            StairSectionFields& c = section->mFields;
            // The count is forced so that both branches have the same number of treads even where
            // their lengths differ. It is set once more below, since the layout may store a
            // different one.
            section->layoutTreads(nullptr, treadWidthFine, true, d.numTreads);
            c.riserHeight = d.riserHeight;
            c.numTreads = d.numTreads;
            section->setBottomElevation(model->getBottomElevation());
            section->setTopElevation(model->getTopElevation());
            if (const landing* above = section->getLandingAt(1)) {
                section->setTopElevation(above->getTopElevation());
                // The riser is worked out again from the landing this branch really meets, with
                // one riser more than its treads for the step onto the landing: 7 treads from 0 to
                // a landing top of 56 give 56 / 8 = 7.
                c.riserHeight = (above->getTopElevation() - section->getBottomElevation()) * gFineIncrement /
                                double(c.numTreads + 1);
            }
            c.staircaseRisers = d.staircaseRisers;
            c.staircaseBottom = d.staircaseBottom;
            c.staircaseRise = d.staircaseRise;
            c.heightToReach = mFields.heightToReach;
            model->copySettingsTo(*section, false);
        } else {
            const auto* model = dynamic_cast<const landing*>(entry);
            if (model == nullptr) {
                reportInternalError(kLayoutSource, __LINE__, kParallelMemberKind);
                continue;
            }
            platform->setBottomElevation(model->getBottomElevation());
            platform->setTopElevation(model->getTopElevation());
        }
    }
}

namespace {

// The floor surface of the plan under the point; false when none is there.
bool floorUnder(plan* floor, const Location2& point, double& elevation)
{
    if (floor == nullptr) {
        return false;
    }
    int32_t status = 1;
    const double found = getPlatformElevationAt(*floor, point, 2, false, false, status);
    // The caller's elevation is written only on success, so several places can be tried in turn
    // and a default survives when they all fail.
    if (status != 0) {
        return false;
    }
    elevation = found;
    return true;
}

} // namespace

// Goes outward from end 0, one tread at a time and one riser lower each time, until the terrain is
// higher than the step would be. With top 100, riser 7, tread 11 and level ground at 80, the steps
// at 0, 11 and 22 out stand at 93, 86 and 79, so the third one meets the ground. Without terrain,
// or after the last trial, the answer is false and ground is untouched.
bool stairSection::findDescentFloor(const plan& floor, double top, double riser, double tread, double& ground) const
{
    constexpr int kMostDescentSteps = 99;
    if (floor.getTerrain() == nullptr || !(tread > 0.0) || !(riser > 0.0)) {
        return false;
    }
    const Location2 start = getEndPoint(0);
    const Vector2 direction = getEndDirection(false);
    for (int i = 0; i < kMostDescentSteps; ++i) {
        const Location2 at(start.x - direction.dx * tread * i, start.y - direction.dy * tread * i);
        const double height = floor.getTerrainElevation(at);
        if (height > top - (i + 1) * riser) {
            ground = height;
            return true;
        }
    }
    return false;
}

// Finds the heights the staircase runs between, chooses a tread width for that rise and writes the
// result to the members. Answers 1 when a staircase up was fitted to the level above, else 0.
int16_t stairSection::fitToFloors(Document* document)
{
    auto* floor = dynamic_cast<plan*>(getPicture() != nullptr ? getPicture()->getOwner() : nullptr);
    if (floor == nullptr) {
        return 0;
    }
    if (document == nullptr) {
        document = floor->getDocument();
    }
    VIX_ASSERT(document != NULL);
    if (document == nullptr) {
        return 0;
    }
    const double unit = gRoundUnitsPerInch;
    const int16_t f = floor->getFloorNumber();
    plan* below = f > 0 ? document->getFloorPlan(f - 1) : nullptr;
    plan* above = document->getFloorPlan(f + 1);
    auto* firstSection = dynamic_cast<stairSection*>(findRunEnd(0, 1));
    auto* lastSection = dynamic_cast<stairSection*>(findRunEnd(1, 1));
    if (firstSection == nullptr || lastSection == nullptr) {
        return 0;
    }
    landing* startLanding = firstSection->getLandingAt(0);
    landing* endLanding = lastSection->getLandingAt(1);
    const bool up = firstSection->mFields.direction == 0;
    int16_t risers = countRunRisers(toFine(kFirstTrialTread * unit), false);
    int32_t treadFine = toFine(kFirstTrialTread * unit);
    int16_t autoTop = up ? 1 : 0;
    double bottom = floor->getFloorElevation();
    double top = bottom;
    // The rise depends on the riser count, through the nominal rise and the limit on risers, and
    // the count depends on the rise, through the tread width. The passes repeat until the count no
    // longer changes.
    for (int pass = 0; pass < kFitPasses && risers > 0; ++pass) {
        autoTop = up ? 1 : 0;
        const double nominalRise = risers * kDefaultRiser * unit;
        const Vector2 startDirection = firstSection->getEndDirection(false);
        const Location2 start = firstSection->getEndPoint(0);
        const Location2 bottomPoint(start.x - startDirection.dx * 6.0 * unit, start.y - startDirection.dy * 6.0 * unit);
        const double foot = gUnitsPerFoot;
        if (startLanding != nullptr) {
            // A landing at the foot settles the bottom. Otherwise the tries go on in order until
            // one finds a surface: this floor just before the foot, the floor below, then this
            // floor a foot further out; failing these, this floor's own level is used.
            bottom = startLanding->getTopElevation() * gFineIncrement;
        } else if (!floorUnder(floor, bottomPoint, bottom) && !floorUnder(below, bottomPoint, bottom) &&
                   !floorUnder(floor,
                               Location2(bottomPoint.x - startDirection.dx * foot, bottomPoint.y - startDirection.dy * foot),
                               bottom)) {
            bottom = floor->getFloorElevation();
        }
        const Vector2 endDirection = lastSection->getEndDirection(false);
        const Location2 end = lastSection->getEndPoint(1);
        const Location2 topPoint(end.x + endDirection.dx * 2.0 * foot, end.y + endDirection.dy * 2.0 * foot);
        double rise = 0.0;
        if (up && (endLanding == nullptr || followsStair(*endLanding))) {
            double level = 0.0;
            const double sameLevel = floorUnder(floor, topPoint, level) ? level - bottom : 0.0;
            double fullTop = 0.0;
            if (!floorUnder(above, topPoint, fullTop)) {
                // No floor surface up there: the floor above's own level,
                // else this floor's ceiling.
                fullTop = above != nullptr ? above->getFloorElevation() : floor->getCeilingElevation();
                if (!(fullTop > bottom)) {
                    fullTop = floor->getCeilingElevation() + foot;
                }
            }
            double fullRise = fullTop - bottom;
            // A raised surface on the same floor wins when it lies nearer to what the risers would
            // climb at 7 inches each. With 3 risers the nominal rise is 21, so a platform at 20 is
            // taken before a floor at 109.
            if (sameLevel > 2.0 * unit && std::fabs(sameLevel - nominalRise) < std::fabs(fullRise - nominalRise)) {
                fullRise = sameLevel;
                autoTop = 0;
            }
            // The full height is kept before the limit below cuts the rise, so the section still
            // knows how far up the next level is. Three risers towards 109 climb only 27, and the
            // staircase then no longer counts as fitted to the floor above.
            mFields.heightToReach = fullRise;
            rise = fullRise;
            if (rise / risers > kLargestRiser * unit) {
                autoTop = 0;
                rise = risers * kLargestRiser * unit;
            }
            top = bottom + rise;
        } else if (up) {
            top = endLanding->getTopElevation() * gFineIncrement;
            rise = top - bottom;
            autoTop = 0;
        } else {
            // For a staircase down the top is settled first and the foot then looks for something
            // to stand on. The tries go from the nearest surface to the most general, those on the
            // floor below must lie under the top, and the nominal rise is the last resort.
            autoTop = 0;
            double level = 0.0;
            if (endLanding != nullptr && !followsStair(*endLanding)) {
                top = endLanding->getTopElevation() * gFineIncrement;
            } else {
                top = floorUnder(floor, topPoint, level) ? level : floor->getFloorElevation();
            }
            double low = 0.0;
            if (floorUnder(floor, bottomPoint, low) && low < top - 2.0 * unit) {
                // The foot stands on a lower level of this floor.
                bottom = low;
                rise = top - bottom;
            } else if (below == nullptr) {
                rise = nominalRise;
                bottom = top - rise;
            } else if (floorUnder(below, bottomPoint, low) && low < top) {
                bottom = low;
                rise = top - bottom;
            } else if (firstSection->findDescentFloor(*below, top, kDefaultRiser * unit, treadFine * gFineIncrement,
                                                      low) &&
                       low < top) {
                bottom = low;
                rise = top - bottom;
            } else if (below->getFloorElevation() < top) {
                bottom = below->getFloorElevation();
                rise = top - bottom;
            } else {
                rise = nominalRise;
                bottom = top - rise;
            }
            mFields.heightToReach = rise;
        }
        const int16_t chosen = chooseTreadWidth(rise, treadFine);
        // The count now agrees with the rise it was chosen for. A count of zero or less also ends
        // the passes and leaves the earlier risers in use.
        if (chosen == risers || chosen <= 0) {
            break;
        }
        risers = chosen;
    }
    if (risers <= 0) {
        return 0;
    }
    setOptionBit(kFlagFittedToFloorAbove, autoTop != 0);
    distributeRise(treadFine, bottom, top, risers);
    return autoTop;
}

// Brings the whole staircase up to date in the order the steps need: heights and counts first,
// then each section's outline, then its steps.
void stairSection::updateStaircase(Document* document)
{
    fitToFloors(document);
    std::vector<stairSection*> sections;
    UpWalk walk(findRunEnd(0, 0));
    while (walk.member != nullptr && sections.size() < size_t(kStairLandLimit)) {
        if (auto* section = dynamic_cast<stairSection*>(walk.member)) {
            sections.push_back(section);
        }
        if (!walk.next()) {
            break;
        }
    }
    // The walk can end below this section, at a landing with its own elevation or at the limit on
    // sections, and this section must be rebuilt all the same.
    if (std::find(sections.begin(), sections.end(), this) == sections.end()) {
        sections.push_back(this);
    }
    for (stairSection* section : sections) {
        // fitToFloors may return without writing anything, for example when the section is on no
        // floor plan. These defaults let the steps be built even then.
        if (section->mFields.riserHeight <= 0.0) {
            section->mFields.riserHeight = kDefaultRiser * gRoundUnitsPerInch;
        }
        if (section->mFields.numTreads < 1) {
            section->layoutTreads(nullptr, toFine(section->mFields.treadWidth), true, 0);
        }
        section->buildOutline();
        section->buildSteps();
        // The other sections take this one's railing.
        if (section != this) {
            copySymbolsTo(section);
        }
        section->setOptionBit(kFlagUpdatePending, false);
    }
    // A run split across its width keeps the treads of the section brought
    // up to date.
    if ((mFields.linkFlags & (kPrevLinkValid | kNextLinkValid)) != 0) {
        propagateChain();
    }
}

// Null for an index out of range. The section owns its steps and buildSteps replaces them all, so
// the pointer must not be kept over a rebuild.
stepObj* stairSection::getStep(int32_t index) const
{
    return index >= 0 && index < int32_t(mSteps.size()) ? mSteps[size_t(index)].get() : nullptr;
}

// Makes one step for each nosing line, the top line included, from the stored tread layout, bottom
// elevation and riser height, which must therefore be up to date.
void stairSection::buildSteps()
{
    mSteps.clear();
    std::vector<double> positions;
    getTreadPositions(positions);
    const double bottom = getBottomElevation() * gFineIncrement;
    for (size_t i = 0; i < positions.size(); ++i) {
        const double along = positions[i];
        const Location2 onLine = pointAtDistance(along, false);
        const Vector2 direction = getDirectionAt(along, false);
        // Across the band, from side 0 to side 1 (side 1 along the right
        // normal of the walking direction).
        const Vector2 right(direction.dy, -direction.dx, 1.0);
        const double from = getSideOffset(0, 0.0);
        const double to = getSideOffset(1, 0.0);
        const Location2 side0(onLine.x + right.dx * from, onLine.y + right.dy * from);
        const Location2 side1(onLine.x + right.dx * to, onLine.y + right.dy * to);
        // The first line already stands one riser above the bottom. With bottom 0, riser 7 and 7
        // treads, the top line is the eighth and lies at 56.001, at the level of the landing the
        // section meets.
        const double elevation = bottom + 0.001 + double(i + 1) * mFields.riserHeight;
        mSteps.push_back(std::make_unique<stepObj>(pvector(side0, side1), elevation, this));
    }
    // This needs all the steps in place, because the side of a tread runs from its own line to the
    // next one.
    findStepSideWalls();
    // The steps' ends follow the outline or the walls round the stair.
    buildStepPolygons();
}

namespace {

// A side-wall search looks this far (nominal inches) from a step's side.
constexpr double kStepSideWallReach = 1.0;
// A wall runs along a side when their directions cross by less than this.
constexpr double kStepSideWallAlong = 0.2;

// The walls a step may stand against: every visible wall, railings only
// when solid.
bool isStepSideWall(const Wall& wall)
{
    return !wall.isInvisible() && (!wall.isRailing() || wall.isSolidRailing());
}

// Whether both points lie within reach of one of the straight wall's
// surfaces and the segment between them runs along the wall.
bool standsAgainst(const Wall& wall, const Location2& a, const Location2& b)
{
    if (wall.isCurved()) {
        return false;
    }
    const Vector2 right = wall.getRightNormal();
    const Location2 start = wall.getEndPoint(0);
    const Vector2 side(a, b);
    // Both directions are unit vectors, so the product is the sine of the angle between side and
    // wall, and 0.2 allows about 11.5 degrees. A side without length, where two lines meet in a
    // point, has no direction to compare.
    if (!(side.length > 0.0) || std::fabs(side.dx * right.dx + side.dy * right.dy) > kStepSideWallAlong) {
        return false;
    }
    const double reach = kStepSideWallReach * gRoundUnitsPerInch;
    for (const int16_t face : {int16_t(0), int16_t(1)}) {
        const double surface = wall.getSurfaceOffset(face, 0);
        auto near = [&](const Location2& p) {
            // Distance from the wall's end 0 along its right normal, compared with the offset of
            // this surface. Both points must be near the same surface; one near each does not
            // count.
            return std::fabs((p.x - start.x) * right.dx + (p.y - start.y) * right.dy - surface) <= reach;
        };
        if (near(a) && near(b)) {
            // And within the wall's length.
            const Vector2 along(-right.dy, right.dx, 1.0);
            const double length = wall.getEndPoint(0).distanceTo(wall.getEndPoint(1));
            auto within = [&](const Location2& p) {
                const double t = (p.x - start.x) * along.dx + (p.y - start.y) * along.dy;
                return t >= -reach && t <= length + reach;
            };
            // The length test does not depend on the face, so the other surface could not change
            // this answer.
            return within(a) && within(b);
        }
    }
    return false;
}

} // namespace

// Links each side of a tread to the first wall in slot order that it stands against. The link is a
// slot number in the floor's wall list and not a pointer.
void stairSection::findStepSideWalls()
{
    auto* floor = dynamic_cast<plan*>(getPicture() != nullptr ? getPicture()->getOwner() : nullptr);
    for (size_t i = 0; i < mSteps.size(); ++i) {
        stepObj& step = *mSteps[i];
        const stepObj* next = i + 1 < mSteps.size() ? mSteps[i + 1].get() : nullptr;
        for (const int side : {0, 1}) {
            // Cleared first, so that no earlier link survives when no wall is found. The last step
            // has no next line and so stays open on both sides, as do all steps of a section that
            // is on no floor.
            step.setSideLink(side, -1);
            if (floor == nullptr || next == nullptr) {
                continue;
            }
            const int16_t end = side == 0 ? STARTV : ENDV;
            const Location2 a = step.getLine().getEndPoint(end);
            const Location2 b = next->getLine().getEndPoint(end);
            SparsePtrArray<Wall*>& walls = floor->getWalls();
            for (int32_t w = 0; w < walls.size(); ++w) {
                const Wall* wall = walls.getAt(w);
                if (wall != nullptr && isStepSideWall(*wall) && standsAgainst(*wall, a, b)) {
                    step.setSideLink(side, w);
                    break;
                }
            }
        }
    }
}
