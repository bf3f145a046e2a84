// The member an end of a framing member meets and the rank rules that say
// which of two meeting members is cut.
#include "platform/MemberMeeting.h"

#include <algorithm>
#include <cfloat>
#include <array>
#include <cmath>

#include "cad/picture.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "platform/frameBox.h"

namespace member_meeting {

namespace {

// The tolerances here are multiples of this unit, so a reach of 6 units is 6, or 15 in metric.
double mmt_unit()
{
    return gUseMetric != 0 ? 2.5 : 1.0;
}

// The framing member the object is, or null, as a cast would answer: every
// framing member is of the member record.
frameBox* mmt_member(lobject* object)
{
    // The static cast has no check of its own, so it relies on 68 being answered by framing
    // members alone.
    return object != nullptr && object->which() == 68 ? static_cast<frameBox*>(object) : nullptr;
}

// The result is the signed distance of p from the line through a, positive to the left of d,
// provided d has unit length: d = (1, 0), a = (0, 0) and p = (5, 2) give 2.
double mmt_across(const Vector2& d, const Location2& a, const Location2& p)
{
    return d.dx * (p.y - a.y) - d.dy * (p.x - a.x);
}

bool mmt_floorOrCeiling(const frameBox& m)
{
    return m.getKind(frameBox::Kind::isFloor) || m.getKind(frameBox::Kind::isCeiling);
}

// The rank of the member at its end: the first, second and third rank
// flags, the end's own rank flag counting as the third.
int mmt_rank(const frameBox& m, int16_t end)
{
    using Kind = frameBox::Kind;
    // Ridges and fascia bound the members that run to them, headers the
    // members they carry, and trimmers (or an end marked so) come next.
    if (m.getKind(Kind::isRidge) || m.getKind(Kind::isFascia)) {
        // The tests run from the highest rank down, so a member with several kinds counts by its
        // strongest one.
        return 3;
    }
    if (m.getKind(Kind::isHeader)) {
        return 2;
    }
    if (m.getKind(Kind::isTrimmer) || m.getKind(end == STARTV ? Kind::roofEndFlag0 : Kind::roofEndFlag1)) {
        return 1;
    }
    return 0;
}

} // namespace

// Boxes are kept under the member's place in the object list, and places without a member stay
// unknown. The picture is held by pointer and must outlive the index.
MeetingIndex::MeetingIndex(picture& where) : mPicture(&where)
{
    auto& objects = where.getObjectList();
    mBoxes.resize(size_t(std::max(objects.size(), 0)));
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
    int32_t count = 0;
    for (int32_t i = 0; i < objects.size(); ++i) {
        const frameBox* member = mmt_member(objects.getAt(i));
        if (member == nullptr) {
            continue;
        }
        mWidest = std::max(mWidest, member->getWidth());
        if (member->getKind(frameBox::Kind::isFascia)) {
            // The places are added in ascending order, which lets a search take the first fascia
            // that passes as the earliest in the list.
            mFascia.push_back(i);
        }
        const Location2 p = member->getAxis().getStart();
        const Location2 q = member->getAxis().getEndPoint(ENDV);
        Box& box = mBoxes[size_t(i)];
        box = {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y), true};
        // A box that is not finite would spoil the extent of the grid, so it is left out here; it
        // stays known, and file() puts it among the places that are looked at every time.
        if (!(std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) && std::isfinite(box.y1))) {
            continue;
        }
        left = count == 0 ? box.x0 : std::min(left, box.x0);
        bottom = count == 0 ? box.y0 : std::min(bottom, box.y0);
        right = count == 0 ? box.x1 : std::max(right, box.x1);
        top = count == 0 ? box.y1 : std::max(top, box.y1);
        ++count;
    }
    // About one cell a member, none smaller than a unit.
    const double width = std::max(right - left, 1.0);
    const double height = std::max(top - bottom, 1.0);
    mLeft = left;
    mBottom = bottom;
    // An extent of 100 by 400 with 400 members gives cells of 10, hence 11 columns and 41 rows.
    mCell = std::max(std::sqrt(width * height / double(std::max(count, 1))), mmt_unit());
    // The cap bounds the memory of the grid; what lies past the last column falls into it through
    // the clamping in column().
    mColumns = int32_t(std::min(std::floor(width / mCell) + 1.0, 2048.0));
    mRows = int32_t(std::min(std::floor(height / mCell) + 1.0, 2048.0));
    mCells.assign(size_t(mColumns) * size_t(mRows), {});
    // Filing needs a second pass because the cell size and the grid come from the extent of all
    // boxes.
    for (int32_t i = 0; i < int32_t(mBoxes.size()); ++i) {
        if (mBoxes[size_t(i)].known) {
            file(i, mBoxes[size_t(i)]);
        }
    }
}

MeetingIndex::~MeetingIndex() = default;

// Places outside the grid go to its edge cells, for filing and for searching alike, so a member
// that moved out of the first extent is still found. The bounds are compared as doubles because
// converting an oversized value to int32_t is undefined.
int32_t MeetingIndex::column(double x) const
{
    const double c = std::floor((x - mLeft) / mCell);
    return c < 0.0 ? 0 : c >= double(mColumns) ? mColumns - 1 : int32_t(c);
}

int32_t MeetingIndex::row(double y) const
{
    const double r = std::floor((y - mBottom) / mCell);
    return r < 0.0 ? 0 : r >= double(mRows) ? mRows - 1 : int32_t(r);
}

void MeetingIndex::file(int32_t index, const Box& box)
{
    if (!(std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) && std::isfinite(box.y1))) {
        if (std::find(mAlways.begin(), mAlways.end(), index) == mAlways.end()) {
            mAlways.push_back(index);
        }
        return;
    }
    // The member goes into every cell its box touches, so a search need not know how long members
    // are.
    for (int32_t r = row(box.y0); r <= row(box.y1); ++r) {
        for (int32_t c = column(box.x0); c <= column(box.x1); ++c) {
            std::vector<int32_t>& cell = mCells[size_t(r) * size_t(mColumns) + size_t(c)];
            // This stops repeats that follow each other directly. A member filed again after
            // others, as in 7, 12, 7, can still appear twice, and candidates() removes that.
            if (cell.empty() || cell.back() != index) {
                cell.push_back(index);
            }
        }
    }
}

void MeetingIndex::candidates(const Location2& point, double distance, std::vector<int32_t>& out) const
{
    out.clear();
    const double x0 = point.x - distance;
    const double y0 = point.y - distance;
    const double x1 = point.x + distance;
    const double y1 = point.y + distance;
    for (int32_t r = row(y0); r <= row(y1); ++r) {
        for (int32_t c = column(x0); c <= column(x1); ++c) {
            for (const int32_t i : mCells[size_t(r) * size_t(mColumns) + size_t(c)]) {
                const Box& box = mBoxes[size_t(i)];
                // Cells may hold places from before a move, so the present box decides whether the
                // member is near.
                if (box.x0 <= x1 && box.x1 >= x0 && box.y0 <= y1 && box.y1 >= y0) {
                    out.push_back(i);
                }
            }
        }
    }
    // These boxes would fail the comparisons above, so their members are handed out without a
    // test.
    out.insert(out.end(), mAlways.begin(), mAlways.end());
    // Ascending order repeats the order of the object list, which findMeetingMember needs for the
    // fascia rule and for ties; sorting also brings repeats together for unique.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Call this after an axis or width changes, or searches go by the old box. Entries in the old
// cells stay and are weeded out by the box test in candidates().
void MeetingIndex::memberMoved(const frameBox& member)
{
    const int32_t index = member.getPictureIndex();
    if (index < 0) {
        return;
    }
    // A member added to the picture after the index was built gets its place here.
    if (size_t(index) >= mBoxes.size()) {
        mBoxes.resize(size_t(index) + 1);
    }
    const Location2 p = member.getAxis().getStart();
    const Location2 q = member.getAxis().getEndPoint(ENDV);
    Box& box = mBoxes[size_t(index)];
    box = {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y), true};
    file(index, box);
    // The widest width grows but never shrinks, so the search distance stays large enough for the
    // members known to the index.
    mWidest = std::max(mWidest, member.getWidth());
}

// The score is the distance from the centre line plus any distance past the nearer end, and the
// lowest score wins. With or without an index the walk follows list order, so that both give the
// same member.
frameBox* findMeetingMember(const Location2& point, picture& where, const std::function<bool(const frameBox&)>& filter,
                            const frameBox* reference, const std::vector<const frameBox*>& excluded,
                            const MeetingIndex* index)
{
    const double u = mmt_unit();
    double reach = 6.0 * u;
    if (reference != nullptr) {
        reach = std::max(reach, reference->getWidth());
    }
    auto& objects = where.getObjectList();
    // Whether the member is looked at at all; the first fascia looked at
    // narrows the reach for itself and every member after it.
    const auto considered = [&](const frameBox& candidate) {
        if (filter && !filter(candidate)) {
            return false;
        }
        if (reference != nullptr && mmt_floorOrCeiling(*reference) && mmt_floorOrCeiling(candidate)) {
            const double ct = candidate.getEndHeight(STARTV);
            const double rt = reference->getEndHeight(STARTV);
            // Two floor or ceiling members must share at least one unit of height. With a
            // reference from 90 to 100 and a unit of 1, a candidate topped at 90.5 is passed over
            // and one at 91 stays.
            if (ct - u < rt - reference->getDepth() || rt - u < ct - candidate.getDepth()) {
                return false;
            }
        }
        return true;
    };
    // With an index: the first fascia looked at is found among the fascia,
    // and only members whose centre line passes within what can still win
    // are walked (any other scores more than the widest reach or width).
    int32_t firstFascia = -1;
    std::vector<int32_t> near;
    // An index of another picture would name the wrong places, so it is dropped and the whole list
    // is walked.
    if (index != nullptr && &index->getPicture() == &where) {
        for (const int32_t i : index->fascia()) {
            const auto* f = i < objects.size() ? mmt_member(objects.getAt(i)) : nullptr;
            if (f != nullptr && f->getKind(frameBox::Kind::isFascia) && considered(*f)) {
                firstFascia = i;
                break;
            }
        }
        // A winner must score below the reach or its own width, so this distance takes in every
        // member that could win, with a unit to spare.
        index->candidates(point, std::max(reach, index->widest()) + u, near);
    } else {
        index = nullptr;
    }
    const double wideReach = reach;
    double best = 32766.0;
    frameBox* winner = nullptr;
    const int32_t count = index != nullptr ? int32_t(near.size()) : objects.size();
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = index != nullptr ? near[size_t(k)] : k;
        auto* candidate = i < objects.size() ? mmt_member(objects.getAt(i)) : nullptr;
        if (candidate == nullptr || !considered(*candidate)) {
            continue;
        }
        if (index != nullptr) {
            // The first fascia may lie too far off to be among the near members, yet it narrows
            // the reach in a full walk, so its place in the list is compared instead.
            reach = firstFascia >= 0 && i >= firstFascia ? 4.1 * u : wideReach;
        } else if (candidate->getKind(frameBox::Kind::isFascia)) {
            reach = 4.1 * u;
        }
        // This test comes after the narrowing, so a reference that is itself a fascia still
        // narrows the reach for those after it.
        if (candidate == reference || !(candidate->getLength() > 0.0)) {
            continue;
        }
        // A parallel member has no usable crossing with the reference and so cannot stop it.
        if (reference != nullptr && reference->getLength() > 0.0 &&
            candidate->getAxis().getDirection(STARTV).isParallelTo(reference->getAxis().getDirection(STARTV), 0.0001)) {
            continue;
        }
        if (std::find(excluded.begin(), excluded.end(), candidate) != excluded.end()) {
            continue;
        }
        const pvector& axis = candidate->getAxis();
        const double d = std::fabs(mmt_across(axis.getDirection(STARTV), axis.getStart(), point));
        int16_t nearEnd = STARTV;
        const double e = candidate->signedEndDistance(point, nearEnd);
        if (e < reach) {
            // A point 2 off the centre line and 3 past the end scores 5; alongside the member it
            // scores 2.
            const double score = e <= 0.0 ? d : d + e;
            if (score < best) {
                best = score;
                winner = candidate;
            }
        }
    }
    // The last test must use the reach a full walk would end with, even when the last near member
    // comes before the fascia.
    if (index != nullptr) {
        reach = firstFascia >= 0 ? 4.1 * u : wideReach;
    }
    // A wide winner may be as far off as its own width: at reach 6 and width 12 a score of 10
    // passes. If the best one fails, the runner-up is not tried.
    if (winner != nullptr && best < std::max(reach, winner->getWidth())) {
        return winner;
    }
    return nullptr;
}

// Answers 0 when the member runs on past the other, 1 when they rank equal and share a mitre, and
// 2 when it stops at the other's side. A plain member against a header gives 2, the header against
// it 0, two plain members 1.
int compareMemberRanks(const frameBox& member, int16_t end, const frameBox& other)
{
    const int mine = mmt_rank(member, end);
    const int theirs = mmt_rank(other, end);
    if (theirs == 3) {
        return mine == 3 ? 1 : 2;
    }
    if (theirs == 2) {
        return mine == 3 ? 0 : mine == 2 ? 1 : 2;
    }
    if (theirs == 1) {
        return mine >= 2 ? 0 : mine == 1 ? 1 : 2;
    }
    return mine > 0 ? 0 : 1;
}

// Answers in the same terms as compareMemberRanks but never 1, so modes other than 0 make no
// mitres.
int compareFasciaAndBlocking(const frameBox& member, const frameBox& other)
{
    using Kind = frameBox::Kind;
    const auto level = [](const frameBox& m) {
        return std::fabs(m.getEndHeight(STARTV) - m.getEndHeight(ENDV)) < 0x1p-23;
    };
    if (member.getKind(Kind::isFascia)) {
        // A fascia runs on past a member that is neither fascia nor ridge, and a level fascia past
        // any sloping member. Two level fascia give 2.
        if ((level(member) && !level(other)) || (!other.getKind(Kind::isFascia) && !other.getKind(Kind::isRidge))) {
            return 0;
        }
    }
    if (!member.getKind(Kind::isBlocking) && other.getKind(Kind::isBlocking)) {
        return 0;
    }
    return 2;
}

int16_t setEndAngle(frameBox& member, int16_t end, int16_t which, const Location2& point, const Vector2& direction)
{
    // The unsigned cast turns a negative end into a large number, so one comparison covers both
    // bounds. A bad end is reported, answers 0 and leaves the member alone.
    if (static_cast<uint16_t>(end) >= 2) {
        getMessagingSystem().assertionFailed("frameBox", __LINE__, -1, "index < ENDS");
        return 0;
    }
    member.setEndCutToSegment(end, which, pvector(point, direction));
    return which == 1 ? member.getSecondCutAngle(end) : member.getEndCutAngle(end);
}

bool fitEndToFace(frameBox& member, int16_t end, const frameBox& other, bool cuts)
{
    // The end is moved before it is cut; if it cannot be moved, the cut stays as it was too.
    if (!member.moveEndToLine(end, other)) {
        return false;
    }
    if (cuts) {
        member.setEndCutToSegment(end, 5, other.getAxis());
    }
    return true;
}

namespace {

// A face an end can stop at: a line, and for an outranking member the
// stretch of it the crossing must fall in.
struct MemberFace {
    // The face does not own the member; fitMemberEnd hands it back as its answer.
    frameBox* member = nullptr;
    pvector line;
    // A mitre line is left unbounded and can be crossed anywhere along it.
    bool bounded = false;
};

// Where the side line crosses the face, as a distance along the member
// from the end (negative: past the end, outward); false for none.
bool mmt_sideCrossing(const pvector& side, int16_t end, const MemberFace& face, double& from, Location2& at)
{
    bool parallel = false;
    at = side.intersect(face.line, parallel, 0.01);
    if (parallel) {
        return false;
    }
    if (face.bounded) {
        const double t = face.line.distanceAlong(STARTV, at);
        // A crossing within 0.01 of either end of the stretch does not count as touching the face.
        if (t < 0.01 || t > face.line.getLength() - 0.01) {
            return false;
        }
    }
    const double along = side.distanceAlong(STARTV, at);
    from = end == STARTV ? along : side.getLength() - along;
    return true;
}

double mmt_heightAt(const frameBox& m, const Location2& p)
{
    return m.heightAt(p);
}

} // namespace

// The members around the end become faces, each long side of the member picks the face nearest the
// end, and the end is then moved and cut to one face or to the corner of two. Answers the member
// behind the first side's face, or null when nothing fits.
frameBox* fitMemberEnd(frameBox& member, int16_t end, const std::function<bool(const frameBox&)>& filter, int mode,
                       picture* where, MeetingIndex* index)
{
    // However the fitting ends, the index learns where the member went.
    struct Told {
        MeetingIndex* index;
        const frameBox& member;
        ~Told()
        {
            // The index knows the places of its own picture, which need not be the one searched,
            // so a member from elsewhere is not reported to it.
            if (index != nullptr && &index->getPicture() == member.getPicture()) {
                index->memberMoved(member);
            }
        }
    } told{index, member};
    picture* home = where != nullptr ? where : member.getPicture();
    // Written as a negated comparison, the length test also turns away a length that is not a
    // number.
    if (home == nullptr || !(member.getLength() > 0.0) || static_cast<uint16_t>(end) >= 2) {
        return nullptr;
    }
    const double u = mmt_unit();
    // Moving the end to a corner can change which members lie near it, so one more round may
    // follow.
    for (int round = 0; round < 2; ++round) {
        const pvector axis = member.getAxis();
        const double w = member.getWidth();
        std::array<pvector, 2> sides{axis, axis};
        // The side lines run just inside the true edges, at 0.49 of the width rather than half.
        sides[0].offsetSideways(-0.49 * w);
        sides[1].offsetSideways(0.49 * w);
        const Location2 endPoint = axis.getEndPoint(end);
        // The members met at the end point.
        std::vector<const frameBox*> met;
        std::vector<MemberFace> faces;
        bool holds = false;
        // Each member found is excluded from the next search through met, so the loop moves
        // outward from the best match and ends after ten at the latest.
        for (int n = 0; n < 10; ++n) {
            frameBox* other = findMeetingMember(endPoint, *home, filter, &member, met, index);
            if (other == nullptr) {
                break;
            }
            // It is noted before the rank is looked at; otherwise a member of rank 0 would be
            // found again on every turn.
            met.push_back(other);
            const int rank = mode == 0 ? compareMemberRanks(member, end, *other) : compareFasciaAndBlocking(member, *other);
            if (rank == 0) {
                continue;
            }
            const pvector& line = other->getAxis();
            if (mode == 5) {
                const double along = line.distanceAlong(STARTV, endPoint);
                const double across = std::fabs(mmt_across(line.getDirection(STARTV), line.getStart(), endPoint));
                // In mode 5 the end must sit on the run of some member, clear of its ends. For a
                // member 4 wide against one 100 long and 6 wide, along must lie between 4 and 96
                // and across below 3.3.
                if (along > w && along < line.getLength() - w && across < 0.55 * other->getWidth()) {
                    holds = true;
                }
            }
            bool parallel = false;
            const Location2 crossing = axis.intersect(line, parallel, 0.01);
            if (parallel) {
                continue;
            }
            // The axes cross in plan, but in these modes members more than 6 units apart in height
            // there do not stop each other.
            if ((mode == 4 || mode == 5) && std::fabs(mmt_heightAt(member, crossing) - mmt_heightAt(*other, crossing)) > 6.0 * u) {
                continue;
            }
            MemberFace face;
            face.member = other;
            if (rank == 2) {
                // The long side of the other member toward this member.
                const Location2 inside = axis.getEndPoint(end == STARTV ? ENDV : STARTV);
                face.line = line;
                // The far end of the member tells which side it comes from: left of the other's
                // axis gives a positive value and a negative offset, which is the side facing it.
                face.line.offsetSideways(mmt_across(line.getDirection(STARTV), line.getStart(), inside) > 0.0
                                             ? -other->getWidth() / 2.0
                                             : other->getWidth() / 2.0);
                // The face ends where the other member ends, so side lines that pass beside it are
                // not stopped.
                face.bounded = true;
            } else {
                const Vector2 a = axis.getDirection(end == STARTV ? ENDV : STARTV);
                int16_t otherEnd = STARTV;
                other->signedEndDistance(crossing, otherEnd);
                const Vector2 b = line.getDirection(otherEnd == STARTV ? ENDV : STARTV);
                // The sum of the two directions halves the angle between the members: (1, 0) and
                // (0, 1) give (1, 1), a mitre at 45 degrees.
                face.line = pvector(crossing, Vector2(a.dx + b.dx, a.dy + b.dy));
                // Members that meet head-on have opposite directions that cancel out, and no mitre
                // line can be drawn.
                if (!(face.line.getLength() > 1e-9)) {
                    continue;
                }
            }
            faces.push_back(face);
        }
        if ((mode == 5 && !holds) || faces.empty()) {
            return nullptr;
        }
        // Each side line stops at the face it crosses nearest the end.
        std::array<int, 2> chosen{-1, -1};
        std::array<Location2, 2> stops;
        std::array<double, 2> best{1e300, 1e300};
        for (int s = 0; s < 2; ++s) {
            for (size_t f = 0; f < faces.size(); ++f) {
                double from = 0.0;
                Location2 at;
                // Distance counts the same inside and past the end, and of two equal faces the one
                // found first is kept.
                if (mmt_sideCrossing(sides[size_t(s)], end, faces[f], from, at) && std::fabs(from) < best[size_t(s)]) {
                    best[size_t(s)] = std::fabs(from);
                    chosen[size_t(s)] = int(f);
                    stops[size_t(s)] = at;
                }
            }
        }
        if (chosen[0] < 0 && chosen[1] < 0) {
            return nullptr;
        }
        for (int s = 0; s < 2; ++s) {
            // A side that crosses no face follows the other side, so the whole end is cut to one
            // face.
            if (chosen[size_t(s)] < 0) {
                chosen[size_t(s)] = chosen[size_t(1 - s)];
            }
        }
        const MemberFace& first = faces[size_t(chosen[0])];
        const MemberFace& second = faces[size_t(chosen[1])];
        if (chosen[0] == chosen[1]) {
            if (first.bounded) {
                // An outranking member's side gives one straight cut, with the end placed by that
                // member itself rather than by the stops found above.
                return fitEndToFace(member, end, *first.member, true) ? first.member : nullptr;
            }
            // A mitre: the end stops on it, cut along it.
            if (!member.moveEndOntoLine(end, first.line)) {
                return nullptr;
            }
            member.setEndCutToSegment(end, 5, first.line);
            return first.member;
        }
        // Two faces meet at a corner inside the member's width.
        bool parallel = false;
        const Location2 corner = first.line.intersect(second.line, parallel, 0.01);
        const double offset = mmt_across(axis.getDirection(STARTV), axis.getStart(), corner);
        // A corner outside the width cannot be cut into this end, so the fit is given up before
        // this round changes anything.
        if (parallel || std::fabs(offset) > w / 2.0) {
            return nullptr;
        }
        member.setEndCutOffset(end, offset);
        // Cut 0 belongs to the side line sides[0] and cut 1 to sides[1], so the faces must be set
        // in this order.
        member.setEndCutToSegment(end, 0, first.line);
        member.setEndCutToSegment(end, 1, second.line);
        member.setKind(frameBox::Kind::hasDoubleEndCut, true);
        const Location2 before = axis.getEndPoint(end);
        // The end point stays on the old axis: it is the corner's foot on it, while the cut offset
        // holds how far the corner lies to the side.
        member.setCorner(end, axis.projectPoint(corner));
        // If the end moved more than a unit, the members are looked up again from the new end
        // point. Should that round find no fit, null is answered and the first round's cuts
        // remain.
        if (round == 0 && member.getAxis().getEndPoint(end).distanceTo(before) > u) {
            continue;
        }
        return first.member;
    }
    return nullptr;
}

} // namespace member_meeting
