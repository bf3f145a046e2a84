// A traced room's numbers: the signed area of its loop, a point inside it for
// its label, its length and width, and the area inside its walls.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <vector>

#include "cad/polyLine.h"
#include "cad/polyLineSegments.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "error/MessagingSystem.h"
#include "rooms/RoomOutline.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "wall/Wall.h"
#include "wall/WallOverlapResolver.h"
#include "wall/WallVertex.h"

namespace {

// The area of a polygon, positive when it runs the positive way (rooms lie
// on the left of their loops).
double polygonArea(const std::vector<Location2>& corners)
{
    double twice = 0.0;
    const size_t n = corners.size();
    for (size_t i = 0, j = n == 0 ? 0 : n - 1; i < n; j = i++) {
        twice += corners[j].x * corners[i].y - corners[i].x * corners[j].y;
    }
    return twice / 2.0;
}

// The area of a closed outline of straight edges through the corners, summed
// as its polyline sums it (a trapezoid an edge, from the first corner on), so
// that the two give the same bits.
double straightOutlineArea(const std::vector<Location2>& corners)
{
    double sum = 0.0;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const Location2& p0 = corners[i];
        const Location2& p1 = corners[i + 1 < n ? i + 1 : 0];
        sum += (p1.y + p0.y) / 2.0 * (p1.x - p0.x);
    }
    return sum;
}

// The edge list of the outline being measured, kept from room to room so
// that its storage is not asked for again for each; an outline measured
// while another one is gets a list of its own.
class OutlineEdgeScratch {
public:
    OutlineEdgeScratch() : mShared(!sInUse) { sInUse = true; }
    ~OutlineEdgeScratch()
    {
        if (mShared) {
            sEdges.clear();
            sInUse = false;
        }
    }
    OutlineEdgeScratch(const OutlineEdgeScratch&) = delete;
    OutlineEdgeScratch& operator=(const OutlineEdgeScratch&) = delete;
    OutlineEdges& edges() { return mShared ? sEdges : mOwn; }

private:
    static thread_local OutlineEdges sEdges;
    static thread_local bool sInUse;
    const bool mShared;
    OutlineEdges mOwn;
};

thread_local OutlineEdges OutlineEdgeScratch::sEdges;
thread_local bool OutlineEdgeScratch::sInUse = false;

// The curved part of a link on a curved wall: the area between the link's
// chord and the wall's arc, signed as the loop's area is (positive where the
// walk along the arc turns to the left, so the arc swells out of a room on
// its left), and the arc's point halfway along the stretch. False on a
// straight wall, for a stretch whose chord is an inch or less and for an
// arc too small to measure.
bool curvedPartOfLink(const RoomWallSide& link, double& area, Location2& middle)
{
    const Wall* wall = link.wall;
    if (wall == nullptr || !wall->isCurved() || link.startVertex == nullptr || link.endVertex == nullptr) {
        return false;
    }
    const Location2 a = link.startVertex->getLocation();
    const Location2 b = link.endVertex->getLocation();
    const double r = wall->getArcRadius();
    if (!(a.distanceTo(b) > gRoundUnitsPerInch) || r <= 0.01 * gRoundUnitsPerInch) {
        return false;
    }
    const Location2 c = wall->getArcCenter();
    // Side 0 is walked the way the wall runs, side 1 against it.
    const bool leftTurning = (wall->getArcDirection() == 1) == (link.side == 0);
    const double twoPi = 2.0 * std::acos(-1.0);
    const double from = std::atan2(a.y - c.y, a.x - c.x);
    double sweep = std::atan2(b.y - c.y, b.x - c.x) - from;
    if (!leftTurning) {
        sweep = -sweep;
    }
    sweep = std::fmod(sweep, twoPi);
    if (sweep < 0.0) {
        sweep += twoPi;
    }
    const double segment = r * r / 2.0 * (sweep - std::sin(sweep));
    area = leftTurning ? segment : -segment;
    const double half = from + (leftTurning ? sweep : -sweep) / 2.0;
    middle = Location2(c.x + r * std::cos(half), c.y + r * std::sin(half));
    return true;
}

// The bulge of the stretch of a curved wall a link spans, signed as
// Wall::getArcBulge: the wall's own when the link spans the whole wall,
// else that of its piece of the arc.
double linkArcBulge(const RoomWallSide& link)
{
    const Wall& wall = *link.wall;
    const Location2 a = link.startVertex->getLocation();
    const Location2 b = link.endVertex->getLocation();
    const Location2 s = wall.getEndPoint(0);
    const Location2 e = wall.getEndPoint(1);
    constexpr double kSameEnd = 1e-6;
    if ((a.distanceTo(s) <= kSameEnd && b.distanceTo(e) <= kSameEnd) ||
        (a.distanceTo(e) <= kSameEnd && b.distanceTo(s) <= kSameEnd)) {
        return wall.getArcBulge();
    }
    double area = 0.0;
    Location2 middle;
    if (!curvedPartOfLink(link, area, middle)) {
        return 0.0;
    }
    // The middle's offset from the piece's chord to the right of the wall's
    // way (a counter-clockwise arc bulges to the right).
    const Vector2 way = wall.getDirection();
    const Location2 m = a.midpoint(b);
    return (middle.x - m.x) * way.dy - (middle.y - m.y) * way.dx;
}

} // namespace

double room::loopArea() const
{
    double area = 0.0;
    for (const auto& link : mWallSides) {
        if (link->startVertex == nullptr || link->endVertex == nullptr) {
            continue;
        }
        const Location2 a = link->startVertex->getLocation();
        const Location2 b = link->endVertex->getLocation();
        // The loop runs with its room on the left, so its area is the
        // trapezoid sum taken against the walk.
        area += (a.y + b.y) / 2.0 * (a.x - b.x);
        double curved = 0.0;
        Location2 middle;
        if (curvedPartOfLink(*link, curved, middle)) {
            area += curved;
        }
    }
    return area;
}

void room::refreshAreaCorrection()
{
    mSignedArea = loopArea();
    mArcAreaCorrected = 0;
    applyAreaCorrection();
}

void room::computeGeometry()
{
    mSignedArea = loopArea();
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    auto extend = [&](const Location2& a) {
        minX = std::min(minX, a.x);
        minY = std::min(minY, a.y);
        maxX = std::max(maxX, a.x);
        maxY = std::max(maxY, a.y);
    };
    for (const auto& link : mWallSides) {
        if (link->startVertex == nullptr || link->endVertex == nullptr) {
            continue;
        }
        extend(link->startVertex->getLocation());
        // A curved stretch reaches out to its arc's middle as well.
        double curved = 0.0;
        Location2 middle;
        if (curvedPartOfLink(*link, curved, middle)) {
            extend(middle);
        }
    }
    if (!mWallSides.empty() && minX <= maxX) {
        mLabelPoint = Location2((minX + maxX) / 2.0, (minY + maxY) / 2.0);
    }
    mOutline.clear();
    mHasTracedOutline = false;
    computeDimensions();
    mArcAreaCorrected = 0;
    computeOutlineArea(true);
}

Location2 room::computeCentroid() const
{
    double x = 0.0;
    double y = 0.0;
    int count = 0;
    for (const auto& link : mWallSides) {
        if (link->startVertex != nullptr) {
            x += link->startVertex->getLocation().x;
            y += link->startVertex->getLocation().y;
            ++count;
        }
        double curved = 0.0;
        Location2 middle;
        if (curvedPartOfLink(*link, curved, middle)) {
            x += middle.x;
            y += middle.y;
            ++count;
        }
    }
    return count > 0 ? Location2(x / count, y / count) : Location2();
}

void room::computeOutlineArea(bool moveLabelPoint)
{
    if (!(mSignedArea > 1.0) || isSuperRoom()) {
        mInteriorArea = mSignedArea;
        return;
    }
    // The outline one inch above the floor, with openings cut as at floor
    // level.
    const double base = mPlan != nullptr ? getRoomFloorLevel(this, mPlan, true) : 0.0;
    if (mPlan == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, 314000857);
    }
    const int32_t height = static_cast<int32_t>(std::lround(base * gLengthSubdivisions)) + gStepsPerInch;
    // A straight outline that nothing cuts and the clean-up leaves alone is
    // measured from its edges' corners; any other is built as polylines,
    // taken as built, not copied: what is read of them here (their corners,
    // the areas of their edges) is what copies would give.
    std::vector<Location2> outlineCorners;
    // The pieces' areas summed, the largest piece's first.
    double interior = 0.0;
    OutlineEdgeScratch scratch;
    OutlineEdges& edges = scratch.edges();
    const bool hasEdges = buildRoomOutlineEdges(*this, height, edges, 0x4, nullptr, 0);
    if (hasEdges && plainOutlineCorners(*this, edges, 0x4, outlineCorners)) {
        interior += straightOutlineArea(outlineCorners);
    } else {
        std::vector<std::shared_ptr<polyLineS>> pieces;
        if (hasEdges) {
            buildRoomOutlinePieces(*this, height, edges, 0x4, pieces, nullptr);
        }
        if (pieces.empty()) {
            // A loop whose outline cannot be built keeps the corners of its
            // wall faces.
            mOutline.clear();
            const std::vector<Location2>& corners = getPlainOutline();
            mHasTracedOutline = true;
            mInteriorArea = polygonArea(corners);
            return;
        }
        // A copy's area runs over its edges afresh and without empty slots:
        // so does each piece's here (a piece with empty slots is copied).
        std::vector<double> areas;
        for (std::shared_ptr<polyLineS>& piece : pieces) {
            if (piece->getEdges().size() != size_t(piece->numEdges())) {
                piece.reset(static_cast<polyLineS*>(piece->clone()));
            }
            piece->clearCache();
            areas.push_back(piece->getSignedArea());
        }
        // The largest piece comes first.
        if (pieces.size() > 1) {
            const size_t largest = size_t(std::max_element(areas.begin(), areas.end()) - areas.begin());
            std::swap(pieces.front(), pieces[largest]);
            std::swap(areas.front(), areas[largest]);
        }
        for (const double area : areas) {
            interior += area;
        }
        // The outline as corners, its curved edges (along curved walls) as
        // runs of short chords.
        {
            // An outline of straight edges is its own corners: no copy to cut.
            const std::unique_ptr<polyLineS> straight(
                hasArcs(*pieces.front()) ? pieces.front()->toSegments(2.0, 0.0, DBL_MAX) : nullptr);
            (straight != nullptr ? *straight : *pieces.front()).getVertices(outlineCorners);
        }
    }
    if (moveLabelPoint) {
        // Where the vertical line through the label point crosses the
        // outline; the label moves to the middle of its longest inside run.
        const std::vector<Location2>& corners = outlineCorners;
        // At most 32 crossings count: kept in place, not allocated.
        std::array<double, 32> crossings;
        size_t count = 0;
        const size_t n = corners.size();
        const double x = mLabelPoint.x;
        for (size_t i = 0, j = n - 1; i < n && count < crossings.size(); j = i++) {
            const Location2& a = corners[j];
            const Location2& b = corners[i];
            if ((a.x > x) != (b.x > x)) {
                crossings[count++] = a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
            }
        }
        std::sort(crossings.begin(), crossings.begin() + std::ptrdiff_t(count));
        if (count != 0 && count % 2 == 0) {
            size_t best = 0;
            for (size_t k = 2; k + 1 < count; k += 2) {
                if (crossings[k + 1] - crossings[k] > crossings[best + 1] - crossings[best]) {
                    best = k;
                }
            }
            mLabelPoint = Location2(x, (crossings[best] + crossings[best + 1]) / 2.0);
        }
    }
    mInteriorArea = interior;
    // The first piece is the room's outline, running the way rooms run
    // (the room on the left of each step).
    std::reverse(outlineCorners.begin(), outlineCorners.end());
    mOutline = std::move(outlineCorners);
    mHasTracedOutline = true;
}

void room::computeDimensions()
{
    if (!mValid) {
        return;
    }
    // The dominant direction: the direction that most of the loop's length
    // runs along or across.
    struct Bin {
        Vector2 direction;
        double total = 0.0;
    };
    // At most 16 directions are told apart: kept in place, not allocated.
    std::array<Bin, 16> binStore;
    size_t binCount = 0;
    for (const auto& link : mWallSides) {
        if (link->startVertex == nullptr || link->endVertex == nullptr || link->wall == nullptr) {
            continue;
        }
        const Vector2 along = link->wall->getDirection();
        const double value =
            std::round(std::hypot(link->endVertex->getLocation().x - link->startVertex->getLocation().x,
                                  link->endVertex->getLocation().y - link->startVertex->getLocation().y));
        const auto binsEnd = binStore.begin() + std::ptrdiff_t(binCount);
        auto found = std::find_if(binStore.begin(), binsEnd, [&](const Bin& bin) {
            const double c = bin.direction.dx * along.dy - bin.direction.dy * along.dx;
            const double d = bin.direction.dx * along.dx + bin.direction.dy * along.dy;
            return std::fabs(c) < 0.0001 || std::fabs(d) < 0.0001;
        });
        if (found != binsEnd) {
            found->total += value;
        } else if (binCount < binStore.size()) {
            binStore[binCount++] = {Vector2(along.dx, along.dy, 1.0), value};
        }
    }
    Vector2 u(1.0, 0.0, 1.0);
    double bestTotal = 0.0;
    for (size_t k = 0; k < binCount; ++k) {
        const Bin& bin = binStore[k];
        if (bin.total > bestTotal) {
            bestTotal = bin.total;
            u = std::fabs(bin.direction.dx) < 0.0001 ? Vector2(1.0, 0.0, 1.0) : bin.direction;
        }
    }
    const Vector2 v(u.dy, -u.dx, 1.0);
    const Vector2 axes[2] = {u, v};
    double pos[2] = {0, 0}, neg[2] = {0, 0}, fallbackPos[2] = {0, 0}, fallbackNeg[2] = {0, 0}, best[2] = {0, 0};
    double thickness = 0.0;
    for (const auto& link : mWallSides) {
        if (link->startVertex == nullptr || link->endVertex == nullptr || link->wall == nullptr) {
            continue;
        }
        const Location2 p0 = link->startVertex->getLocation();
        const Location2 p1 = link->endVertex->getLocation();
        const double b = std::hypot(p1.x - p0.x, p1.y - p0.y);
        const Location2 m((p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0);
        for (int k = 0; k < 2; ++k) {
            const Vector2& a = axes[k];
            const double t0 = (p0.x - m.x) * a.dx + (p0.y - m.y) * a.dy;
            const double t1 = (p1.x - m.x) * a.dx + (p1.y - m.y) * a.dy;
            const double lo = std::min(t0, t1);
            const double hi = std::max(t0, t1);
            const double w = hi - lo;
            if (w < b / 2.0) {
                continue;
            }
            thickness = link->wall->getThickness();
            // Distance of the stretch's line from the label point, along the
            // axis turned the positive way.
            double d = (m.x - mLabelPoint.x) * -a.dy + (m.y - mLabelPoint.y) * a.dx;
            // A curved side running along the axis reaches out (or in) by
            // its arc's bulge, past its chord. The bulge is signed by the
            // wall's own way round, so its sense is taken against the
            // wall's direction (on side 1 the stretch runs against it).
            if (w > 0.8 * b && link->wall->isCurved()) {
                const Vector2 wallWay = link->wall->getDirection();
                const double k = wallWay.dx * a.dx + wallWay.dy * a.dy < 0.0 ? -1.0 : 1.0;
                d -= k * linkArcBulge(*link);
            }
            const double c = link->wall->getThickness() / 2.0;
            const double t = (mLabelPoint.x - m.x) * a.dx + (mLabelPoint.y - m.y) * a.dy;
            if (t >= lo && t <= hi) {
                (d > 0.0 ? pos[k] : neg[k]) = d > 0.0 ? d - c : d + c;
            } else if (w > best[k]) {
                best[k] = w;
                (d > 0.0 ? fallbackPos[k] : fallbackNeg[k]) = d > 0.0 ? d - c : d + c;
            }
        }
    }
    for (int k = 0; k < 2; ++k) {
        if (pos[k] < 0.00001) {
            pos[k] = fallbackPos[k] >= 0.00001 ? fallbackPos[k] : -0.5 * neg[k];
        }
        if (-neg[k] < 0.00001) {
            neg[k] = -fallbackNeg[k] >= 0.00001 ? fallbackNeg[k] : -0.5 * pos[k];
        }
    }
    double width = pos[0] - neg[0];
    double length = pos[1] - neg[1];
    if (width < 0.0 && length > 0.0) {
        width = mSignedArea / (length + thickness) - thickness;
    } else if (length < 0.0 && width > 0.0) {
        length = mSignedArea / (width + thickness) - thickness;
    } else if (width < 0.0) {
        width = 0.0;
    }
    mDimensions[0] = length;
    mDimensions[1] = width;
    mRoundedDimensions[0] = static_cast<int32_t>(std::lround(length));
    mRoundedDimensions[1] = static_cast<int32_t>(std::lround(width));
}

double RoomWallSide::getOppositeOverlap() const
{
    if (wall == nullptr || roomPtr == nullptr || startVertex == nullptr || endVertex == nullptr) {
        return 0.0;
    }
    const int16_t g = roomPtr->getRoomTypeGroup(false);
    // The stretch's ends along the side, measured once a room across counts.
    double from0 = 0.0;
    double to0 = 0.0;
    bool measured = false;
    double total = 0.0;
    for (const RoomWallSide* there = wall->getRoomSides(getOtherSide()); there != nullptr; there = there->next) {
        const room* other = there->roomPtr;
        if (other == nullptr || other->isSuperRoom() || there->startVertex == nullptr || there->endVertex == nullptr) {
            continue;
        }
        const int16_t a = other->getRoomTypeGroup(false);
        double weight = 0.0;
        if (g != 0) {
            weight = a == 0 ? 1.0 : 0.0;
        } else if (other->getRoomType() != RoomType::kExterior) {
            weight = a != 0 ? -1.0 : 0.0;
        } else {
            weight = 1.0;
        }
        if (weight == 0.0) {
            continue;
        }
        if (!measured) {
            from0 = wall->getVertexPosition(startVertex, side);
            to0 = wall->getVertexPosition(endVertex, side);
            measured = true;
        }
        const double from = std::max(from0, wall->getVertexPosition(there->endVertex, side));
        const double to = std::min(to0, wall->getVertexPosition(there->startVertex, side));
        if (to - from > 0.0) {
            total += (to - from) * weight;
        }
    }
    return total;
}

void room::applyAreaCorrection()
{
    if (mArcAreaCorrected != 0) {
        return;
    }
    constexpr int32_t kLayerSelector = 0;
    const bool positive = mSignedArea > 0.0;
    double strips = 0.0;
    double offsets = 0.0;
    int n = 0;
    for (const auto& link : mWallSides) {
        if (link->wall == nullptr || link->startVertex == nullptr || link->endVertex == nullptr) {
            continue;
        }
        auto offsetOf = [&](int16_t side) { return link->wall->getLayerLineOffset(side, kLayerSelector, 0); };
        // The stretch's length along the wall (round a curved wall's arc),
        // wanted by the outer loop's strips.
        const double span = !positive ? std::fabs(link->wall->getVertexPosition(link->endVertex, link->side) -
                                                  link->wall->getVertexPosition(link->startVertex, link->side))
                                      : 0.0;
        if (positive) {
            const double w = link->getOppositeOverlap();
            if (w != 0.0) {
                const int16_t c = w < 0.0 ? link->getOtherSide() : link->side;
                const double d = c == 0 ? -offsetOf(c) : offsetOf(c);
                strips += d * w;
                offsets += d;
                ++n;
            }
        } else {
            const int16_t c = link->getOtherSide();
            const double d = c == 1 ? -offsetOf(c) : offsetOf(c);
            strips += d * span;
            offsets += d;
            ++n;
        }
    }
    if (n == 0) {
        return;
    }
    const double e = offsets / n;
    double k = n >= 4 ? 4.0 : double(n - 1);
    if (!positive) {
        k = -k;
    }
    mArcAreaCorrected = 1;
    mSignedArea += e * e * k + strips;
}

void room::inheritFromContainingRoom(SparsePtrArray<room*>& rooms)
{
    if (mRoomType == RoomType::kExterior) {
        return;
    }
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* c = rooms.getAt(i);
        if (c == nullptr || !c->mHasTracedOutline || c->mRoomType == RoomType::kExterior || !c->contains(mLabelPoint)) {
            continue;
        }
        if (c == this) {
            return;
        }
        if (c->mRoomPar == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "oldR->roomPar != NULL");
            return;
        }
        mRoomPar = std::make_unique<roomParam>(*c->mRoomPar);
        if (c->mRoomType == RoomType::kOpenBelow || c->mRoomType == RoomType::kAttic) {
            setRoomTypeChecked(c->mRoomType);
            if (mPlan != nullptr) {
                mPlan->invalidateObject(this, 0, false);
            }
        }
        return;
    }
}

void room::continueFrom(room& traced)
{
    takeWallSides(traced);
    mSignedArea = traced.mSignedArea;
    mInteriorArea = traced.mInteriorArea;
    mArcAreaCorrected = traced.mArcAreaCorrected;
    mLabelPoint = traced.mLabelPoint;
    mOutline = traced.mOutline;
    mHasTracedOutline = traced.mHasTracedOutline;
    mValid = !mWallSides.empty();
    computeDimensions();
    if (mValid) {
        showLabel(true);
    }
}
