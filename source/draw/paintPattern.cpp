// Drawing a pattern over a polygon: each line of each family is cut by the
// outline into one chord, drawn whole, as dashes or as dots.
#include <cmath>
#include <limits>

#include "cad/drawLineInclusive.h"
#include "draw/SurfPatUtil.h"
#include "draw/drawingContext.h"
#include "draw/pattern.h"
#include "foundation/GeometryMath.h"
#include "host/DrawDevice.h"
#include "view3d/Draw3DContext.h"
#include "view3d/Face.h"

namespace {

constexpr double kPaintPatternPi = 3.14159265358979323846;
// Ten times the machine epsilon: the tolerance of line directions.
constexpr double kPaintPatternDelta = 10.0 * std::numeric_limits<double>::epsilon();
// Shorter output pieces are dropped.
constexpr double kPaintPatternShortestPiece = 1000.0 * std::numeric_limits<double>::epsilon();

// The most line pieces one fill draws: one for each unit of the polygon's
// bounding box in pattern space (a pixel for plan fills), within these
// limits. A damaged or absurd pattern (a spacing or dash cycle that is tiny
// against the polygon) would otherwise draw for hours; a family too dense for
// the rest of the budget is left out, and a line with too many dashes for it
// is drawn whole, as a dash pattern too fine to see is.
constexpr double kLeastPieceBudget = 1.0e5;
constexpr double kMostPieceBudget = 4.0e6;

// The parts satisfy a = quotient * b + remainder.
struct Division {
    double quotient;
    double remainder;
};

// The quotient of a by b rounded towards the lower or upper end, with exact
// multiples (within a tolerance) moved one step outwards.
Division floorDivide(double a, double b, bool upper)
{
    const double eps = pattern::epsilon();
    const double tau = eps * 10000000.0;
    const double magnitude = std::fabs(a);
    const double t = std::trunc(magnitude / b);
    double k = t;
    if (!upper) {
        if (std::fabs(magnitude - t * b) < tau) {
            k = t - 1.0;
        }
    } else if (std::fabs(magnitude - (t + 1.0) * b) < tau) {
        k = t + 1.0;
    }
    if (a < 0.0) {
        // Truncation goes towards zero, so a negative value needs one more step down: -10 by 3
        // goes from -3 to -4, with remainder 2.
        k = -k;
        if (std::fabs(a - k * b) > eps) {
            k -= 1.0;
        }
    }
    return {k, a - k * b};
}

Location3 lerp(const Location3& a, const Location3& b, double t)
{
    return Location3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
}

double distance(const Location3& a, const Location3& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

} // namespace

// One line of a family.
struct pattern::patternLine {
    // The normal is turned back by a quarter for angles from 90 degrees up, so it has no downward
    // part for angles from 0 to 180: 0 gives 90 degrees, 90 gives 0 and 135 gives 45. The flags
    // for horizontal and vertical lines select exact formulas that agree with this normal and
    // avoid the rounding of the sine and cosine.
    patternLine(double x, double y, double theta) : x0(x), y0(y), angle(theta)
    {
        normal = theta + kPaintPatternDelta > kPaintPatternPi / 2.0 ? theta - kPaintPatternPi / 2.0 : theta + kPaintPatternPi / 2.0;
        cosNormal = std::cos(normal);
        sinNormal = std::sin(normal);
        horizontal = std::fabs(theta) < kPaintPatternDelta || std::fabs(theta - kPaintPatternPi) < kPaintPatternDelta;
        vertical = std::fabs(theta - kPaintPatternPi / 2.0) < kPaintPatternDelta;
    }
    // Signed distance of a point from the line, along its normal.
    double distanceTo(double u, double v) const
    {
        if (horizontal) {
            return v - y0;
        }
        if (vertical) {
            return u - x0;
        }
        return (v - y0) * sinNormal + (u - x0) * cosNormal;
    }
    // Moves the line along its own normal, so distanceTo of a fixed point falls by d.
    void moveBy(double d)
    {
        if (horizontal) {
            y0 += d;
        } else if (vertical) {
            x0 += d;
        } else {
            x0 += cosNormal * d;
            y0 += sinNormal * d;
        }
    }
    double x0;
    double y0;
    double angle;
    double normal;
    double cosNormal;
    double sinNormal;
    bool horizontal;
    bool vertical;
};

// A crossing of a line with the outline: the point in pattern space, as
// (0, u, v), and the matching output point.
struct pattern::chordEnd {
    Location3 inPattern;
    Location3 output;
};

void pattern::setPolygon(int32_t n, const std::vector<Location3>& outputPoints,
                         const std::vector<Location3>& patternPoints)
{
    mFace = nullptr;
    // The count is kept in 16 bits; a larger one would wrap, possibly to a negative number.
    n = std::clamp<int32_t>(n, 0, std::numeric_limits<int16_t>::max());
    mVertexCount = int16_t(n);
    mOutputPolygon = outputPoints;
    mPatternPolygon = patternPoints;
    mPatternCoords.clear();
    if (!mPatternPolygon.empty()) {
        const size_t count = std::min(size_t(n), mPatternPolygon.size());
        // The second and third coordinates of each pattern point are stored as flat pairs, so
        // vertex 2 is found at places 4 and 5. The first coordinate is not used.
        for (size_t i = 0; i < count; ++i) {
            mPatternCoords.push_back(mPatternPolygon[i].y);
            mPatternCoords.push_back(mPatternPolygon[i].z);
        }
    }
}

void pattern::setPolygonAfterReset(int32_t n, const std::vector<Location3>& outputPoints,
                                   const std::vector<Location3>& patternPoints)
{
    // setPolygon leaves the projection and the mapping flags alone, so what an earlier face left
    // in them must be cleared separately.
    resetFillState(false);
    setPolygon(n, outputPoints, patternPoints);
}

void pattern::resetFillState(bool surfaceMapped)
{
    mUseProjection = 0;
    mCollect3D = 0;
    mFlipY = 0;
    mCurrentFamily = 0;
    mSurfaceMapped = surfaceMapped ? 1 : 0;
    mProjection.setIdentity();
    mInverseProjection.setIdentity();
}

void pattern::setFace(Face* face)
{
    resetFillState(true);
    mVertexCount = face != nullptr ? int16_t(std::min<int32_t>(face->getVertexCount(), INT16_MAX)) : 0;
    // Only the pointer is kept, so the face must live until the drawing is done. A null face
    // leaves no vertices, and drawFamily then draws nothing.
    mFace = face;
    mOutputPolygon.clear();
    if (!mPatternPolygon.empty()) {
        mPatternPolygon.clear();
        mPatternCoords.clear();
    }
}

void pattern::takePlotLines(std::vector<patternPlotLine>& list)
{
    // Whatever the caller's list held is swapped in and then cleared, so the caller gets just the
    // collected lines and the pattern starts again with none.
    list.swap(mPlotLines);
    mPlotLines.clear();
}

Location3 pattern::outputVertex(int32_t vertex) const
{
    if (mFace != nullptr) {
        const std::vector<Location3>& vertices = mFace->getVertices();
        return vertex >= 0 && size_t(vertex) < vertices.size() ? vertices[size_t(vertex)] : Location3();
    }
    if (vertex < 0 || size_t(vertex) >= mOutputPolygon.size()) {
        return Location3();
    }
    return mOutputPolygon[size_t(vertex)];
}

Location3 pattern::layoutVertex(int32_t vertex) const
{
    const Location3 p = outputVertex(vertex);
    return mFace != nullptr && mUseProjection != 0 ? mProjection.transformPoint(p) : p;
}

int16_t pattern::restAxis() const
{
    // The axis numbers 0, 1 and 2 add up to 3, so two different axes leave the third: 1 and 2
    // leave 0.
    return int16_t(3 - std::clamp<int16_t>(mUAxis, 0, 2) - std::clamp<int16_t>(mVAxis, 0, 2));
}

Location2 pattern::edgePoint(int32_t vertex) const
{
    // Pattern coordinates take precedence over the outline's own points. A vertex without a stored
    // pair yields the default point instead of a read past the end.
    if (usesPatternCoords()) {
        const size_t i = 2 * size_t(vertex);
        return i + 1 < mPatternCoords.size() ? Location2(mPatternCoords[i], mPatternCoords[i + 1]) : Location2();
    }
    const Location3 p = layoutVertex(vertex);
    return Location2(p.getCoordinate(std::clamp<int16_t>(mUAxis, 0, 2)),
                     p.getCoordinate(std::clamp<int16_t>(mVAxis, 0, 2)));
}

Location3 pattern::modelPoint(const Location3& p) const
{
    // Output points of pattern coordinates and the points of plane fills are
    // model points already.
    if (mFace == nullptr || usesPatternCoords()) {
        return p;
    }
    Location3 q;
    // Puts the rest, u and v parts back on the axes that layoutVertex and edgePoint took them
    // from.
    q.setCoordinate(restAxis(), p.x);
    q.setCoordinate(std::clamp<int16_t>(mUAxis, 0, 2), p.y);
    q.setCoordinate(std::clamp<int16_t>(mVAxis, 0, 2), p.z);
    return mUseProjection != 0 ? mInverseProjection.transformVector(q) : q;
}

void pattern::prepareGeometry(const FaceContext* faceContext)
{
    int32_t n = mVertexCount;
    resetFacePatternDepth();
    if (mFace != nullptr) {
        // The face's own axes and projection, and the pattern coordinates
        // that continue its neighbours' pattern once they are calculated.
        bool mirrored = false;
        mapFacePattern(faceContext, mFace, mUAxis, mVAxis, mProjection, mUseProjection, mirrored, nullptr);
        mMirrored = mirrored ? 1 : 0;
        mPatternCoords.clear();
        const AdjacencyMaterialInfo* info = mFace->getAdjacencyMaterialInformation();
        if (mFace->getPatternCalculated() && info != nullptr) {
            for (const auto& [u, v] : info->mCoords) {
                mPatternCoords.push_back(u);
                mPatternCoords.push_back(v);
            }
        }
    } else {
        // A plane fill: the pattern lies in the (second, third) coordinates.
        mUAxis = 1;
        mVAxis = 2;
        mMirrored = 0;
    }
    // The inverse can be made only now, since mapFacePattern above may have set the projection.
    mInverseProjection = mProjection.makeInverse();
    if (usesPatternCoords()) {
        // The smaller count wins, so that the edge loops do not run past the pairs or the outline
        // points.
        n = std::min<int32_t>(n, int32_t(mPatternCoords.size() / 2));
    } else {
        n = std::min<int32_t>(n, mFace != nullptr ? mFace->getVertexCount() : int32_t(mOutputPolygon.size()));
    }
    mVertexCount = int16_t(std::max(n, 0));
    if (mVertexCount == 0) {
        mMinU = mMinV = mMaxU = mMaxV = 0.0;
        return;
    }
    // The bounds start from the first vertex, not from zero, so an outline far from the origin is
    // not stretched to reach it.
    Location2 p = edgePoint(0);
    mMinU = mMaxU = p.x;
    mMinV = mMaxV = p.y;
    for (int32_t i = 1; i < mVertexCount; ++i) {
        p = edgePoint(i);
        mMinU = std::min(mMinU, p.x);
        mMaxU = std::max(mMaxU, p.x);
        mMinV = std::min(mMinV, p.y);
        mMaxV = std::max(mMaxV, p.y);
    }
}

void pattern::draw(Draw3DContext& context, double originU, double originV, bool collect3D,
                   const FaceContext* faceContext)
{
    if (mFamilyCount == 0) {
        return;
    }
    prepareGeometry(faceContext);
    mCollect3D = collect3D ? 1 : 0;
    if (mMirrored != 0) {
        mirrorFamilies();
    }
    const double eps = epsilon();
    const double area = (mMaxU - mMinU) * (mMaxV - mMinV);
    // A 1000 by 800 box gives 800000 pieces, a 100 by 100 box is raised to 100000 and a 3000 by
    // 2000 box is cut to 4000000. An area that is not a number fails the comparison and gets the
    // least budget. All families draw on this one sum.
    double budget = area > kLeastPieceBudget ? std::min(area, kMostPieceBudget) : kLeastPieceBudget;
    for (size_t f = 0; f < size_t(mFamilyCount); ++f) {
        mOriginX[f] += originU;
        mOriginY[f] += originV;
    }
    for (int32_t f = 0; f < mFamilyCount; ++f) {
        mCurrentFamily = int16_t(f);
        const size_t i = size_t(f);
        const double angle = mAngle[i];
        // Families along an axis take their dash length as the spacing between lines, but only in
        // plane fills with the option set. The spacing is overwritten, so this must come before
        // the test below.
        if (mSurfaceMapped == 0 && mDashSpacingOnAxes != 0 &&
            (std::fabs(angle) < eps || std::fabs(angle - kPaintPatternPi / 2.0) < eps || std::fabs(angle - kPaintPatternPi) < eps ||
             std::fabs(angle - 2.0 * kPaintPatternPi) < eps)) {
            mSpacing[i] = mDash[i];
        }
        // Both values are divisors later on, so a family with a zero or negative one is skipped.
        if (mSpacing[i] > eps && mPeriod[i] > eps) {
            drawFamily(context, f, budget);
        }
    }
    mMirrored = 0;
}

void pattern::drawFamily(Draw3DContext& context, int32_t f, double& budget)
{
    if (mVertexCount < 2) {
        return;
    }
    const size_t i = size_t(f);
    const double theta = mAngle[i];
    // Picks the two opposite corners of the bounds that lie farthest apart across the line's
    // direction, so every line that can meet the polygon falls between them. Angles from 0 up to
    // 90 degrees use the lower right and upper left corners, and angles between 90 and 180 the
    // other two; negative angles are sorted likewise.
    int q = theta + kPaintPatternDelta <= kPaintPatternPi / 2.0 ? 1 : 0;
    if (theta < 0.0) {
        q = theta > -kPaintPatternPi / 2.0 ? 4 : 3;
    }
    const Location2 a = q == 1 ? Location2(mMaxU, mMinV) : q == 3 ? Location2(mMinU, mMaxV) : Location2(mMinU, mMinV);
    const Location2 b = (q == 0 || q == 4) ? Location2(mMaxU, mMaxV)
                        : q == 3           ? Location2(mMaxU, mMinV)
                                           : Location2(mMinU, mMaxV);
    const patternLine base(mOriginX[i], mOriginY[i], theta);
    const double da = base.distanceTo(a.x, a.y);
    const double db = base.distanceTo(b.x, b.y);
    const double spacing = mSpacing[i];
    // For 45 degrees through the origin on bounds of 0 to 10, the corners lie at about -7.07 and
    // 7.07. With a spacing of 2 the quotients are -4 and 3, so lines -3 to 3 are drawn.
    const double lowest = floorDivide(std::min(da, db), spacing, false).quotient;
    const double highest = floorDivide(std::max(da, db), spacing, true).quotient;
    // Line indexes are stored as 32-bit numbers, and each line costs a piece
    // at least.
    constexpr double kIndexLimit = double(std::numeric_limits<int32_t>::max());
    // The comparison with the budget is negated so that a result that is not a number is refused
    // too. A refused family takes nothing from the budget, which leaves it to the families after
    // it.
    if (!std::isfinite(lowest) || !std::isfinite(highest) || !(highest - lowest <= budget) ||
        std::fabs(lowest) > kIndexLimit || std::fabs(highest) > kIndexLimit) {
        return;
    }
    budget -= highest - lowest;
    const int64_t first = int64_t(lowest);
    const int64_t last = int64_t(highest);
    // The index counts from the family's origin line and not from the first line drawn, because
    // drawLine multiplies it by the shift to place the dashes. The 64-bit counter can step past
    // the largest 32-bit index without overflow.
    for (int64_t index = first + 1; index <= last; ++index) {
        patternLine line = base;
        // Each line starts afresh from the base line, so rounding errors do not build up over many
        // lines.
        line.moveBy(double(index) * spacing);
        chordEnd p1;
        chordEnd p2;
        if (findChord(line, p1, p2)) {
            drawLine(context, f, int32_t(index), line, p1, p2, budget);
        }
    }
}

bool pattern::crossing(const patternLine& line, int32_t edge, chordEnd& out) const
{
    const double eps = epsilon();
    const int32_t next = (edge + 1) % mVertexCount;
    const Location2 e1 = edgePoint(edge);
    const Location2 e2 = edgePoint(next);
    const double sameFactor = 100.0;
    // An edge between two coinciding vertices has no direction and would spoil the divisions
    // below.
    if (nearlyEqual(e1.x, e2.x, sameFactor) && nearlyEqual(e1.y, e2.y, sameFactor)) {
        return false;
    }
    // Ends on opposite sides have distances of opposite sign: 2 and -3 give -6 and go on, 2 and 3
    // give 6 and are refused. The tolerance lets through an edge that merely touches the line.
    if (line.distanceTo(e1.x, e1.y) * line.distanceTo(e2.x, e2.y) > eps) {
        return false;
    }
    // The line as a segment across the bounds.
    Location2 l1;
    Location2 l2;
    if (line.horizontal) {
        l1 = Location2(mMinU, line.y0);
        l2 = Location2(mMaxU, line.y0);
    } else if (line.vertical) {
        l1 = Location2(line.x0, mMinV);
        l2 = Location2(line.x0, mMaxV);
    } else {
        const double width = mMaxU - mMinU;
        const double height = mMaxV - mMinV;
        // Only the direction of this segment matters, since the crossing is worked out for
        // infinite lines; its length just has to be more than zero.
        const double length = width < eps + height ? height : width;
        l1 = Location2(line.x0, line.y0);
        l2 = Location2(line.x0 + std::cos(line.angle) * length, line.y0 + std::sin(line.angle) * length);
    }
    // The crossing of the two infinite lines.
    const double ex = e2.x - e1.x;
    const double ey = e2.y - e1.y;
    const double lx = l2.x - l1.x;
    const double ly = l2.y - l1.y;
    const double denominator = ex * ly - ey * lx;
    // An edge parallel to the line gives no crossing even when it lies on it; the neighbouring
    // edges that meet the line supply the ends.
    if (denominator == 0.0) {
        return false;
    }
    const double s = ((l1.x - e1.x) * ly - (l1.y - e1.y) * lx) / denominator;
    const double px = e1.x + ex * s;
    const double py = e1.y + ey * s;
    // The fraction along the edge is taken from y when the edge is nearly vertical, as dividing by
    // its tiny x extent would magnify rounding.
    double t = std::fabs(ex) < 100.0 * eps ? (py - e1.y) / ey : (px - e1.x) / ex;
    // Fractions next to 0 or 1 are snapped to the vertex, so that two edges meeting there report
    // the same point and findChord can tell that it is one crossing.
    if (std::fabs(t) < eps) {
        t = 0.0;
    } else if (std::fabs(t - 1.0) < eps) {
        t = 1.0;
    } else if (t < eps || t > 1.0 - eps) {
        return false;
    }
    double rest = 0.0;
    if (!usesPatternCoords()) {
        const double r1 = layoutVertex(edge).getCoordinate(restAxis());
        rest = r1 + (layoutVertex(next).getCoordinate(restAxis()) - r1) * t;
    }
    out.inPattern = Location3(rest, e1.x + (e2.x - e1.x) * t, e1.y + (e2.y - e1.y) * t);
    // With pattern coordinates the same fraction is applied to the edge in both spaces, which ties
    // the pattern point to its output point. Without them the pattern point serves as output, and
    // modelPoint turns it back later for a face.
    out.output = usesPatternCoords() ? lerp(outputVertex(edge), outputVertex(next), t) : out.inPattern;
    return true;
}

bool pattern::findChord(const patternLine& line, chordEnd& first, chordEnd& second)
{
    const int32_t n = mVertexCount;
    const double eps = epsilon();
    // Consecutive lines of a family tend to cross the same edges, so the search starts at the edge
    // found last time. A hint left by an outline with more vertices is replaced by 0.
    int32_t start = mFirstEdgeHint >= 0 && mFirstEdgeHint < n ? mFirstEdgeHint : 0;
    bool found = false;
    for (int32_t k = 0; k < n && !found; ++k) {
        const int32_t edge = (start + k) % n;
        if (crossing(line, edge, first)) {
            mFirstEdgeHint = edge;
            found = true;
        }
    }
    if (!found) {
        return false;
    }
    start = mSecondEdgeHint >= 0 && mSecondEdgeHint < n ? mSecondEdgeHint : 0;
    for (int32_t k = 0; k < n; ++k) {
        // The second end is sought backwards. The remainder of a negative number is negative in
        // C++, hence the added n: start 1, step 3 and 4 edges give -2, then 2.
        const int32_t edge = ((start - k) % n + n) % n;
        if (!crossing(line, edge, second)) {
            continue;
        }
        // This also rejects the first edge when the search meets it again, and the other edge at a
        // shared vertex. A line that touches just one corner therefore has no chord.
        if (distance(second.inPattern, first.inPattern) < eps) {
            continue;
        }
        const Location3& p = second.inPattern;
        const Location3& q = first.inPattern;
        if (edge == n - 1 && std::fabs(p.x - q.x) < eps && std::fabs(p.y - q.y) < eps && std::fabs(p.z - q.z) < eps) {
            continue;
        }
        mSecondEdgeHint = edge;
        return true;
    }
    return false;
}

void pattern::drawLine(Draw3DContext& context, int32_t f, int32_t index, const patternLine& line, chordEnd first,
                       chordEnd second, double& budget)
{
    const size_t i = size_t(f);
    if (mLineKind[i] == kContinuous) {
        outputPiece(context, f, first.output, second.output);
        return;
    }
    const double eps = epsilon();
    const double theta = line.angle;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // The large offset keeps the sum positive before the absolute value is taken, so the order
    // follows the line's direction. Projections of -5 and 3 become 99994 and 100002; without the
    // offset they would be 5 and 3 and come out reversed. This holds for projections above -99999.
    auto along = [&](const Location3& p) { return std::fabs(c * p.y + s * p.z + 99999.0); };
    if (along(second.inPattern) < along(first.inPattern)) {
        std::swap(first, second);
    }
    const double u = first.inPattern.y;
    const double v = first.inPattern.z;
    const double shift = double(index) * mShift[i];
    double position;
    if (std::fabs(theta) < eps || std::fabs(theta - kPaintPatternPi) < eps) {
        position = u - mOriginX[i] - shift;
    } else if (std::fabs(theta - kPaintPatternPi / 2.0) < eps || std::fabs(theta - 1.5 * kPaintPatternPi) < eps) {
        position = v - mOriginY[i] - shift;
    } else {
        position = (v - mOriginY[i]) * s + (u - mOriginX[i]) * c - shift;
    }
    // The remainder tells how far into its cycle the pattern is where the chord begins. An exact
    // positive multiple gives a full period, so when the period equals dash plus gap, the distance
    // ahead is 0 and a dash starts at once.
    const double r = floorDivide(position, mPeriod[i], false).remainder;
    double dash = mDash[i];
    double gap = mGap[i];
    double ahead = dash + gap - r;
    double length = distance(first.inPattern, second.inPattern);
    if (std::fabs(length) < eps) {
        return;
    }
    const double count = (length - ahead) / (dash + gap);
    mDashState = 1;
    // Dashes that cannot be walked (no positive cycle, a cycle too short for
    // the numbers, or more of them than the budget has left) draw the chord
    // whole.
    if (!(dash + gap > eps) || !std::isfinite(ahead) || !std::isfinite(count) || !(count + 3.0 <= budget)) {
        outputPiece(context, f, first.output, second.output);
        return;
    }
    // The count is negative when the chord ends before the next cycle begins; without the lower
    // limit of 0 the budget could grow.
    budget -= std::max(count, 0.0) + 3.0;
    Location3 from = first.inPattern;
    Location3 to = second.inPattern;
    if (usesPatternCoords()) {
        // The dashes were placed in pattern units but are walked between output points, so the
        // lengths are scaled: a chord of 10 that spans 200 in the output turns a gap of 0.5 into
        // 10. The count is a ratio and needs no scaling.
        const double ratio = distance(first.output, second.output) / length;
        ahead *= ratio;
        length *= ratio;
        dash *= ratio;
        gap *= ratio;
        from = first.output;
        to = second.output;
    }
    const double cycle = dash + gap;
    auto pointAt = [&](double d) {
        // Distances beyond either end are held to the chord's ends, so the last dash is cut at the
        // outline and later rounds give pieces of no length.
        const double fraction = length > eps ? d / length : 1.0;
        if (fraction < eps) {
            return from;
        }
        if (fraction > 1.0 + eps) {
            return to;
        }
        return lerp(from, to, fraction);
    };
    // The pen goes up over each gap; the pieces between are drawn.
    double intervalStart = ahead - gap;
    if (intervalStart <= eps) {
        intervalStart = 0.0;
    }
    double intervalEnd = ahead;
    outputPiece(context, f, from, pointAt(intervalStart));
    for (int64_t j = 1; double(j) <= count + 2.0; ++j) {
        const double nextStart = ahead + dash + double(j - 1) * cycle;
        outputPiece(context, f, pointAt(intervalEnd), pointAt(nextStart));
        intervalEnd = nextStart + gap;
    }
}

void pattern::outputPiece(Draw3DContext& context, int32_t f, const Location3& a, const Location3& b)
{
    if (context.drawsIn3D()) {
        const Location3 p = modelPoint(a);
        const Location3 q = modelPoint(b);
        if (mLineKind[size_t(f)] != kDotted) {
            context.drawLine3D(p, q);
            return;
        }
        const patternDots& dots = mDots[size_t(f)];
        std::vector<Location3> list;
        for (int16_t k = 0; k < dots.count; ++k) {
            // The fractions are measured along the piece, so the dots spread with its length.
            list.push_back(lerp(p, q, dots.fractions[size_t(k)]));
        }
        context.drawPoints3D(list);
        return;
    }
    // A plane fill: output lies in the second and third coordinates.
    double x1 = a.y;
    double y1 = a.z;
    double x2 = b.y;
    double y2 = b.z;
    if (mSurfaceMapped != 0) {
        // A face's points return to model space first, because the output transform expects them
        // there and not in the order rest, u, v.
        const Location3 p = mOutputTransform.transformPoint(modelPoint(a));
        const Location3 q = mOutputTransform.transformPoint(modelPoint(b));
        x1 = p.x;
        y1 = p.y;
        x2 = q.x;
        y2 = q.y;
    }
    // Rounding comes before the length test, so a piece whose ends fall on the same pixel is
    // dropped.
    const bool round = context.roundsToDevice();
    if (round) {
        x1 = std::round(x1);
        y1 = std::round(y1);
        x2 = std::round(x2);
        y2 = std::round(y2);
    }
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // Flat pieces run towards larger x and steep ones towards larger y, so the direction does not
    // depend on which end was found first. The differences keep their old sign after the swap,
    // which the length below does not mind.
    if ((std::fabs(dx) >= std::fabs(dy) && x2 < x1) || (std::fabs(dx) < std::fabs(dy) && y2 < y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (std::hypot(dx, dy) < kPaintPatternShortestPiece) {
        return;
    }
    // The flip must follow the ordering above, which compares unflipped values.
    if (mFlipY != 0) {
        y1 = -y1;
        y2 = -y2;
    }
    drawingContext& target = context.getContext();
    host::Device* device = target.getHDC();
    auto plot = [&](double px, double py, double qx, double qy) {
        // Collecting takes precedence over drawing, even when there is a device. The colour and
        // weight are copied into each piece because the context may have changed by the time the
        // list is taken.
        if (mCollect3D != 0) {
            patternPlotLine piece;
            piece.start = Location3(px, py, 0.0);
            piece.end = Location3(qx, qy, 0.0);
            piece.colour = target.getColor();
            piece.weight = target.getLineWeight();
            mPlotLines.push_back(piece);
        } else if (device != nullptr) {
            drawLineInclusive(*device, int32_t(std::lround(px)), int32_t(std::lround(py)), int32_t(std::lround(qx)),
                              int32_t(std::lround(qy)));
        } else {
            // Without a device the context draws in plan units, so the device points are converted
            // back first.
            target.drawLine(target.deviceToPlan(Location2(px, py)), target.deviceToPlan(Location2(qx, qy)));
        }
    };
    if (mLineKind[size_t(f)] != kDotted) {
        plot(x1, y1, x2, y2);
        return;
    }
    const patternDots& dots = mDots[size_t(f)];
    for (int16_t k = 0; k < dots.count; ++k) {
        const double t = dots.fractions[size_t(k)];
        const double px = x1 + (x2 - x1) * t;
        const double py = y1 + (y2 - y1) * t;
        // A collected dot, or one drawn through the context, is a line whose two ends coincide.
        if (mCollect3D != 0 || device == nullptr) {
            plot(px, py, px, py);
        } else {
            // One pixel: a device line that leaves out its end.
            const int32_t x = int32_t(std::lround(px));
            const int32_t y = int32_t(std::lround(py));
            device->moveTo(x, y);
            device->lineTo(x + 1, y);
        }
    }
}
