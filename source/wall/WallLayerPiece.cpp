/*
 * Keeps the state of one wall layer and answers questions about it from the owning part's wall
 * type and the wall itself. The outline is held as a polyline but computed on as an ElevationLoop,
 * so methods convert one way, work, and convert back. Outline and solid are tied by mSolidValid:
 * refreshOutline compares a fresh outline with the stored one and drops the flag on a difference,
 * while reset drops it outright. Queries that need the owner return a neutral value when there is
 * none, so a piece may exist before setOwner is called.
 */
#include "wall/WallLayerPiece.h"

#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/WallType.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "materials/matDesc.h"
#include "wall/Wall.h"
#include "wall/WallLayerCorners.h"
#include "wall/WallLayerOutline.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"

WallLayerPiece::WallLayerPiece() = default;

WallLayerPiece::WallLayerPiece(WallPart* owner, int32_t index) : mOwner(owner), mLayerIndex(index) {}

// The members left out of the initialiser list take their defaults from the class, so the copy is
// unusable for wall queries until setOwner is called.
WallLayerPiece::WallLayerPiece(const WallLayerPiece& other) : mLayerIndex(other.mLayerIndex) {}

// Being noexcept matters when pieces sit in a std::vector: on growth it would otherwise use the
// copy constructor, which drops owner, outline and solid.
WallLayerPiece::WallLayerPiece(WallLayerPiece&& other) noexcept = default;

WallLayerPiece& WallLayerPiece::operator=(const WallLayerPiece& other)
{
    if (this == &other) {
        return *this;
    }
    mOwner = other.mOwner;
    mLayerIndex = other.mLayerIndex;
    mSolidValid = other.mSolidValid;
    mSpareFlag = other.mSpareFlag;
    mBuilding = other.mBuilding;
    mOutline = other.mOutline ? std::make_unique<polyLineS2>(*other.mOutline) : nullptr;
    // Copying a TopoDS_Shape copies a handle, so both pieces refer to the same underlying
    // geometry, whereas the outline above becomes a separate object.
    mSolid = other.mSolid ? std::make_unique<TopoDS_Shape>(*other.mSolid) : nullptr;
    return *this;
}

WallLayerPiece& WallLayerPiece::operator=(WallLayerPiece&& other) noexcept = default;

// Defined here because destroying the unique_ptr members needs the complete polyLineS2 and
// TopoDS_Shape types, which the header only declares.
WallLayerPiece::~WallLayerPiece() = default;

polyLineS2& WallLayerPiece::getOutline()
{
    if (!mOutline) {
        mOutline = std::make_unique<polyLineS2>();
    }
    return *mOutline;
}

const polyLineS2& WallLayerPiece::getOutline() const
{
    static const polyLineS2 empty;
    return mOutline ? *mOutline : empty;
}

bool WallLayerPiece::hasOutline() const
{
    // The edge count is tested too, since the non-const getOutline creates an empty polyline and
    // reset empties one without releasing it.
    return mOutline && mOutline->numEdges() > 0;
}

const TopoDS_Shape& WallLayerPiece::getSolid() const
{
    static const TopoDS_Shape empty;
    return mSolid ? *mSolid : empty;
}

bool WallLayerPiece::hasSolid() const
{
    // setSolid stores whatever shape it is given, a null one included, so a non-null pointer alone
    // does not prove there is a solid.
    return mSolid && !mSolid->IsNull();
}

void WallLayerPiece::setSolid(const TopoDS_Shape& shape)
{
    mSolid = std::make_unique<TopoDS_Shape>(shape);
}

void WallLayerPiece::clearSolid()
{
    mSolid.reset();
}

double WallLayerPiece::getThickness() const
{
    if (mOwner == nullptr) {
        return 0.0;
    }
    const WallType& type = mOwner->getWallType();
    if (mLayerIndex < 0 || mLayerIndex + 1 >= type.getLineCount()) {
        return 0.0;
    }
    // Layer i lies between boundaries i and i + 1: with offsets 0, 10 and 25, layer 1 is 25 - 10 =
    // 15 thick, and index 2 was already turned away above.
    return type.getOffset(mLayerIndex + 1) - type.getOffset(mLayerIndex);
}

bool WallLayerPiece::isMainLayer() const
{
    return mOwner != nullptr && mLayerIndex == mOwner->getWallType().getMain();
}

bool WallLayerPiece::isLastLayer() const
{
    if (mOwner == nullptr) {
        return false;
    }
    // n boundary lines enclose n - 1 layers, so 4 lines give last index 2. With 0 or 1 line the
    // right side is -1, which no valid index equals.
    return mLayerIndex == std::max(mOwner->getWallType().getLineCount() - 1, 0) - 1;
}

int WallLayerPiece::getSideOfMain() const
{
    if (mOwner == nullptr) {
        return 4;
    }
    const int32_t main = mOwner->getWallType().getMain();
    if (mLayerIndex == main) {
        return 4;
    }
    return mLayerIndex < main ? 0 : 1;
}

double WallLayerPiece::getFaceOffset(int side) const
{
    if (mOwner == nullptr) {
        return 0.0;
    }
    return mOwner->getLayerBoundaryOffset(mLayerIndex + (side == 0 ? 0 : 1));
}

Wall* WallLayerPiece::getWall() const
{
    return mOwner != nullptr ? mOwner->getOwner() : nullptr;
}

const matDesc& WallLayerPiece::getMaterial() const
{
    static const matDesc fallback;
    Wall* wall = getWall();
    basePlan* floor = wall != nullptr ? wall->getPlan() : nullptr;
    genPlanInfo* info = floor != nullptr ? floor->getGenInfo() : nullptr;
    if (info == nullptr || mOwner == nullptr) {
        return fallback;
    }
    const WallType& type = mOwner->getWallType();
    if (mLayerIndex < 0 || mLayerIndex >= type.getLineCount()) {
        return fallback;
    }
    const matDesc* material = info->getDefaultMatDesc(type.getLine(mLayerIndex).wloMaterialID);
    return material != nullptr ? *material : fallback;
}

int WallLayerPiece::getMaterialKind() const
{
    return getMaterial().getMaterialType();
}

// mSolid is left in place, so hasSolid can still be true afterwards; clearSolid is what releases
// the shape.
void WallLayerPiece::reset()
{
    mSolidValid = false;
    mSpareFlag = 0;
    if (mOutline) {
        mOutline->deleteAllEdges();
    }
}

void WallLayerPiece::refreshOutline()
{
    if (!mSolidValid) {
        if (mOutline) {
            mOutline->deleteAllEdges();
        }
        return;
    }
    ElevationLoop fresh;
    LayerOutlineBuilder(*this).buildPieceOutline(fresh);
    // The comparison is exact on every field of each edge, including offset, value2 and flags, so
    // even a tiny change in a coordinate counts as a new outline.
    if (fresh != loopOfPolyLine(getOutline())) {
        setPolyLineFromLoop(getOutline(), fresh);
        // The new outline stays stored for the rebuild. Calling refreshOutline again before the
        // solid is marked valid would take the branch above and empty it.
        mSolidValid = false;
        mSpareFlag = 0;
    }
}

// Works only on the outline passed in and never on mOutline, so it serves for any outline of the
// layer.
std::unique_ptr<polyLineS2> WallLayerPiece::makeFaceOutline(const polyLineS2& outline, int side) const
{
    auto face = std::make_unique<polyLineS2>();
    setPolyLineFromLoop(*face, applyEndOffsets(loopOfPolyLine(outline), side));
    return face;
}

bool WallLayerPiece::getEndPoints(int end, Location2& side0, Location2& side1)
{
    Wall* wall = getWall();
    if (wall == nullptr) {
        return false;
    }
    // An outline built here is stored in the piece, but mSolidValid is not touched.
    if (!hasOutline()) {
        ElevationLoop built;
        LayerOutlineBuilder(*this).buildPieceOutline(built);
        setPolyLineFromLoop(getOutline(), built);
    }
    const ElevationLoop loop = loopOfPolyLine(getOutline());
    if (loop.empty()) {
        return false;
    }
    Location2* out[2] = {&side0, &side1};
    for (int side = 0; side < 2; ++side) {
        const ElevationLoop face = applyEndOffsets(loop, side);
        // An end can be slanted or made of several edges, so the face's end is taken as its
        // extreme x over all edges, separately for each side because the end offsets differ by
        // side.
        double low = DBL_MAX;
        double high = -DBL_MAX;
        for (const ElevationEdge& edge : face) {
            low = std::min({low, edge.a.x, edge.b.x});
            high = std::max({high, edge.a.x, edge.b.x});
        }
        *out[side] = wallFacePointAt(*wall, end == 0 ? low : high, getFaceOffset(side));
    }
    return true;
}

// Intersects this wall's surface lines with those of the walls met at the end and keeps the
// greatest distance. The start value -DBL_MAX also comes back when the walls met are parallel or
// their curved faces do not cross, so callers must expect it.
double WallLayerPiece::getTopSetback(int end) const
{
    double setback = -DBL_MAX;
    Wall* wall = getWall();
    WallVertex* vertex = wall != nullptr ? wall->getEndVertex(int16_t(end)) : nullptr;
    if (vertex == nullptr || mOwner == nullptr) {
        return setback;
    }
    std::array<Wall*, 2> met{};
    std::array<int16_t, 2> metEnds{};
    wall->findNeighboursAt(vertex, met, metEnds);
    // The parts compared: this part and its counterpart on the other wall.
    const int part = mOwner->getCounterpartSelector();
    const bool mainLayer = isMainLayer();
    const double length = wall->getLength();
    const Location2 start = wall->getEndPoint(0);
    const Vector2 along = wall->getUnitDirection();
    const Vector2 right = wall->getRightNormal();
    for (int16_t side = 0; side < 2; ++side) {
        Wall* other = met[size_t(side)];
        if (other == nullptr || other == wall) {
            continue;
        }
        if (!mainLayer && ((isFirstLayer() && side != 0) || (isLastLayer() && side != 1))) {
            continue;
        }
        // A layer between the first and the last has no outer side, so it takes nothing from
        // either neighbour.
        if (!mainLayer && !isFirstLayer() && !isLastLayer()) {
            continue;
        }
        // Walls meeting with the same kind of end face each other with
        // opposite sides.
        const int16_t otherSide = metEnds[size_t(side)] == end ? int16_t(1 - side) : side;
        const double mine = wall->getSurfaceOffset(side, part);
        const double theirs = other->getSurfaceOffset(otherSide, part);
        if (wall->isCurved() || other->isCurved()) {
            // A curved face meets the other at the crossing nearest the
            // corner.
            Location2 meet;
            if (crossWallFaces(*wall, mine, *other, theirs, vertex->getLocation(), meet)) {
                const double t = wall->getDistanceAlong(meet);
                setback = std::max(setback, end == 0 ? t : length - t);
            }
            continue;
        }
        const Location2 p(start.x + right.dx * mine, start.y + right.dy * mine);
        const Location2 otherStart = other->getEndPoint(0);
        const Vector2 otherAlong = other->getUnitDirection();
        const Vector2 otherRight = other->getRightNormal();
        const Location2 q(otherStart.x + otherRight.dx * theirs, otherStart.y + otherRight.dy * theirs);
        const double denominator = along.dx * otherAlong.dy - along.dy * otherAlong.dx;
        // Both directions are unit vectors, so this is the sine of the angle between the walls;
        // near zero the lines have no usable crossing and the division below would blow up.
        if (std::abs(denominator) <= 1e-12) {
            continue;
        }
        // Solves p + t * along = q + s * otherAlong for t by crossing both sides with otherAlong.
        // With p (0, 0), along (1, 0), q (10, 0) and otherAlong (0, 1), t is 10 / 1 = 10: a
        // setback of 10 at the start, or of length - 10 at the end.
        const double t = ((q.x - p.x) * otherAlong.dy - (q.y - p.y) * otherAlong.dx) / denominator;
        setback = std::max(setback, end == 0 ? t : length - t);
    }
    return setback;
}

// Owner, outline, solid and validity are not in the stream and keep their present values, so the
// owner has to be set separately.
void WallLayerPiece::read(baseIOStream& stream)
{
    mLayerIndex = stream.readInt32();
    mSpareFlag = stream.readUInt8();
}

// The order and widths must stay in step with read, as nothing in the data marks the fields.
void WallLayerPiece::write(baseIOStream& stream) const
{
    stream.writeInt32(mLayerIndex);
    stream.writeUInt8(mSpareFlag);
}
