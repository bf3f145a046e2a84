#pragma once
// The handles an object shows to a handle-drag behaviour: for the pair of
// the behaviour's id and the object's class the visitor appends handle
// descriptions to a list, which the behaviour turns into grab handles.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "edit/EditHandleData.h"
#include "model/Visitor.h"

class BillBoard;
class BoxInterface;
class GenericEditBehavior;
class Line;
class ShapeObject;
class WallPolyLine;
class cabinet;
class callout;
class firePlaceC;
class cirArc;
class dimenLine;
class door;
class firePlaceO;
class lobject;
class mullOpening;
class opening;
class plight;
class polyLine;
class Wall;
class room;
class wallCorner;
namespace TerrainSpace {
class RoadPolyLine;
}

// Groups of behaviour ids that share their handles.
bool isMoveBehaviorId(int32_t id);
bool isRotateBehaviorId(int32_t id);
bool isSideResizeBehaviorId(int32_t id);
bool isCornerBehaviorId(int32_t id);
bool isEdgeBehaviorId(int32_t id);
// The end drags: free (21), along the line (22) and keeping a curve (23).
bool isEndBehaviorId(int32_t id);
constexpr int32_t kLabelBehaviorId = 5;
constexpr int32_t kEndBehaviorId = 21;
constexpr int32_t kPathWidthBehaviorId = 31;
constexpr int32_t kArcMoveEdgeBehaviorId = 29;
constexpr int32_t kArcCurveBehaviorId = 30;
constexpr int32_t kCalloutArrowBehaviorId = 33;
constexpr int32_t kCutOffBehaviorId = 43;
constexpr int32_t kDoorSwingBehaviorId = 47;
constexpr int32_t kDepthBehaviorId = 48;
constexpr int32_t kMoveExtensionBehaviorId = 38;
constexpr int32_t kCreateExtensionBehaviorId = 39;

class GetEditHandlesVisitor : public BaseVisitor,
                              public Visitor<lobject>,
                              public Visitor<Line>,
                              public Visitor<cirArc>,
                              public Visitor<BoxInterface>,
                              public Visitor<polyLine>,
                              public Visitor<callout>,
                              public Visitor<dimenLine>,
                              public Visitor<plight>,
                              public Visitor<opening>,
                              public Visitor<firePlaceO>,
                              public Visitor<door>,
                              public Visitor<mullOpening>,
                              public Visitor<wallCorner>,
                              public Visitor<room>,
                              public Visitor<Wall>,
                              public Visitor<TerrainSpace::RoadPolyLine>,
                              public Visitor<WallPolyLine>,
                              public Visitor<cabinet>,
                              public Visitor<firePlaceC>,
                              public Visitor<ShapeObject>,
                              public Visitor<BillBoard> {
public:
    GetEditHandlesVisitor(const GenericEditBehavior& behavior, EditHandleDataArray& handles);

    bool visit(lobject& object) override;
    bool visit(Line& line) override;
    bool visit(cirArc& arc) override;
    bool visit(BoxInterface& box) override;
    bool visit(polyLine& polyline) override;
    bool visit(callout& note) override;
    bool visit(dimenLine& dimension) override;
    bool visit(plight& light) override;
    bool visit(opening& hole) override;
    bool visit(firePlaceO& hearth) override;
    bool visit(door& entry) override;
    bool visit(mullOpening& unit) override;
    bool visit(wallCorner& corner) override;
    bool visit(room& space) override;
    // On the plan the handles of the wall's edit line (a line or an arc);
    // on another surface those of the edit's stand-in for the wall.
    bool visit(Wall& wall) override;
    // Under the width drag two handles per centre-line edge, on the road's
    // left and right sides; otherwise the outline's or the centre line's.
    bool visit(TerrainSpace::RoadPolyLine& road) override;
    // A wall's outline has the handles of a polyline; one that stands for no
    // wall has none.
    bool visit(WallPolyLine& outline) override;
    // On the plan a cabinet is moved by the middle of its front and resized
    // by the sides of its plan box; elsewhere as any object.
    bool visit(cabinet& box) override;
    // A fireplace cabinet keeps its shape: it shows no handles.
    bool visit(firePlaceC& hearth) override;
    // A solid is resized by one handle on the side of its box that lies
    // across the edit surface; other ids as any object.
    bool visit(ShapeObject& solid) override;
    // A picture object is resized by one handle at the end of its plane,
    // on the side its direction turned left points to; other ids as any
    // object.
    bool visit(BillBoard& picture) override;

    // --- Placement, in plan coordinates ---------------------------------------------
    // The plan length of one handle (2s + 1 pixels) at the point.
    double handleSizeAt(const Location2& point) const;
    // The handle slid along the side toward the cursor when the cursor lies
    // near the side but away from the handle, then kept in the window.
    Location2 slideTowardCursor(const pvector& side, const Location2& handle) const;
    // A handle whose point lies outside the window moves to the middle of the
    // side's visible part, when some of it is visible.
    Location2 keepInWindow(const pvector& side, const Location2& handle) const;
    // Slides, keeps in the window, and keeps separation handle sizes away
    // from where the handle was first put.
    Location2 placeOnSide(const pvector& side, const Location2& handle, double separation) const;
    // The resize handle of a side: at its middle, or at a quarter of it while
    // a handle is selected.
    void addSideResizeHandle(const pvector& side);
    // The rotate handle at the tip of the ray, pointing back at its start.
    void addRotateHandle(pvector ray);
    // Corner handles at the starts of the sides (inner vertices only for an
    // open outline); a closed outline's first handle goes last.
    void addCornerHandles(const std::vector<pvector>& sides, bool closed);

    // Where a dimension's edge handle goes along its line for the cursor:
    // off its marks and its numbers by two handle sizes.
    Location2 dimensionHandlePoint(const dimenLine& dimension) const;

private:
    void addMoveHandle(const lobject& object);
    // The depth handle of an opening, measured from the wall's reference
    // line plus the extra depth (a fireplace's wall thickness).
    void addDepthHandle(const opening& hole, double extra);
    // Hides the handles of the numbers (counted from 1) added since the mark.
    void hideHandles(size_t from, std::initializer_list<size_t> numbers);
    // The box sides of the object, in order.
    static std::vector<pvector> sidesOf(const lobject& object);
    void addEdgeHandles(const lobject& object);

    const GenericEditBehavior& mBehavior;
    EditHandleDataArray& mHandles;
    bool mSlide = false;
};
