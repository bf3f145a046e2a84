#pragma once
// Corner boards and quoins: trim on the outside of the corner where two walls
// meet, one face along each wall's outer surface, from the walls' bottom to
// their top. The corner follows its two walls by their identities.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "model/LayerID.h"
#include "model/SmartID.h"
#include "model/lobject.h"
#include "model/managedObject.h"

class Document;
class Wall;
class plan;
class plan3D;
class Face;
class viewScene;
class transform;
class TovelView;

// A corner found near a point while placing: the two walls, the crossing of
// their surface lines and its distance from the point, and the two lines.
struct WallCornerCandidate {
    Wall* walls[2] = {nullptr, nullptr};
    Location2 point;
    double distance = 0.0;
    pvector lines[2];
};

class wallCorner : public lobject, public ManagedObject {
public:
    static constexpr const char* kClassName = "wallCorner";
    static constexpr int16_t kType = 76;
    static constexpr int32_t kTypeNameString = 6076;
    // The built-in layer corners lie on by default.
    static constexpr int32_t kDefaultLayer = -37;
    // Styles: a corner board, one whose width alternates by course, and the
    // three kinds of quoins.
    static constexpr int16_t kBoard = 1;
    static constexpr int16_t kAlternatingBoard = 2;
    static constexpr int16_t kStaggeredQuoins = 3;
    static constexpr int16_t kUniformQuoins = 4;
    static constexpr int16_t kMirroredQuoins = 5;
    // Flag bits: the bottom and the top set by the user (height updates
    // leave them), and quoins starting on the other face.
    static constexpr int16_t kBottomSet = 0x1;
    static constexpr int16_t kTopSet = 0x2;
    static constexpr int16_t kOtherFaceFirst = 0x4;
    // A material number that takes the plan's default.
    static constexpr uint16_t kUnsetMaterial = 0x8000;
    // What creation makes: a corner board or quoins.
    static constexpr int kCreateBoard = 1;
    static constexpr int kCreateQuoins = 2;
    // The row of the materials list.
    static constexpr int32_t kRowItem = 260;
    static constexpr int32_t kRowCategory = 8;
    static constexpr int8_t kRowUnitType = 11;

    explicit wallCorner(Document* document);
    wallCorner(const wallCorner& other);
    wallCorner& operator=(const wallCorner&) = delete;
    ~wallCorner() override;

    bool accept(BaseVisitor& visitor) const override;
    bool accept(BaseVisitor& visitor) override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new wallCorner(*this); }
    int32_t getTypeNameStringId() const override { return kTypeNameString; }
    int32_t getTypeNameStringId2() const override { return kTypeNameString; }
    void getTypeLayerId(LayerID& id) const override { id = LayerID(kDefaultLayer); }
    void getLayerId(LayerID& id) const override { id = mLayer; }
    void setLayerId(LayerID id) override { mLayer = id; }
    basePlan* getBasePlanPtr() const override;
    void joinPlan(basePlan* target) override;
    // Takes the corner out of its plan's list; a corner without a plan is a
    // failed condition.
    void detach() override;
    // The mean of the midpoints of the two faces.
    Location2 getPosition() const override;
    // Both faces move by the horizontal part; a vertical part moves the
    // bottom and the top (which then count as set); the corner is placed
    // again at its first face's start.
    void move(const Location3& offset) override;
    // Both faces go through the transform.
    void transform(const ::transform& matrix) override;
    // Reflected across the axis: the faces' lines are reflected and the two
    // faces, walls, ends and sides change places (a mirrored wall runs the
    // other way, so an end code 0 becomes 1 and 1 becomes 0).
    void mirror(const pvector& axis);
    void update() override;
    void drawObject(drawingContext& context) override;
    // The outline of the selected face's board (of both with no face
    // selected, handle -1) in the selection colour.
    void drawSelected(drawingContext& context, int16_t handle) override;
    using lobject::drawSelected;
    // A pick on either board: the distance from its centre line (each face
    // moved outward by half the thickness) less half the thickness, the
    // face's index as the edge hit.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // Axes along the corner's box, from its lowest corner.
    void getAxes(OrientedBox3& frame) const override;
    // The corner's position at mid height as the centre, then the points of
    // both faces' outlines.
    void get3DBoundsIn(TovelView& view, Object3DBounds& result, bool withCentre) const override;
    const pvector& getBox() const override { return mFaces[0]; }
    // The face (edge 0 or 1) a point in plan lies towards: the one whose
    // line it lies nearer across, edge 0 on a tie.
    int32_t closestPoint(const Location2& point) const;
    // The same for a point picked in the view (device coordinates with
    // depth), taken into the plan through the view's 3D transform.
    int32_t closestPoint(const TovelView& view, const Location3& picked) const;
    // A height edge of the face in the face's own elevation (x along the
    // face, y up from the bottom): mode 1 the top, mode 0 the bottom; an
    // all-zero segment for any other mode.
    pvector getEdgeBox(int32_t edge, int16_t mode) const override;
    using lobject::getEdgeBox;
    // The blocks of the trim, course by course, into the floor's 3D model.
    void build3DFaces(plan3D& model) override;
    // Answers the number of faces made.
    int32_t buildFaces(plan3D& model);
    // A 3D view limited to chosen walls shows the corner when it shows both
    // of its walls.
    bool isFaceShownIn(const Face& face, const viewScene& scene) override;
    // The surface material (unset: the plan default of trim).
    int16_t getMaterialNumber(int32_t) const override { return static_cast<int16_t>(mMaterial); }
    void setMaterialNumber(int32_t, int16_t material) override { mMaterial = static_cast<uint16_t>(material); }
    int16_t getDefaultMaterialNumber(int32_t part) const override;
    // One material part, the board.
    int32_t numMaterialParts() const override { return 1; }
    std::string getMaterialPartName(int32_t part) const override;
    // The corner board or quoin dialog, modally; 0 when the program shows
    // no dialogs.
    int32_t openDialog(edit& context) override;
    // One row of the exterior trim: the thickness and width in the row's
    // description, the material's name, the height as its quantity. Only
    // for a corner of a document that has both its walls; in a list
    // restricted to an area, only when the area holds the corner point.
    void addMaterialListItems(matList& list) override;
    using lobject::addMaterialListItems;

    // --- Values ------------------------------------------------------------------
    int16_t getStyle() const { return mStyle; }
    void setStyle(int16_t style) { mStyle = style; }
    int16_t getFlags() const { return mFlags; }
    void setFlags(int16_t flags) { mFlags = flags; }
    int16_t getThickness() const { return mThickness; }
    // At least 1; the width measured before is kept.
    void setThickness(int16_t thickness);
    int16_t getBlockHeight() const { return mBlockHeight; }
    void setBlockHeight(int16_t height) { mBlockHeight = height; }
    int16_t getGap() const { return mGap; }
    void setGap(int16_t gap) { mGap = gap; }
    uint16_t getMaterial() const { return mMaterial; }
    void setMaterial(uint16_t material) { mMaterial = material; }
    double getBottom() const { return mBottom; }
    double getTop() const { return mTop; }
    void setHeights(double bottom, double top)
    {
        mBottom = bottom;
        mTop = top;
    }
    const pvector& getFace(int i) const { return mFaces[i == 0 ? 0 : 1]; }
    void setFace(int i, const pvector& face) { mFaces[i == 0 ? 0 : 1] = face; }
    int16_t getWallEnd(int i) const { return mWallEnds[i == 0 ? 0 : 1]; }
    int16_t getWallSide(int i) const { return mWallSides[i == 0 ? 0 : 1]; }
    int32_t getPlanSlot() const { return mPlanSlot; }
    // The width in divisions, as the dialog shows it: the first face's
    // length, and the thickness where one board laps the other's end.
    int32_t getWidth() const;
    // Both faces take the width (less the lapped thickness), never below 0.
    void setWidth(int32_t divisions);

    // --- Walls ---------------------------------------------------------------------
    // Wall i (0 or 1); null for another i or a wall that is gone.
    Wall* getWall(int i) const;
    // Names wall i (0 or 1); null names none.
    void setWall(int i, Wall* wall);
    bool hasBothWalls() const { return getWall(0) != nullptr && getWall(1) != nullptr; }
    // Places the corner at a candidate: walls, faces, sides and ends from
    // it. Nothing when a wall is missing.
    void placeAt(const WallCornerCandidate& candidate);
    // Finds the corner nearest the point in the corner's plan and takes its
    // walls, sides, ends and face starts and directions, keeping the face
    // lengths. False without a plan; unchanged when no corner is found.
    bool replaceAt(const Location2& point);
    // Bottom and top from the heights of the two walls along the faces
    // (but a bottom or top the user set): 1, or -1 when a face starts more
    // than twice its wall's thickness beyond the wall's end.
    int updateHeights();
    // Re-placed at the crossing of its walls' surfaces on its side, keeping
    // its width; nothing when the walls no longer meet.
    void followWalls();

    // --- Courses and height edges -------------------------------------------------
    // One block of the trim between a course bottom and top, with the share
    // (1.0 or 0.5) of each face's length it covers.
    struct Course {
        double bottom = 0.0;
        double top = 0.0;
        std::array<double, 2> weights{1.0, 1.0};
    };
    // The courses up the corner: a corner board is one course; quoins run
    // in courses of the block height with gaps between, staggered ones
    // with the long block on alternate faces, uniform ones on a grid from
    // elevation 0. None when the top lies within a gap of the first start.
    std::vector<Course> getCourses() const;
    // Moves the top (mode 1) or the bottom (any other mode) by the distance;
    // the edge then counts as set by the user.
    void moveHeightEdge(int mode, double distance);

    // Makes a corner board (kCreateBoard) or quoins at the corner nearest
    // the point in the view's plan, with the tool's defaults; none when no
    // corner lies within the pick distance.
    static wallCorner* create(TovelView& view, const Location2& point, int kind);

    // The sizes new corners take, shared by the tools and the dialog for
    // the whole program run (in divisions of an inch).
    struct ToolDefaults {
        int32_t boardWidth = 0;
        int32_t boardThickness = 0;
        int32_t quoinWidth = 0;
        int32_t courseHeight = 0;
        int32_t gap = 0;
        int32_t quoinThickness = 0;
    };
    static ToolDefaults& toolDefaults();

private:
    // The outline of the two boards in plan: for each face, the outer
    // corner, the end of its outer edge, the end on the wall surface, the
    // corner point. False when the boards' outer lines are in line.
    // The top over a face whose wall top slopes from top to end along it:
    // held under the roof plane over the face's higher end, when there is
    // one just above the wall.
    double topUnderRoof(double top, double end, const Location2& higherEnd) const;
    bool boardOutline(std::array<std::array<Location2, 4>, 2>& outline) const;
    // A face's outline over its line from the bottom to the top: its start
    // at the bottom and top, its end at the top and bottom.
    std::array<Location3, 4> faceOutline(int i) const;
    // The faces of one course: each face's board at its share of the face's
    // length, mitred where the two meet.
    int32_t buildCourse(plan3D& model, const Course& course);

    int16_t mGap = 0;
    int16_t mBlockHeight = 0;
    int16_t mThickness;
    int16_t mReserved = 0;
    int16_t mStyle = 0;
    int16_t mFlags = 0;
    LayerID mLayer{kTypeDefaultLayer};
    int32_t mPlanSlot = 0;
    uint16_t mMaterial = kUnsetMaterial;
    std::array<SmartIDPtr<Wall>, 2> mWalls;
    // Wall slots of files that named the walls by their place in the plan's
    // list; -1 for none (they are looked up once the corner has its plan).
    std::array<int32_t, 2> mWallSlots{-1, -1};
    std::array<int16_t, 2> mWallEnds{};
    std::array<int16_t, 2> mWallSides{};
    double mBottom = 0.0;
    double mTop;
    std::array<pvector, 2> mFaces;
    plan* mFloorPlanPtr = nullptr;
};

// The corner nearest the point among the crossings of the surface lines of
// every two connected walls of the plan: false when there is none. Of two
// crossings at one distance, one whose walls share a wall type wins.
bool findCornerCandidate(plan& floor, const Location2& point, WallCornerCandidate& candidate);
