/*
 * Keeps a fireplace's sizes, reads and writes them as a record, and turns them into plan lines,
 * distances, bounds and 3D faces. The geometric methods are handed a FireplaceFrame, derive
 * directions from it with directionsOf and measure from the middle of the back line. Clearance
 * lines and bounds share one corner helper, while the outline is walked step by step and the faces
 * go through FireplaceFaces into the model. Sizes change in read, setWidth and convertUnits, but
 * also in getOutline, which may narrow the firebox.
 */
#include "shape/firePlace.h"

#include <array>

#include "draw/drawingContext.h"

#include <algorithm>
#include <cmath>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "view3d/plan3D.h"

namespace {

// The most points one walk of the outline may reach.
constexpr size_t kMaxOutlinePoints = 32;

// Walks from a point: a step of positive length adds the point it reaches,
// any other step only moves by its length's magnitude.
class OutlineWalk {
public:
    explicit OutlineWalk(const Location2& start) : mAt(start) {}
    // The sign only decides whether a point is recorded: a negative length still moves along the
    // direction, not against it. From (0, 0), a step of -5 along (1, 0) reaches (5, 0) and records
    // nothing. Past 32 points the position moves on but points are dropped.
    void step(const Vector2& direction, double length)
    {
        const double size = std::abs(length);
        mAt = Location2(mAt.x + direction.dx * size, mAt.y + direction.dy * size);
        if (length > 0.0 && mPoints.size() < kMaxOutlinePoints) {
            mPoints.push_back(mAt);
        }
    }
    std::vector<Location2> take() { return std::move(mPoints); }

private:
    Location2 mAt;
    std::vector<Location2> mPoints;
};

struct FrameDirections {
    Vector2 n;
    Vector2 l;
    Vector2 r;
    Vector2 back;
};

// The frame's direction must have unit dx and dy, since the results are multiplied by plan lengths
// directly. For the default (0, -1), l is (1, 0) and r is (-1, 0).
FrameDirections directionsOf(const FireplaceFrame& frame)
{
    const Vector2& n = frame.direction;
    return {Vector2(n.dx, n.dy, 1.0), Vector2(-n.dy, n.dx, 1.0), Vector2(n.dy, -n.dx, 1.0), Vector2(-n.dx, -n.dy, 1.0)};
}

Location2 fireplacePointAlong(const Location2& p, const Vector2& direction, double length)
{
    return Location2(p.x + direction.dx * length, p.y + direction.dy * length);
}

} // namespace

// The list follows the record's order, not the order of the member declarations. It must match the
// list in write, or sizes land in the wrong members.
void firePlace::read(baseIOStream& stream)
{
    for (int16_t* value : {&mFireboxWidth, &mFireboxDepth, &mBackDepth, &mHearthDepth, &mWidth, &mSide,
                           &mHearthWidth, &mFireboxOffset, &mHeight, &mHearthHeight, &mFireboxHeight}) {
        *value = stream.readInt16();
    }
    if (stream.getVersion() < kVersionFireplaceFlagByte) {
        mNoFirebox = (stream.readInt16() & 1) != 0 ? 1 : 0;
    } else {
        mNoFirebox = stream.readUInt8();
    }
    mMaterialNumber = stream.readInt16();
    // 255 stands for the plan default only in old records; in newer ones it is kept as an ordinary
    // material number.
    if (stream.getVersion() < kVersionFireplaceMaterialUnset && mMaterialNumber == 255) {
        mMaterialNumber = kDefaultMaterial;
    }
}

void firePlace::write(baseIOStream& stream) const
{
    for (int16_t value : {mFireboxWidth, mFireboxDepth, mBackDepth, mHearthDepth, mWidth, mSide, mHearthWidth,
                          mFireboxOffset, mHeight, mHearthHeight, mFireboxHeight}) {
        stream.writeInt16(value);
    }
    stream.writeUInt8(mNoFirebox);
    stream.writeInt16(mMaterialNumber);
}

int16_t firePlace::getMaterialNumber(const genPlanInfo* info, bool resolve) const
{
    if (mMaterialNumber == kDefaultMaterial && resolve) {
        // The check only reports a null info; execution goes on, and the call below then answers
        // kDefaultMaterial.
        if (info == nullptr && getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gInfo != NULL")) {
            ::host::breakIntoDebugger();
        }
        return getDefaultMaterialNumber(info);
    }
    return mMaterialNumber;
}

int16_t firePlace::getDefaultMaterialNumber(const genPlanInfo* info)
{
    return info != nullptr ? info->getDefaultMaterialNumber(kDefaultMaterialKind) : kDefaultMaterial;
}

void firePlace::setWidth(double& w)
{
    // Both differences come from the old sizes, so they must be taken before mWidth is
    // overwritten. From 48, 24 and 48, a w of 30 gives a firebox of 12, not 6, and a hearth of 30.
    const int32_t sideMargin = mWidth - mFireboxWidth;
    const int32_t overhang = mWidth - mHearthWidth;
    mWidth = toShort(w);
    // w is both request and answer: 0 tells the caller the width was under 12, though mWidth keeps
    // the small value, while 18 comes back as 24.
    if (mWidth < 12) {
        w = 0.0;
    } else {
        mWidth = std::max<int16_t>(mWidth, 24);
        w = mWidth;
    }
    mFireboxWidth = toShort(std::max(12, mWidth - sideMargin));
    mHearthWidth = toShort(double(mWidth - overhang));
}

// mSide is left out because it names a wall side and is not a length. To metric, 48 becomes 120
// and 18 becomes 45.
void firePlace::convertUnits(bool toMetric)
{
    const double factor = toMetric ? 2.5 : 1.0 / 2.5;
    for (int16_t* length : {&mFireboxWidth, &mFireboxDepth, &mBackDepth, &mHearthWidth, &mHearthDepth, &mWidth,
                            &mFireboxOffset, &mHeight, &mHearthHeight, &mFireboxHeight}) {
        *length = toShort(*length * factor);
    }
}

int16_t firePlace::minimumDepth() const { return int16_t(mFireboxDepth + 1 + (gUseMetric != 0 ? 1 : 0)); }

// Works in the frame's own axes: across is how far the point lies beyond the nearer side, out how
// far beyond the back or front line. Both are negative within the rectangle, where clamping makes
// the distance 0. With width 48 and depth 51, a point 27 to the side and 55 before the back line
// gives 3 and 4, so 5.
void firePlace::getDistance(const FireplaceFrame& frame, const Location2& point, double& best) const
{
    const FrameDirections d = directionsOf(frame);
    const double depth = double(mBackDepth) + mHearthDepth + mFireboxDepth;
    const double ux = point.x - frame.origin.x;
    const double uy = point.y - frame.origin.y;
    const double across = std::abs(ux * d.l.dx + uy * d.l.dy) - mWidth / 2.0;
    const double out = std::abs(ux * d.n.dx + uy * d.n.dy - depth / 2.0) - depth / 2.0;
    const double distance = std::hypot(std::max(across, 0.0), std::max(out, 0.0));
    best = std::min(best, distance);
}

namespace {

// The corners of the rectangle the body and hearth fill, grown by the
// margin on every side: back right, back left, front left, front right.
std::array<Location2, 4> fireplaceCornersGrownBy(const FireplaceFrame& frame, double depth, double width,
                                                 double margin)
{
    const FrameDirections d = directionsOf(frame);
    const Location2 back = fireplacePointAlong(frame.origin, d.back, margin);
    const double half = width / 2.0 + margin;
    // The start already lies one margin behind the back line, so the second margin carries the
    // front corners beyond the depth. Depth 51 and margin 12 reach 75, ending 63 before the back
    // line.
    const double reach = depth + 2.0 * margin;
    const Location2 backRight = fireplacePointAlong(back, d.r, half);
    const Location2 backLeft = fireplacePointAlong(back, d.l, half);
    return {backRight, backLeft, fireplacePointAlong(backLeft, d.n, reach), fireplacePointAlong(backRight, d.n, reach)};
}

} // namespace

void firePlace::addBounds(const FireplaceFrame& frame, BoundingBox& box, double z0, bool clearance) const
{
    const double depth = double(mBackDepth) + mHearthDepth + mFireboxDepth;
    for (const Location2& corner : fireplaceCornersGrownBy(frame, depth, mWidth, clearance ? kClearance : 0.0)) {
        box.extendPoint(Location3(corner, z0));
        box.extendPoint(Location3(corner, z0 + mHeight + 10.0));
    }
}

std::array<Location2, 4> firePlace::getClearanceCorners(const FireplaceFrame& frame) const
{
    return fireplaceCornersGrownBy(frame, double(mBackDepth) + mHearthDepth + mFireboxDepth, mWidth, kClearance);
}

void firePlace::drawClearance(drawingContext& context, const FireplaceFrame& frame) const
{
    const LayerID layer(kClearanceLayer);
    if (!context.isLayerDisplayed(layer)) {
        return;
    }
    const drawingContext::layerSelector select(context, layer);
    const std::array<Location2, 4> corners = getClearanceCorners(frame);
    for (size_t i = 0; i < corners.size(); ++i) {
        context.drawLine(corners[i], corners[(i + 1) % corners.size()]);
    }
}

std::array<std::array<Location2, 2>, 6> firePlace::getWallClearanceLines(const FireplaceFrame& frame, double projection,
                                                                     double thickness) const
{
    // The clearance rectangle's corners: behind the back on either side,
    // then before the hearth.
    const std::array<Location2, 4> corners = getClearanceCorners(frame);
    const FrameDirections d = directionsOf(frame);
    // These names depend on the order in which fireplaceCornersGrownBy returns its corners;
    // reordering them there would cross the lines here.
    const Location2& backRight = corners[0];
    const Location2& backLeft = corners[1];
    const Location2& frontLeft = corners[2];
    const Location2& frontRight = corners[3];
    // Where the sides meet the wall's face behind the fireplace, and its
    // face in front.
    const double toWall = projection + kClearance;
    // The back corners lie kClearance behind the back line, so toWall includes it. With projection
    // 10 and thickness 8, the side lines stop 22 from those corners and resume at 30, leaving the
    // wall's 8 open.
    const Location2 rightAtWall = fireplacePointAlong(backRight, d.n, toWall);
    const Location2 leftAtWall = fireplacePointAlong(backLeft, d.n, toWall);
    const Location2 rightPastWall = fireplacePointAlong(rightAtWall, d.n, thickness);
    const Location2 leftPastWall = fireplacePointAlong(leftAtWall, d.n, thickness);
    return {{{rightAtWall, backRight},
             {backRight, backLeft},
             {backLeft, leftAtWall},
             {leftPastWall, frontLeft},
             {frontLeft, frontRight},
             {frontRight, rightPastWall}}};
}

void firePlace::drawWallClearance(drawingContext& context, const FireplaceFrame& frame, double projection,
                                  double thickness) const
{
    const LayerID layer(kClearanceLayer);
    if (!context.isLayerDisplayed(layer)) {
        return;
    }
    const drawingContext::layerSelector select(context, layer);
    for (const auto& [from, to] : getWallClearanceLines(frame, projection, thickness)) {
        context.drawLine(from, to);
    }
}

std::vector<std::vector<Location2>> firePlace::getOutline(const FireplaceFrame& frame)
{
    std::vector<std::vector<Location2>> lines;
    // The firebox's sides run square to the front for straight, then slant in by splay each. Small
    // fireboxes take a share so that both fit: a depth of 8 gives a straight of 4, a width of 12 a
    // splay of 4.
    const int16_t straight = 6 + 3 > mFireboxDepth ? toShort(mFireboxDepth * 0.5) : int16_t(6);
    const int16_t splay = mFireboxWidth < 15 ? toShort(mFireboxWidth / 3.0) : int16_t(5);
    if (mFireboxWidth > mWidth) {
        // The narrowed width is stored, so drawing alone can change what write and build3D use
        // afterwards; that is why this method is not const.
        mFireboxWidth = toShort(mWidth * 0.5);
    }
    if (mWidth < 12) {
        return lines;
    }
    const FrameDirections d = directionsOf(frame);
    const double w = mWidth;
    const double depth = getTotalDepth();
    OutlineWalk body(frame.origin);
    body.step(d.r, w / 2.0);
    body.step(d.l, w);
    body.step(d.n, depth);
    if (mNoFirebox != 0) {
        body.step(d.r, w);
        body.step(d.back, depth);
    } else {
        const double margin = (w - mFireboxWidth) / 2.0;
        const double offset = mFireboxOffset;
        // A positive offset shortens this stretch and lengthens the last one, moving the mouth
        // toward l, the right hand of someone facing the front. Margin 12 and offset 3 give 9 and
        // 15.
        body.step(d.r, margin - offset);
        body.step(d.back, straight);
        // Negative while straight is less than the depth, so it moves to the firebox's back
        // without a point; the next step then records the slant's inner end. A depth of 18 moves
        // 12.
        body.step(d.back, straight - mFireboxDepth);
        body.step(d.r, splay);
        body.step(d.r, mFireboxWidth - 2.0 * splay);
        body.step(d.r, -splay);
        body.step(d.n, mFireboxDepth - straight);
        body.step(d.n, straight);
        body.step(d.r, margin + offset);
        body.step(d.back, depth);
    }
    lines.push_back(body.take());
    if (mHearthDepth > 0) {
        OutlineWalk hearth(frame.origin);
        // Moves to the hearth's left end without a point, so the line starts at the body's front
        // and leaves out the edge they share.
        hearth.step(d.l, -(mHearthWidth / 2.0));
        hearth.step(d.n, depth);
        hearth.step(d.n, mHearthDepth);
        hearth.step(d.r, mHearthWidth);
        hearth.step(d.back, mHearthDepth);
        lines.push_back(hearth.take());
    }
    return lines;
}

namespace {

// Adds the scene faces of one fireplace.
class FireplaceFaces {
public:
    FireplaceFaces(plan3D& model, int32_t kind, int32_t objectNumber, FaceObject* owner)
        : mModel(model), mKind(kind), mObjectNumber(objectNumber), mOwner(owner)
    {
    }
    // Upright faces from z0 to z1 along the chain, back to its first point
    // when closed, each facing to the right of the chain's way (a face is
    // seen from the side where its points run clockwise).
    void upright(const std::vector<Location2>& chain, double z0, double z1, bool closed)
    {
        // An empty height range makes no face, so build3D can pass its ranges unchecked: with
        // mHearthHeight 0 the strip below the mouth is simply absent.
        if (!(z1 > z0)) {
            return;
        }
        const size_t n = chain.size();
        for (size_t i = 0; i + 1 < n || (closed && i < n); ++i) {
            const Location2& a = chain[i];
            const Location2& b = chain[(i + 1) % n];
            const Location3 points[4] = {{a, z1}, {b, z1}, {b, z0}, {a, z0}};
            add(points, 4, false);
        }
    }
    // A level face over the chain at the height, facing up or down
    // whichever way round the chain runs.
    void level(const std::vector<Location2>& chain, double z, bool facingUp)
    {
        std::vector<Location3> points;
        double twiceArea = 0.0;
        for (size_t i = 0; i < chain.size(); ++i) {
            const Location2& a = chain[i];
            const Location2& b = chain[(i + 1) % chain.size()];
            twiceArea += a.x * b.y - b.x * a.y;
            points.emplace_back(a, z);
        }
        // Counter-clockwise seen from above, the points face down.
        add(points.data(), int32_t(points.size()), (twiceArea > 0.0) == facingUp);
    }
    int32_t count() const { return mCount; }

private:
    void add(const Location3* points, int32_t n, bool reversed)
    {
        if (mModel.addPolygonFace(points, nullptr, n, reversed, mObjectNumber, mKind, 0, mOwner, true) != nullptr) {
            ++mCount;
        }
    }

    plan3D& mModel;
    int32_t mKind;
    int32_t mObjectNumber;
    FaceObject* mOwner;
    int32_t mCount = 0;
};

} // namespace

// With the default sizes it answers 18 if the model makes every face: 4 front panels, 3 firebox
// walls and a floor, 3 more body sides, top and bottom, and 5 for the hearth.
int32_t firePlace::build3D(plan3D& model, const FireplaceFrame& frame, double z0, int32_t kind, int32_t objectNumber,
                           FaceObject* owner) const
{
    const FrameDirections d = directionsOf(frame);
    const double w = mWidth;
    const double depth = getTotalDepth();
    const double top = z0 + mHeight;
    // The front edge from its right end along to the left; b points into
    // the fireplace, f out of it.
    const Location2 s0 = fireplacePointAlong(fireplacePointAlong(frame.origin, d.n, depth), d.r, w / 2.0);
    const Vector2& s = d.l;
    const Vector2& b = d.back;
    const Vector2& f = d.n;
    const double mouth = (w - mFireboxWidth) / 2.0 + mFireboxOffset;
    const Location2 m0 = fireplacePointAlong(s0, s, mouth);
    const Location2 m1 = fireplacePointAlong(s0, s, mouth + mFireboxWidth);
    const Location2 e = fireplacePointAlong(s0, s, w);
    FireplaceFaces faces(model, kind, objectNumber, owner);
    const double mouthBottom = z0 + mHearthHeight;
    const double mouthTop = mouthBottom + mFireboxHeight;
    if (mNoFirebox != 0) {
        faces.upright({s0, e}, z0, top, false);
    } else {
        faces.upright({s0, m0}, z0, top, false);
        faces.upright({m1, e}, z0, top, false);
        faces.upright({m0, m1}, z0, mouthBottom, false);
        faces.upright({m0, m1}, mouthTop, top, false);
        // The firebox's back is 4 narrower on each side: a mouth of 24 has a back of 16. The chain
        // runs in from m0 and out to m1 so that its faces look into the firebox.
        const Location2 b0 = fireplacePointAlong(fireplacePointAlong(m0, b, mFireboxDepth), s, 4.0);
        const Location2 b1 = fireplacePointAlong(b0, s, mFireboxWidth - 8.0);
        faces.upright({m0, b0, b1, m1}, mouthBottom, mouthTop, false);
        faces.level({m0, b0, b1, m1}, mouthBottom, true);
    }
    // Runs from one front corner round the back to the other, so the open chain leaves out the
    // front made above; level closes the same points for top and bottom.
    const std::vector<Location2> body = {e, fireplacePointAlong(e, b, depth), fireplacePointAlong(s0, b, depth), s0};
    faces.upright(body, z0, top, false);
    faces.level(body, top, true);
    faces.level(body, z0, false);
    if (mHearthDepth != 0) {
        // Negative for a hearth narrower than the body. A hearth of 60 on a body of 48 gives 6, so
        // the slab runs from -6 to 54 along s.
        const double overhang = (mHearthWidth - w) / 2.0;
        const Location2 p0 = fireplacePointAlong(s0, s, w + overhang);
        const Location2 p1 = fireplacePointAlong(s0, s, -overhang);
        const std::vector<Location2> hearth = {p0, p1, fireplacePointAlong(p1, f, mHearthDepth),
                                               fireplacePointAlong(p0, f, mHearthDepth)};
        faces.upright(hearth, z0, z0 + mHearthHeight, true);
        faces.level(hearth, z0 + mHearthHeight, true);
    }
    return faces.count();
}

void firePlace::drawOutline(drawingContext& context, const FireplaceFrame& frame)
{
    for (const std::vector<Location2>& line : getOutline(frame)) {
        for (size_t i = 1; i < line.size(); ++i) {
            context.drawLine(line[i - 1], line[i]);
        }
    }
}
