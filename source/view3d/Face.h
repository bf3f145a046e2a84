#pragma once
// A planar polygon of the 3D model: its vertices, one edge-visibility flag and
// one neighbour per vertex (the edge from that vertex to the next), two ids
// that adjacency records copy, the bounds and plane normal derived from the
// vertices, and the pattern space its material pattern is laid out in.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class FaceObject;
class genPlanInfo;
class lobject;
class matDesc;
class segment3;
class devTrans3;
class camera;
class pvector;
struct PlaneCrossing;
struct FacePlane;
class viewScene;
class Draw3DContext;
class pvector3;

#include "foundation/BoundingBox.h"
#include "foundation/Location2.h"
#include "foundation/HeapOptional.h"
#include "foundation/Location3.h"
#include "foundation/Vector3.h"
#include "foundation/rgbColor.h"
#include "foundation/transform3.h"
#include "view3d/FaceTexCoords.h"

// How a face's material pattern is laid out: the two coordinates that serve
// as u and v (0 x, 1 y, 2 z), the rotation that lays an oblique face flat
// (used when mUseProjection is set), the offsets that continue a
// neighbour's pattern, and the (u, v) of each vertex.
struct AdjacencyMaterialInfo {
    int16_t mUseProjection = 0;
    int16_t mUAxis = 0;
    int16_t mVAxis = 0;
    double mUOffset = 0.0;
    double mVOffset = 0.0;
    transform3 mProjection;
    std::vector<std::pair<double, double>> mCoords;
};

// The stored fields of a face; Face adds its owner and the operations.
struct FaceRecord {
    // How many per-face switch bytes a face carries.
    static constexpr int kFlagByteCount = 24;
    static constexpr uint8_t kNoSwitchedEdge = 255;

    // Projected plane a x + b y + c z = const; c is the facing sign.
    double mProjectedPlane[3] = {0.0, 0.0, 0.0};
    // Maximum x, y, z then minimum x, y, z of the projected vertices.
    double mProjectedBounds[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

protected:
    // The vertices and their images, beside the projected plane and bounds:
    // projecting a face reads and writes these together, so they share as
    // few cache lines as can be.
    std::vector<Location3> mVertices;
    std::vector<Location3> mProjected;
    // Where Face keeps its owner, here beside the rest of what a view's
    // collection reads of every face. A record copy leaves it alone: Face
    // joins and leaves owners' face sets itself.
    struct OwnerSlot {
        FaceObject* owner = nullptr;
        OwnerSlot() = default;
        OwnerSlot(const OwnerSlot&) {}
        OwnerSlot& operator=(const OwnerSlot&) { return *this; }
        ~OwnerSlot() = default;
    };
    OwnerSlot mOwnerSlot;

public:
    // The view transform the projected data was computed with.
    uint8_t mProjectionStamp = 0;
    // One bit per cached view slot of the floor's model.
    uint8_t mHiddenInView = 0;
    uint8_t mCopiedInView = 0;
    uint8_t mFlagBytes[kFlagByteCount] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};

    int32_t mId1 = -1;
    int32_t mId2 = -1;

    // Drawn edges (see isEdgeHidden()).
    uint32_t mEdgeFlags = 0;
    // The marked edge whose drawn flag follows the model's mode bit 0.
    uint8_t mSwitchedEdge = kNoSwitchedEdge;
    // Which surface of its object the face belongs to; 255 = none.
    uint8_t mSurfaceIndex = 0;
    // The material part of the source object; -1 = none.
    int16_t mMaterialPart = -1;

    // What the face belongs to and how it is coloured: its surface kind,
    // its material (see getMaterial()), the number of its object in the plan
    // (for a piece, the list index of the face it came from), which part of
    // that object it is, and the floor it was built for.
    uint32_t mKind = 0;
    int32_t mObjectNumber = -1;
    int32_t mFloor = 0;
    int16_t mMaterialIndex = static_cast<int16_t>(0x8000);
    int32_t mPartIndex = 0;
    int16_t mLayerIndex = 0;
    bool mSide = false;
    bool mGlass = false;
    // The shade level (bits 0-6) and the deletion tool's Ctrl mark (bit 7).
    uint8_t mShadeFlags = 0;
    bool mExplicitMaterial = false;
    // Distances along the wall count from its other end.
    bool mFromOtherEnd = false;
    // The face came through a reference item of its plan3D.
    bool mReferenced = false;
    bool mReferencedAgain = false;
    // The two glazing marks.
    bool mGlazingMarkA = false;
    bool mGlazingMarkB = false;

    // Built from plan objects: the face's slot in its plan3D list, the byte
    // tag its builder gives, the material category and the material number
    // its builder recorded, and the side code of box-shaped owners (else the
    // outline edge it stands on).
    int32_t mListIndex = -1;
    uint8_t mTag = 0;
    int32_t mCategory = 0;
    int32_t mBuilderMaterial = 0;
    int32_t mSideCode = 0;
    int16_t mOption = 0;
    bool mBottom = false;
    // Side faces of an outline: sharp corners at their start and end, or a
    // smooth join with the previous and next side face (their list slots).
    bool mSharpStart = false;
    bool mSharpEnd = false;
    bool mSmooth = false;
    int32_t mPrevSide = -1;
    int32_t mNextSide = -1;

    // The face's material draws a pattern; its pattern coordinates have been
    // worked out; it is seen from its back (the pattern is mirrored); its
    // material pattern is turned by a right angle.
    bool mHasPatternMaterial = false;
    bool mPatternCalculated = false;
    bool mBackFacing = false;
    bool mRotate = false;

    // --- Faces of swept shapes ------------------------------------------------
    // The sweep's byte attribute; which pass of a sweep made the face (the
    // bounding rectangle of its profile, or the profile itself); made of an
    // open profile; swept along a steep path edge.
    uint8_t mSweepAttribute = 0;
    bool mBoxPass = false;
    bool mProfilePass = false;
    bool mOpenProfile = false;
    bool mVerticalSweep = false;
    // The line the face's texture frame is aligned with, once it has one.
    bool mTextureAligned = false;
    Location3 mTextureLineStart;
    Location3 mTextureLineDirection;

protected:
    std::vector<int32_t> mAdjacent;
    // The pattern space and the texture and pattern coordinates, made on
    // demand and held in blocks of their own: together they are larger than
    // the rest of the record, and the projection and collection of a view,
    // which walk every face, never read them.
    HeapOptional<AdjacencyMaterialInfo> mAdjacency;
    HeapOptional<FaceTexCoords> mTexCoords;
    BoundingBox mBounds;
    double mWorldBounds[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    Vector3 mNormal;

public:
    // --- Wall layer faces -------------------------------------------------------
    // The material slot of a wall layer face; -1 before classification.
    int16_t mMaterialSlot = -1;
    // The face is the wall's visible surface on side 0, on side 1; an inner
    // face (an end or cut face of an inner layer); a plain face (not a wall
    // surface); a surface face (either side).
    bool mSurfaceSide0 = false;
    bool mSurfaceSide1 = false;
    bool mInnerFace = false;
    bool mPlainFace = true;
    bool mSurfaceFace = false;
};

class Face : public FaceRecord {
public:
    // The tolerance of the geometric tests on faces: 1000 times the
    // machine epsilon of a double.
    static constexpr double eps = 1000.0 * 2.220446049250313e-16;
    // Roles of the switch bytes the face code reads (by index, 0-based).
    enum FlagByte : int {
        kDeletedInView = 0,
        kUpperFloor = 2,
        kMovedBySort = 3,
        kSpecialPen = 4,
        kNoCleanUp = 6,
        kOwnMaterial = 7,
        kViewPiece = 8,
        kCutPiece = 9,
        kNeighboursValid = 10,
        kTextureTurned = 11,
        kTwoSided = 13,
        kFromFarEnd = 14,
        kPickBothSides = 16,
        kTextureSet = 18,
        kPatternSet = 19,
        kPatternProjected = 20,
        kHiddenUnfiltered = 21,
        kHiddenFiltered = 22,
        kTextureValid = 23,
    };
    // Edges from this index on have no bit of their own in the edge flags.
    static constexpr int32_t kFlaggedEdges = 32;
    // The face kind whose edges beyond the flagged ones are hidden.
    static constexpr int32_t kKindHidingExtraEdges = 75;

    // A face for n vertices, all at the origin, every edge hidden, no
    // neighbours, ids -1.
    explicit Face(int32_t n);
    // A copy joins the owner's face set; destroying a face leaves it.
    Face(const Face& other);
    Face& operator=(const Face& other);
    ~Face();

    // The object part whose face set holds the face; null for none.
    FaceObject* getOwner() const { return mOwnerSlot.owner; }
    // The plan object of the owner; null for none.
    lobject* getOwnerObject() const;
    // Leaves the old owner's set and joins the new one's; nothing when the
    // owner is unchanged.
    void setOwner(FaceObject* owner);
    // Copies the face's kind, indices, material and builder switches and
    // takes the other face's owner; the geometry stays.
    void copyAttributes(const Face& other);

    int32_t getVertexCount() const { return static_cast<int32_t>(mVertices.size()); }
    // Flat pictures (kinds 90 and 113) draw an image, not a filled outline.
    bool isPictureFace() const { return mKind == 90 || mKind == 113; }
    // Direct access for builders that fill a fresh face; updateBounds()
    // (or resizeEdgeData()) then gives the per-edge data their count.
    std::vector<Location3>& getVertices() { return mVertices; }
    const std::vector<Location3>& getVertices() const { return mVertices; }
    // The vertex with bounds checking: std::out_of_range outside 0..n-1.
    const Location3& getVertex(int32_t i) const;
    // Gives the projected vertices and adjacency the length of the vertex
    // list (new entries zero points and -1).
    void resizeEdgeData();

    // --- Edge flags -------------------------------------------------------------
    // Edge e runs from vertex e to vertex e + 1 (the last one back to vertex
    // 0). Bit e of mEdgeFlags says it is drawn; an edge past the 32 flagged
    // ones is hidden for kind 75 and drawn for every other kind.
    bool isEdgeHidden(int32_t edge) const
    {
        return edge < kFlaggedEdges ? (mEdgeFlags & (1u << edge)) == 0 : mKind == kKindHidingExtraEdges;
    }
    bool isEdgeDrawn(int32_t edge) const { return !isEdgeHidden(edge); }
    // Nothing for edges without a bit of their own.
    void setEdgeDrawn(int32_t edge, bool drawn);

    // --- Neighbours -------------------------------------------------------------
    // The face across edge i (its list index in the same floor's model); -1
    // for none and for edges the face does not have.
    std::vector<int32_t>& getAdjacent() { return mAdjacent; }
    const std::vector<int32_t>& getAdjacent() const { return mAdjacent; }
    int32_t getNeighbour(int32_t edge) const
    {
        return edge >= 0 && size_t(edge) < mAdjacent.size() ? mAdjacent[size_t(edge)] : -1;
    }
    // Nothing for edges the face does not have.
    void setNeighbour(int32_t edge, int32_t face);

    // --- Switch bytes and per-view bits -------------------------------------------
    uint8_t getFlag(int index) const { return index >= 0 && index < kFlagByteCount ? mFlagBytes[index] : 0; }
    bool hasFlag(int index) const { return getFlag(index) != 0; }
    void setFlag(int index, uint8_t value)
    {
        if (index >= 0 && index < kFlagByteCount) {
            mFlagBytes[index] = value;
        }
    }
    bool isHiddenInView(int slot) const { return slot >= 0 && slot < 8 && (mHiddenInView >> slot & 1) != 0; }
    void setHiddenInView(int slot, bool on) { setViewBit(mHiddenInView, slot, on); }
    bool isCopiedInView(int slot) const { return slot >= 0 && slot < 8 && (mCopiedInView >> slot & 1) != 0; }
    void setCopiedInView(int slot, bool on) { setViewBit(mCopiedInView, slot, on); }
    void clearViewBits()
    {
        mHiddenInView = 0;
        mCopiedInView = 0;
    }

    // The pattern space, once it has been worked out; null before.
    const AdjacencyMaterialInfo* getAdjacencyMaterialInformation() const
    {
        return mAdjacency ? &*mAdjacency : nullptr;
    }
    AdjacencyMaterialInfo* getAdjacencyMaterialInformation() { return mAdjacency ? &*mAdjacency : nullptr; }
    // The pattern space, made empty when the face has none yet.
    AdjacencyMaterialInfo& createAdjacencyMaterialInformation();
    bool getPatternCalculated() const { return mPatternCalculated; }

    // --- Texture coordinates (FaceTexCoords.cpp) ---------------------------------------
    // Reported when a coordinate list does not have one pair per vertex.
    static constexpr int kTexCoordsMismatchMessage = 272032047;
    static constexpr int kPatternCoordsMismatchMessage = 272032048;
    const FaceTexCoords* getTexCoords() const { return mTexCoords ? &*mTexCoords : nullptr; }
    FaceTexCoords* getTexCoords() { return mTexCoords ? &*mTexCoords : nullptr; }
    // Makes the record for the vertex count when the face has none.
    FaceTexCoords& ensureTexCoords();
    // Drops the record; the coordinates are no longer valid.
    void dropTexCoords();
    // Stores one pair per vertex and the mapping size; an empty list does
    // nothing, a list of another length is reported and stores nothing.
    void setTexCoords(const std::vector<TexCoordPair>& pairs, double width, double height);
    // Stores the pattern pairs and works out the pattern's projection from
    // the normal; empty or mismatched lists as above.
    void setPatternCoords(const std::vector<TexCoordPair>& pairs);
    // The pairs as pattern coordinates, and turned by the material's texture
    // rotation as texture coordinates.
    void setTexCoordsRotated(const std::vector<TexCoordPair>& pairs, const genPlanInfo* settings, double width,
                             double height);
    // The distances of the vertices along the axis across the frame's
    // direction (direction x normal) and along the direction, both from the
    // frame's start, appended to the output.
    void planarCoords(const pvector3& frame, std::vector<TexCoordPair>& output) const;
    // A planar texture mapping along the frame's direction turned about the
    // normal by the material's texture rotation.
    void mapPlanar(const pvector3& frame, uint8_t mappingKind, const genPlanInfo* settings);
    void mapPlanarPattern(const pvector3& frame);
    void mapPlanarBoth(const pvector3& frame, const genPlanInfo* settings);
    // Rescales u and/or v of the texture coordinates to 0..1 over their
    // range; a coordinate without a range stays as it is.
    void normalizeTexCoords(bool inU, bool inV);
    // The material's texture rotation in radians; 0 without a material.
    double materialTextureAngle(const genPlanInfo* settings) const;

    // --- Geometry ----------------------------------------------------------------
    // The unit normal of the vertices: seen from the side it points to, they
    // run clockwise. Its length is 1, or 0 (with a zero direction) for a
    // face without area; the normalised flag is set.
    Vector3 computeNormal() const;
    // Recomputes the world bounds (in units and in eighths) and the normal.
    void updateBounds();

    const BoundingBox& getBounds() const { return mBounds; }
    // Maximum x, y, z then minimum x, y, z of the vertices, in eighths of a
    // unit.
    const double* getWorldBounds() const { return mWorldBounds; }
    const Vector3& getNormal() const { return mNormal; }
    // The unit normal.
    Vector3 getUnitNormal() const { return mNormal.unitVector(); }
    // The mean of the vertices; the origin for a face without vertices.
    Location3 getCentroid() const;
    // The thickness of the vertices along the normal; 0 below four vertices.
    double getPlanarSpread() const;
    // Whether three of the vertices are not collinear.
    bool hasArea() const;
    bool isPerpendicularTo(const Vector3& v) const;
    // Whether the point lies on the side the normal points away from.
    bool isBehind(const Location3& p) const;
    // The signed distance of the point from the face's plane, positive on
    // the side the normal points to; 0 for a face without vertices.
    double planeDistance(const Location3& p) const;

    // Moving leaves the bounds to the caller (updateBounds()).
    void moveBy(const Vector3& v);
    void offsetAlongNormal(double distance);

    // --- Vertex editing: every edge keeps its drawn flag and neighbour ---------------
    // Inserts a vertex after vertex `index` (negative counts as 0), or
    // appends it when `index` is the vertex count; both halves of a split
    // edge keep its flag.
    void insertVertex(int32_t index, const Location3& point, int32_t adjacency);
    // Removes vertex i; the edge that joins its neighbours is drawn when
    // either edge it replaces was.
    void removeVertex(int32_t i);
    // Reverses the vertex order, keeping every edge flag and neighbour with
    // its edge; the normal turns round.
    void reverse();
    // Reverses, then moves by the vector.
    void reverseAndMove(const Vector3& v);
    void clearVertices();
    // Takes the other face's vertices, neighbours and edge flags.
    void assignVertices(const Face& other);
    // Puts the projections of the segment's ends into edge `edge` when they
    // lie more than 0.9 x unitScale inside it, or moves a shared vertex
    // along a collinear neighbouring edge of the same drawn state; the part
    // spanning the segment gets `drawn` and, when the face has neighbour
    // links, `neighbour`. Answers bit 3 for a vertex put in at the segment's
    // start and bit 4 for one at its end. Hidden edges and faces of more
    // than 32 vertices are left alone (the latter reported).
    uint32_t insertEdgePoints(int32_t edge, const Location3& segmentStart, const Location3& segmentEnd,
                              int32_t neighbour, bool drawn, double unitScale);

    // --- Comparisons ------------------------------------------------------------------
    // Whether the vertices differ, whatever vertex the other face starts at.
    bool differsFrom(const Face& other) const;
    bool normalDiffers(const Face& other) const;
    bool isKind70To73() const { return mKind >= 70 && mKind <= 73; }
    bool isBlockSurfaceKind() const;

    // --- Projected data ------------------------------------------------------------------
    // The vertices after projection: screen x, screen y, depth.
    std::vector<Location3>& getProjected() { return mProjected; }
    const std::vector<Location3>& getProjected() const { return mProjected; }
    // Whether a screen point lies strictly inside the projected polygon.
    bool containsProjectedPoint(const Location2& p) const;
    // The depth of the projected plane under a screen point; NaN edge-on.
    double depthAt(double x, double y) const;
    // Rectangles are minimum x, minimum y, maximum x, maximum y.
    bool overlapsRect(const double rect[4], double margin) const;
    bool isInsideRect(const double rect[4]) const;
    // An axis-aligned rectangle inside the projected polygon; answers its
    // area (negative when empty). A polygon that is not convex (a wall face
    // round a doorway, a face with a hole) answers an empty one: the
    // rectangle between its outer corners would reach into its notches.
    double getInnerRect(double rect[4]) const;
    bool edgeMeetsRect(const double rect[4]) const;
    // Whether the other face hides this one completely.
    bool isOccludedBy(const Face& other) const;

    // The shade level in the low 7 bits of the shade byte.
    int getShadeLevel() const { return mShadeFlags & 0x7F; }
    void setShadeLevel(int level) { mShadeFlags = static_cast<uint8_t>((mShadeFlags & 0x80) | (level & 0x7F)); }

    // The face's material: with the own-list flag the entry of the owner's
    // material list at the face's number, else the plan's table entry; null
    // when there is none.
    const matDesc* getMaterial(const genPlanInfo* defaults) const;
    // The face's material as an index of the plan's table: materialIndex
    // itself without the own-material flag; with it, where the owner's
    // entry stands in the table, -1 when nowhere (reported).
    int32_t getMaterialIndex(const genPlanInfo* defaults) const;


    // --- Rays --------------------------------------------------------------------
    // How close two values of the face code count as equal.
    static constexpr double kTolerance = 2.220446049250313e-13;
    // Whether the ray (its start, and its offset as direction) meets the
    // face at or beyond its start; gives the point and its distance from the
    // start (either may be null). The face is taken as convex: a ray through
    // a vertex of the crossing level, or along the plane, misses.
    bool intersectRay(const segment3& ray, double* distance, Location3* point) const;

    // --- Projection into a view ------------------------------------------------------
    // Projects every vertex with the point transform (w = 0 gives the zero
    // point), spread over the OpenMP threads for faces of at least
    // kParallelProjectionVertices vertices (forking cost more than it saved at
    // every size the projection benchmark measured); then takes the view transform's
    // generation and works out the projected plane and bounds.
    static constexpr int32_t kParallelProjectionVertices = 262144;
    void projectParallel(const devTrans3& view, const transform3& points);
    // Nothing when the face was projected with the transform's generation.
    // In a perspective view a vertex with w <= 0 is behind the eye and keeps
    // its old projection: partly behind gives unbounded bounds, wholly
    // behind empty ones. The projected normal becomes zero.
    void projectPerspective(const devTrans3& view);
    // Newell's normal of the projected vertices, made unit; kept when it has
    // no length.
    void updateProjectedPlane();
    // The projected plane, then the bounds of the projected vertices.
    void updateProjectedBounds();
    double getProjectedMinX() const { return mProjectedBounds[3]; }
    double getProjectedMinY() const { return mProjectedBounds[4]; }
    double getProjectedMinZ() const { return mProjectedBounds[5]; }
    double getProjectedMaxX() const { return mProjectedBounds[0]; }
    double getProjectedMaxY() const { return mProjectedBounds[1]; }
    double getProjectedMaxZ() const { return mProjectedBounds[2]; }
    // Turns a flat picture face about the vertical through its centroid so
    // that its normal's plan direction points along the direction: mode 2
    // turns the face itself, any other mode a new copy (owned by the caller)
    // that keeps no list place, projection, view bits, marked edge or
    // neighbours.
    Face* rotateTowards(const pvector& direction, int mode);
    // Turns towards the eye of the view transform (from the eye's plan
    // point along the plan direction from the target back to the eye).
    Face* turnTowardsView(int mode, const devTrans3& view);
    // A copy (owned by the caller) turned along the camera's plan viewing
    // direction, turned further by the extra angle in degrees; without a
    // camera the face itself, unturned.
    Face* turnTowardsCamera(const camera* eye, double extraDegrees);

private:
    friend class FaceObject;
    // Forgets the owner without touching its set (the owner is clearing it).
    void detachOwner() { mOwnerSlot.owner = nullptr; }

    static void setViewBit(uint8_t& bits, int slot, bool on)
    {
        if (slot >= 0 && slot < 8) {
            bits = static_cast<uint8_t>(on ? bits | (1u << slot) : bits & ~(1u << slot));
        }
    }

public:
    // --- Cutting along another face's plane (FacePlaneCut.cpp) ---------------------
    // Fills the output with the crossings of p's outline with q's plane, in
    // pairs along the cut line; the number written (even), or 0 when p lies
    // in q's plane, nothing crosses or the capacity is too small.
    static int32_t findPlaneCrossings(const Face& p, const Face& q, PlaneCrossing* output, int32_t capacity);
    // A new face of the source's vertices first..last (wrapping) whose first
    // vertex is the start point and which is closed by the end point unless
    // closeWithoutEndPoint; the segment (two points, may be null) is the
    // visible part of the cut. Null when degenerate. The scene, when given,
    // numbers the piece.
    static Face* makeSubFace(const Face& source, int32_t first, int32_t last, const Location3& start,
                             const Location3& end, bool closeWithoutEndPoint, const Location3* segment,
                             int16_t mode, viewScene* scene);

    // --- Splitting and clipping (FaceClip.cpp) ------------------------------------
    // Splits the face along the other face's plane: answers the piece on the
    // side the other face's normal points away from (null without exactly
    // one cut), and, unless flags bit 0, puts the piece on the other side
    // into second. The side flag tells whether the face lies mostly on the
    // side the normal points to. Flags bit 1 makes the pieces in the second
    // sub-face mode. The face itself is not changed.
    Face* splitByFace(const Face& other, Face** second, int32_t* side, uint32_t flags) const;
    // Keeps the part on the side the plane's normal points to; false when
    // nothing is kept (also for a plane without a normal).
    bool clipByPlane(const FacePlane& plane);
    bool clipByPlanes(const std::vector<FacePlane>& planes);
    // Sets the normal of a face whose vertices cannot give one (a cutting
    // face of one vertex).
    void setNormal(const Vector3& normal) { mNormal = normal; }

    // --- The pen of the face's edges (FaceDrawing.cpp) ------------------------------
    struct EdgePen {
        int32_t layer = 0;
        uint16_t weight = 0;
        uint16_t style = 0;
        rgbColor colour;
        bool colourByLayer = true;
    };
    // Special faces take the special layer; others the owning object's
    // layer when the context draws with layer attributes, else black.
    EdgePen getEdgePen(const Draw3DContext& context, const genPlanInfo* settings) const;
};

// Whether two face kinds may be joined by the seam repair (the normals
// decide for vertical faces of kinds 77 and 79).
bool faceKindsAdjoin(int32_t kind1, int32_t kind2, const Vector3& normal1, const Vector3& normal2);
bool isKind114To117(int32_t kind);

// Whether a picking ray meets the face, and where.
bool faceIntersectRay(const Face& face, const segment3& ray, Location3& hit);
