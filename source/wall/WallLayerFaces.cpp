// The scene faces of a wall layer's solid: which of them are the wall's
// visible surfaces, and where those surfaces are split so that each room
// along the wall can finish its own stretch.
#include <TopoDS_Shape.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "foundation/Units.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "shape/ShapeFaces.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"

namespace {

// Faces within this angle of the wall's direction are its sides.
const double kCosSideFace = std::cos(0.3490658503988659);
// The mesh of straight walls' faces.
constexpr double kStraightWallPrecision = 1.0;
// A centroid this close to a wall end counts as at the end.
constexpr double kAtWallEnd = 1.1920928955078125e-07;

// The room types of super rooms, which never split a wall's surface.
bool splitsSurface(const room* beside)
{
    return beside != nullptr && beside->isValid() && beside->getRoomType() != 200 && beside->getRoomType() != 201;
}

} // namespace

// Compares the face's normal with the wall's left normal: a face within 20 degrees of either side
// (cosine above about 0.94) is a side face, anything else is an edge face. A top face with normal
// (0, 0, 1) gives g = 0 and takes the edge branch. The two side flags are set here but not
// cleared, so the face must arrive with both unset.
void WallLayerPiece::classifyFace(Face& face) const
{
    face.mMaterialSlot = -1;
    face.mPlainFace = true;
    face.mSurfaceFace = false;
    Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    const Vector3 normal = face.getUnitNormal();
    // Along a curved wall the normal turns: it is taken where the face is.
    const Location3 middle = face.getCentroid();
    const Vector2 right = wall->getRightNormalAt(Location2(middle.x, middle.y));
    // The left normal is the right one turned round.
    const double g = -(normal.dx * right.dx + normal.dy * right.dy);
    // A side face counts as a surface only on the outermost layer it looks out of: left on the
    // first layer, right on the last. The faces where two layers touch therefore get no flag and
    // stay plain.
    if (std::abs(g) > kCosSideFace) {
        if (g > 0.0 && isFirstLayer()) {
            face.mSurfaceSide0 = true;
        }
        if (g <= 0.0 && isLastLayer()) {
            face.mSurfaceSide1 = true;
        }
    } else {
        const bool singleLayer = isFirstLayer() && isLastLayer();
        // Edge faces go to side 0 on the first layer and to side 1 on the last layer of several,
        // so a middle layer's edges stay plain. A single layer is both first and last and has to
        // choose one side or none.
        if (isFirstLayer()) {
            bool decided = false;
            if (singleLayer) {
                const Location3 centre = face.getCentroid();
                int16_t end = 0;
                const double beyond = wall->getNearestEndDistance(Location2(centre.x, centre.y), end);
                // Away from the wall's ends a single layer's edge face gets no side at all:
                // decided is set with both flags left off. The tolerance grows with the wall,
                // about 0.00005 for a length of 400.
                if (beyond > kAtWallEnd * std::max(1.0, wall->getLength())) {
                    decided = true;
                } else if (WallVertex* vertex = wall->getEndVertex(end); vertex != nullptr) {
                    const Vector2 tangent = wall->getTangentAt(vertex->getLocation());
                    for (Wall* other : vertex->getWalls()) {
                        if (other == wall || decided) {
                            continue;
                        }
                        if (other->getVertexEnd(vertex) < 0) {
                            decided = true;
                            break;
                        }
                        const Vector2 otherTangent = other->getTangentAt(vertex->getLocation());
                        // A positive cross product means the other wall's direction lies to the
                        // left of this one's, and the end face then goes to side 1. If no wall at
                        // the vertex decides the matter, the face falls to side 0 below.
                        if (tangent.dx * otherTangent.dy - tangent.dy * otherTangent.dx > 0.0) {
                            face.mSurfaceSide1 = true;
                            decided = true;
                        }
                    }
                }
            }
            if (!decided) {
                face.mSurfaceSide0 = true;
            }
        }
        if (isLastLayer() && !singleLayer) {
            face.mSurfaceSide1 = true;
        }
    }
    if (face.mSurfaceSide0 || face.mSurfaceSide1) {
        face.mPlainFace = false;
        face.mSurfaceFace = true;
    }
}

// Extracts the faces of the solid, flags them, hands them to the scene, splits the surfaces at
// room boundaries and registers the result. Registration comes last because splitting shortens
// existing faces and appends new ones to the same list.
void WallLayerPiece::buildFaces(plan3D& scene)
{
    Wall* wall = getWall();
    if (wall == nullptr || mOwner == nullptr || !hasSolid()) {
        return;
    }
    const double precision =
        wall->isCurved() ? std::max(wall->getArcStep(), gFineIncrement) : kStraightWallPrecision * gRoundUnitsPerInch;
    std::vector<std::unique_ptr<Face>> made = extractShapeFaces(getSolid(), 1.0, 0, precision);
    std::vector<Face*> faces;
    bool anySurface = false;
    for (std::unique_ptr<Face>& face : made) {
        face->mObjectNumber = wall->getPlanIndex();
        face->mKind = static_cast<int16_t>(mOwner->getFaceKind());
        face->mLayerIndex = static_cast<int16_t>(mLayerIndex);
        classifyFace(*face);
        // The wall's room code reads the side a face looks into from its
        // side flag: set on side 0.
        face->mSide = face->mSurfaceSide0;
        if (!face->mSurfaceSide0 && !face->mSurfaceSide1) {
            face->mInnerFace = true;
        }
        anySurface = anySurface || face->mSurfaceFace;
        // The scene takes over the unique_ptr below, but the Face itself does not move, so these
        // raw pointers serve the splitting and registering that follow.
        faces.push_back(face.get());
    }
    // The faces are filed in the order made; split pieces follow them.
    for (std::unique_ptr<Face>& face : made) {
        scene.appendFace(std::move(face));
    }
    if (anySurface) {
        splitSurfacesAtRooms(scene, faces);
    }
    for (Face* face : faces) {
        const int16_t kind = face->mKind;
        scene.registerFace(*face, wall->getPlanIndex(), kind, 0, wall, true);
    }
}

// Collects the distances along the wall where one room gives way to the next, then cuts at each.
// The set keeps them ascending and drops exact duplicates, such as a boundary found from both
// sides of a single-layer part.
void WallLayerPiece::splitSurfacesAtRooms(plan3D& scene, std::vector<Face*>& faces) const
{
    Wall* wall = getWall();
    if (wall == nullptr || !scene.splitsWallSurfacesAtRooms()) {
        return;
    }
    std::set<double> positions;
    auto collect = [&](int16_t side) {
        std::vector<const RoomWallSide*> links;
        for (const RoomWallSide* link = wall->getRoomSides(side); link != nullptr; link = link->next) {
            if (splitsSurface(link->roomPtr)) {
                links.push_back(link);
            }
        }
        if (links.size() < 2) {
            return;
        }
        // The last link's end is no boundary between rooms and is left out: links ending at 120,
        // 300 and 480 give cuts at 120 and 300.
        for (size_t i = 0; i + 1 < links.size(); ++i) {
            if (links[i]->endVertex != nullptr) {
                positions.insert(wall->getDistanceAlong(links[i]->endVertex->getLocation()));
            }
        }
    };
    // The list numbers run opposite to the face flags: the first layer, whose faces are side 0,
    // reads list 1. A single layer reads both lists, and its surfaces on both sides are cut at the
    // positions from either.
    if (isFirstLayer()) {
        collect(1);
    }
    if (isLastLayer()) {
        collect(0);
    }
    for (const double position : positions) {
        splitSurfacesAt(scene, position, faces);
    }
}

void WallLayerPiece::splitSurfacesAt(plan3D& scene, double position, std::vector<Face*>& faces) const
{
    Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    // Read each time: the unit system may have changed since the last call.
    const double h = gFineIncrement;
    // The count is fixed before the loop because cut-off pieces are appended to the same vector.
    // They are not looked at again for this position but are for the next: a face from 0 to 480
    // cut at 120 leaves a piece from 120 to 480, which the cut at 300 then divides.
    const size_t count = faces.size();
    for (size_t i = 0; i < count; ++i) {
        Face& face = *faces[i];
        if (!face.mSurfaceFace) {
            continue;
        }
        std::vector<Location3>& vertices = face.getVertices();
        auto along = [wall](const Location3& p) { return wall->getDistanceAlong(Location2(p.x, p.y)); };
        bool below = false;
        bool above = false;
        for (const Location3& p : vertices) {
            const double d = along(p);
            below = below || d < position - h;
            above = above || d > position + h;
        }
        // A face must reach more than h past the position on both sides, otherwise the cut would
        // leave a sliver.
        if (!below || !above) {
            continue;
        }
        std::vector<Location3> cut;
        std::vector<double> distances;
        for (size_t k = 0; k < vertices.size(); ++k) {
            const Location3& p = vertices[k];
            const Location3& q = vertices[(k + 1) % vertices.size()];
            const double d1 = along(p);
            const double d2 = along(q);
            cut.push_back(p);
            distances.push_back(d1);
            // A new point is put in only where an edge strictly crosses the position: from 100 to
            // 140 with the cut at 120, t is 0.5. A vertex exactly on the position needs none, as
            // both pieces take it.
            if ((d1 < position && position < d2) || (d2 < position && position < d1)) {
                const double t = (position - d1) / (d2 - d1);
                cut.push_back(Location3(p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)));
                // The exact position is stored rather than measured again, so rounding cannot keep
                // the new point out of either piece.
                distances.push_back(position);
            }
        }
        auto copy = std::make_unique<Face>(face);
        std::vector<Location3> kept;
        std::vector<Location3> other;
        // Points on the cut go to both pieces, and walking them in order keeps the winding of the
        // original face in each.
        for (size_t k = 0; k < cut.size(); ++k) {
            if (distances[k] <= position) {
                kept.push_back(cut[k]);
            }
            if (distances[k] >= position) {
                other.push_back(cut[k]);
            }
        }
        vertices = kept;
        face.resizeEdgeData();
        face.updateBounds();
        copy->getVertices() = other;
        copy->resizeEdgeData();
        copy->updateBounds();
        Face* filed = copy.get();
        scene.appendFace(std::move(copy));
        faces.push_back(filed);
    }
}
