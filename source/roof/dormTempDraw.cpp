// The dormer's edit copy: the box and the copied outlines of its roof
// planes, moved, turned, stretched and widened while the user drags.
#include "roof/dormTempDraw.h"

#include <cmath>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "foundation/transform.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"

namespace {

constexpr double kPreviewDegreesToRadians = 3.141592653589793 / 180.0;
// Roofs found under the preview: roof planes searched downwards on their
// first surface layer, leaving out the planes of dormers.
constexpr int32_t kPreviewHostKinds =
    Document::kRoofPlanes | Document::kSearchDown | Document::kSurfaceLayer1 | Document::kNoDormerPlanes;
// An edge runs across the box when its direction and the box's right
// normal have a product above this.
constexpr double kAcrossBox = 0.2;
// The square root of two. An edge at 45 degrees to the width shifts along its own normal by the
// width change divided by this: 10 sideways is about 7.07 square to the edge.
constexpr double kPreviewHipFactor = 1.414213562373095;

// The edges of the copy of dormPlane[i] (first) or dormPlaneE[i] that the
// preview hides: where the copies meet each other.
std::vector<int32_t> hiddenPreviewEdges(int32_t type, size_t i, bool upper)
{
    const bool mansardLike = type == dormerBox::kMansard || type == dormerBox::kHipCurvedEave;
    // The upper planes have lists of their own, since the same slot number means another outline
    // there. A slot or roof type without a case hides nothing.
    if (upper) {
        if (i == 1) {
            return {2};
        }
        if (i == 2 && mansardLike) {
            return {1, 2};
        }
        return {};
    }
    if (i == 1 && (type == dormerBox::kGable || type == dormerBox::kHip || dormerBox::hasUpperPlanes(type))) {
        return {2};
    }
    if (i == 3 && dormerBox::hasUpperPlanes(type)) {
        return {2};
    }
    if (i == 2 && type == dormerBox::kHip) {
        return {1, 2};
    }
    if (i == 2 && mansardLike) {
        return {1, 3};
    }
    return {};
}

std::unique_ptr<polyLine> previewOutlineOf(const Roof& plane, const std::vector<int32_t>& hidden)
{
    // The flag set below goes on the copy's edge, so the plane itself keeps drawing that edge.
    auto outline = std::make_unique<polyLine>(plane, true);
    for (const int32_t e : hidden) {
        // The slots follow from the roof type alone, so a plane with fewer edges, or with that
        // slot empty, has to be caught before getLine.
        if (e < outline->numEdges() && !outline->isEdgeSlotEmpty(e)) {
            Line& edge = outline->getLine(e);
            edge.setLineFlags(uint8_t(edge.getLineFlags() | Line::kLineFlag0));
        }
    }
    return outline;
}

Document* previewDocumentOf(const dormerBox& dormer)
{
    // The dormer's own floor comes first, then the owner of the picture it lies in. With neither
    // there is no document, and move then looks for no new host plane.
    basePlan* floor = dormer.getBasePlanPtr();
    if (floor == nullptr && dormer.getPicture() != nullptr) {
        floor = dormer.getPicture()->getOwner();
    }
    return floor != nullptr ? floor->getDocument() : nullptr;
}

double slopeOf(const Roof& plane)
{
    // Rise for each unit of depth: a pitch of 45 degrees gives 1, one of about 26.57 degrees gives
    // 0.5.
    return std::tan(plane.getEffectivePitch() * kPreviewDegreesToRadians);
}

} // namespace

// Fills mOutlines with the lower planes in slot order and then the upper ones. That order is a
// rule: resizeSide finds the outlines by their position in the list.
dormTempDraw::dormTempDraw(const dormerBox& dormer)
    : BoxInterface(dormer),
      mRoofType(dormer.getRoofType()),
      mFittedWidth(dormer.getWidth()),
      mDocument(previewDocumentOf(dormer))
{
    // Plane 0 is the footprint and gets no outline; the roof that contains it is the host plane.
    if (const Roof* footprint = dormer.getDormPlane(0)) {
        mHostPlane = footprint->getContainerAs<Roof>();
    }
    mHostSlope = mHostPlane != nullptr ? slopeOf(*mHostPlane) : 1.0;
    mShedSlope = mRoofType == dormerBox::kShed ? std::tan(dormer.getShedPitch() * kPreviewDegreesToRadians) : 0.0;
    for (size_t i = 1; i < dormerBox::kPlaneCount; ++i) {
        const Roof* plane = dormer.getDormPlane(i);
        // Lower planes need at least four edges to be copied, upper ones at least three. A plane
        // passed over leaves no gap, so the outlines after it take lower positions.
        if (plane != nullptr && plane->numEdges() > 3) {
            mOutlines.push_back(previewOutlineOf(*plane, hiddenPreviewEdges(mRoofType, i, false)));
        }
    }
    for (size_t i = 1; i < dormerBox::kPlaneCount; ++i) {
        const Roof* plane = dormer.getDormPlaneE(i);
        if (plane != nullptr && plane->numEdges() > 2) {
            mOutlines.push_back(previewOutlineOf(*plane, hiddenPreviewEdges(mRoofType, i, true)));
        }
    }
}

// The host plane and the document are plain pointers that both copies share and neither owns; the
// outlines are cloned, so each copy moves its own.
dormTempDraw::dormTempDraw(const dormTempDraw& other)
    : BoxInterface(other),
      mRoofType(other.mRoofType),
      mHostPlane(other.mHostPlane),
      mFittedWidth(other.mFittedWidth),
      mHostSlope(other.mHostSlope),
      mShedSlope(other.mShedSlope),
      mDocument(other.mDocument)
{
    for (const std::unique_ptr<polyLine>& outline : other.mOutlines) {
        mOutlines.push_back(std::make_unique<polyLine>(*outline, true));
    }
}

// Defined here because the header only declares polyLine, and destroying the unique pointers needs
// the complete type.
dormTempDraw::~dormTempDraw() = default;

void dormTempDraw::drawObject(drawingContext& context)
{
    BoxInterface::drawObject(context);
    for (const std::unique_ptr<polyLine>& outline : mOutlines) {
        outline->drawObject(context);
    }
}

// Box and outlines take the same matrix, so they keep their places relative to each other; move
// relies on this when it turns the dormer.
void dormTempDraw::transform(const ::transform& matrix)
{
    BoxInterface::transform(matrix);
    for (const std::unique_ptr<polyLine>& outline : mOutlines) {
        outline->transform(matrix);
    }
}

void dormTempDraw::moveBy(const Vector2& offset)
{
    // The vector holds a direction and a length apart: (0.6, 0.8) with length 10 is a displacement
    // of (6, 8). Passing it to move brings in the search for a new host plane.
    move(Location3(offset.dx * offset.length, offset.dy * offset.length, 0.0));
}

void dormTempDraw::move(const Location3& offset)
{
    const Location2 origin = getAxis().getStart();
    const Location2 moved(origin.x + offset.x, origin.y + offset.y);
    // The search runs only when the moved origin leaves the host plane or there is none. When it
    // finds nothing, the old host and slope stay and the box simply moves.
    if ((mHostPlane == nullptr || !mHostPlane->isInside(moved)) && mDocument != nullptr) {
        double height = 0.0;
        if (Roof* found = mDocument->findRoofPlane(moved, nullptr, kPreviewHostKinds, height, nullptr, -10000.0)) {
            mHostPlane = found;
            // Turned about the origin to face up the new plane's slope: the
            // right normal of its level line.
            const Vector2 level = found->getLevelLine().getVector();
            const Vector2 upSlope(level.dy, -level.dx, 1.0);
            const Vector2 direction = getAxis().getDirection(STARTV);
            ::transform turn;
            // With unit vectors the dot product is the cosine and the cross product the sine of
            // the turn, so no angle is needed. A box that already faces up the slope gives 1 and
            // 0, which is no turn.
            turn.setIdentity();
            turn.setRotationAbout(origin, direction.dot(upSlope), direction.cross(upSlope));
            transform(turn);
            const double slope = slopeOf(*found);
            // The second test keeps a nearly level plane out of the divisions below. When no
            // stretch is made mHostSlope is left alone, so it stays the slope the present depth
            // was fitted to.
            if (std::fabs(slope - mHostSlope) > kSlopeTolerance && slope > kSlopeTolerance) {
                // Depth times slope is the height to keep: a depth of 12 on slope 0.5 rises 6, so
                // on slope 1 the ratio is 0.5 and the depth 6.
                double ratio = mHostSlope / slope;
                // A shed roof climbs too, so the height closes at the difference of the slopes.
                // With a shed slope of 0.25, going from a host slope of 1 to 0.625 gives 0.75 /
                // 0.375, twice the depth.
                if (mRoofType == dormerBox::kShed && slope - mShedSlope > kSlopeTolerance) {
                    ratio = (mHostSlope - mShedSlope) / (slope - mShedSlope);
                }
                mHostSlope = slope;
                setAxis(pvector(getAxis().getStart(), Vector2(getAxis().getVector().dx, getAxis().getVector().dy,
                                                              getLength() * ratio)));
                stretchOutlines(ratio);
            }
        }
    }
    // The base version is named on purpose: a plain moveBy would reach this class's own moveBy,
    // which calls move again without end.
    BoxInterface::moveBy(Vector2(offset.x, offset.y));
    for (const std::unique_ptr<polyLine>& outline : mOutlines) {
        outline->move(offset);
    }
}

void dormTempDraw::stretchOutlines(double ratio)
{
    const Vector2 right = getRightNormal();
    const pvector& axis = getAxis();
    const Vector2 along = axis.getDirection(STARTV);
    const Location2& origin = axis.getStart();
    const auto stretched = [&](const Location2& p) {
        // The distance of the point from the origin along the axis. Adding t * (ratio - 1) makes
        // it t * ratio and leaves the sideways place alone: 10 with ratio 0.5 shifts by -5 to 5.
        const double t = (p.x - origin.x) * along.dx + (p.y - origin.y) * along.dy;
        return p + Vector2(along.dx, along.dy, t * (ratio - 1.0));
    };
    for (const std::unique_ptr<polyLine>& outline : mOutlines) {
        const int32_t count = outline->numEdges();
        for (int32_t e = 0; e < count; ++e) {
            if (outline->isEdgeSlotEmpty(e)) {
                continue;
            }
            Line& edge = outline->getLine(e);
            // The sign counts: an edge that runs across the box the other way has a negative
            // product and is passed over.
            if (edge.getDirection(STARTV).dot(right) <= kAcrossBox) {
                continue;
            }
            const Location2 start = stretched(edge.getEndPoint(STARTV));
            const Location2 end = stretched(edge.getEndPoint(ENDV));
            edge.setPvector(pvector(start, end));
            // The neighbours follow the moved ends.
            const int32_t before = (e + count - 1) % count;
            // Both indices wrap around the outline: with four edges and e at 0, the neighbours are
            // 3 and 1.
            const int32_t after = (e + 1) % count;
            if (before != e && !outline->isEdgeSlotEmpty(before)) {
                outline->getLine(before).moveEndTo(ENDV, start);
            }
            if (after != e && !outline->isEdgeSlotEmpty(after)) {
                outline->getLine(after).moveEndTo(STARTV, end);
            }
            // Recalculated once the edge and its neighbours meet again; the break then leaves the
            // outline's other crossing edges as they are.
            outline->recalculate();
            break;
        }
    }
}

void dormTempDraw::offsetOutlineEdge(size_t outline, int32_t edge, double distance)
{
    // An outline or edge that this dormer lacks is passed over quietly, so resizeSide need not
    // check each one.
    if (outline < mOutlines.size() && edge < mOutlines[outline]->numEdges()) {
        mOutlines[outline]->moveEdge(edge, distance, 0);
    }
}

void dormTempDraw::moveOutline(size_t outline, const Vector2& offset)
{
    if (outline < mOutlines.size()) {
        mOutlines[outline]->move(Location3(offset.dx * offset.length, offset.dy * offset.length, 0.0));
    }
}

void dormTempDraw::resizeSide(int side, double size)
{
    if (side != 0 && side != 1) {
        return;
    }
    BoxInterface::resizeSide(side, size);
    // Measured from the width of the last call, not of the first: 48 to 60 and then 66 gives 12
    // and then 6. mFittedWidth must follow each time, or a change would be applied twice.
    const double delta = size - mFittedWidth;
    mFittedWidth = size;
    if (mRoofType == dormerBox::kShed) {
        // The single outline takes the whole change on one edge; the minus moves that edge against
        // its right normal when the dormer widens.
        offsetOutlineEdge(0, side == 0 ? 1 : 3, -delta);
        return;
    }
    if (mRoofType == dormerBox::kBarrel) {
        offsetOutlineEdge(0, side == 0 ? 2 : 0, -delta);
        return;
    }
    const bool hipped = dormerBox::isHipType(mRoofType);
    const bool twoPitches = dormerBox::hasUpperPlanes(mRoofType);
    // Positions in mOutlines, with u and v the two side planes that change shape. One pitch gives
    // u 0 and v 1, or v 2 when hipped; two pitches give 2 and 3, or 3 and 5 when hipped, with 0
    // and k the lower side planes.
    const size_t k = hipped ? 2 : 1;
    const size_t u = twoPitches ? k + 1 : 0;
    const size_t v = twoPitches ? 2 * k + 1 : k;
    if (u >= mOutlines.size() || v >= mOutlines.size()) {
        return;
    }
    // The two side planes share the change: for 12 more, edge 2 of each moves by 6. The plane on
    // the resized side then shifts whole by 12, while the other stays in place.
    offsetOutlineEdge(u, 2, -delta / 2.0);
    offsetOutlineEdge(v, 2, -delta / 2.0);
    const Vector2 n = getRightNormal();
    const Vector2 r(n.dx, n.dy, delta);
    const Vector2 minusR(n.dx, n.dy, -delta);
    if (side == 0) {
        moveOutline(v, minusR);
    } else {
        moveOutline(u, r);
    }
    // The lower side plane only shifts along with the resized side; none of its edges is offset.
    if (twoPitches) {
        if (side == 0) {
            moveOutline(k, minusR);
        } else {
            moveOutline(0, r);
        }
    }
    if (hipped) {
        // The hip plane lies between the two side planes in the list, and just its edge on the
        // resized side moves.
        const double hipOffset = delta / -kPreviewHipFactor;
        if (u + 1 < mOutlines.size()) {
            offsetOutlineEdge(u + 1, side == 0 ? 1 : 2, hipOffset);
        }
        if ((mRoofType == dormerBox::kMansard || mRoofType == dormerBox::kHipCurvedEave) && mOutlines.size() >= 2) {
            offsetOutlineEdge(1, side == 0 ? 1 : 3, hipOffset);
        }
    }
}
