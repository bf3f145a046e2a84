#pragma once
// The face builders that walls, railings, stairs, cabinets and other objects
// share: vertical strips of quads along a point list, prisms from a polygon
// and an extrusion vector, round and half-round posts (built in 3D or drawn
// in plan), single faces, and faces of a symbol cut away by a plane. Every
// face goes into a floor's plan3D with the builder's object number, kind,
// part number and owner.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Vector3.h"

class Face;
class FaceObject;
class drawingContext;
class plan3D;
class transform3;

// The surface of its object that the quads being built belong to; openings
// set it while they build, 255 when unset.
extern uint8_t gCurrentSurfaceIndex;

// A base line that heights slope along: a point, a unit direction and the
// rise per unit of distance along it from the point.
struct SlopedBaseLine {
    Location2 point;
    Location2 direction{1.0, 0.0};
    double slope = 0.0;
    // The rise at a plan point: the slope times its distance along the line.
    double riseAt(const Location2& p) const
    {
        return slope * ((p.x - point.x) * direction.x + (p.y - point.y) * direction.y);
    }
};

// Where a post stands and which way its base line runs (a unit direction).
struct PostBaseLine {
    Location2 point;
    Location2 direction{1.0, 0.0};
};

// Option bits of buildFaceStrip.
constexpr uint32_t kStripBottomCap = 0x1;
constexpr uint32_t kStripTopCap = 0x2;
constexpr uint32_t kStripTextureTurned = 0x4;
constexpr uint32_t kStripTopFollowsSlope = 0x10;

// Vertical quads along the points from the bottom to the top height (one more
// from the last point back to the first when closed), with the caps the
// options ask for. Each quad takes its part number from edgeParts (0 without
// it). With a sloped base line the bottom heights rise along it, and with
// kStripTopFollowsSlope the top heights as well.
void buildFaceStrip(plan3D& model, const Location2* points, int32_t count, double bottom, double top, bool closed,
                    uint32_t options, int32_t objectNumber, int32_t kind, const int16_t* edgeParts, bool reverse,
                    const SlopedBaseLine* slope, FaceObject* owner);

// Option bit of buildPrismFaces: the faces get the texture-turned byte.
constexpr uint32_t kPrismTextureTurned = 0x1;
// The part numbers of a prism's faces: side i takes entry i, the base entry
// n + 1 and the moved polygon entry n + 2 (0 past the table).
int32_t prismPartIndex(int32_t entry);

// A prism over the polygon: each point moves by the first side vector when
// it lies in the near half along the extrusion, else by the second (by the
// extrusion vector itself when both are zero); both point sets go through the
// transform when one is given. Nothing for an extrusion shorter than 0.01.
// Answers the number of faces built.
int32_t buildPrismFaces(plan3D& model, const Location3* polygon, int32_t count, const Vector3& extrusion,
                        const Location3& firstSide, const Location3& secondSide, int32_t objectNumber, int32_t kind,
                        const transform3* transform, FaceObject* owner, uint32_t options, bool groupStep);

// Most sides a post is built with.
constexpr int32_t kMaxPostSides = 16;
// Option bits of buildRoundPost.
constexpr uint32_t kPostBottomCap = 0x1;
constexpr uint32_t kPostTopFollowsSlope = 0x2;
constexpr uint32_t kPostNoCleanUp = 0x4;

// The corners of a round post of the radius (fine units) and side count
// (at most 16): flats touching the circle, the first corner half a step
// before the base line's direction. Empty for a radius of 0.
std::vector<Location2> roundPostCorners(const PostBaseLine& base, double radiusFine, int32_t sides);
// The corners of a half-round post from the base line's right-hand normal
// round to its opposite; empty for no sides or no radius.
std::vector<Location2> halfRoundPostCorners(const PostBaseLine& base, double radiusFine, int32_t sides);

// A round post: into the model as a closed strip (in a clean-up scope of its
// own unless kPostNoCleanUp), else, with only a context, drawn filled in
// plan. With a sloped base line its bottom is slopedBottom following the
// slope, and with kPostTopFollowsSlope its top is slopedTop following it.
void buildRoundPost(plan3D* model, drawingContext* context, FaceObject* owner, int32_t kind, int32_t objectNumber,
                    const PostBaseLine& base, double bottom, double top, double radiusFine, int32_t sides,
                    uint32_t options, const SlopedBaseLine* slope, double slopedBottom, double slopedTop);
// A half-round post, into the model (cleaned up) or drawn in plan.
void buildHalfRoundPost(plan3D* model, drawingContext* context, double bottom, double top, double radiusFine,
                        int32_t sides, bool bottomCap, int32_t kind, int32_t objectNumber, FaceObject* owner,
                        const PostBaseLine& base);

// A face of n vertices (all at the origin, every edge drawn) filed in the
// model with the owner, object number, kind and part; null when it cannot be
// filed.
Face* newFace(plan3D& model, FaceObject* owner, int32_t objectNumber, int32_t vertexCount, int32_t kind,
              int32_t partIndex);

// The faces of a wall outline with a hole in one edge (a fireplace's
// opening): vertical faces along the points (closed) from the bottom to the
// top, and along the edge of the opening's index only the faces below the
// hole (when it starts above the bottom) and above it (when it ends below
// the top). Answers the number of faces built.
int32_t buildOpeningWallFaces(plan3D& model, const Location2* points, int32_t count, double bottom, double top,
                              int32_t openingEdge, double openingBottom, double openingTop, int32_t objectNumber,
                              int32_t kind, int32_t partIndex, FaceObject* owner);

// The middle of a segment.
Location3 segmentMidPoint(const Location3& start, const Location3& end);

// Cuts the faces of the open build list by the plane through the point whose
// normal is the cut direction: what lies on the side the direction points to
// is kept, the rest goes.
// A cut face is replaced by its kept piece (in its list slot), whose last
// edge, the cut, is drawn; a face wholly on the removed side leaves its slots
// empty and its neighbours lose their links to it. Answers the number of
// faces cut or removed.
int32_t cutBuildListByPlane(plan3D& model, const Location3& point, const Vector3& cutDirection);

// Builds a symbol's faces (buildSymbol) in a face-list scope of the model and
// cuts them by the plane as cutBuildListByPlane does.
void buildClippedSymbolFaces(plan3D& model, const std::function<void(plan3D&)>& buildSymbol,
                             const Location3& cutPoint, const Vector3& cutDirection);
// The plan form: the symbol draws itself (drawSymbol) inside the rectangle
// round the placement point that reaches the first size either way along the
// cut direction and the second size either way across it; nothing of it is
// drawn outside.
void buildClippedSymbolFaces(drawingContext& context, const std::function<void(drawingContext&)>& drawSymbol,
                             const Location2& placement, const Location2& cutDirection, double firstSize,
                             double secondSize);

// The edge pass over one object's new faces, those from index first to the
// end of the model's face list: an edge is drawn where the set's surface
// ends (no face of the set runs back along it) or folds (the face across it
// turns away by its kind's crease angle or more); an edge inside one plane,
// along a smooth bend or between faces back to back is hidden, and the
// faces along a smooth bend become each other's neighbours there. Answers
// the number of edges drawn.
int32_t markOutlineEdges(plan3D& model, size_t first);
