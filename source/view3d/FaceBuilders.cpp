// The shared face builders: strips, prisms, posts, single faces and symbols
// cut by a plane.
#include "view3d/FaceBuilders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <utility>

#include "draw/drawingContext.h"
#include "foundation/Units.h"
#include "foundation/transform3.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/plan3DAdjacentVertEngine.h"

// Produces the faces of walls, prisms, posts and symbols in a plan3D model, or fills and clips
// their plan shape in a drawingContext. Both post builders first compute a ring of corners, then
// pass it to buildFaceStrip for a model or to fillPostOutline for a drawing; the model wins when
// both are given. This global is shared state: buildFaceStrip stamps its current value on each
// wall quad, so it has to be set beforehand. Cutting a symbol and marking outline edges are later
// passes over faces already in the model, and both rewrite edge flags and neighbour links.
uint8_t gCurrentSurfaceIndex = 255;

namespace {

// Every edge of a face drawn.
void drawEveryEdge(Face& face)
{
    for (int32_t e = 0; e < face.getVertexCount(); ++e) {
        face.setEdgeDrawn(e, true);
    }
}

Location3 sum3(const Location3& a, const Location3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// A closed plan outline filled in plan, counter-clockwise.
void fillPostOutline(drawingContext& context, std::vector<Location2> corners)
{
    // The sum is twice the signed area, negative for a clockwise ring. The corners (0,0), (0,1),
    // (1,1), (1,0) give -2 and are reversed; the list is taken by value, so the caller's order is
    // unaffected.
    double area = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % corners.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0.0) {
        std::reverse(corners.begin(), corners.end());
    }
    context.fillPolygon(corners, 1, 0.0, 0.0, context.getColor(), 0.0, 0.0, 0);
}

} // namespace

// The walls are one quad per outline edge; the caps are single polygons over all the points, built
// only on request and whether or not the strip is closed. Fewer than two points build nothing.
void buildFaceStrip(plan3D& model, const Location2* points, int32_t count, double bottom, double top, bool closed,
                    uint32_t options, int32_t objectNumber, int32_t kind, const int16_t* edgeParts, bool reverse,
                    const SlopedBaseLine* slope, FaceObject* owner)
{
    if (points == nullptr || count < 2) {
        return;
    }
    // The bottom follows a given slope at every point, while the top does so only with
    // kStripTopFollowsSlope; otherwise the top stays level.
    auto bottomAt = [&](const Location2& p) { return bottom + (slope != nullptr ? slope->riseAt(p) : 0.0); };
    auto topAt = [&](const Location2& p) {
        return top + (slope != nullptr && (options & kStripTopFollowsSlope) != 0 ? slope->riseAt(p) : 0.0);
    };
    // Four points make four quads when closed and three when open. The modulo below matters only
    // for the closing quad, which runs from the last point back to the first. edgeParts, if given,
    // needs an entry for each quad.
    const int32_t quads = closed ? count : count - 1;
    for (int32_t i = 0; i < quads; ++i) {
        const Location2& previous = points[i];
        const Location2& current = points[(i + 1) % count];
        const Location3 corners[4] = {{previous, topAt(previous)},
                                      {previous, bottomAt(previous)},
                                      {current, bottomAt(current)},
                                      {current, topAt(current)}};
        const int32_t part = edgeParts != nullptr ? edgeParts[i] : 0;
        Face* quad = model.addPolygonFace(corners, nullptr, 4, false, objectNumber, kind, part, owner, false);
        if (quad == nullptr) {
            continue;
        }
        quad->mPartIndex = part;
        quad->mSurfaceIndex = gCurrentSurfaceIndex;
        if ((options & kStripTextureTurned) != 0) {
            quad->setFlag(Face::kTextureTurned, 1);
        }
    }
    std::vector<Location3> cap(static_cast<size_t>(count));
    if ((options & kStripBottomCap) != 0) {
        for (int32_t i = 0; i < count; ++i) {
            cap[size_t(i)] = {points[i], bottomAt(points[i])};
        }
        // The bottom passes !reverse and the top passes reverse, so the two caps get opposite
        // values for the same point order. The walls do not depend on reverse.
        model.addPolygonFace(cap.data(), nullptr, count, !reverse, objectNumber, kind, 0, owner, false);
    }
    if ((options & kStripTopCap) != 0) {
        for (int32_t i = 0; i < count; ++i) {
            cap[size_t(i)] = {points[i], topAt(points[i])};
        }
        model.addPolygonFace(cap.data(), nullptr, count, reverse, objectNumber, kind, 0, owner, false);
    }
}

// Entries outside 0 to 7 give part 0, so polygons with many sides need no check by the caller.
int32_t prismPartIndex(int32_t entry)
{
    static constexpr int32_t kParts[8] = {1, 2, 0, 3, 9, 8, 9, 8};
    return entry >= 0 && entry < 8 ? kParts[entry] : 0;
}

// Builds one quad per polygon edge plus the two end faces, and returns how many faces the model
// actually accepted. An extrusion shorter than 0.01 builds nothing, which also keeps the division
// by its length below from meeting zero.
int32_t buildPrismFaces(plan3D& model, const Location3* polygon, int32_t count, const Vector3& extrusion,
                        const Location3& firstSide, const Location3& secondSide, int32_t objectNumber, int32_t kind,
                        const transform3* transform, FaceObject* owner, uint32_t options, bool groupStep)
{
    const Location3 e(extrusion.dx * extrusion.length, extrusion.dy * extrusion.length,
                      extrusion.dz * extrusion.length);
    const double length = e.magnitude();
    if (polygon == nullptr || count < 3 || length < 0.01) {
        return 0;
    }
    const Location3 unit = e.scaled(1.0 / length);
    // One non-zero side vector is enough to switch from the plain extrusion to a separate shift
    // for each half of the polygon.
    const bool bySides = firstSide.magnitude() > 0.0 || secondSide.magnitude() > 0.0;
    std::vector<Location3> base(polygon, polygon + count);
    std::vector<Location3> moved(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // The distance is measured along the extrusion from the first corner. With a length of 10,
        // a corner at 3 moves by firstSide and one at exactly 5 by secondSide.
        const double along = unit.dot(base[size_t(i)].difference(base[0]));
        const Location3& by = !bySides ? e : (along < length / 2.0 ? firstSide : secondSide);
        moved[size_t(i)] = sum3(base[size_t(i)], by);
    }
    // The transform comes after the shift because the halves and the side vectors are expressed in
    // untransformed coordinates.
    if (transform != nullptr) {
        for (int32_t i = 0; i < count; ++i) {
            base[size_t(i)] = transform->transformPoint(base[size_t(i)]);
            moved[size_t(i)] = transform->transformPoint(moved[size_t(i)]);
        }
    }
    const bool turned = (options & kPrismTextureTurned) != 0 && !groupStep;
    int32_t built = 0;
    // Shared finishing for sides and ends; a face the model did not make is skipped and not
    // counted.
    auto finish = [&](Face* face, int32_t part) {
        if (face == nullptr) {
            return;
        }
        face->mPartIndex = part;
        face->setFlag(Face::kTwoSided, 0);
        if (turned) {
            face->setFlag(Face::kTextureTurned, 1);
        }
        ++built;
    };
    for (int32_t i = 0; i < count; ++i) {
        const int32_t j = (i + 1) % count;
        const Location3 side[4] = {base[size_t(i)], moved[size_t(i)], moved[size_t(j)], base[size_t(j)]};
        const int32_t part = prismPartIndex(i);
        finish(model.addPolygonFace(side, nullptr, 4, false, objectNumber, kind, part, owner, false), part);
    }
    // The ends look up entries count + 1 and count + 2. With four corners the sides take parts 1,
    // 2, 0, 3, this end takes entry 5, part 8, and the moved end entry 6, part 9. From six corners
    // on, the moved end's entry lies past the table and yields 0.
    finish(model.addPolygonFace(base.data(), nullptr, count, false, objectNumber, kind, prismPartIndex(count + 1),
                                owner, false),
           prismPartIndex(count + 1));
    finish(model.addPolygonFace(moved.data(), nullptr, count, true, objectNumber, kind, prismPartIndex(count + 2),
                                owner, false),
           prismPartIndex(count + 2));
    return built;
}

// Returns a regular polygon drawn around the circle, so its sides touch the radius and its corners
// lie outside it. A zero radius or fewer than three sides returns an empty list, which the post
// builder takes as nothing to build; larger side counts are capped at kMaxPostSides.
std::vector<Location2> roundPostCorners(const PostBaseLine& base, double radiusFine, int32_t sides)
{
    std::vector<Location2> corners;
    if (radiusFine == 0.0 || sides < 3) {
        return corners;
    }
    const int32_t n = std::min(sides, kMaxPostSides);
    const double step = 2.0 * std::numbers::pi / n;
    const double r = radiusFine * gFineIncrement;
    const double far = r / std::cos(step / 2.0);
    // Starting half a step back centres the first side on the base direction. With four sides, r =
    // 1, the point at the origin and direction (1, 0), far is about 1.414 and the corners are
    // (1,-1), (1,1), (-1,1), (-1,-1), so the first side lies on x = 1.
    const double start = std::atan2(base.direction.y, base.direction.x) - step / 2.0;
    for (int32_t k = 0; k < n; ++k) {
        const double a = start + k * step;
        corners.emplace_back(base.point.x + far * std::cos(a), base.point.y + far * std::sin(a));
    }
    return corners;
}

// Returns an open arc of n + 1 corners over half a turn, bulging towards the base direction. The
// straight side back through the base point is not repeated here; it appears when the caller
// closes the ring.
std::vector<Location2> halfRoundPostCorners(const PostBaseLine& base, double radiusFine, int32_t sides)
{
    std::vector<Location2> corners;
    if (sides <= 0 || radiusFine <= 0.0) {
        return corners;
    }
    const int32_t n = std::min(sides, kMaxPostSides);
    const bool odd = n % 2 != 0;
    // An odd count spreads n - 1 steps over the half turn, because its first and last sides are
    // only half as long. A count of 1 leaves no step at all and returns nothing, which avoids
    // dividing by zero.
    const int32_t m = odd ? n - 1 : n;
    if (m <= 0) {
        return corners;
    }
    const double step = std::numbers::pi / m;
    const double r = radiusFine * gFineIncrement;
    const double far = r / std::cos(step / 2.0);
    // The right-hand normal of the base line.
    const double theta0 = std::atan2(-base.direction.x, base.direction.y);
    auto at = [&](double radius, double angle) {
        corners.emplace_back(base.point.x + radius * std::cos(angle), base.point.y + radius * std::sin(angle));
    };
    if (!odd) {
        for (int32_t j = 0; j <= n; ++j) {
            at(far, theta0 + j * step);
        }
    } else {
        // The two end corners sit on the circle itself and the rest outside it. For n = 3, r = 1,
        // the point at the origin and direction (1, 0), theta0 is -90 degrees and the corners are
        // (0,-1), (1,-1), (1,1), (0,1).
        at(r, theta0);
        for (int32_t j = 0; j <= n - 2; ++j) {
            at(far, theta0 + step / 2.0 + j * step);
        }
        at(r, theta0 + std::numbers::pi);
    }
    return corners;
}

void buildRoundPost(plan3D* model, drawingContext* context, FaceObject* owner, int32_t kind, int32_t objectNumber,
                    const PostBaseLine& base, double bottom, double top, double radiusFine, int32_t sides,
                    uint32_t options, const SlopedBaseLine* slope, double slopedBottom, double slopedTop)
{
    const std::vector<Location2> corners = roundPostCorners(base, radiusFine, sides);
    if (corners.empty()) {
        return;
    }
    if (model != nullptr) {
        // Declared outside the condition so that the scope, when wanted, lasts until the strip is
        // complete.
        std::unique_ptr<ScopedPlan3DFaceBuild> scope;
        if ((options & kPostNoCleanUp) == 0) {
            scope = std::make_unique<ScopedPlan3DFaceBuild>(*model);
        }
        double from = bottom;
        double to = top;
        uint32_t stripOptions = (options & kPostBottomCap) != 0 ? kStripBottomCap : 0;
        // With a slope the level bottom is replaced by slopedBottom, to which buildFaceStrip adds
        // the rise at each corner. The top keeps its level value unless kPostTopFollowsSlope is
        // set. A plan drawing uses neither heights nor slope.
        if (slope != nullptr) {
            from = slopedBottom;
            if ((options & kPostTopFollowsSlope) != 0) {
                to = slopedTop;
                stripOptions |= kStripTopFollowsSlope;
            }
        }
        buildFaceStrip(*model, corners.data(), int32_t(corners.size()), from, to, true, stripOptions, objectNumber,
                       kind, nullptr, false, slope, owner);
        return;
    }
    if (context != nullptr) {
        fillPostOutline(*context, corners);
    }
}

void buildHalfRoundPost(plan3D* model, drawingContext* context, double bottom, double top, double radiusFine,
                        int32_t sides, bool bottomCap, int32_t kind, int32_t objectNumber, FaceObject* owner,
                        const PostBaseLine& base)
{
    const std::vector<Location2> corners = halfRoundPostCorners(base, radiusFine, sides);
    if (corners.empty()) {
        return;
    }
    if (model != nullptr) {
        ScopedPlan3DFaceList scope(*model);
        std::vector<int16_t> parts(corners.size(), 0);
        // The strip is closed so that the flat side of the half round gets its wall too.
        buildFaceStrip(*model, corners.data(), int32_t(corners.size()), bottom, top, true,
                       bottomCap ? kStripBottomCap : 0, objectNumber, kind, parts.data(), false, nullptr, owner);
        // Runs after the strip is built and while the face list scope is still open.
        model->cleanUpFaces(false, -1.0, nullptr, nullptr);
        return;
    }
    if (context != nullptr) {
        fillPostOutline(*context, corners);
    }
}

// Makes a face with all its edges drawn and hands it to the model; setting the vertices is left to
// the caller. Null means a vertex count below one or that the model refused the face.
Face* newFace(plan3D& model, FaceObject* owner, int32_t objectNumber, int32_t vertexCount, int32_t kind,
              int32_t partIndex)
{
    if (vertexCount < 1) {
        return nullptr;
    }
    auto made = std::make_unique<Face>(vertexCount);
    // The plain pointer is taken before the move, since made is empty afterwards. It stays usable
    // because ownership moves without moving the face.
    Face* face = made.get();
    drawEveryEdge(*face);
    if (model.appendFace(std::move(made)) < 0) {
        return nullptr;
    }
    model.registerFace(*face, objectNumber, kind, partIndex, owner, true);
    return face;
}

// The outline is always treated as closed, and openingEdge names the edge from point i to the next
// one. An index that matches no edge gives walls without a hole.
int32_t buildOpeningWallFaces(plan3D& model, const Location2* points, int32_t count, double bottom, double top,
                              int32_t openingEdge, double openingBottom, double openingTop, int32_t objectNumber,
                              int32_t kind, int32_t partIndex, FaceObject* owner)
{
    if (points == nullptr || count < 2) {
        return 0;
    }
    int32_t built = 0;
    auto band = [&](const Location2& a, const Location2& b, double from, double to) {
        // A band without height is left out instead of becoming a degenerate face.
        if (to <= from) {
            return;
        }
        const Location3 corners[4] = {{a, to}, {a, from}, {b, from}, {b, to}};
        Face* face = model.addPolygonFace(corners, nullptr, 4, false, objectNumber, kind, partIndex, owner, false);
        if (face != nullptr) {
            face->setFlag(Face::kTwoSided, 0);
            face->setFlag(Face::kPickBothSides, 0);
            ++built;
        }
    };
    for (int32_t i = 0; i < count; ++i) {
        const Location2& a = points[i];
        const Location2& b = points[(i + 1) % count];
        if (i != openingEdge) {
            band(a, b, bottom, top);
            continue;
        }
        // Below and above the hole.
        if (openingBottom > bottom) {
            // For a wall from 0 to 10 with an opening from 3 to 7, the bands are 0 to 3 and 7 to
            // 10. The min and max keep a band inside the wall when the opening reaches beyond it.
            band(a, b, bottom, std::min(openingBottom, top));
        }
        if (openingTop < top) {
            band(a, b, std::max(openingTop, bottom), top);
        }
    }
    return built;
}

Location3 segmentMidPoint(const Location3& start, const Location3& end)
{
    return {(start.x + end.x) / 2.0, (start.y + end.y) / 2.0, (start.z + end.z) / 2.0};
}

// Cuts each face in the model's build list by the plane through the point and returns how many
// faces were shortened or removed. Removed entries become null in both the build list and the face
// list, so indices held elsewhere do not shift and later walks must skip nulls.
int32_t cutBuildListByPlane(plan3D& model, const Location3& point, const Vector3& cutDirection)
{
    // A single vertex is enough here, because the plane is given by that point and the normal set
    // explicitly, which is the cut direction reversed.
    Face cutter(1);
    cutter.getVertices()[0] = point;
    Vector3 normal(cutDirection);
    normal.ensureNormalized();
    Vector3 reversed(Location3(0.0, 0.0, 0.0), Location3(-normal.dx, -normal.dy, -normal.dz));
    reversed.ensureNormalized();
    cutter.setNormal(reversed);
    std::vector<std::unique_ptr<Face>>& faces = model.getFaces();
    std::vector<Face*>& built = model.getBuildList();
    int32_t changed = 0;
    for (Face*& entry : built) {
        Face* face = entry;
        if (face == nullptr) {
            continue;
        }
        int32_t side = 0;
        Face* piece = face->splitByFace(cutter, nullptr, &side, 0x1);
        const int32_t slot = face->mListIndex;
        // Tells who owns the face: if its slot in the model really holds this pointer, the slot's
        // reset frees it; otherwise it has to be deleted directly. Doing both would free it twice.
        const bool inList = slot >= 0 && size_t(slot) < faces.size() && faces[size_t(slot)].get() == face;
        if (piece == nullptr && side == 0) {
            // Wholly on the kept side: it stays as it is.
            continue;
        }
        ++changed;
        if (piece != nullptr) {
            // The piece inherits the slot number, so neighbour links to the old face now lead to
            // the piece.
            piece->mListIndex = slot;
            piece->setEdgeDrawn(piece->getVertexCount() - 1, true);
            piece->updateBounds();
            entry = piece;
            if (inList) {
                faces[size_t(slot)].reset(piece);
            } else {
                delete face;
            }
            continue;
        }
        // Wholly on the removed side: its neighbours draw the shared edge.
        entry = nullptr;
        for (const std::unique_ptr<Face>& other : faces) {
            if (other == nullptr || other.get() == face) {
                continue;
            }
            std::vector<int32_t>& links = other->getAdjacent();
            for (size_t e = 0; e < links.size(); ++e) {
                // The slot check matters because -1 also means no neighbour: without it, removing
                // a face that has no slot would match every free edge and turn it on.
                if (links[e] == slot && slot >= 0) {
                    links[e] = -1;
                    other->setEdgeDrawn(int32_t(e), true);
                }
            }
        }
        if (inList) {
            faces[size_t(slot)].reset();
        } else {
            delete face;
        }
    }
    return changed;
}

// The symbol has to be built before the cut, which works on the model's build list, and both
// happen within one scope. An empty builder is skipped.
void buildClippedSymbolFaces(plan3D& model, const std::function<void(plan3D&)>& buildSymbol,
                             const Location3& cutPoint, const Vector3& cutDirection)
{
    ScopedPlan3DFaceList scope(model);
    if (buildSymbol) {
        buildSymbol(model);
    }
    cutBuildListByPlane(model, cutPoint, cutDirection);
}

void buildClippedSymbolFaces(drawingContext& context, const std::function<void(drawingContext&)>& drawSymbol,
                             const Location2& placement, const Location2& cutDirection, double firstSize,
                             double secondSize)
{
    const double length = std::hypot(cutDirection.x, cutDirection.y);
    // The negated comparison refuses a NaN length as well as zero, so the direction can be divided
    // by it.
    if (!drawSymbol || !(length > 0.0)) {
        return;
    }
    const Location2 along(cutDirection.x / length, cutDirection.y / length);
    const Location2 across(-along.y, along.x);
    auto corner = [&](double a, double b) {
        return Location2(placement.x + along.x * a + across.x * b, placement.y + along.y * a + across.y * b);
    };
    // The sizes are half extents around the placement point, the first along the cut direction and
    // the second across it. Placement (10, 5), direction (0, 2) and sizes 3 and 1 give the corners
    // (11,2), (11,8), (9,8), (9,2).
    const std::vector<Location2> region = {corner(-firstSize, -secondSize), corner(firstSize, -secondSize),
                                           corner(firstSize, secondSize), corner(-firstSize, secondSize)};
    // Must stay a named local: the clip has to hold until drawSymbol has returned.
    const drawingContext::clipRegionSelector clip(context, region);
    drawSymbol(context);
}

namespace {

// Corners closer than this (model units) are one corner for the edge pass:
// the faces of one builder share their corners exactly, so the grid only
// has to absorb rounding.
constexpr double kOutlineCornerGrid = 1.0 / 4096.0;
// Two faces whose normals turn this little lie in one plane, and this close
// to a half turn back to back.
constexpr double kOnePlaneDegrees = 0.03;

using OutlineCornerKey = std::array<long long, 3>;

// Whole grid numbers compare exactly, which a map key needs. A coordinate of 1.0 becomes 4096, and
// so does 1.00005, which scales to about 4096.2.
OutlineCornerKey outlineCornerKey(const Location3& p)
{
    return {std::llround(p.x / kOutlineCornerGrid), std::llround(p.y / kOutlineCornerGrid),
            std::llround(p.z / kOutlineCornerGrid)};
}

} // namespace

// Decides for each edge of the faces from index first onwards whether it is drawn, overwriting the
// earlier setting. Two passes are needed because an edge can only be judged once the edges of all
// the faces are known. An edge shared by two faces is visited from both, so a box with all its
// edges showing returns 24, not 12.
int32_t markOutlineEdges(plan3D& model, size_t first)
{
    std::vector<std::unique_ptr<Face>>& faces = model.getFaces();
    // Each edge of the set by its two corners, from its start to its end.
    std::map<std::pair<OutlineCornerKey, OutlineCornerKey>, std::pair<size_t, int32_t>> edges;
    for (size_t i = first; i < faces.size(); ++i) {
        const Face* face = faces[i].get();
        if (face == nullptr) {
            continue;
        }
        const int32_t n = face->getVertexCount();
        for (int32_t e = 0; e < n; ++e) {
            const auto key = std::make_pair(outlineCornerKey(face->getVertex(e)),
                                            outlineCornerKey(face->getVertex((e + 1) % n)));
            // If several faces run along the same edge in the same direction, the first one stays.
            edges.try_emplace(key, i, e);
        }
    }
    int32_t drawn = 0;
    for (size_t i = first; i < faces.size(); ++i) {
        Face* face = faces[i].get();
        if (face == nullptr) {
            continue;
        }
        const int32_t n = face->getVertexCount();
        const Location3 normal = Location3(face->getNormal().dx, face->getNormal().dy, face->getNormal().dz).normalized();
        for (int32_t e = 0; e < n; ++e) {
            // The face across the edge runs along it the other way.
            const auto across = edges.find(std::make_pair(outlineCornerKey(face->getVertex((e + 1) % n)),
                                                          outlineCornerKey(face->getVertex(e))));
            // An edge with no face running the other way is a border and is always drawn.
            bool outline = true;
            if (across != edges.end()) {
                Face& other = *faces[across->second.first];
                const int32_t otherEdge = across->second.second;
                const Location3 turned =
                    Location3(other.getNormal().dx, other.getNormal().dy, other.getNormal().dz).normalized();
                // Rounding can push the dot product of two unit normals slightly past 1, where
                // acos returns NaN; the clamp prevents that.
                const double angle = std::acos(std::clamp(normal.dot(turned), -1.0, 1.0)) * 180.0 / std::numbers::pi;
                const bool smooth = angle < creaseThresholdOfKind(static_cast<int32_t>(face->mKind), false);
                // Hidden are bends below the crease threshold of this face's kind and pairs lying
                // back to back. At 179.99 degrees the remainder of 0.01 is under 0.03, so the edge
                // is not drawn.
                outline = !smooth && 180.0 - angle >= kOnePlaneDegrees;
                // Faces along a smooth bend are each other's neighbours: a
                // view shades the bend smooth and draws it where it turns
                // away on screen.
                if (smooth && angle >= kOnePlaneDegrees && face->getNeighbour(e) == -1 &&
                    other.getNeighbour(otherEdge) == -1) {
                    // Both sides are linked together and only when both are free, so existing
                    // links survive and the later visit from the other face finds the pair already
                    // joined. Faces in one plane are not linked.
                    face->setNeighbour(e, other.mListIndex);
                    other.setNeighbour(otherEdge, face->mListIndex);
                    face->setFlag(Face::kNeighboursValid, 1);
                    other.setFlag(Face::kNeighboursValid, 1);
                }
            }
            face->setEdgeDrawn(e, outline);
            drawn += outline ? 1 : 0;
        }
    }
    return drawn;
}
