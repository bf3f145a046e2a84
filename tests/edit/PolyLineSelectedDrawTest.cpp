// How the edit controller shows a selected polyline: the highlighted area or
// side face, the outline, the marks of the selected edge and the solid form,
// and when it may show a polyline filled.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/PolyLineEditSurface.h"
#include "cad/RevisionCloud.h"
#include "cad/Spline.h"
#include "cad/Slab.h"
#include "cad/polyLine.h"
#include "cad/RecordingContext.h"
#include "common/StateGuards.h"
#include "draw/DrawFixture.h"
#include "document/genPlanInfo.h"
#include "draw/windContext.h"
#include "edit/BoxEditSurfaceData.h"
#include "edit/EditTestSupport.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "foundation/devTrans3.h"
#include "shell/PrefMgr.h"
#include "terrain/Road.h"
#include "terrain/RoadPolyLine.h"
#include "wall/Wall.h"

namespace {

using cad_test::RecordingContext;

// A recording context that also keeps the texts it is given.
class TextRecordingContext : public RecordingContext {
public:
    void drawText(textRecord& record) override { texts.push_back(record); }
    std::vector<textRecord> texts;
};

// A closed square from (0, 0) of side 10: edges along +x, +y, -x, -y.
template <class Poly = polyLineS2>
std::unique_ptr<Poly> slab(double thickness, bool closed = true)
{
    auto poly = std::make_unique<Poly>();
    const Location2 p[4] = {Location2(0, 0), Location2(10, 0), Location2(10, 10), Location2(0, 10)};
    for (int i = 0; i < (closed ? 4 : 3); ++i) {
        poly->appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
    }
    poly->setClosed(closed);
    poly->setElevation(0.0);
    poly->setThickness(thickness);
    poly->recalculate();
    return poly;
}

bool isVertex(const Location2& p)
{
    for (const Location2 corner : {Location2(0, 0), Location2(10, 0), Location2(10, 10), Location2(0, 10)}) {
        if (p.distanceTo(corner) < 1e-9) {
            return true;
        }
    }
    return false;
}

// Every point a corner of the square and every corner among the points.
bool throughCorners(const std::vector<Location2>& points)
{
    size_t found = 0;
    for (const Location2 corner : {Location2(0, 0), Location2(10, 0), Location2(10, 10), Location2(0, 10)}) {
        for (const Location2& p : points) {
            if (p.distanceTo(corner) < 1e-9) {
                ++found;
                break;
            }
        }
    }
    for (const Location2& p : points) {
        if (!isVertex(p)) {
            return false;
        }
    }
    return found == 4;
}

class PolyLineSelectedDraw : public edittest::EditFixture {
protected:
    PolyLineSelectedDraw() { mEdit = new edit(mView); }
    ~PolyLineSelectedDraw() override { endEdit(); }

    // The window shows a 3D view: perspective, or parallel looking down at
    // the zenith angle.
    void view3D(bool perspective, double zenithDegrees)
    {
        mEditWindow.m3D = true;
        devTrans3& view = mView.getDevTrans3();
        view.placeCamera(Location3(5, 5, 0), 100.0, 30.0, zenithDegrees);
        CameraPlacement camera;
        camera.viewSegment = segment3(view.getEyePoint(), view.getViewOffset());
        camera.perspective = perspective;
        camera.fieldOfView = perspective ? 0.8 : 0.0;
        camera.nearDist = perspective ? 1.0 : 0.0;
        view.placeFromCamera(camera);
        ASSERT_EQ(view.isPerspective(), perspective);
    }
};

} // namespace

TEST_F(PolyLineSelectedDraw, ThePlanShowsTheHighlightedAreaAndTheOutlineOnly)
{
    struct Case {
        const char* name;
        bool closed;
        double thickness;
        size_t polygons;
        size_t lines;
    };
    const Case cases[] = {
        {"closed", true, 0.0, 1, 4},
        {"closed with thickness, seen from above", true, 4.0, 1, 4},
        {"open", false, 4.0, 0, 3},
    };
    for (const Case& c : cases) {
        auto poly = slab(c.thickness, c.closed);
        RecordingContext context;
        poly->drawSelected(context, *mEdit);
        EXPECT_EQ(context.polygons.size(), c.polygons) << c.name;
        EXPECT_EQ(context.lines.size(), c.lines) << c.name;
        if (!context.polygons.empty()) {
            // The area through the four corners.
            EXPECT_TRUE(throughCorners(context.polygons[0])) << c.name;
        }
    }
    // Without edge slots nothing shows.
    polyLineS2 empty;
    empty.setClosed(true);
    RecordingContext context;
    empty.drawSelected(context, *mEdit);
    EXPECT_TRUE(context.polygons.empty());
    EXPECT_TRUE(context.lines.empty());
}

TEST_F(PolyLineSelectedDraw, ASolidShowsItsVerticalEdgesUnlessSeenStraightAlongItsNormal)
{
    struct Case {
        const char* name;
        bool perspective;
        double zenith;
        double thickness;
        bool solid;
    };
    const Case cases[] = {
        {"perspective", true, 60.0, 4.0, true},
        {"parallel, oblique", false, 60.0, 4.0, true},
        {"parallel, from straight above", false, 0.0, 4.0, false},
        {"perspective, from straight above", true, 0.0, 4.0, true},
        {"no thickness", true, 60.0, 0.0, false},
    };
    for (const Case& c : cases) {
        view3D(c.perspective, c.zenith);
        auto poly = slab(c.thickness);
        RecordingContext context;
        poly->drawSelected(context, *mEdit);
        ASSERT_EQ(context.lines.size(), c.solid ? 8u : 4u) << c.name;
        if (!c.solid) {
            continue;
        }
        // After the outline, one line at every vertex from the bottom to the
        // top: seen through the plan projection, each stands on its vertex.
        // No second outline over the first: in exclusive-or feedback it
        // would wipe the first out.
        for (size_t i = 4; i < 8; ++i) {
            EXPECT_TRUE(isVertex(context.lines[i].from)) << c.name << " " << i;
            EXPECT_EQ(context.lines[i].from.distanceTo(context.lines[i].to), 0.0) << c.name << " " << i;
        }
        EXPECT_EQ(context.lines[4].from.distanceTo(Location2(0, 0)), 0.0) << c.name;
        EXPECT_EQ(context.lines[6].from.distanceTo(Location2(10, 10)), 0.0) << c.name;
    }
}

TEST_F(PolyLineSelectedDraw, InExclusiveOrFeedbackASolidKeepsTheOutlineOfAFlatOne)
{
    // The vertical edges of a solid seen through the plan projection stand
    // on their vertices: its selection looks like the flat polyline's, the
    // outline included.
    view3D(true, 60.0);
    const auto picture = [this](double thickness) {
        auto poly = std::make_unique<polyLineS2>();
        const Location2 p[4] = {Location2(20, 20), Location2(60, 20), Location2(60, 50), Location2(20, 50)};
        for (int i = 0; i < 4; ++i) {
            poly->appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
        }
        poly->setClosed(true);
        poly->setThickness(thickness);
        poly->recalculate();
        draw_test::Target target(100, 80);
        TovelView flatView;
        draw_test::Layers layers;
        windContext context(&flatView, target.holder);
        context.setLayerGroup(&layers.mGroup);
        context.setRasterOp(host::RasterOp::NotXorPen);
        poly->drawSelected(context, *mEdit);
        return target;
    };
    const draw_test::Target flat = picture(0.0);
    const draw_test::Target solid = picture(4.0);
    // Along every side the outline shows as it does for the flat polyline.
    for (const auto& [x, y] : {std::pair{40, 20}, {60, 35}, {40, 50}, {20, 35}}) {
        EXPECT_NE(flat.at(x, y), draw_test::kWhite) << x << ", " << y;
        EXPECT_EQ(solid.at(x, y), flat.at(x, y)) << x << ", " << y;
    }
    // Inside and outside too.
    EXPECT_EQ(solid.at(40, 35), flat.at(40, 35));
    EXPECT_EQ(solid.at(80, 70), draw_test::kWhite);
}

TEST_F(PolyLineSelectedDraw, AnEditedSideFaceIsHighlightedWithItsPlaneIndicatorInPlaceOfTheArea)
{
    auto poly = slab(4.0);
    std::shared_ptr<FindInfoData> face;
    makePolylineEditSurfaceData(face, 1);
    ASSERT_EQ(getEditSurfaceEdgeIndex(face), 1);
    EXPECT_EQ(getEditSurfaceEdgeIndex(getBoxEditSurfaceDataOfKind(7)), -1);
    EXPECT_EQ(getEditSurfaceEdgeIndex(nullptr), -1);
    mEdit->setSurfaceParams(face);
    RecordingContext context;
    poly->drawSelected(context, *mEdit);
    // The face over edge 1, (10, 0) to (10, 10), seen from above lies on
    // that edge: its polygon runs along it and back.
    ASSERT_EQ(context.polygons.size(), 1u);
    ASSERT_EQ(context.polygons[0].size(), 5u);
    for (const Location2& p : context.polygons[0]) {
        EXPECT_NEAR(p.x, 10.0, 1e-9);
        EXPECT_GE(p.y, -1e-9);
        EXPECT_LE(p.y, 10.0 + 1e-9);
    }
    // The plane indicator: from the face's lower start corner along the
    // edge, up (seen as a point), back and down; then the outline.
    ASSERT_EQ(context.lines.size(), 8u);
    EXPECT_NEAR(context.lines[0].from.distanceTo(Location2(10, 0)), 0.0, 1e-9);
    EXPECT_NEAR(context.lines[0].to.distanceTo(Location2(10, 10)), 0.0, 1e-9);
    EXPECT_NEAR(context.lines[1].from.distanceTo(context.lines[1].to), 0.0, 1e-9);
    EXPECT_NEAR(context.lines[2].to.distanceTo(Location2(10, 0)), 0.0, 1e-9);

    // A face index past the slots falls back to the area.
    makePolylineEditSurfaceData(face, 7);
    mEdit->setSurfaceParams(face);
    RecordingContext other;
    poly->drawSelected(other, *mEdit);
    ASSERT_EQ(other.polygons.size(), 1u);
    EXPECT_TRUE(throughCorners(other.polygons[0]));
    EXPECT_EQ(other.lines.size(), 4u);
}

TEST_F(PolyLineSelectedDraw, TheSelectedEdgeIsMarkedAtItsStartAndEndWhenThePreferenceAsks)
{
    auto poly = slab(0.0);
    auto other = slab(0.0);
    struct Case {
        const char* name;
        bool preference;
        int32_t edge;
        bool multiple;
        bool shown;
    };
    const Case cases[] = {
        {"edge 1", true, 1, false, true},
        {"preference off", false, 1, false, false},
        {"no edge", true, -1, false, false},
        {"edge past the slots", true, 4, false, false},
        {"a list", true, 1, true, false},
    };
    for (const Case& c : cases) {
        testing_support::FlagPreferenceGuard marks(kPrefStartEndLineIndicators2, c.preference);
        endEdit();
        mEdit = new edit(mView);
        if (c.multiple) {
            mEdit->appendEntry(std::make_unique<editEntry>(poly.get(), *mEdit));
            mEdit->appendEntry(std::make_unique<editEntry>(other.get(), *mEdit));
            mEdit->updateEntryCount();
        }
        mEdit->setSelectedEdge(c.edge);
        TextRecordingContext context;
        poly->drawSelected(context, *mEdit);
        if (!c.shown) {
            EXPECT_TRUE(context.texts.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(context.texts.size(), 2u) << c.name;
        EXPECT_EQ(context.texts[0].text, "S");
        EXPECT_EQ(context.texts[1].text, "E");
        // Twelve device units inside each end of edge 1, (10, 0) to (10, 10).
        const double d = context.toPlanLength(12.0);
        EXPECT_NEAR(context.texts[0].position.distanceTo(Location2(10, d)), 0.0, 1e-9) << c.name;
        EXPECT_NEAR(context.texts[1].position.distanceTo(Location2(10, 10 - d)), 0.0, 1e-9) << c.name;
    }
}

// A selected wall marks the start and the end of the line it is edited by
// with "S" and "E", each moved in from its own end along the line by the
// marker distance and the distance to the wall's first surface, when the
// preference asks for the marks; without it, none.
TEST_F(PolyLineSelectedDraw, ASelectedWallMarksTheStartAndEndOfTheLineItIsEditedBy)
{
    for (const bool preference : {true, false}) {
        SCOPED_TRACE(preference);
        testing_support::FlagPreferenceGuard marks(kPrefStartEndLineIndicators2, preference);
        Wall wall;
        wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
        wall.setThickness(6.0);
        endEdit();
        mEdit = new edit(mView);
        mEdit->setObject(&wall);
        TextRecordingContext context;
        wall.drawSelected(context, *mEdit);
        if (!preference) {
            EXPECT_TRUE(context.texts.empty());
            continue;
        }
        ASSERT_EQ(context.texts.size(), 2u);
        EXPECT_EQ(context.texts[0].text, "S");
        EXPECT_EQ(context.texts[1].text, "E");
        // The wall is edited by its centre line, (0, 0) to (100, 0); each
        // mark stands in from its end along the line by twelve device units
        // and the 3 from that line to the wall's first surface.
        const double in = context.toPlanLength(12.0) + 3.0;
        EXPECT_NEAR(context.texts[0].position.distanceTo(Location2(in, 0)), 0.0, 1e-9);
        EXPECT_NEAR(context.texts[1].position.distanceTo(Location2(100 - in, 0)), 0.0, 1e-9);
    }
}

TEST_F(PolyLineSelectedDraw, ADrawnRoadMarksItsSelectedCentreLineEdgeAFreeOutlineItsOwnEdge)
{
    testing_support::FlagPreferenceGuard marks(kPrefStartEndLineIndicators2, true);
    TerrainSpace::RoadPolyLine road;
    road.setWidth(10);
    road.getCentreLine().appendEdge(new Line(pvector(Location2(0, 0), Location2(100, 0))));
    road.getCentreLine().appendEdge(new Line(pvector(Location2(100, 0), Location2(100, 80))));
    road.rebuildEdges();
    ASSERT_EQ(road.getEdges().size(), 6u);
    struct Case {
        bool free;
        Location2 start, end;
    };
    // Edge 1: the centre line's second edge; of a free outline, the outline's
    // second edge (the left side along the first centre-line edge).
    for (const Case& c : {Case{false, {100, 0}, {100, 80}}, Case{true, {0, 5}, {95, 5}}}) {
        SCOPED_TRACE(c.free);
        if (c.free) {
            road.makeFreeOutline();
        }
        endEdit();
        mEdit = new edit(mView);
        mEdit->setSelectedEdge(1);
        TextRecordingContext context;
        road.drawSelected(context, *mEdit);
        EXPECT_EQ(mEdit->getSelectedEdge(), 1) << "the selection is kept";
        ASSERT_EQ(context.texts.size(), 2u);
        const double d = context.toPlanLength(12.0);
        const Vector2 along(c.start, c.end);
        EXPECT_NEAR(context.texts[0].position.distanceTo(
                        Location2(c.start.x + along.dx * d, c.start.y + along.dy * d)), 0.0, 1e-9);
        EXPECT_NEAR(context.texts[1].position.distanceTo(Location2(c.end.x - along.dx * d, c.end.y - along.dy * d)),
                    0.0, 1e-9);
    }
}

namespace {

// A road that records the edit's selected edge and line it was drawn with.
class RoadFeedbackRecorder : public TerrainSpace::RoadPolyLine {
public:
    void drawEditFeedback(edit& controller, bool) override
    {
        edges.push_back(controller.getSelectedEdge());
        lines.push_back(controller.getSelectedEdgeLine());
    }
    std::vector<int32_t> edges;
    std::vector<const Line*> lines;
};

} // namespace

TEST_F(PolyLineSelectedDraw, ARoadsTemporaryDimensionsMeasureTheOutlineEdgeUnderThePointerTheEditsSelectionKept)
{
    mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
    mView.setPickTolerance(0.5);
    RoadFeedbackRecorder road;
    road.setWidth(10);
    road.getCentreLine().appendEdge(new Line(pvector(Location2(0, 0), Location2(100, 0))));
    road.getCentreLine().appendEdge(new Line(pvector(Location2(100, 0), Location2(100, 80))));
    road.rebuildEdges();
    ASSERT_EQ(road.getEdges().size(), 6u);
    edit& controller = *mEdit;
    // The edit's selection: the centre line's second edge.
    controller.setSelectedEdge(1);
    Line* selectedLine = road.getCentreLine().getEdges()[1];
    controller.setEdgeLine(selectedLine);
    struct Case {
        const char* what;
        Location2 pointer;
        int32_t edge;
    };
    const Case cases[] = {
        {"on the first left side", {50, 5.2}, 1},
        {"on the second right side", {105.1, 40}, 4},
        {"on the start cap", {0.2, 0}, 0},
        {"inside, away from the outline", {50, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        controller.setPlanPoint(c.pointer);
        road.drawDimensionEditFeedback(controller);
        ASSERT_FALSE(road.edges.empty());
        EXPECT_EQ(road.edges.back(), c.edge);
        EXPECT_EQ(road.lines.back(), c.edge >= 0 ? road.getEdges()[size_t(c.edge)] : nullptr);
        EXPECT_EQ(controller.getSelectedEdge(), 1) << "put back";
        EXPECT_EQ(controller.getSelectedEdgeLine(), selectedLine) << "put back";
    }
    EXPECT_EQ(road.edges.size(), 4u);
}

TEST_F(PolyLineSelectedDraw, OnlyClosedOuterLoopsOnThePlanOrTheTopOrBottomFaceMayBeFilled)
{
    auto closed = slab(4.0);
    auto open = slab(4.0, false);
    auto outer = slab(0.0);
    auto hole = std::make_unique<polyLineS>();
    for (const auto& [a, b] : {std::pair{Location2(2, 2), Location2(2, 4)}, {Location2(2, 4), Location2(4, 4)},
                               {Location2(4, 4), Location2(4, 2)}, {Location2(4, 2), Location2(2, 2)}}) {
        hole->appendEdge(new Line(pvector(a, b)));
    }
    hole->setClosed(true);
    hole->recalculate();
    polyLineS* holePtr = hole.get();
    ASSERT_TRUE(outer->addContained(hole.release(), true));
    std::shared_ptr<FindInfoData> side;
    makePolylineEditSurfaceData(side, 0);
    auto realSlab = slab<Slab>(4.0);
    auto cloud = slab<RevisionCloud>(0.0);
    ASSERT_TRUE(realSlab->isClosed() && cloud->isClosed());

    struct Case {
        const char* name;
        const polyLine* poly;
        std::shared_ptr<FindInfoData> surface;
        bool fills;
    };
    const Case cases[] = {
        {"closed, plan", closed.get(), nullptr, true},
        {"closed, shared default", closed.get(), FindInfoData::sharedDefault(), true},
        {"closed, top face", closed.get(), getBoxEditSurfaceDataOfKind(7), true},
        {"closed, bottom face", closed.get(), getBoxEditSurfaceDataOfKind(8), true},
        {"closed, box side", closed.get(), getBoxEditSurfaceDataOfKind(0), false},
        {"closed, polyline side face", closed.get(), side, false},
        {"open", open.get(), nullptr, false},
        {"outer loop", outer.get(), nullptr, true},
        {"hole", holePtr, nullptr, false},
        {"slab", realSlab.get(), nullptr, false},
        {"revision cloud", cloud.get(), nullptr, false},
    };
    for (const Case& c : cases) {
        mEdit->setSurfaceParams(c.surface);
        EXPECT_EQ(c.poly->canFill(*mEdit), c.fills) << c.name;
    }
}

TEST_F(PolyLineSelectedDraw, TheSelectionShowsTheAreaOnlyOfPolylinesThatMayBeFilled)
{
    auto plain = slab(4.0);
    auto realSlab = slab<Slab>(4.0);
    auto cloud = slab<RevisionCloud>(0.0);
    const std::shared_ptr<FindInfoData> boxSide = getBoxEditSurfaceDataOfKind(0);
    struct Case {
        const char* name;
        polyLine* poly;
        std::shared_ptr<FindInfoData> surface;
        size_t polygons;
    };
    const Case cases[] = {
        {"polyline, plan", plain.get(), nullptr, 1},
        // The area is shown on the top face whatever surface is edited.
        {"polyline, box side", plain.get(), boxSide, 1},
        {"slab, plan", realSlab.get(), nullptr, 0},
        {"slab, top face", realSlab.get(), getBoxEditSurfaceDataOfKind(7), 0},
        {"revision cloud", cloud.get(), nullptr, 0},
    };
    for (const Case& c : cases) {
        mEdit->setSurfaceParams(c.surface);
        const std::shared_ptr<FindInfoData> before = mEdit->getSurfaceParams();
        RecordingContext context;
        c.poly->drawSelected(context, *mEdit);
        EXPECT_EQ(context.polygons.size(), c.polygons) << c.name;
        // The outline shows in every case: a cloud's is its arcs.
        if (c.poly == cloud.get()) {
            EXPECT_TRUE(context.lines.empty()) << c.name;
            EXPECT_GE(context.arcs.size(), 3u) << c.name;
        } else {
            EXPECT_EQ(context.lines.size(), 4u) << c.name;
        }
        EXPECT_EQ(mEdit->getSurfaceParams(), before) << c.name;
    }
}

// --- Pixels -------------------------------------------------------------------------------------

TEST(PolyLineSelectedPixels, TheSelectionOfAClosedPolylineFillsItsAreaInTheHighlightColour)
{
    using namespace draw_test;
    testing_support::PreferencesGuard preferences;
    getPrefMgr().setColor(kPrefSelectionHighlightColor, rgbColor(0, 200, 0));
    getPrefMgr().setColor(kPrefBackgroundColor, rgbColor(255, 255, 255));
    Scene scene;
    auto poly = std::make_unique<polyLineS>();
    const Location2 p[4] = {Location2(20, 20), Location2(80, 20), Location2(80, 60), Location2(20, 60)};
    for (int i = 0; i < 4; ++i) {
        poly->appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
    }
    poly->setClosed(true);
    poly->recalculate();
    edit* controller = new edit(scene.view);
    controller->setObject(poly.get());
    controller->drawSelection(scene.context);
    edit::destroy(controller);
    const uint32_t highlight = rgb(0, 200, 0);
    for (int32_t y = 0; y < 100; ++y) {
        for (int32_t x = 0; x < 120; ++x) {
            const bool inside = x > 20 && x < 80 && y > 20 && y < 60;
            const bool outside = x < 20 || x > 80 || y < 20 || y > 60;
            if (inside) {
                ASSERT_EQ(scene.target.at(x, y), highlight) << x << ", " << y;
            } else if (outside) {
                ASSERT_EQ(scene.target.at(x, y), kWhite) << x << ", " << y;
            }
        }
    }
    // The outline is drawn over the area.
    EXPECT_NE(scene.target.at(50, 20), highlight);
    EXPECT_NE(scene.target.at(50, 20), kWhite);
}

TEST_F(PolyLineSelectedDraw, AnEdgeByKindIsTheSlotsEdgeOrASideOfTheEditedFace)
{
    // A 12 by 10 rectangle, 4 thick: edge 0 is 12 long, edge 1 is 10.
    auto poly = std::make_unique<polyLineS2>();
    const Location2 p[4] = {Location2(0, 0), Location2(12, 0), Location2(12, 10), Location2(0, 10)};
    for (int i = 0; i < 4; ++i) {
        poly->appendEdge(new Line(pvector(p[i], p[(i + 1) % 4])));
    }
    poly->setClosed(true);
    poly->setThickness(4.0);
    poly->recalculate();

    struct Case {
        const char* name;
        int32_t face; // -1: no side face on the controller
        int32_t kind;
        Location2 start;
        Location2 end;
    };
    const Location2 zero(0, 0);
    const Case cases[] = {
        {"slot 0", -1, 0, p[0], p[1]},
        {"slot 3", -1, 3, p[3], p[0]},
        {"the slot count", -1, 4, zero, zero},
        {"below the slots", -1, -1, zero, zero},
        {"face 1, rising start", 1, 0, Location2(0, 0), Location2(0, 4)},
        {"face 1, top", 1, 1, Location2(0, 4), Location2(10, 4)},
        {"face 1, falling end", 1, 2, Location2(10, 4), Location2(10, 0)},
        {"face 1, bottom back", 1, 3, Location2(10, 0), Location2(0, 0)},
        {"face 0, top", 0, 1, Location2(0, 4), Location2(12, 4)},
        {"face 1, no fifth side", 1, 4, zero, zero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<FindInfoData> surface;
        if (c.face >= 0) {
            makePolylineEditSurfaceData(surface, c.face);
        }
        mEdit->setSurfaceParams(surface);
        pvector side(Location2(7, 7), Location2(8, 9));
        poly->getEdge(side, mEdit, c.kind);
        EXPECT_NEAR(side.getStart().distanceTo(c.start), 0.0, 1e-9);
        EXPECT_NEAR(side.getEndPoint(ENDV).distanceTo(c.end), 0.0, 1e-9);
        if (c.start.distanceTo(c.end) == 0.0) {
            EXPECT_EQ(side.getLength(), 0.0) << "all zero";
            EXPECT_EQ(side.getVector().dx, 0.0);
            EXPECT_EQ(side.getVector().dy, 0.0);
        }
    }
    // Without a controller the edges are the slots'.
    pvector first;
    poly->getEdge(first, nullptr, 1);
    EXPECT_NEAR(first.getEndPoint(ENDV).distanceTo(p[2]), 0.0, 1e-9);
    // The base of every object answers all zero.
    lobject plain;
    pvector none(Location2(1, 1), Location2(2, 2));
    plain.lobject::getEdge(none, mEdit, 0);
    EXPECT_EQ(none.getLength(), 0.0);
    EXPECT_EQ(none.getVector().dy, 0.0);
    EXPECT_EQ(none.getStart().distanceTo(Location2(0, 0)), 0.0);
}

TEST_F(PolyLineSelectedDraw, ASplinePolylineHighlightsItsCurveNotItsControlPolygon)
{
    auto poly = slab(0.0);
    lobject* leftover = nullptr;
    ASSERT_EQ(poly->convertToSpline(leftover), poly.get());
    ASSERT_NE(poly->getSplinePtr(), nullptr);
    const spline& curve = *poly->getCurrentSpline();
    ASSERT_GT(curve.numEdges(), 4);
    // Every point is an end of one of the curve's pieces, and not all of
    // them are corners of the control square.
    const auto onCurve = [&curve](const std::vector<Location2>& points) {
        for (const Location2& p : points) {
            bool found = false;
            for (int32_t i = 0; i < curve.numEdges() && !found; ++i) {
                const pvector& piece = curve.getLine(i).getBox();
                found = piece.getStart().distanceTo(p) < 1e-9 || piece.getEndPoint(ENDV).distanceTo(p) < 1e-9;
            }
            if (!found) {
                return false;
            }
        }
        return points.size() > 5 && !throughCorners(points);
    };

    RecordingContext fill;
    poly->drawSelectionFill(fill, false);
    ASSERT_EQ(fill.polygons.size(), 1u);
    EXPECT_TRUE(onCurve(fill.polygons[0]));

    // Selected: the curve's own selection, which shows no area (a curve is
    // never shown filled), then the polyline's, whose area is the curve's.
    RecordingContext selected;
    poly->drawSelected(selected, *mEdit);
    ASSERT_EQ(selected.polygons.size(), 1u);
    EXPECT_TRUE(onCurve(selected.polygons[0]));

    // A plain polyline keeps its own square.
    auto plain = slab(0.0);
    RecordingContext own;
    plain->drawSelectionFill(own, false);
    ASSERT_EQ(own.polygons.size(), 1u);
    EXPECT_TRUE(throughCorners(own.polygons[0]));
}

TEST(PolyLineSelectedPixels, ASelectedRoadShowsItsSplineCentreLineOnceWhetherOrNotItsLayerShows)
{
    using namespace draw_test;
    using TerrainSpace::Road;
    testing_support::PreferencesGuard preferences;
    getPrefMgr().setColor(kPrefSelectionHighlightColor, rgbColor(0, 200, 0));
    getPrefMgr().setColor(kPrefBackgroundColor, rgbColor(255, 255, 255));
    const uint32_t highlight = rgb(0, 200, 0);
    // A road 40 wide round a bend; as a spline its centre line rounds the
    // corner well inside the outline.
    Road road(nullptr, false, false, false);
    road.setWidth(40);
    road.getCentreLine().appendEdge(new Line(pvector(Location2(30, 40), Location2(150, 40))));
    road.getCentreLine().appendEdge(new Line(pvector(Location2(150, 40), Location2(150, 170))));
    road.rebuildEdges();
    lobject* leftover = nullptr;
    ASSERT_EQ(road.convertToSpline(leftover), &road);
    ASSERT_TRUE(road.getCentreLine().isSpline());
    const spline* curve = road.getCentreLine().getCurrentSpline();
    ASSERT_NE(curve, nullptr);

    // Whether a pixel within one of the device point is drawn in neither
    // the highlight nor the background.
    const auto penNear = [highlight](const Target& target, const Location2& p) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const uint32_t pixel = target.at(int32_t(std::lround(p.x)) + dx, int32_t(std::lround(p.y)) + dy);
                if (pixel != highlight && pixel != kWhite) {
                    return true;
                }
            }
        }
        return false;
    };
    struct Case {
        const char* name;
        uint32_t flags;
        bool centreLinesShown;
        bool drawn;
    };
    // The selection draws in exclusive-or: a curve drawn twice vanishes.
    for (const Case& c : {Case{"a road", 0, true, true}, Case{"its centre lines hidden", 0, false, true},
                          Case{"a path", Road::kTerrainPath, true, true},
                          Case{"an area road", Road::kAreaRoad, true, false}}) {
        SCOPED_TRACE(c.name);
        road.setRoadFlags(c.flags);
        Scene scene(200, 200);
        scene.layers.layer(Road::kCenterLinesLayer)->setDisplayed(c.centreLinesShown);
        edit* controller = new edit(scene.view);
        controller->setObject(&road);
        controller->drawSelection(scene.context);
        edit::destroy(controller);
        // Of the curve's pieces inside the highlighted area, how many are
        // drawn at their middle.
        int pieces = 0;
        int onCurve = 0;
        for (const Line* piece : curve->getEdges()) {
            const pvector& box = piece->getBox();
            const Location2 middle = scene.context.planToDevice(box.getStart().midpoint(box.getEndPoint(ENDV)));
            if (scene.target.at(int32_t(std::lround(middle.x)) + 4, int32_t(std::lround(middle.y)) + 4) != highlight) {
                continue;
            }
            ++pieces;
            onCurve += penNear(scene.target, middle) ? 1 : 0;
        }
        ASSERT_GT(pieces, 10);
        EXPECT_EQ(onCurve, c.drawn ? pieces : 0);
    }
}

TEST_F(PolyLineSelectedDraw, ACloudIsLaidOutAnewBeforeItsSelectionIsDrawn)
{
    auto cloud = slab<RevisionCloud>(0.0);
    cloud->setArcMode(RevisionCloud::kFixedCount);
    cloud->setNumArcs(5);
    cloud->rebuild();
    ASSERT_EQ(cloud->getOutline().numEdges(), 5);
    // Asked for more arcs: the plain drawing shows what was laid out, the
    // selection the arcs the cloud now asks for.
    cloud->setNumArcs(9);
    RecordingContext plain;
    cloud->drawObject(plain);
    EXPECT_EQ(plain.arcs.size(), 5u);
    RecordingContext selected;
    cloud->drawSelected(selected, *mEdit);
    EXPECT_EQ(selected.arcs.size(), 9u);
    EXPECT_EQ(cloud->getPicture(), nullptr) << "the cloud was left in a picture";
}
