// How a cabinet answers the edit framework's changes: width and depth within
// their limits, heights, dragged edges, scaling and mirroring, with the front
// sections, shape parameters and flat corners kept consistent.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cabinets/defCabData.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"

namespace {

// Applies edits to a cabinet's size, heights and position while keeping dependent values in step.
// offsetEdge() turns a dragged edge into a limited new size, stores it through resizeWidth(),
// resizeDepth() or setTopAndBottom(), and shifts the cabinet where the opposite edge must stay
// put. Those setters in turn adjust door kinds, shape parameters, the flat corner and links to
// neighbours. Widths and heights are held in whole fine steps, whereas the depth is the length of
// mDepthLine, so gFineIncrement and gLengthSubdivisions convert between the two.
constexpr int32_t kEditLargestSteps = 32760;
// Front sections: the automatic single doors and their double-door forms.
constexpr int16_t kAutoLeftDoor = 8;
constexpr int16_t kAutoRightDoor = 9;
constexpr int16_t kAutoLeftDoubleDoor = 10;
constexpr int16_t kAutoRightDoubleDoor = 11;
// optionFlags bits that split the front into halves and thirds.
constexpr uint32_t kFrontInHalves = 0x40000;
constexpr uint32_t kFrontInThirds = 0x80000;
constexpr uint32_t kHangingFixture = 0x10000;
constexpr double kQuarterPi = 0.78539816339744830962;
// The trimmed front line's status when a cabinet joined at an end cut it.
constexpr int32_t kFrontTrimmedAtNeighbour = 1;

// Clamps before narrowing so that a large value saturates instead of wrapping: 40000 becomes
// 32767.
int16_t editToShort(double value)
{
    return static_cast<int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
}

int32_t editToInt(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

bool isEditEndClass(uint8_t shape) { return shape == 1 || shape == 2 || shape == 9 || shape == 10; }

} // namespace

// Smallest and largest width in plan units, not steps. For the end shapes the width may not pass
// the depth, and getDepthLimits() sets the matching rule that the depth may not fall below the
// width, so the two must change together.
std::pair<double, double> cabinet::getWidthLimits() const
{
    const double largest = kEditLargestSteps * gFineIncrement;
    if (!canResize()) {
        return {0.0, largest};
    }
    if (isCorner()) {
        return {mCornerSize, largest};
    }
    if (isEditEndClass(mShapeClass)) {
        return {gUnitsPerFoot / 4.0, getRoundedDepth()};
    }
    return {gFineIncrement, largest};
}

std::pair<double, double> cabinet::getDepthLimits() const
{
    const double largest = kEditLargestSteps * gFineIncrement;
    if (!canResize()) {
        return {0.0, largest};
    }
    if (isCorner()) {
        return {mCornerSize, largest};
    }
    if (isEditEndClass(mShapeClass)) {
        return {mWidth * gFineIncrement, largest};
    }
    return {gFineIncrement, largest};
}

// Length along the front that doors have to cover, following the curve where there is one. It is
// not a pure query: for shape class 5 it also writes the limited bow back to mShapeParams[0].
double cabinet::getFrontLength()
{
    const double W = mWidth * gFineIncrement;
    double c = W;
    bool straightFront = true;
    switch (mShapeClass) {
    case 2:
    case 3:
    case 10:
        // A quarter circle with the width as its radius: a width of 24 gives about 37.7.
        c = W * Vector2::kPi / 2.0;
        straightFront = false;
        break;
    case 4:
        c = getSide(3).getLength();
        straightFront = false;
        break;
    case 5:
        if (mShapeParams[0] != 0) {
            const double h = W / 2.0;
            // An outward bow is held to half the width. An inward, negative one must stay
            // gStepsPerInch short of the depth and within about 0.51 of half the width.
            int32_t b = std::min<int32_t>(mShapeParams[0], static_cast<int32_t>(std::trunc(h * gLengthSubdivisions)));
            if (b < 0) {
                b = std::max<int32_t>(b, gStepsPerInch - static_cast<int32_t>(std::rint(mDepthLine.getLength() * gLengthSubdivisions)));
                b = std::max<int32_t>(b, static_cast<int32_t>(std::trunc(-(h / 0.809016994 - h * 0.726542528) * gLengthSubdivisions)));
            }
            mShapeParams[0] = static_cast<int16_t>(b);
            const double s = std::fabs(b * gFineIncrement);
            const double r = std::sqrt(s * s + h * h);
            const double a = std::atan(s / h);
            // Arc length from the bow s and half the chord h. The radius is r * r / (2s) and the
            // whole angle is 4a. With s = h = 1 the radius is 1 and a is a quarter of pi, which
            // gives pi, the half circle.
            c = r * r / (2.0 * s) * 4.0 * a;
            straightFront = false;
        }
        break;
    default:
        break;
    }
    if (straightFront) {
        // Where a cabinet round the corner covers part of the front (a
        // blind corner), only the part it leaves open takes doors.
        int32_t status = 0;
        const double open = getTrimmedFrontLine(status, nullptr).getLength();
        if (status == kFrontTrimmedAtNeighbour) {
            c = open;
        }
    }
    if (mShapeClass == 0 || mShapeClass == 4 || mShapeClass == 5) {
        if (hasOption(kFrontInHalves)) {
            c /= 2.0;
        }
        if (hasOption(kFrontInThirds)) {
            c /= 3.0;
        }
    }
    return c;
}

// Takes the width in fine steps and does not check it against getWidthLimits(); offsetEdge() does
// that first. The width is stored before anything else because getFrontLength() and the flat
// corner check read it.
void cabinet::resizeWidth(int32_t width)
{
    if (!canResize()) {
        return;
    }
    mWidth = width;
    cabFaceSpec* front = getCabFace(3);
    // Corner cabinets take no automatic double doors, whatever their width, so kinds 10 and 11
    // fall back to 8 and 9.
    if (isCorner()) {
        if (front != nullptr) {
            for (int32_t i = 0; i < front->numSections(); ++i) {
                const int16_t kind = front->getSectionKind(i);
                if (kind == kAutoLeftDoubleDoor || kind == kAutoRightDoubleDoor) {
                    front->setSectionKind(static_cast<int16_t>(kind - 2), i);
                }
            }
        }
        invalidateOutline();
        return;
    }
    if (!isSingleMaterial()) {
        const double c = getFrontLength();
        // The small margin over 24 keeps a front of exactly that size on single doors despite
        // rounding.
        const bool wide = 24.01 * gRoundUnitsPerInch < c;
        if (front != nullptr) {
            for (int32_t i = 0; i < front->numSections(); ++i) {
                const int16_t kind = front->getSectionKind(i);
                if (wide && (kind == kAutoLeftDoor || kind == kAutoRightDoor)) {
                    // Adding or taking 2 changes between single and double form and keeps the
                    // hand: 8 and 10 are left, 9 and 11 right. Sections of other kinds are not
                    // touched.
                    front->setSectionKind(static_cast<int16_t>(kind + 2), i);
                } else if (!wide && (kind == kAutoLeftDoubleDoor || kind == kAutoRightDoubleDoor)) {
                    front->setSectionKind(static_cast<int16_t>(kind - 2), i);
                }
            }
        }
    }
    clampFlatCorner(false);
    invalidateOutline();
}

// Adjusts the shape parameters and the soffit's value before storing the new depth, since the
// soffit step needs the old depth for its ratio.
void cabinet::resizeDepth(double depth)
{
    if (!canResize()) {
        return;
    }
    double x = depth;
    if (mShapeClass == 4 && x > (gUseMetric != 0 ? 1.999 : 0.999)) {
        // The two parameters move together so that their difference survives: 600 and 500 at a new
        // depth of 700 steps become 700 and 600. Holding the depth to at least the difference
        // keeps the shorter one from going negative.
        const int32_t g = mShapeParams[0] - mShapeParams[1];
        x = std::max(x, std::abs(g) * gFineIncrement);
        const int16_t longer = editToShort(x * gLengthSubdivisions);
        const int16_t shorter = static_cast<int16_t>(longer - std::abs(g));
        if (g <= 0) {
            mShapeParams[1] = longer;
            mShapeParams[0] = shorter;
        } else {
            mShapeParams[0] = longer;
            mShapeParams[1] = shorter;
        }
    } else if (mShapeClass == 5 && mShapeParams[0] < 0) {
        // An inward bow must leave gStepsPerInch of depth. With 16 steps to the inch and a depth
        // of 160 steps, -150 is pulled back to -144.
        mShapeParams[0] = static_cast<int16_t>(
            std::max<int32_t>(mShapeParams[0], gStepsPerInch - static_cast<int32_t>(std::trunc(x * gLengthSubdivisions))));
    }
    // For a soffit this value scales with the depth: 100 at depth 10 becomes 150 at depth 15. Zero
    // and the default marker are not measurements and stay as they are.
    if (mKind == kSoffit && mBacksplashThickness != kDefault32 && mBacksplashThickness != 0) {
        const double old = getRoundedDepth();
        if (old > 0.0) {
            mBacksplashThickness = editToInt(mBacksplashThickness / old * x);
        }
    }
    setRawDepth(x);
    clampFlatCorner(false);
}

// Takes the depth in fine steps. Unlike resizeDepth(), it leaves the shape parameters and the
// soffit's value alone.
void cabinet::setDepthIu(int32_t depth)
{
    setRawDepth(depth * gFineIncrement);
    clampFlatCorner(false);
}

void cabinet::setRawDepth(double depth)
{
    invalidateOutline();
    const Vector2& v = mDepthLine.getVector();
    // A negative depth turns the line round about its start, so the stored length stays positive.
    if (depth < 0.0) {
        mDepthLine = pvector(mDepthLine.getStart(), Vector2(-v.dx, -v.dy, -depth));
    } else {
        mDepthLine = pvector(mDepthLine.getStart(), Vector2(v.dx, v.dy, depth));
    }
}

// Stores both heights before refitting the front, because updateFaces() works out the space from
// them.
void cabinet::setTopAndBottom(int32_t top, int32_t bottom)
{
    const bool topChanged = top != mTopHeight;
    mTopHeight = top;
    mBottomHeight = bottom;
    invalidateOutline();
    updateFaces(3);
    // End links are dropped on both cabinets only when the top moves; a change of the bottom alone
    // keeps them.
    if (topChanged) {
        for (int16_t side = 0; side < SIDES; ++side) {
            if (cabinet* partner = mSideNeighbour[size_t(side)]) {
                const int16_t opposite = static_cast<int16_t>(side ^ 1);
                if (partner->mSideNeighbour[size_t(opposite)] == this) {
                    partner->setEndLink(opposite, nullptr);
                }
                setEndLink(side, nullptr);
            }
        }
    }
    if (mKind == kWall) {
        for (int16_t side = 0; side < 3; ++side) {
            const auto* other = dynamic_cast<const cabinet*>(mAgainstObject[size_t(side)]);
            // Ranges that merely touch count as apart: a wall cabinet whose top is at 84 lets go
            // of a neighbour whose bottom is at 84. The front, side 3, is not examined.
            if (other != nullptr && (other->mBottomHeight >= mTopHeight || mBottomHeight >= other->mTopHeight)) {
                detachSide(side);
            }
        }
    }
}

// The cabinet's own width wins, even when it is zero. An inherited one applies only if 0.4 of both
// width and depth exceeds it, so a default of 100 steps needs more than 250 each way; otherwise
// the corner stays square.
int32_t cabinet::getEffectiveFlatCornerWidth() const
{
    if (mFlatCornerWidth != kDefault16) {
        return mFlatCornerWidth;
    }
    const cabinet* d = getDefaultCabinet();
    if (d == nullptr || d->mFlatCornerWidth == kDefault16) {
        return 0;
    }
    const double w = d->mFlatCornerWidth;
    return mWidth * 0.4 > w && getRoundedDepth() * gLengthSubdivisions * 0.4 > w ? d->mFlatCornerWidth : 0;
}

// Holds the cabinet's own flat corner to half the smaller of width and depth. With 200 by 300
// steps the limit is 100, so a corner of 120 becomes 100 when keep is true and 0 when it is false.
// An inherited corner is not rewritten.
void cabinet::clampFlatCorner(bool keep)
{
    const int32_t effective = getEffectiveFlatCornerWidth();
    if (effective < 0) {
        mFlatCornerWidth = 0;
        return;
    }
    if (effective <= 0 || mFlatCornerWidth == kDefault16) {
        return;
    }
    const double rounded = std::rint(mDepthLine.getLength() * gLengthSubdivisions);
    const int16_t e = editToShort(std::min<double>(rounded, mWidth) / 2.0);
    if (e < effective) {
        mFlatCornerWidth = keep ? e : 0;
    }
}

void cabinet::offsetEdge(int16_t side, double x)
{
    if (std::fabs(x) <= 10.0 * std::numeric_limits<double>::epsilon()) {
        return;
    }
    const baseSymbol* fixture = getFixtureSymbol();
    switch (side) {
    case 0:
    case 1: {
        auto [low, high] = getWidthLimits();
        const double W = mWidth * gFineIncrement;
        if (mKind <= kWall && !hasOption(kFiller)) {
            if (const defCabData* data = getDefaultCabinetData()) {
                // A cabinet already narrower than the plan's minimum uses its present width as the
                // floor, so a small drag does not make it jump wider.
                low = std::max(low, std::min(data->getMinimumWidth() * gFineIncrement, W));
            }
        }
        if (fixture != nullptr) {
            low = std::max(low, fixture->getDimension(0) * fixture->getScale(0));
        }
        double wanted = W + x;
        if (wanted < low) {
            wanted = low;
        } else if (wanted > high) {
            wanted = high;
        }
        resizeWidth(static_cast<int32_t>(std::rint(wanted / gFineIncrement)));
        // Measured from the stored width, since limits, rounding or a refused resize may have
        // changed the result. Moving by half the change leaves the growth on the dragged side:
        // from 30 to 36 the cabinet shifts by 3.
        const double change = mWidth * gFineIncrement - W;
        const Vector2 normal = getSideNormal(side);
        move(Location3(normal.dx * change / 2.0, normal.dy * change / 2.0, 0.0));
        break;
    }
    case 2:
    case 3: {
        auto [low, high] = getDepthLimits();
        if (fixture != nullptr) {
            low = std::max(low, mFixtureOffset[0] + fixture->getDimension(1) * fixture->getScale(1));
        }
        const double before = getRoundedDepth();
        // A fixture can need more depth than the upper limit allows. Raising the upper bound to
        // low keeps the range ordered, which std::clamp requires.
        const double wanted = std::clamp(before + x, low, std::max(low, high));
        resizeDepth(wanted);
        // Depth grows forward from the start of the line, so a dragged back edge also moves the
        // cabinet back by the change, and the front stays where it was.
        if (side == 2) {
            const Vector2 d = getFrontDirection();
            const double change = mDepthLine.getLength() - before;
            move(Location3(-d.dx * change, -d.dy * change, 0.0));
        }
        break;
    }
    case 4:
    case 5:
        if (isCorner()) {
            // Moving a 45 degree face by 1 along its normal changes the corner size by about 1.41.
            const double step = hasDiagonalCornerFace() && side == 4 ? x / std::cos(kQuarterPi) : x;
            const double most = std::min(getRoundedDepth(), mWidth * gFineIncrement);
            mCornerSize = static_cast<float>(std::clamp(mCornerSize + step, gFineIncrement, std::max(gFineIncrement, most)));
            clampFlatCorner(false);
            invalidateOutline();
        }
        break;
    case 12: {
        // Pushing the cut corner outward by 1 shortens it by about 1.41, and it ends at zero. The
        // clamp that follows keeps the corner at its limit, so a drag too far inward does not
        // remove it.
        const double wanted = std::max(0.0, getEffectiveFlatCornerWidth() * gFineIncrement - 2.0 * x * std::cos(kQuarterPi));
        mFlatCornerWidth = editToShort(wanted / gFineIncrement);
        clampFlatCorner(true);
        invalidateOutline();
        break;
    }
    case 7: {
        int32_t e = editToInt(x * gLengthSubdivisions);
        // The top can come down only as far as the bottom, so the height never turns negative
        // here.
        e = std::max(e, mBottomHeight - mTopHeight);
        if (hasOption(kHangingFixture) && fixture != nullptr) {
            // With a hanging fixture the bottom rises by e and the top by twice that: 60 to 80
            // with e = 5 becomes 65 to 90, which is 5 taller.
            setTopAndBottom(mTopHeight + 2 * e, mBottomHeight + e);
        } else {
            setTopAndBottom(mTopHeight + e, mBottomHeight);
        }
        break;
    }
    case 8: {
        int32_t e = editToInt(-x * gLengthSubdivisions);
        e = std::min(e, mTopHeight - mBottomHeight);
        if (hasOption(kHangingFixture) && fixture != nullptr) {
            // Here e is negative when the edge is dragged down. A hanging cabinet keeps its bottom
            // and takes the change of height at the top.
            setTopAndBottom(mTopHeight - e, mBottomHeight);
        } else {
            setTopAndBottom(mTopHeight, mBottomHeight + e);
        }
        break;
    }
    default:
        break;
    }
}

// Scales about p and gives up before changing anything if the width or depth would pass 16 bits.
// An fy of zero means that fx applies in both directions; otherwise each end of the depth line is
// scaled by itself, so its direction may turn.
void cabinet::scale(const Location2& p, double fx, double fy)
{
    if (mWidth * fx > 32767.0 || mDepthLine.getLength() * fx * gLengthSubdivisions > 32767.0) {
        return;
    }
    const Location2& s = mDepthLine.getStart();
    if (fy == 0.0) {
        const Location2 start(p.x + (s.x - p.x) * fx, p.y + (s.y - p.y) * fx);
        const Vector2& v = mDepthLine.getVector();
        mDepthLine = pvector(start, Vector2(v.dx, v.dy, v.length * fx));
    } else {
        const Location2 e = mDepthLine.getEndPoint(ENDV);
        mDepthLine = pvector(Location2(p.x + (s.x - p.x) * fx, p.y + (s.y - p.y) * fy),
                             Location2(p.x + (e.x - p.x) * fx, p.y + (e.y - p.y) * fy));
    }
    resizeDepth(getRoundedDepth());
    resizeWidth(editToInt(mWidth * fx));
}

void cabinet::mirror(const pvector& line)
{
    const double W = mWidth * gFineIncrement;
    if (isCorner()) {
        const Vector2 d = getFrontDirection();
        const Vector2 n(-d.dy, d.dx, 1.0);
        const Location2& s = mDepthLine.getStart();
        // Mirroring swaps the two legs of a corner, so the depth line is first moved to the other
        // leg. With W = 36, the start at (0, 0) and the front towards (0, 1), it then starts at
        // (-18, 18) and points along (1, 0).
        mDepthLine = pvector(Location2(s.x + (n.dx + d.dx) * W / 2.0, s.y + (n.dy + d.dy) * W / 2.0),
                             Vector2(-n.dx, -n.dy, getRoundedDepth()));
    }
    const Vector2 axis = line.getDirection(STARTV);
    const Location2& a = line.getStart();
    const Location2& s = mDepthLine.getStart();
    // Drops a perpendicular from the start onto the mirror line and reflects through its foot.
    // Across the x axis, (3, 2) has its foot at (3, 0) and lands on (3, -2).
    const double along = (s.x - a.x) * axis.dx + (s.y - a.y) * axis.dy;
    const Location2 foot(a.x + axis.dx * along, a.y + axis.dy * along);
    Vector2 d = mDepthLine.getVector();
    d.mirrorAbout(axis);
    mDepthLine = pvector(foot.reflectPoint(s), d);
    // Shape classes 1 and 9, and 2 and 10, are mirror images and trade places. Class 4 keeps its
    // number and swaps its two parameters instead.
    switch (mShapeClass) {
    case 1:
        mShapeClass = 9;
        break;
    case 9:
        mShapeClass = 1;
        break;
    case 2:
        mShapeClass = 10;
        break;
    case 10:
        mShapeClass = 2;
        break;
    case 4:
        std::swap(mShapeParams[0], mShapeParams[1]);
        break;
    default:
        break;
    }
    for (auto& face : mFaceSpecs) {
        if (face != nullptr) {
            face->mirror();
        }
    }
    if (baseSymbol* fixture = getFixtureSymbol(); fixture != nullptr && fixture->canMirror()) {
        fixture->toggleMirrored();
    }
    invalidateOutline();
}
