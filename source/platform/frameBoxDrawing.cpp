// How framing members are drawn in plan and elevation, their truss labels,
// and the edits that reshape them (mirror, split, break).
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "cad/FillPainter.h"
#include "document/basePlan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/GeometryMath.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "foundation/drawTextAlongLine.h"
#include "model/layerSpec.h"
#include "platform/CrossBox.h"
#include "platform/frameBox.h"
#include "roof/trussInfo.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

// Builds a framing member's corners from its axis, width and end cuts, and has drawing,
// dimensioning, bounds and editing work from that same stored state. The array form of getOutline
// does the geometry; the vector form and the drawing helpers consume its corners in a fixed order,
// left edge first and then back along the right. drawObject picks one of several shapes and
// afterwards adds a label to a truss, whose offsets live in the attached record and not in the
// member. The edits change axis, end heights and cut angles together, because the outline and the
// bounds are derived afresh from them on each call.
constexpr double kMinutesToRadians = 3.141592653589793 / (180.0 * 60.0);
// A truss whose attached record is no truss record.
constexpr long long kFrameNoLabelRecord = 314008119;

Vector2 turnedBy(const Vector2& v, double radians)
{
    // Most ends are cut square: the cosine of a zero angle is 1 and its sine
    // the angle itself (keeping its sign), as the library answers.
    const bool square = radians == 0.0;
    const double c = square ? 1.0 : std::cos(radians);
    const double s = square ? radians : std::sin(radians);
    return Vector2(v.dx * c - v.dy * s, v.dx * s + v.dy * c, 1.0);
}

// The crossing of the line through p along u with the line through q
// along v; p when they are parallel.
Location2 memberLineCrossing(const Location2& p, const Vector2& u, const Location2& q, const Vector2& v)
{
    // For unit directions this is the sine of the angle between the lines, so the limit below
    // catches only practically parallel ones and avoids dividing by zero. With p (0,2), u (1,0), q
    // (10,0) and v (0,-1), det is -1 and t is 10, giving (10,2).
    const double det = u.dx * v.dy - u.dy * v.dx;
    if (std::fabs(det) < 1e-12) {
        return p;
    }
    const double t = ((q.x - p.x) * v.dy - (q.y - p.y) * v.dx) / det;
    return {p.x + u.dx * t, p.y + u.dy * t};
}

Location2 memberOffsetBy(const Location2& p, const Vector2& unit, double distance)
{
    return {p.x + unit.dx * distance, p.y + unit.dy * distance};
}

// A member without a picture counts as drawn in full.
bool framesAsCentreLines(const frameBox& member)
{
    const picture* owner = member.getPicture();
    return owner != nullptr && (owner->getFlags() & BoxInterface::kPictureFramingAxes) != 0;
}

// Signed distance of the point's projection on the edge, measured from its first end: negative
// means before that end. An edge without length answers 0, which callers read as nothing showing
// past it.
double distanceAlongEdge(const Location2& from, const Location2& to, const Location2& point)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0)) {
        return 0.0;
    }
    return ((point.x - from.x) * dx + (point.y - from.y) * dy) / length;
}

void fillMemberOutline(drawingContext& context, const frameBox& member, const std::vector<Location2>& points)
{
    // Fill goes down before the edges in every caller, so that it cannot cover them.
    if (!context.isSingleColorMode() && !context.suppressFills() && member.getFillStyleNumber() > 0) {
        fillPolygonVectorWithStyle(context, points, member.getFill());
    }
}

void drawMemberEdges(drawingContext& context, const std::vector<Location2>& points)
{
    for (size_t i = 0; i < points.size(); ++i) {
        // The modulo joins the last corner back to the first; an empty list draws nothing.
        context.drawLine(points[i], points[(i + 1) % points.size()]);
    }
}

// A member of a wall's framing seen in the wall's elevation: the face nearer
// the viewer is drawn whole; of the face behind it only what shows past it
// at the ends (a square member) or, for a member turned about its own axis,
// the edge the turn brings into view.
void drawWallFramingMember(drawingContext& context, const frameBox& member)
{
    const bool farSide = member.getKind(frameBox::Kind::wallDrawSide);
    std::vector<Location2> nearFace;
    std::vector<Location2> farFace;
    // The two faces differ only in the sign getOutline gives the wall end shift for side 1, so the
    // near face is side 0 for a member on the far side and side 1 otherwise.
    member.getOutline(nearFace, farSide ? 0 : 1);
    member.getOutline(farFace, farSide ? 1 : 0);
    if (nearFace.size() != 4 || farFace.size() != 4) {
        fillMemberOutline(context, member, nearFace);
        drawMemberEdges(context, nearFace);
        return;
    }
    constexpr double kPi = 3.141592653589793;
    const double rotation = member.getRotation();
    const bool square = nearlyEqual(rotation, 0.0, 1000.0) || nearlyEqual(rotation, kPi, 1000.0);
    if (square) {
        fillMemberOutline(context, member, nearFace);
        drawMemberEdges(context, nearFace);
        // The faces are shifted copies along the axis, so testing one corner at each end is
        // enough. With the near edge running from 0 to 96 and the far corner at -2, the distance
        // is -2 and three lines close the visible strip. The 0.01 margin keeps coinciding faces
        // from being drawn twice.
        if (distanceAlongEdge(nearFace[0], nearFace[1], farFace[0]) < -0.01) {
            context.drawLine(nearFace[0], farFace[0]);
            context.drawLine(farFace[0], farFace[3]);
            context.drawLine(farFace[3], nearFace[3]);
        }
        if (distanceAlongEdge(nearFace[1], nearFace[0], farFace[1]) < -0.01) {
            context.drawLine(nearFace[1], farFace[1]);
            context.drawLine(farFace[1], farFace[2]);
            context.drawLine(farFace[2], nearFace[2]);
        }
        return;
    }
    // Turned about its axis, the member shows the box of its turned section.
    // The section's corners lie h from the centre line at the turn plus or
    // minus a; seen square to the member they stand o1, -o2, -o1 and o2 from
    // the centre line (to the right), and each long edge is moved there.
    const double w = member.getWidth();
    // A member with no depth of its own takes the thickness of its wall's main layer, or 0 when it
    // has no wall.
    double t = member.getDepth();
    if (t <= 0.0) {
        const Wall* wall = member.getOwnerWall();
        t = wall != nullptr ? wall->getMainLayerThickness(0) : 0.0;
    }
    // Half the diagonal of the section, and the angle of that diagonal. For w 3 and t 4, h is 2.5
    // and a about 36.9 degrees; a quarter turn then gives o1 and o2 of 2, so the box becomes 4
    // wide, the former depth.
    const double h = std::sqrt(w * w + t * t) / 2.0;
    const double a = std::atan2(w, t);
    // Points to the right of the edge from start to end, matching the sign of the offsets below. A
    // near edge without length leaves it zero, and the edges then stay where they are.
    Vector2 n(nearFace[1].y - nearFace[0].y, nearFace[0].x - nearFace[1].x, 1.0);
    const double nl = std::hypot(n.dx, n.dy);
    if (nl > 0.0) {
        n = Vector2(n.dx / nl, n.dy / nl, 1.0);
    }
    const double o1 = h * std::sin(rotation - a);
    const double o2 = h * std::sin(rotation + a);
    struct EdgeLine {
        Location2 start;
        Location2 end;
    };
    auto moved = [&n](const Location2& from, const Location2& to, double by) {
        return EdgeLine{memberOffsetBy(from, n, by), memberOffsetBy(to, n, by)};
    };
    // The left edges lie w/2 left of the centre line, the right edges w/2
    // right of it.
    const double half = w / 2.0;
    // The order follows the section's corners around, so entries two apart are opposite corners.
    // The half widths cancel each edge's present distance from the centre line: at no turn o1 is
    // -w/2 and o2 is w/2, and all four moves are 0.
    const std::array<EdgeLine, 4> lines = {
        moved(nearFace[0], nearFace[1], o1 + half),
        moved(farFace[0], farFace[1], -o2 + half),
        moved(farFace[3], farFace[2], -o1 - half),
        moved(nearFace[3], nearFace[2], o2 - half),
    };
    // Starts from the edge with the smallest start x; on a tie the earlier one stays. For an
    // upright member with w 3 and t 4 turned 30 degrees, the offsets are about -0.3, -2.3, 0.3 and
    // 2.3: entry 1 is first, entry 3 opposite, and entry 0 is the line drawn between them.
    size_t j = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].start.x < lines[j].start.x) {
            j = i;
        }
    }
    const EdgeLine& first = lines[j];
    const EdgeLine& opposite = lines[(j + 2) % 4];
    const EdgeLine& behind = lines[(j + 3) % 4];
    // The opposite edge is taken end first, so the four corners run round the box without
    // crossing.
    const std::vector<Location2> box = {first.start, first.end, opposite.end, opposite.start};
    fillMemberOutline(context, member, box);
    drawMemberEdges(context, box);
    context.drawLine(behind.start, behind.end);
}

} // namespace

int frameBox::getOutline(std::vector<Location2>& out, int side, const pvector* segment) const
{
    // Must have room for six corners: four, plus one pivot for each double-cut end. Only the first
    // count entries are filled, so the rest must not be read.
    OutlineCorners corners;
    const int count = getOutline(corners, side, segment);
    out.assign(corners.begin(), corners.begin() + count);
    return count;
}

int frameBox::getOutline(OutlineCorners& out, int side, const pvector* segment) const
{
    using enum Kind;
    // A given segment replaces only the axis; width, kinds, cuts and shifts still come from this
    // member.
    const pvector& line = segment != nullptr ? *segment : mAxis;
    const Vector2 d(line.getVector().dx, line.getVector().dy, 1.0);
    const Vector2 right(d.dy, -d.dx, 1.0);
    const Vector2 left(-d.dy, d.dx, 1.0);
    const double half = getWidth() / 2.0;
    const Location2 start = line.getStart();
    const Location2 leftStart = memberOffsetBy(start, left, half);
    const Location2 rightStart = memberOffsetBy(start, right, half);
    const bool wall = getKind(isWallFraming);
    const bool doubleCut = getKind(hasDoubleEndCut) && !wall;

    Location2 pivot[2];
    Vector2 cut[2];
    Vector2 second[2];
    Location2 cutPoint[2];
    for (int i = 0; i < 2; ++i) {
        const Location2 end = i == 0 ? start : memberOffsetBy(start, d, line.getLength());
        // The cut passes through this point, which the offset moves sideways from the axis end,
        // positive to the right.
        pivot[i] = memberOffsetBy(end, right, mEndCutOffset[size_t(i)]);
        // Angles are stored in minutes of arc and turn the cut away from square. For a 4 wide
        // member along x ending at 96, an angle of 2700 is 45 degrees and puts the left corner at
        // 94 and the right one at 98.
        cut[i] = turnedBy(right, mEndCutAngle[size_t(i)] * kMinutesToRadians);
        // The second cut shapes only a double-cut end.
        if (doubleCut) {
            second[i] = turnedBy(right, mSecondCutAngle[size_t(i)] * kMinutesToRadians);
        }
        cutPoint[i] = pivot[i];
        if (wall && mWallEndShift[size_t(i)] != 0) {
            // The sign flips for side 1, so the two faces move opposite ways along the member and
            // end up twice the shift apart.
            const double shift = mWallEndShift[size_t(i)] * gFineIncrement * (side == 1 ? -1.0 : 1.0);
            cutPoint[i] = memberOffsetBy(pivot[i], d, shift);
        }
    }
    int count = 0;
    // Left start, left end, right end, right start: the wall elevation code relies on these
    // positions.
    out[size_t(count++)] = memberLineCrossing(leftStart, d, cutPoint[0], cut[0]);
    out[size_t(count++)] = memberLineCrossing(leftStart, d, cutPoint[1], cut[1]);
    if (!doubleCut) {
        out[size_t(count++)] = memberLineCrossing(rightStart, d, cutPoint[1], cut[1]);
        out[size_t(count++)] = memberLineCrossing(rightStart, d, cutPoint[0], cut[0]);
        return count;
    }
    // The first cut shapes the left half of the end and the second the right half, meeting at the
    // pivot. If they differ by less than 2 minutes the end is practically straight, and the extra
    // corner is left out.
    if (std::abs(mEndCutAngle[1] - mSecondCutAngle[1]) >= 2) {
        out[size_t(count++)] = pivot[1];
    }
    out[size_t(count++)] = memberLineCrossing(rightStart, d, pivot[1], second[1]);
    out[size_t(count++)] = memberLineCrossing(rightStart, d, pivot[0], second[0]);
    if (std::abs(mEndCutAngle[0] - mSecondCutAngle[0]) >= 2) {
        out[size_t(count++)] = pivot[0];
    }
    return count;
}

void frameBox::drawObject(drawingContext& context)
{
    using enum Kind;
    // Second angles count only for a double-cut member, as in getOutline. End offsets need no
    // test: on a square end they slide the pivot along the cut and leave the corners unchanged.
    const bool cut = mEndCutAngle[0] != 0 || mEndCutAngle[1] != 0 ||
                     (getKind(hasDoubleEndCut) && (mSecondCutAngle[0] != 0 || mSecondCutAngle[1] != 0));
    // The order matters: wall framing keeps its elevation drawing even where the picture shows
    // centre lines, and posts keep their outline there.
    if (getKind(isWallFraming)) {
        drawWallFramingMember(context, *this);
    } else if (framesAsCentreLines(*this) && !getKind(isPost)) {
        context.drawLine(mAxis.getStart(), mAxis.getEndPoint(ENDV));
    } else if (cut) {
        std::vector<Location2> points;
        getOutline(points);
        fillMemberOutline(context, *this, points);
        drawMemberEdges(context, points);
    } else {
        BoxInterface::drawObject(context);
    }

    // A truss with no record at all simply has no label; only a record of another type is
    // reported.
    if (!getKind(isTruss) || getUtility() == nullptr) {
        return;
    }
    if (dynamic_cast<const trussInfo*>(getUtility()) == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kFrameNoLabelRecord);
        return;
    }
    if (context.getPlanPtr() == nullptr || !isLabelDisplayed(context) || context.isSingleColorMode()) {
        return;
    }
    // The text runs along the member from the label position, reversed for
    // members that point left.
    const Location2 anchor = getLabelPosition();
    Vector2 along(mAxis.getVector().dx, mAxis.getVector().dy, 1.0);
    // The anchor stays put, so only the reading direction changes. The margin leaves nearly
    // vertical members unreversed.
    if (along.dx < -0.01) {
        along = Vector2(-along.dx, -along.dy, 1.0);
    }
    // The line starts 1000 inches before the anchor and the text is placed that same distance
    // along it, so it lands at the anchor with ample line on both sides.
    const double reach = 1000.0 * gRoundUnitsPerInch;
    const pvector line(memberOffsetBy(anchor, along, -reach), Vector2(along.dx, along.dy, 2.0 * reach));
    const rgbColor colour = context.getLayerSpecConst(getLabelLayer())->getColor();
    drawTextAlongLine(context, line, reach, 0.0, getTrussLabelText(), getLabelTextHeight(), colour);
}

std::string frameBox::getTrussLabelText() const
{
    const char* prefix = getKind(Kind::isFloor) || getKind(Kind::isCeiling) ? "FTR-" : "TR-";
    char text[32];
    // A negative number means none is assigned and gives "TR- **"; number 12 gives "TR-12", or
    // "FTR-12" in a floor or ceiling.
    if (mMemberNumber < 0) {
        std::snprintf(text, sizeof text, "%s **", prefix);
    } else {
        std::snprintf(text, sizeof text, "%s%d", prefix, mMemberNumber);
    }
    return text;
}

void frameBox::setLabelPosition(const Location2& position)
{
    auto* record = dynamic_cast<trussInfo*>(getUtility());
    if (record == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kFrameNoLabelRecord);
        return;
    }
    // Measured from the member's middle, as getLabelPosition reads it back; the two must change
    // together. Being relative, the offsets let the label follow the member when it moves.
    const double along = mAxis.distanceAlong(STARTV, position) - getLength() / 2.0;
    const double across = sideOf(position);
    record->setLabelOffsets(toShort(across * gLengthSubdivisions), toShort(along * gLengthSubdivisions));
}

Location2 frameBox::getLabelPosition() const
{
    const auto* record = dynamic_cast<const trussInfo*>(getUtility());
    if (record == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kFrameNoLabelRecord);
        // The origin stands for no position, so callers should make sure of a truss record first,
        // as drawObject does.
        return {0.0, 0.0};
    }
    const Vector2& d = mAxis.getVector();
    const Location2 middle = mAxis.getMidPoint();
    const double along = record->getLabelAlong() * gFineIncrement;
    const double across = record->getLabelAcross() * gFineIncrement;
    // Positive across is to the right of the direction. With the middle at (48,0), a member along
    // x, along 10 and across 6, the label is at (58,-6).
    return {middle.x + d.dx * along + d.dy * across, middle.y + d.dy * along - d.dx * across};
}

void frameBox::addToBounds(TovelView* view, BoundingBox& box) const
{
    using enum Kind;
    if (getKind(isWallFraming)) {
        // Wall framing lies in its wall's elevation, which the wall framing
        // code lays out.
        BoxInterface::addToBounds(view, box);
        return;
    }
    const double w = getWidth();
    // Staggered blocking is given twice its width to make room for pieces set to either side of
    // the line.
    const double across = getKind(isBlocking) && (getKind(staggeredRight) || getKind(staggeredLeft)) ? 2.0 * w : w;
    const double e0 = -std::fabs(mEndCutAngle[0] * kMinutesToRadians) * w / 2.0;
    const double e1 = getLength() + std::fabs(mEndCutAngle[1] * kMinutesToRadians) * w / 2.0;
    const Vector2 d(mAxis.getVector().dx, mAxis.getVector().dy, 1.0);
    const Vector2 left(-d.dy, d.dx, 1.0);
    for (const double along : {e0, e1}) {
        const Location2 at = memberOffsetBy(mAxis.getStart(), d, along);
        // The low corner on one side and the high corner on the other span the full height range.
        // End heights are tops: 96 and 100 with a depth of 10 give 86 to 100.
        box.extendPoint(Location3(memberOffsetBy(at, left, across / 2.0), std::min(mEndHeight[0], mEndHeight[1]) - mDepth));
        box.extendPoint(Location3(memberOffsetBy(at, left, -across / 2.0), std::max(mEndHeight[0], mEndHeight[1])));
    }
    // A wrong or absent record merely leaves the label out here; nothing is reported.
    const auto* record = dynamic_cast<const trussInfo*>(getUtility());
    if (!getKind(isTruss) || record == nullptr || box.kind == 2) {
        return;
    }
    // The label box: 12 in deep across the truss from 6 in before the
    // label's offset, 40 in each way along it.
    const double s = gRoundUnitsPerInch;
    const Vector2 right(d.dy, -d.dx, 1.0);
    const Location2 insert = mAxis.getStart();
    const Location2 near = memberOffsetBy(memberOffsetBy(insert, right, record->getLabelAcross() * gFineIncrement - 6.0 * s), d,
                                    record->getLabelAlong() * gFineIncrement);
    for (const double side : {0.0, 12.0 * s}) {
        for (const double along : {-40.0 * s, 40.0 * s}) {
            box.extendXY(memberOffsetBy(memberOffsetBy(near, right, side), d, along));
        }
    }
}

void frameBox::move(const Location3& offset)
{
    BoxInterface::move(offset);
    // End heights are stored apart from the axis, so the vertical part of the move has to be added
    // to them as well.
    if (!getKind(Kind::isWallFraming)) {
        mEndHeight[0] += offset.z;
        mEndHeight[1] += offset.z;
    }
}

bool frameBox::isLockedIn(const TovelView& view) const
{
    const basePlan* base = view.getBasePlanPtr();
    // The cast of a null base gives null, so a view without a base plan is decided by the kind
    // alone. Past this test only wall framing remains, locked just when it is the member its own
    // cross section refers to.
    if ((base != nullptr && base->getOwnerFlagBit0()) || dynamic_cast<const cadDetail*>(base) != nullptr ||
        !getKind(Kind::isWallFraming)) {
        return true;
    }
    return mCrossSection != nullptr && mCrossSection->getMember().get() == this;
}

Location2 frameBox::getDimensionPoint(int16_t kind) const
{
    const picture* owner = getPicture();
    // Uses the same conditions as the centre line drawing, posts excepted, so that dimensions
    // attach to the line actually drawn.
    const bool centreLine = owner != nullptr && (owner->getFlags() & kPictureFramingAxes) != 0 && !isPost();
    if (centreLine && (kind == 4 || kind == 104)) {
        return mAxis.getStart();
    }
    if (centreLine && kind == 105) {
        return mAxis.getEndPoint(ENDV);
    }
    return BoxInterface::getDimensionPoint(kind);
}

void frameBox::mirror(const pvector& axis)
{
    BoxInterface::mirror(axis);
    for (size_t i = 0; i < 2; ++i) {
        // Mirroring reverses the sense of each angle and also swaps left and right, so double cuts
        // trade places as well as signs: 300 and -120 become 120 and -300.
        if (getKind(Kind::hasDoubleEndCut)) {
            const int16_t cut = mEndCutAngle[i];
            mEndCutAngle[i] = static_cast<int16_t>(-mSecondCutAngle[i]);
            mSecondCutAngle[i] = static_cast<int16_t>(-cut);
        } else {
            mEndCutAngle[i] = static_cast<int16_t>(-mEndCutAngle[i]);
        }
    }
}

frameBox* frameBox::splitMember(const Location2& point)
{
    // Cloned before anything changes, so the piece keeps the original far end with its cut, offset
    // and height. This member keeps the start.
    auto* piece = static_cast<frameBox*>(clone());
    const Location2 at = mAxis.projectPoint(point);
    const double along = mAxis.distanceAlong(STARTV, at);
    const double length = getLength();
    const double h0 = mEndHeight[0];
    const double h1 = mEndHeight[1];
    // The height at the split is interpolated along the slope, from values read before the axis is
    // shortened: heights 96 and 100 over a length of 200, split at 50, give 97. A member without
    // length uses the start height.
    const double split = length > 0.0 ? h0 + along * (h1 - h0) / length : h0;

    mAxis.moveEndTo(ENDV, at);
    mEndHeight[1] = split;
    // Both new ends are made square with the pivot back on the axis, so that the two pieces meet
    // flush.
    mEndCutAngle[1] = 0;
    mSecondCutAngle[1] = 0;
    mEndCutOffset[1] = 0.0;
    piece->mAxis.moveEndTo(STARTV, at);
    piece->mEndHeight[0] = split;
    piece->mEndCutAngle[0] = 0;
    piece->mSecondCutAngle[0] = 0;
    piece->mEndCutOffset[0] = 0.0;
    // Without a picture the piece is not added anywhere and the returned pointer is the caller's
    // only hold on it.
    if (picture* owner = getPicture()) {
        // After the last object, joining the picture and its plan.
        owner->addObject(piece, owner->getObjectList().size(), 1);
    }
    update();
    piece->update();
    return piece;
}

frameBox* frameBox::breakAt(const Location2& point, double tolerance)
{
    // Trusses are never broken, and requiring a picture ensures the new piece has one to join.
    if (getKind(Kind::isTruss) || getPicture() == nullptr) {
        return nullptr;
    }
    // A point anywhere across the member's width counts as a hit, even when the tolerance is
    // smaller.
    if (std::fabs(sideOf(point)) > std::max(tolerance, getWidth() / 2.0)) {
        return nullptr;
    }
    const double along = mAxis.distanceAlong(STARTV, point);
    const double length = getLength();
    // Points at an end (relatively close to it) or past it do not break.
    const double closeness = length / 1000.0;
    // For a length of 200, points within 0.2 of either end are refused. A member of zero length
    // fails one of the two tests for any point, so splitMember does not see it from here.
    if (along <= closeness || along >= length - closeness) {
        return nullptr;
    }
    return splitMember(point);
}
