/*
 * Keeps a polygon in model space with data for each of its edges, and answers geometric questions
 * about it and its projection. Vertices, projected points and neighbour numbers are parallel
 * arrays, and the drawn state of the edges is a bit mask, so the vertex edits change them together
 * and end in updateBounds. That call refreshes the bounds and the normal, on which the plane,
 * comparison and ray tests rely. The hiding and rectangle tests read the projected points, bounds
 * and plane instead, which updateBounds does not recompute. Ownership goes through setOwner, which
 * keeps the owner informed of the faces it has.
 */
#include "view3d/Face.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/pvector3.h"
#include "foundation/segment3.h"
#include "text/SegmentClip.h"
#include "view3d/OutlineTurning.h"
#include "view3d/FaceObject.h"
#include "view3d/FaceSplit.h"
#include "materials/MaterialObject.h"
#include "materials/matDesc.h"
#include "materials/materialTable.h"
#include "model/lobject.h"

namespace {

// Trace code of a face too large for the edge-point repair.
constexpr long long kFaceTooLargeForEdgePoints = 314009848;
// Trace code of an own material missing from the plan's table.
constexpr long long kUnmatchedOwnMaterial = 314009847;

} // namespace

Face::Face(int32_t n)
{
    // A negative count gives an empty face. The vertices are still to be filled in, so bounds and
    // normal mean nothing until updateBounds has run.
    const size_t count = static_cast<size_t>(std::max<int32_t>(n, 0));
    mVertices.resize(count);
    mAdjacent.assign(count, -1);
    mProjected.resize(count);
}

Face::Face(const Face& other) : FaceRecord(other)
{
    setOwner(other.mOwnerSlot.owner);
}

Face& Face::operator=(const Face& other)
{
    if (this != &other) {
        FaceRecord::operator=(other);
        setOwner(other.mOwnerSlot.owner);
    }
    return *this;
}

Face::~Face()
{
    // Detaching here keeps the owner from holding a pointer to a destroyed face.
    setOwner(nullptr);
}

lobject* Face::getOwnerObject() const
{
    return mOwnerSlot.owner != nullptr ? mOwnerSlot.owner->getObject() : nullptr;
}

// Moves the face from one owner to another. The old owner is told while the slot still names it,
// the new one after the slot names the new owner. Setting the same owner again returns early, so
// the face is not added twice.
void Face::setOwner(FaceObject* owner)
{
    if (owner == mOwnerSlot.owner) {
        return;
    }
    if (mOwnerSlot.owner != nullptr) {
        mOwnerSlot.owner->removeFace(this);
    }
    mOwnerSlot.owner = owner;
    if (owner != nullptr) {
        owner->addFace(this);
    }
}

// Takes over what describes the face's origin and look, including its owner, but no vertices, edge
// flags or neighbours. Switch bytes outside the listed ranges keep this face's own values.
void Face::copyAttributes(const Face& other)
{
    mObjectNumber = other.mObjectNumber;
    mSurfaceIndex = other.mSurfaceIndex;
    mKind = other.mKind;
    mPartIndex = other.mPartIndex;
    mMaterialIndex = other.mMaterialIndex;
    mShadeFlags = other.mShadeFlags;
    // The 1st to 8th, the 12th to 17th, the 22nd and the 23rd switch bytes.
    for (int i = 0; i < kFlagByteCount; ++i) {
        if (i <= kOwnMaterial || (i >= kTextureTurned && i <= kPickBothSides) || i == kHiddenUnfiltered ||
            i == kHiddenFiltered) {
            mFlagBytes[i] = other.mFlagBytes[i];
        }
    }
    mFloor = other.mFloor;
    mMaterialPart = other.mMaterialPart;
    setOwner(other.mOwnerSlot.owner);
}

const Location3& Face::getVertex(int32_t i) const
{
    if (i < 0 || size_t(i) >= mVertices.size()) {
        throw std::out_of_range("Face::getVertex");
    }
    return mVertices[size_t(i)];
}

void Face::resizeEdgeData()
{
    // Growth and shrinkage happen at the end of the arrays, so an edit in the middle has to shift
    // the entries itself before this runs. New edges get -1, no neighbour.
    mAdjacent.resize(mVertices.size(), -1);
    mProjected.resize(mVertices.size());
}

void Face::setEdgeDrawn(int32_t edge, bool drawn)
{
    // Edges from kFlaggedEdges on have no bit in the mask, so a request for them is dropped
    // silently.
    if (edge < 0 || edge >= kFlaggedEdges) {
        return;
    }
    const uint32_t bit = 1u << edge;
    mEdgeFlags = drawn ? (mEdgeFlags | bit) : (mEdgeFlags & ~bit);
}

void Face::setNeighbour(int32_t edge, int32_t face)
{
    if (edge >= 0 && size_t(edge) < mAdjacent.size()) {
        mAdjacent[size_t(edge)] = face;
    }
}

AdjacencyMaterialInfo& Face::createAdjacencyMaterialInformation()
{
    // Made on first use. removeVertex, reverse and clearVertices discard it, so a returned
    // reference must not be kept across those calls.
    if (!mAdjacency) {
        mAdjacency.emplace();
    }
    return *mAdjacency;
}

// --- Geometry ------------------------------------------------------------------------

Vector3 Face::computeNormal() const
{
    return polygonNormal(mVertices.data(), mVertices.size());
}

void Face::updateBounds()
{
    // Builders that fill the vertices directly end here: the per-edge data
    // takes their count.
    resizeEdgeData();
    mBounds = BoundingBox();
    // Starting from the opposite extremes lets the first vertex set both limits; an empty face
    // keeps the highs below the lows.
    constexpr double kMax = std::numeric_limits<double>::max();
    double high[3] = {-kMax, -kMax, -kMax};
    double low[3] = {kMax, kMax, kMax};
    for (const Location3& v : mVertices) {
        mBounds.extendPoint(v);
        for (int k = 0; k < 3; ++k) {
            high[k] = std::max(high[k], v.getCoordinate(k));
            low[k] = std::min(low[k], v.getCoordinate(k));
        }
    }
    for (int k = 0; k < 3; ++k) {
        // Highs go to places 0 to 2 and lows to 3 to 5, both eight times the model value: x from 1
        // to 3 gives 24 and 8. The starting extremes of an empty face are left unscaled because
        // multiplying them by 8 would overflow to infinity.
        mWorldBounds[k] = mVertices.empty() ? high[k] : high[k] * 8.0;
        mWorldBounds[3 + k] = mVertices.empty() ? low[k] : low[k] * 8.0;
    }
    mNormal = computeNormal();
}

// Positive on the side the normal points to. An empty face answers 0, the same as a point in the
// plane, which is why isBehind tests for vertices itself.
double Face::planeDistance(const Location3& p) const
{
    if (mVertices.empty()) {
        return 0.0;
    }
    return p.difference(mVertices.front()).dot(Location3(mNormal.dx, mNormal.dy, mNormal.dz));
}

Location3 Face::getCentroid() const
{
    if (mVertices.empty()) {
        return Location3();
    }
    Location3 sum;
    for (const Location3& v : mVertices) {
        sum += v;
    }
    const double n = static_cast<double>(mVertices.size());
    return Location3(sum.x / n, sum.y / n, sum.z / n);
}

double Face::getPlanarSpread() const
{
    // Up to three points always share a plane.
    if (mVertices.size() < 4) {
        return 0.0;
    }
    const Location3 n(mNormal.dx, mNormal.dy, mNormal.dz);
    const double base = n.dot(mVertices.front());
    // Both limits may start at 0 because the first vertex has height 0 by definition. Heights 0,
    // 0.2 and -0.1 give a spread of 0.3.
    double high = 0.0;
    double low = 0.0;
    for (const Location3& v : mVertices) {
        const double h = n.dot(v) - base;
        high = std::max(high, h);
        low = std::min(low, h);
    }
    return high - low;
}

// Looks for one triple of vertices that is not nearly in line, so repeated or collinear points do
// not hide a real area. The work grows with the cube of the vertex count when no such triple turns
// up.
bool Face::hasArea() const
{
    const size_t count = mVertices.size();
    for (size_t i = 0; i < count; ++i) {
        for (size_t j = i + 1; j < count; ++j) {
            for (size_t k = j + 1; k < count; ++k) {
                const Location3& a = mVertices[i];
                const Location3 ab = mVertices[j].difference(a);
                const Location3 ca = a.difference(mVertices[k]);
                if (!(ab.cross(ca).magnitude() < 1000.0 * eps)) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool Face::isPerpendicularTo(const Vector3& v) const
{
    const Vector3 a = mNormal.unitVector();
    const Vector3 b = v.unitVector();
    // The limit applies to the cosine of the angle, since both vectors are brought to unit length
    // first.
    return std::fabs(a.dx * b.dx + a.dy * b.dy + a.dz * b.dz) < eps;
}

bool Face::isBehind(const Location3& p) const
{
    return !mVertices.empty() && planeDistance(p) < 0.0;
}

// Shifts the vertices by direction times length: a direction of (1,0,0) with length 5 adds 5 to x.
// Bounds are left as they were, so the caller follows up with updateBounds, as reverseAndMove
// does.
void Face::moveBy(const Vector3& v)
{
    const Location3 step(v.dx * v.length, v.dy * v.length, v.dz * v.length);
    for (Location3& p : mVertices) {
        p += step;
    }
}

// A negative distance moves the face against its normal. As with moveBy, the bounds are not
// refreshed.
void Face::offsetAlongNormal(double distance)
{
    Vector3 step = mNormal;
    step.normalize();
    step.length = distance;
    moveBy(step);
}

// --- Vertex editing --------------------------------------------------------------------

void Face::insertVertex(int32_t index, const Location3& point, int32_t adjacency)
{
    // The index names the edge to split, and the new vertex goes right after that edge's start. An
    // index equal to the count appends, which is how a face is built up from empty; a larger one
    // is ignored.
    index = std::max<int32_t>(index, 0);
    const int32_t count = getVertexCount();
    const int32_t c = index < count ? index + 1 : index;
    if (c > count) {
        return;
    }
    // This has to come before the insertion, while c - 1 and c are still the two ends of the edge
    // being split. At the end of the list the edge closes back to vertex 0.
    if (mTexCoords && count > 0) {
        // The new vertex's coordinates continue those of the edge it splits.
        const int32_t previous = c > 0 ? c - 1 : count - 1;
        const int32_t next = c < count ? c : 0;
        const Location3& from = mVertices[size_t(previous)];
        const Location3 edge = mVertices[size_t(next)].difference(from);
        const double length = edge.magnitude();
        // Projecting onto the edge gives the distance from its start even for a point slightly off
        // the line; an edge without length gives 0 instead of a division by zero.
        const double along = length > 0.0 ? point.difference(from).dot(edge) / length : 0.0;
        mTexCoords->insertVertexCoords(previous, next, along);
    }
    mVertices.insert(mVertices.begin() + c, point);
    mProjected.insert(mProjected.begin() + std::min<size_t>(size_t(c), mProjected.size()), Location3());
    mAdjacent.insert(mAdjacent.begin() + std::min<size_t>(size_t(c), mAdjacent.size()), adjacency);
    // Read before the mask is shifted, because both halves of a split edge inherit the drawn state
    // of the whole.
    const bool drawn = isEdgeDrawn(index);
    if (c < kFlaggedEdges) {
        // Bits from c on move up one place to make room. With edges 0, 1 and 3 drawn and edge 1
        // split, c is 2 and 1011 becomes 10111: edges 0, 1, 2 and 4 are drawn. Position 0 is
        // handled apart because shifting a 32-bit value by 32 is undefined.
        const uint32_t below = c == 0 ? 0u : (mEdgeFlags & (0xFFFFFFFFu >> (32 - c)));
        const uint32_t above = (mEdgeFlags >> c) << c;
        mEdgeFlags = below | (above << 1) | (drawn ? 1u << c : 0u);
    }
    // The remembered edge number follows its edge when that moves up.
    if (mSwitchedEdge != kNoSwitchedEdge && mSwitchedEdge >= c) {
        ++mSwitchedEdge;
    }
    updateBounds();
}

void Face::removeVertex(int32_t i)
{
    const int32_t count = getVertexCount();
    if (i < 0 || i >= count) {
        return;
    }
    // The edge that ended at the removed vertex (before) and the one that
    // started there (i) become one edge at position before (or at i - 1).
    const int32_t before = (i + count - 1) % count;
    // Both states are read before anything is erased; the joined edge is drawn if either part was.
    // Its neighbour is that of the first part.
    const bool drawn = isEdgeDrawn(before) || isEdgeDrawn(i);
    const int32_t keptAdjacency = size_t(before) < mAdjacent.size() ? mAdjacent[size_t(before)] : -1;
    mVertices.erase(mVertices.begin() + i);
    if (size_t(i) < mProjected.size()) {
        mProjected.erase(mProjected.begin() + i);
    }
    if (size_t(i) < mAdjacent.size()) {
        mAdjacent.erase(mAdjacent.begin() + i);
    }
    // Flags after the removed vertex move down one place.
    uint32_t flags = mEdgeFlags;
    if (i < kFlaggedEdges) {
        const uint32_t below = i == 0 ? 0u : (flags & (0xFFFFFFFFu >> (32 - i)));
        const uint32_t above = i + 1 < 32 ? (flags >> (i + 1)) << i : 0u;
        flags = below | above;
    }
    mEdgeFlags = flags;
    // With five vertices, removing vertex 2 joins edges 1 and 2 into edge 1, while removing vertex
    // 0 joins edges 4 and 0 into edge 3, the new closing edge. Removing the last remaining vertex
    // gives -1 and leaves no edge to set.
    const int32_t joined = i == 0 ? count - 2 : i - 1;
    if (joined >= 0) {
        setEdgeDrawn(joined, drawn);
        setNeighbour(joined, keptAdjacency);
    }
    // Adjacency material and texture coordinates are discarded rather than renumbered, so a caller
    // that needs them must supply them again.
    mAdjacency.reset();
    dropTexCoords();
    updateBounds();
}

void Face::reverse()
{
    // Edge i runs from vertex i to vertex i + 1. After reversing the vertices
    // the new edge j is the old edge n - 2 - j travelled backwards.
    const int32_t count = getVertexCount();
    if (count > 1) {
        uint32_t flags = 0;
        for (int32_t j = 0; j < count && j < kFlaggedEdges; ++j) {
            // The extra count keeps the index from going negative for the closing edge. With four
            // vertices the new edges 0, 1, 2, 3 take the old states 2, 1, 0, 3, so the closing
            // edge keeps its place.
            if (isEdgeDrawn((2 * count - 2 - j) % count)) {
                flags |= 1u << j;
            }
        }
        mEdgeFlags = flags;
        std::reverse(mVertices.begin(), mVertices.end());
        std::reverse(mProjected.begin(), mProjected.end());
        if (mAdjacent.size() == size_t(count)) {
            // Reversal alone would put the closing edge first. For four edges it gives 3, 2, 1, 0,
            // and the rotation by one turns that into 2, 1, 0, 3, the same order as the flags.
            std::reverse(mAdjacent.begin(), mAdjacent.end());
            std::rotate(mAdjacent.begin(), mAdjacent.begin() + 1, mAdjacent.end());
        }
    }
    mAdjacency.reset();
    setFlag(kTextureSet, 0);
    setFlag(kPatternSet, 0);
    dropTexCoords();
    updateBounds();
}

void Face::reverseAndMove(const Vector3& v)
{
    reverse();
    moveBy(v);
    // Needed a second time because reverse computed the bounds before the move.
    updateBounds();
}

void Face::clearVertices()
{
    mVertices.clear();
    mProjected.clear();
    mAdjacent.clear();
    mAdjacency.reset();
    dropTexCoords();
    updateBounds();
}

// The other face must not be this one, since the vertices are cleared before they are read.
// Texture coordinates are not carried over.
void Face::assignVertices(const Face& other)
{
    clearVertices();
    const int32_t count = other.getVertexCount();
    for (int32_t i = 0; i < count; ++i) {
        // Here i equals the current vertex count, so each call appends. The insertions also
        // rewrite the edge flags, which is why those are copied last.
        insertVertex(i, other.mVertices[size_t(i)], other.getNeighbour(i));
    }
    // Each edge keeps the other face's drawn state, so that a clipped face
    // keeps its hidden edges.
    mEdgeFlags = other.mEdgeFlags;
}

// Gives the stretch of an edge covered by a segment its own drawn state and neighbour, cutting the
// edge where the stretch begins and ends. Bit 3 of the result reports a vertex inserted at the
// beginning, bit 4 one at the end; a vertex that was merely slid is not reported. On an edge 10
// long with unitScale 1, a segment from 3 to 7 normally adds vertices at 3 and 7, changes the
// middle edge and returns 8 + 16 = 24.
uint32_t Face::insertEdgePoints(int32_t edge, const Location3& segmentStart, const Location3& segmentEnd,
                                int32_t neighbour, bool drawn, double unitScale)
{
    const int32_t count = getVertexCount();
    if (count > kFlaggedEdges) {
        reportInternalError(__FILE__, __LINE__, kFaceTooLargeForEdgePoints);
        return 0;
    }
    if (edge < 0 || edge >= count || isEdgeHidden(edge)) {
        return 0;
    }
    // Copies, not references: the steps below move and insert vertices, yet t0 and t1 stay
    // measured from the original start.
    const Location3 a = mVertices[size_t(edge)];
    const Location3 b = mVertices[size_t((edge + 1) % count)];
    const Location3 along = b.difference(a);
    const double length = along.magnitude();
    if (!(length > 0.0)) {
        return 0;
    }
    const Location3 unit = along.scaled(1.0 / length);
    double t0 = unit.dot(segmentStart.difference(a));
    double t1 = unit.dot(segmentEnd.difference(a));
    // The segment may run against the edge, so its ends are put in the edge's order.
    if (t0 > t1) {
        std::swap(t0, t1);
    }
    if (!(t1 > 0.0) || !(t0 < length)) {
        return 0;
    }
    // A cut closer than this to either end of the edge is not made, which avoids sliver edges; the
    // stretch then reaches to the existing vertex.
    const double margin = 0.9 * unitScale;
    const bool edgeDrawn = isEdgeDrawn(edge);
    // Whether an edge next to this one runs on along the same line with the
    // same drawn state, so that the vertex it shares can slide instead.
    auto runsOn = [&](int32_t other, const Location3& farVertex) {
        // Sliding the shared vertex hands part of this edge to the adjoining one, which would
        // change what is drawn if their states differed.
        if (isEdgeDrawn(other) != edgeDrawn) {
            return false;
        }
        const Location3 off = farVertex.difference(a);
        return off.difference(unit.scaled(unit.dot(off))).magnitude() < 0.001;
    };
    uint32_t result = 0;
    int32_t span = edge;
    if (t0 > margin && t0 < length - margin) {
        const int32_t previous = (edge + count - 1) % count;
        if (runsOn(previous, mVertices[size_t(previous)])) {
            // The part before t0 now belongs to the previous edge, so the stretch keeps its edge
            // number.
            mVertices[size_t(edge)] = a + unit.scaled(t0);
        } else {
            insertVertex(edge, a + unit.scaled(t0), getNeighbour(edge));
            result |= 1u << 3;
            // The inserted vertex starts the stretch, which therefore moves up by one.
            span = edge + 1;
        }
    }
    if (t1 > margin && t1 < length - margin) {
        // Counted again because the first cut may have added a vertex.
        const int32_t n = getVertexCount();
        const int32_t spanEnd = (span + 1) % n;
        const int32_t next = spanEnd;
        if (runsOn(next, mVertices[size_t((spanEnd + 1) % n)])) {
            mVertices[size_t(spanEnd)] = a + unit.scaled(t1);
        } else {
            insertVertex(span, a + unit.scaled(t1), getNeighbour(span));
            result |= 1u << 4;
        }
    }
    // Set after both cuts, because an inserted vertex passes on the edge's state and the parts
    // outside the stretch must keep the old one.
    setEdgeDrawn(span, drawn);
    if (hasFlag(kNeighboursValid)) {
        setNeighbour(span, neighbour);
    }
    updateBounds();
    return result;
}

// --- Comparisons -----------------------------------------------------------------------

bool Face::differsFrom(const Face& other) const
{
    // Two faces count as the same when their vertices agree in the same cyclic order, whichever
    // one comes first. The vertex of the other face nearest to this one's first fixes the shift:
    // A, B, C, D against C, D, A, B starts at 2.
    const size_t count = mVertices.size();
    if (count != other.mVertices.size()) {
        return true;
    }
    if (count == 0) {
        return false;
    }
    size_t start = 0;
    double nearest = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < count; ++i) {
        const double d = mVertices[0].distanceTo(other.mVertices[i]);
        if (d < nearest) {
            nearest = d;
            start = i;
        }
    }
    constexpr double kLimit = 100000000.0 * eps;
    for (size_t i = 0; i < count; ++i) {
        const Location3& p = mVertices[i];
        const Location3& q = other.mVertices[(start + i) % count];
        if (std::fabs(p.x - q.x) > kLimit || std::fabs(p.y - q.y) > kLimit || std::fabs(p.z - q.z) > kLimit) {
            return true;
        }
    }
    return false;
}

namespace {

bool faceValuesNearlyEqual(double a, double b)
{
    // The tolerance is relative, about 2.2e-7 of the larger value, so 1 and 1.0000001 count as
    // equal. Two values both below it are equal whatever their signs, which keeps rounding noise
    // around zero from counting as a difference.
    constexpr double t = 1e9 * 2.220446049250313e-16;
    const double larger = std::max(std::fabs(a), std::fabs(b));
    return t > larger || std::fabs(a - b) <= larger * t;
}

bool isSeamGroupKind(int32_t kind)
{
    return kind == 43 || kind == 44 || kind == 46 || kind == 51 || kind == 52;
}

bool isKindPair(int32_t k1, int32_t k2, int32_t a, int32_t b)
{
    return (k1 == a && k2 == b) || (k1 == b && k2 == a);
}

} // namespace

bool Face::normalDiffers(const Face& other) const
{
    // Parallel faces pointing opposite ways differ, since the signed components are compared.
    return !(faceValuesNearlyEqual(mNormal.dx, other.mNormal.dx) && faceValuesNearlyEqual(mNormal.dy, other.mNormal.dy) &&
             faceValuesNearlyEqual(mNormal.dz, other.mNormal.dz));
}

bool Face::isBlockSurfaceKind() const
{
    if (mKind == 40 || mKind == 45 || mKind == 85) {
        return mSurfaceIndex != 255;
    }
    return mKind == 65 || mKind == 91 || mKind == 105;
}

// The order of the two faces does not matter. The fixed pairs and two kinds of the group adjoin
// regardless of the normals.
bool faceKindsAdjoin(int32_t kind1, int32_t kind2, const Vector3& normal1, const Vector3& normal2)
{
    if (isKindPair(kind1, kind2, 31, 33) || isKindPair(kind1, kind2, 34, 87) || isKindPair(kind1, kind2, 77, 64) ||
        isKindPair(kind1, kind2, 76, 79)) {
        return true;
    }
    const bool group1 = isSeamGroupKind(kind1);
    const bool group2 = isSeamGroupKind(kind2);
    if (group1 && group2) {
        return true;
    }
    if (group1 || group2) {
        const int32_t other = group1 ? kind2 : kind1;
        if (other == 108 || other == 36) {
            return true;
        }
        if (other == 77 || other == 79) {
            // The normal tested is that of the face outside the group; it must be almost
            // horizontal, so that face has to stand upright.
            const Vector3& n = group1 ? normal2 : normal1;
            return std::fabs(n.dz) < 0.00001;
        }
    }
    return false;
}

bool isKind114To117(int32_t kind)
{
    return kind >= 114 && kind <= 117;
}

// --- Projected data --------------------------------------------------------------------

bool Face::containsProjectedPoint(const Location2& p) const
{
    // Places 0 and 1 of the projected bounds hold the highest x and y, places 3 and 4 the lowest.
    if (p.x < mProjectedBounds[3] || p.x > mProjectedBounds[0] || p.y < mProjectedBounds[4] ||
        p.y > mProjectedBounds[1]) {
        return false;
    }
    const size_t count = mProjected.size();
    for (size_t i = 0; i < count; ++i) {
        const Location3* a = &mProjected[i];
        const Location3* b = &mProjected[(i + 1) % count];
        // A face seen from its other side has its outline turning the opposite way, so the edge
        // ends are exchanged to keep the inside on the same side.
        if (mProjectedPlane[2] < 0.0) {
            std::swap(a, b);
        }
        const double dx = b->x - a->x;
        const double dy = a->y - b->y;
        const double h = std::fabs(dx) + std::fabs(dy);
        if (h < eps) {
            continue;
        }
        // The cross product, scaled by the edge's size, must be clearly positive for each edge, so
        // a point on the outline is not contained. For the edge (0,0) to (4,0) and the point (1,2)
        // it is 8 / 4 = 2. Passing all edges means inside only for a convex outline.
        if ((dx * (p.y - a->y) + dy * (p.x - a->x)) / h < eps) {
            return false;
        }
    }
    return true;
}

double Face::depthAt(double x, double y) const
{
    const double a = mProjectedPlane[0];
    const double b = mProjectedPlane[1];
    const double c = mProjectedPlane[2];
    // A face seen edge-on has no single depth at a point. The answer is then not a number, which
    // fails every ordered comparison.
    if (c == 0.0 || mProjected.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const Location3& v = mProjected.front();
    // Solves the plane equation for z. A plane (1,0,1) through (0,0,5) has depth -(2 - 5) / 1 = 3
    // at x = 2.
    return -(a * x + b * y - (a * v.x + b * v.y + c * v.z)) / c;
}

bool Face::overlapsRect(const double rect[4], double margin) const
{
    // The rectangle is low x, low y, high x, high y; touching counts as overlapping, and a
    // positive margin widens it.
    return !(rect[0] - margin > mProjectedBounds[0] || rect[2] + margin < mProjectedBounds[3] ||
             rect[1] - margin > mProjectedBounds[1] || rect[3] + margin < mProjectedBounds[4]);
}

bool Face::isInsideRect(const double rect[4]) const
{
    // Checking the vertices is enough because a rectangle is convex. Points on its border are
    // inside, and a face without projected points passes.
    for (const Location3& v : mProjected) {
        if (!(rect[0] <= v.x && v.x <= rect[2] && rect[1] <= v.y && v.y <= rect[3])) {
            return false;
        }
    }
    return true;
}

double Face::getInnerRect(double rect[4]) const
{
    if (mProjected.empty()) {
        rect[0] = rect[1] = rect[2] = rect[3] = 0.0;
        return -1.0;
    }
    if (!isConvexTurning(mProjected, 0.0, false)) {
        // Empty: no rectangle is inside a right side of its bounds.
        rect[0] = rect[1] = 1.0;
        rect[2] = rect[3] = 0.0;
        return -1.0;
    }
    size_t lowerLeft = 0;
    size_t lowerRight = 0;
    size_t upperRight = 0;
    size_t upperLeft = 0;
    auto key = [&](size_t i, int which) {
        const Location3& v = mProjected[i];
        switch (which) {
        case 0:
            return -v.x - v.y;
        case 1:
            return v.x - v.y;
        case 2:
            return v.x + v.y;
        default:
            return v.y - v.x;
        }
    };
    // Finds the outermost vertex along each diagonal; on a tie the earlier one stays.
    for (size_t i = 1; i < mProjected.size(); ++i) {
        lowerLeft = key(i, 0) > key(lowerLeft, 0) ? i : lowerLeft;
        lowerRight = key(i, 1) > key(lowerRight, 1) ? i : lowerRight;
        upperRight = key(i, 2) > key(upperRight, 2) ? i : upperRight;
        upperLeft = key(i, 3) > key(upperLeft, 3) ? i : upperLeft;
    }
    const Location3& A = mProjected[lowerLeft];
    const Location3& B = mProjected[lowerRight];
    const Location3& C = mProjected[upperRight];
    const Location3& D = mProjected[upperLeft];
    // Each side takes the more inward of its two corners. The trapezoid (0,0), (10,0), (8,4),
    // (2,4) yields the rectangle 2, 0, 8, 4 with area 24.
    rect[0] = std::max(A.x, D.x);
    rect[1] = std::max(A.y, B.y);
    rect[2] = std::min(B.x, C.x);
    rect[3] = std::min(C.y, D.y);
    return (rect[2] - rect[0]) * (rect[3] - rect[1]);
}

bool Face::edgeMeetsRect(const double rect[4]) const
{
    const size_t count = mProjected.size();
    for (size_t k = 0; k < count; ++k) {
        // Starting with the last vertex includes the closing edge.
        const Location3& a = mProjected[(k + count - 1) % count];
        const Location3& b = mProjected[k];
        if (segmentMeetsRect(Location2(a.x, a.y), Location2(b.x, b.y), rect)) {
            return true;
        }
    }
    return false;
}

// A cheap test ahead of the exact one: the hider's bounds must enclose the hidden ones in x and y,
// and the hidden face's highest z must not exceed the hider's lowest. Hidden z from 1 to 3 passes
// against 3 to 8 but not against 2 to 8.
bool projectedBoundsMayHide(const double hider[6], const double hidden[6])
{
    const double* p = hidden;
    const double* q = hider;
    if (!(q[3] <= p[3] && q[0] >= p[0] && q[4] <= p[4] && q[1] >= p[1])) {
        return false;
    }
    return !(p[2] > q[2] || p[2] > q[5]);
}

bool Face::isOccludedBy(const Face& other) const
{
    if (this == &other) {
        return false;
    }
    if (!projectedBoundsMayHide(other.mProjectedBounds, mProjectedBounds)) {
        return false;
    }
    // The loop below pairs model points with projected points by index, so their counts must
    // agree.
    if (other.mVertices.empty() || mVertices.size() != mProjected.size()) {
        return false;
    }
    const Vector3 unit = other.mNormal.unitVector();
    const Location3 n(unit.dx, unit.dy, unit.dz);
    const Location3& origin = other.mVertices.front();
    constexpr double t = 1000.0 * eps;
    // The side of the other face's plane is measured with this face's own
    // points, in the space of that plane: a projected point would put a face
    // lying in the plane on either side, so that the face could vanish.
    for (size_t i = 0; i < mProjected.size(); ++i) {
        const Location3& v = mProjected[i];
        const double s = mVertices[i].difference(origin).dot(n);
        // Either way the point must be clear of the plane by more than t, so a face lying in the
        // other's plane is not hidden by it.
        if (mProjectedPlane[2] > 0.0 ? !(s < -t) : !(s > t)) {
            return false;
        }
        if (!other.containsProjectedPoint(Location2(v.x, v.y))) {
            return false;
        }
    }
    return true;
}

const matDesc* Face::getMaterial(const genPlanInfo* defaults) const
{
    // With an own material the index counts the parts of the owner's material object, otherwise
    // the entries of the plan. Null means that no such source is available.
    if (hasFlag(kOwnMaterial)) {
        lobject* object = getOwnerObject();
        MaterialObject* own = object != nullptr ? object->getMaterialObject() : nullptr;
        return own != nullptr ? own->getPartMaterial(mMaterialIndex) : nullptr;
    }
    return defaults != nullptr ? defaults->getMatDesc(mMaterialIndex) : nullptr;
}

// Expresses the face's material as an index into the plan's table. An own material is found there
// by the identity of its descriptor, not by equal contents; -1 means no plan was given or no entry
// matched.
int32_t Face::getMaterialIndex(const genPlanInfo* defaults) const
{
    if (!hasFlag(kOwnMaterial)) {
        return mMaterialIndex;
    }
    const genPlanInfo* gInfo = defaults;
    VIX_ASSERT(gInfo != NULL);
    if (gInfo == nullptr) {
        return -1;
    }
    lobject* object = getOwnerObject();
    MaterialObject* own = object != nullptr ? object->getMaterialObject() : nullptr;
    if (own == nullptr) {
        return mMaterialIndex;
    }
    const matDesc* material = own->getPartMaterial(mMaterialIndex);
    const materialTable& table = gInfo->getMaterialTable();
    for (int32_t i = 0; material != nullptr && i < table.size(); ++i) {
        if (table.getPtr(static_cast<int16_t>(i)) == material) {
            return i;
        }
    }
    reportInternalError(__FILE__, __LINE__, kUnmatchedOwnMaterial);
    return -1;
}

// --- Rays ------------------------------------------------------------------------------

bool Face::intersectRay(const segment3& ray, double* distance, Location3* point) const
{
    if (mVertices.empty()) {
        return false;
    }
    const Vector3 unit = getUnitNormal();
    const Location3 normal(unit.dx, unit.dy, unit.dz);
    const Location3& offset = ray.getOffset();
    const double length = offset.magnitude();
    if (!(length > 0.0)) {
        return false;
    }
    const double along = normal.dot(offset);
    // The quotient is the cosine between ray and normal; near zero the ray runs along the plane
    // and has no usable intersection.
    if (std::fabs(along / length) < kTolerance) {
        return false;
    }
    // The plane through the first vertex; a hit behind the ray's start is
    // none.
    const Location3 hit =
        planeLineIntersection(unit, mVertices.front(), pvector3(ray.getStart(), ray.getStart() + offset));
    // Measured in lengths of the offset, so 1 is its far end. Hits beyond that still count; the
    // offset gives just the direction and scale.
    const double t = hit.difference(ray.getStart()).dot(offset) / (length * length);
    if (t < 0.0) {
        return false;
    }
    // The polygon is looked at in the two coordinates that keep it widest:
    // a level line through the hit point must cross its outline once on
    // either side of it.
    int level = 0;
    // The coordinate with the largest normal component is dropped. A normal of (0.9, 0.1, 0.4)
    // drops x and leaves z as the level and y across.
    int across = 1;
    const double nx = std::fabs(normal.x);
    const double ny = std::fabs(normal.y);
    const double nz = std::fabs(normal.z);
    if (ny < nx && nz < nx) {
        level = 2;
        across = 1;
    } else if (ny >= nx && nz < ny) {
        level = 0;
        across = 2;
    }
    const double hitLevel = hit.getCoordinate(level);
    const double hitAcross = hit.getCoordinate(across);
    int below = 0;
    int above = 0;
    bool onEdge = false;
    const size_t count = mVertices.size();
    for (size_t k = 0; k < count && !onEdge; ++k) {
        const Location3& a = mVertices[k];
        const Location3& b = mVertices[(k + 1) % count];
        const double la = a.getCoordinate(level);
        const double lb = b.getCoordinate(level);
        const double pa = a.getCoordinate(across);
        const double pb = b.getCoordinate(across);
        // An edge along the level line is handled apart, because the division by lb - la below
        // would be by nearly zero.
        if (std::fabs(la - hitLevel) < kTolerance && std::fabs(lb - hitLevel) < kTolerance) {
            if ((pa < hitAcross && hitAcross < pb) || (pb < hitAcross && hitAcross < pa)) {
                onEdge = true;
                continue;
            }
            return false;
        }
        if ((la <= hitLevel && lb >= hitLevel) || (la >= hitLevel && lb <= hitLevel)) {
            // Interpolates where the edge crosses the level line. For a square from 0 to 4 in x
            // and y and a hit at (1,2), the crossings lie at 0 and 4, one on either side, so the
            // hit counts.
            const double position = pa + (pb - pa) * (hitLevel - la) / (lb - la);
            if (position < hitAcross) {
                ++below;
            } else {
                ++above;
            }
            if (below >= 2 || above >= 2) {
                return false;
            }
        }
    }
    if (!onEdge && (below != 1 || above != 1)) {
        return false;
    }
    // The results are written on a hit alone, and either pointer may be null.
    if (point != nullptr) {
        *point = hit;
    }
    if (distance != nullptr) {
        *distance = t * length;
    }
    return true;
}

bool faceIntersectRay(const Face& face, const segment3& ray, Location3& hit)
{
    return face.intersectRay(ray, nullptr, &hit);
}

