// The layers of wall parts in 3D: their pieces, outlines, solids and faces,
// the part that stands for a wall and a wall's default layer.
#include <cfloat>
#include <cmath>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "CurvedTurns.h"
#include "WallTypeLines.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/EditSurfaceData.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "openings/bayWindow.h"
#include "materials/materialTable.h"
#include "host/DebugOutput.h"
#include "shell/PrefMgr.h"
#include "openings/CasingOutline.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "openings/platOpen.h"
#include "roof/Roof.h"
#include "shape/Surface.h"
#include "shell/TovelView.h"
#include "openings/whatch.h"
#include "platform/platForm.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallJunctionFill.h"
#include "wall/WallLayerCorners.h"
#include "wall/WallLayerCutOuts.h"
#include "wall/WallLayerEnds.h"
#include "wall/WallLayerOutline.h"
#include "wall/WallLayerPiece.h"
#include "wall/WallLayerSolid.h"
#include "wall/WallLayerSolidBuilder.h"
#include "wall/WallPart.h"
#include "wall/WallVertex.h"
#include "wall/wPolyEdge.h"

namespace {

using testing_support::ReportWatch;

// What the first layer (1 thick) of a type-1 wall (6.5 thick) 96 high adds
// at two free ends: at each a cap one layer thick across the whole part.
constexpr double kFreeEndWraps = 2.0 * 1.0 * 6.5 * 96.0;

double solidVolume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

// A floor whose document has wall types 1: layers 1, 4 and 1.5 thick (the
// middle one the main layer), 2: one layer 6 thick, 3: a layer of no
// thickness before a 6 main layer.
struct LayerFloor : ::testing::Test {
    LayerFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        genPlanInfo& info = *document.getGenInfo();
        info.clearWallTypes();
        info.addWallType(std::make_shared<WallType>());
        info.addWallType(wallTypeWithLines({0.0, 1.0, 5.0, 6.5}, 1));
        info.addWallType(wallTypeWithLines({0.0, 6.0}, 0));
        info.addWallType(wallTypeWithLines({0.0, 0.0, 6.0}, 1));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    // A wall from a to b of a type standing from 0 to a height.
    Wall* addWall(Location2 a, Location2 b, int16_t type, double height = 96.0, WallVertexPtr start = {},
                  WallVertexPtr end = {})
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(a, b), start, end, 6.0, floor, 8);
        wall->setWallTypeIndex(type);
        wall->setDocument(document);
        setFlatHeights(*wall, 0.0, height);
        return wall;
    }
    // A one-layer wall type of the thickness whose layer is of masonry
    // (material kind 7, or the kind given); its index.
    int16_t addMasonryType(double thickness, uint8_t kind = 7)
    {
        auto masonry = std::make_shared<matDesc>();
        masonry->setMaterialType(kind);
        materialTable& table = document.getGenInfo()->getMaterialTable();
        table.set(0, std::make_shared<matDesc>());
        const int16_t number = int16_t(table.size());
        table.set(number, masonry);
        std::shared_ptr<WallType> type = wallTypeWithLines({0.0, thickness}, 0);
        type->getLine(0).wloMaterialID = number;
        document.getGenInfo()->addWallType(type);
        return int16_t(document.getGenInfo()->getWallTypeCount() - 1);
    }
    static void setFlatHeights(Wall& wall, double bottom, double top)
    {
        std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
        segments.clear();
        WallHeightSegment segment;
        // Heights are placed round the arc of a curved wall.
        segment.init(WallHeightSegment::kTop, top, 0, 0.0, wall.getLength());
        segments.push_back(segment);
        segment.init(WallHeightSegment::kBase, bottom, 0, 0.0, wall.getLength());
        segments.push_back(segment);
    }
    // Tops at 96 and bottoms at 0 of layers 0 and 2 of their own along a
    // 120 wall, in that order, the tops of the source type.
    static void setOuterLayerHeights(Wall& wall, int16_t topSource)
    {
        std::vector<WallHeightSegment>& segments = wall.getHeightSegments();
        segments.clear();
        for (const int16_t layer : {int16_t(0), int16_t(2)}) {
            WallHeightSegment s;
            s.init(WallHeightSegment::kTop, 96.0, layer, 0.0, 120.0);
            s.setLayers(layer, layer);
            s.setSourceType(topSource);
            segments.push_back(s);
            s.init(WallHeightSegment::kBase, 0.0, layer, 0.0, 120.0);
            s.setLayers(layer, layer);
            segments.push_back(s);
        }
    }

    // The end points of the edges of a layer's outline over [0, 120] that
    // carry the edge flag (top or bottom), in outline order.
    static std::vector<Location2> outlineEdgePoints(Wall& wall, int32_t layer, uint16_t edgeFlag)
    {
        ElevationLoop outline;
        int side = -1;
        LayerOutlineBuilder(wall.getMainPart().getLayerPiece(layer)).buildOutline(outline, 0.0, 120.0, side, false);
        std::vector<Location2> found;
        for (const ElevationEdge& edge : outline) {
            if ((edge.flags & edgeFlag) != 0) {
                found.push_back(edge.a);
                found.push_back(edge.b);
            }
        }
        return found;
    }

    Document document;
    plan* floor = nullptr;
};

TEST_F(LayerFloor, PiecesFollowTheWallTypesLayers)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
    WallPart& part = wall->getMainPart();
    part.syncLayerPieces();
    ASSERT_EQ(part.getLayerPieces().size(), 3u);
    const double thicknesses[] = {1.0, 4.0, 1.5};
    const int sides[] = {0, 4, 1};
    for (int32_t i = 0; i < 3; ++i) {
        WallLayerPiece& piece = part.getLayerPiece(i);
        EXPECT_EQ(&piece, &part.getLayerPieces()[size_t(i)]);
        EXPECT_EQ(piece.getOwner(), &part);
        EXPECT_DOUBLE_EQ(piece.getThickness(), thicknesses[i]) << i;
        EXPECT_EQ(piece.getSideOfMain(), sides[i]) << i;
        EXPECT_EQ(piece.isFirstLayer(), i == 0) << i;
        EXPECT_EQ(piece.isLastLayer(), i == 2) << i;
        EXPECT_EQ(piece.isMainLayer(), i == 1) << i;
        // Faces lie at the type's boundaries about the wall line.
        EXPECT_NEAR(piece.getFaceOffset(1) - piece.getFaceOffset(0), thicknesses[i], 1e-12) << i;
    }
    EXPECT_NEAR(part.getLayerPiece(0).getFaceOffset(0), -3.25, 1e-12);
    EXPECT_EQ(&part.getMainLayerPiece(), &part.getLayerPieces()[1]);

    // Past the count: the shared scratch piece, set to the request, and
    // the part's own pieces untouched.
    WallLayerPiece& scratch = part.getLayerPiece(5);
    EXPECT_EQ(scratch.getOwner(), &part);
    EXPECT_EQ(scratch.getLayerIndex(), 5);
    EXPECT_DOUBLE_EQ(scratch.getThickness(), 0.0);
    EXPECT_EQ(part.getLayerPieces().size(), 3u);

    // A type of one layer: first, last and main at once.
    Wall* single = addWall(Location2(0, 50), Location2(120, 50), 2);
    WallLayerPiece& only = single->getMainPart().getLayerPiece(0);
    EXPECT_TRUE(only.isFirstLayer());
    EXPECT_TRUE(only.isLastLayer());
    EXPECT_TRUE(only.isMainLayer());
    EXPECT_EQ(only.getSideOfMain(), 4);
}

TEST_F(LayerFloor, APieceCopyKeepsOnlyItsIndexAndAssignmentTakesAll)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 2);
    WallLayerPiece& piece = wall->getMainPart().getLayerPiece(0);
    piece.buildSolid();
    ASSERT_TRUE(piece.hasSolid());
    ASSERT_TRUE(piece.hasOutline());
    const WallLayerPiece copy(piece);
    EXPECT_EQ(copy.getLayerIndex(), 0);
    EXPECT_EQ(copy.getOwner(), nullptr);
    EXPECT_FALSE(copy.hasSolid());
    EXPECT_FALSE(copy.hasOutline());
    EXPECT_FALSE(copy.isSolidValid());
    WallLayerPiece assigned;
    assigned = piece;
    EXPECT_EQ(assigned.getOwner(), piece.getOwner());
    EXPECT_TRUE(assigned.hasSolid());
    EXPECT_TRUE(assigned.isSolidValid());
    EXPECT_EQ(assigned.getOutline().numEdges(), piece.getOutline().numEdges());
}

TEST_F(LayerFloor, PiecesAreStoredAsTheirIndexAndSpareFlag)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
    WallPart& part = wall->getMainPart();
    part.syncLayerPieces();
    part.getLayerPiece(1).setSpareFlag(true);
    std::vector<uint8_t> buffer(256, 0xEE);
    buffIOStream out(buffer.data(), int32_t(buffer.size()), kVersionNewest, baseIOStream::kAccessWrite);
    part.write(out);
    // Type index, thickness, offset, then the count and five bytes a piece.
    const int32_t piecesAt = 2 + 8 + 8;
    ASSERT_EQ(int32_t(out.tell()), piecesAt + 4 + 3 * 5);
    EXPECT_EQ(buffer[size_t(piecesAt)], 3);
    for (int i = 0; i < 3; ++i) {
        const size_t at = size_t(piecesAt + 4 + 5 * i);
        EXPECT_EQ(buffer[at], i) << i;
        EXPECT_EQ(buffer[at + 1] | buffer[at + 2] | buffer[at + 3], 0) << i;
        EXPECT_EQ(buffer[at + 4], i == 1 ? 1 : 0) << i;
    }

    WallPart back;
    buffIOStream in(buffer.data(), int32_t(buffer.size()), kVersionNewest, baseIOStream::kAccessRead);
    back.read(in);
    EXPECT_EQ(int32_t(in.tell()), int32_t(out.tell()));
    ASSERT_EQ(back.getLayerPieces().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back.getLayerPieces()[size_t(i)].getOwner(), &back);
        EXPECT_EQ(back.getLayerPieces()[size_t(i)].getLayerIndex(), i);
        EXPECT_EQ(back.getLayerPieces()[size_t(i)].getSpareFlag(), i == 1);
        // A read piece has no solid until it is built.
        EXPECT_FALSE(back.getLayerPieces()[size_t(i)].isSolidValid());
    }

    // A part written before the pieces were stored has none.
    std::vector<uint8_t> old(256, 0);
    buffIOStream oldOut(old.data(), int32_t(old.size()), kVersionWallPartSolids - 1, baseIOStream::kAccessWrite);
    oldOut.writeInt16(1);
    oldOut.writeDouble(6.0);
    oldOut.writeDouble(0.0);
    oldOut.writeInt32(3);
    WallPart earlier;
    buffIOStream oldIn(old.data(), int32_t(old.size()), kVersionWallPartSolids - 1, baseIOStream::kAccessRead);
    earlier.read(oldIn);
    EXPECT_TRUE(earlier.getLayerPieces().empty());
    EXPECT_EQ(int32_t(oldIn.tell()), 18);
}

TEST_F(LayerFloor, ARefreshKeepsTheSolidsWhoseOutlinesStandAndDropsTheOthersTellingTheWall)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
    WallPart& part = wall->getMainPart();
    part.buildLayerSolids();
    WallLayerPiece& main = part.getLayerPiece(1);
    ASSERT_TRUE(main.hasSolid());
    EXPECT_NEAR(solidVolume(main.getSolid()), 4.0 * 120.0 * 96.0, 1e-6);
    auto allValid = [&part] {
        return std::all_of(part.getLayerPieces().begin(), part.getLayerPieces().end(),
                           [](const WallLayerPiece& piece) { return piece.isSolidValid(); });
    };
    auto noneValid = [&part] {
        return std::none_of(part.getLayerPieces().begin(), part.getLayerPieces().end(),
                            [](const WallLayerPiece& piece) { return piece.isSolidValid(); });
    };
    // Nothing changed: every solid stays, and the wall is not told.
    part.getLayerPiece(0).setSpareFlag(true);
    wall->setFacesValid(true);
    part.refreshLayerPieces();
    EXPECT_TRUE(allValid());
    EXPECT_TRUE(part.getLayerPiece(0).getSpareFlag());
    EXPECT_TRUE(wall->areFacesValid());
    // A lower top: every outline is new, its solid no longer valid and its
    // spare flag cleared, and the wall is updated (its faces dropped).
    setFlatHeights(*wall, 0.0, 80.0);
    part.refreshLayerPieces();
    EXPECT_TRUE(noneValid());
    EXPECT_FALSE(part.getLayerPiece(0).getSpareFlag());
    EXPECT_FALSE(wall->areFacesValid());
    part.buildLayerSolids();
    ASSERT_TRUE(main.hasSolid());
    EXPECT_NEAR(solidVolume(main.getSolid()), 4.0 * 120.0 * 80.0, 1e-6);
    // Pieces that were not valid lose their outlines and tell nobody.
    part.resetLayerPieces();
    ElevationLoop stale;
    LayerOutlineBuilder(main).buildPieceOutline(stale);
    setPolyLineFromLoop(main.getOutline(), stale);
    ASSERT_TRUE(main.hasOutline());
    wall->setFacesValid(true);
    part.refreshLayerPieces();
    EXPECT_FALSE(main.hasOutline());
    EXPECT_TRUE(noneValid());
    EXPECT_TRUE(wall->areFacesValid());
}

TEST_F(LayerFloor, TheOutlineRunsUpTheStartAlongTheTopDownTheEndAndBack)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
    WallLayerPiece& piece = wall->getMainPart().getLayerPiece(1);
    ElevationLoop outline;
    LayerOutlineBuilder(piece).buildPieceOutline(outline);
    ASSERT_EQ(outline.size(), 4u);
    const Location2 corners[] = {{0, 0}, {0, 96}, {120, 96}, {120, 0}};
    const uint16_t flags[] = {wPolyEdge::kStartEnd, wPolyEdge::kTopEdge, wPolyEdge::kEndEnd,
                              wPolyEdge::kBottomEdge};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(outline[i].a.x, corners[i].x, 1e-9) << i;
        EXPECT_NEAR(outline[i].a.y, corners[i].y, 1e-9) << i;
        EXPECT_EQ(outline[i].flags, flags[i]) << i;
        // A lone wall's faces end together.
        EXPECT_NEAR(outline[i].offset, 0.0, 1e-9) << i;
    }
    EXPECT_GT(loopArea(outline), 0.0);

    // The stored outline keeps the edge records.
    setPolyLineFromLoop(piece.getOutline(), outline);
    EXPECT_EQ(loopOfPolyLine(piece.getOutline()), outline);
}

TEST_F(LayerFloor, ProfileStepsAndMissingBottomsShapeTheOutline)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 2);
    std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
    segments.clear();
    WallHeightSegment top;
    top.init(WallHeightSegment::kTop, 96.0, 0, 0.0, 60.0);
    segments.push_back(top);
    // A step of less than 0.1 both ways adds no vertex of its own.
    top.init(WallHeightSegment::kTop, 96.05, 0, 60.05, 90.0);
    segments.push_back(top);
    // A real step does.
    top.init(WallHeightSegment::kTop, 108.0, 0, 90.0, 120.0);
    segments.push_back(top);
    WallLayerPiece& piece = wall->getMainPart().getLayerPiece(0);
    ElevationLoop outline;
    int side = -1;
    LayerOutlineBuilder(piece).buildOutline(outline, 0.0, 120.0, side, false);
    // No bottom: no outline.
    EXPECT_TRUE(outline.empty());

    WallHeightSegment bottom;
    bottom.init(WallHeightSegment::kBase, 0.0, 0, 0.0, 120.0);
    segments.push_back(bottom);
    LayerOutlineBuilder(piece).buildOutline(outline, 0.0, 120.0, side, false);
    std::vector<Location2> tops;
    for (const ElevationEdge& edge : outline) {
        if ((edge.flags & wPolyEdge::kTopEdge) != 0) {
            tops.push_back(edge.a);
        }
    }
    // (0, 96) -> (60, 96) -> (90, 96.05) -> (90, 108) -> (120, 108).
    ASSERT_EQ(tops.size(), 4u);
    EXPECT_NEAR(tops[1].x, 60.0, 1e-12);
    EXPECT_NEAR(tops[2].x, 90.0, 1e-12);
    EXPECT_NEAR(tops[2].y, 96.05, 1e-12);
    EXPECT_NEAR(tops[3].y, 108.0, 1e-12);
}

TEST_F(LayerFloor, AnOuterLayerFollowsItsOwnSteppedUpTopWhereItHasOne)
{
    // Three layers; the platforms' tops at 96 for each side, and a top of
    // layer 2's own at 119 over 40..80 (a floor above standing higher).
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
    std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
    setOuterLayerHeights(*wall, WallHeightSegment::kSourcePlatform);
    WallHeightSegment own;
    own.init(WallHeightSegment::kOverrideTop, 119.0, 2, 40.0, 80.0);
    own.setLayers(2, 2);
    segments.push_back(own);
    const auto tops = [&](int32_t layer) { return outlineEdgePoints(*wall, layer, wPolyEdge::kTopEdge); };
    // Layer 2 rises to 119 over 40..80 and stays at 96 elsewhere.
    const std::vector<Location2> outer = tops(2);
    ASSERT_FALSE(outer.empty());
    double highest = -1.0;
    for (const Location2& p : outer) {
        highest = std::max(highest, p.y);
        if (p.x < 40.0 - 1e-9 || p.x > 80.0 + 1e-9) {
            EXPECT_DOUBLE_EQ(p.y, 96.0) << p.x;
        }
        if (p.x > 40.0 + 1e-9 && p.x < 80.0 - 1e-9) {
            EXPECT_DOUBLE_EQ(p.y, 119.0) << p.x;
        }
    }
    EXPECT_DOUBLE_EQ(highest, 119.0);
    // Layer 0 keeps its own top; so does the main layer.
    for (const int32_t layer : {0, 1}) {
        for (const Location2& p : tops(layer)) {
            EXPECT_DOUBLE_EQ(p.y, 96.0) << layer << " " << p.x;
        }
    }
}

// A wall set to follow the roof under it, with a living room on side 1 and
// its bottom made by a roof plane rising 1 in 2 away from side 1: the layer
// on the room's side stands on the roof along its own outer face, the main
// layer and the layer on the other side keep the bottom the wall was given.
TEST_F(LayerFloor, TheRoomSidesOuterLayerStandsOnTheRoofUnderIt)
{
    auto* roof = new Roof();
    const Location2 corners[] = {{-50, -50}, {170, -50}, {170, 50}, {-50, 50}};
    for (int i = 0; i < 4; ++i) {
        roof->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    roof->setClosed(true);
    roof->recalculate();
    floor->getPicture().addObject(roof);
    roof->setDocument(document);
    roof->setPitch(std::atan(0.5));
    roof->setElevation(100.0);
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
    wall->setWallOption12(1);
    std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
    segments.clear();
    WallHeightSegment s;
    s.init(WallHeightSegment::kTop, 160.0, 0, 0.0, 120.0);
    s.setLayers(0, 2);
    segments.push_back(s);
    s.init(WallHeightSegment::kBase, 125.0, 0, 0.0, 120.0);
    s.setLayers(0, 2);
    s.setSourceObject(roof);
    segments.push_back(s);
    room living;
    living.setValid(true);
    living.setRoomTypeGroup(0);
    RoomWallSide link;
    link.set(wall, 1, wall->getVertices().front().get(), wall->getVertices().back().get());
    link.roomPtr = &living;
    *wall->getRoomSideHead(1) = &link;
    // Side 1's outer face runs 3.25 in off the wall's line toward the
    // roof's baseline at y = -50: the roof there stands at 100 + 46.75 / 2.
    const double onFace = 100.0 + 0.5 * (50.0 - 3.25);
    const struct {
        int32_t layer;
        double expected;
    } cases[] = {{2, onFace}, {1, 125.0}, {0, 125.0}};
    for (const auto& c : cases) {
        const std::vector<Location2> found = outlineEdgePoints(*wall, c.layer, wPolyEdge::kBottomEdge);
        ASSERT_FALSE(found.empty()) << c.layer;
        for (const Location2& p : found) {
            EXPECT_NEAR(p.y, c.expected, 1e-9) << c.layer << " " << p.x;
        }
    }
    *wall->getRoomSideHead(1) = nullptr;
}

TEST_F(LayerFloor, APonyWallsUpperPartStandsOnTheSplitUnlessPlainKindsAreAsked)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 2);
    wall->getLowerPart().setWallTypeIndex(2);
    ASSERT_TRUE(wall->isPonyWall());
    WallHeightSegment split;
    split.init(WallHeightSegment::kPonySplit, 40.0, 0, 0.0, 120.0);
    wall->getHeightSegments().push_back(split);
    WallLayerPiece& upper = wall->getMainPart().getLayerPiece(0);
    auto heights = [&upper](bool plainKinds) {
        ElevationLoop outline;
        int side = 0;
        LayerOutlineBuilder(upper).buildOutline(outline, 0.0, 120.0, side, plainKinds);
        double low = 1e9;
        double high = -1e9;
        for (const ElevationEdge& edge : outline) {
            low = std::min({low, edge.a.y, edge.b.y});
            high = std::max({high, edge.a.y, edge.b.y});
        }
        return std::make_pair(low, high);
    };
    EXPECT_EQ(heights(false), std::make_pair(40.0, 96.0));
    EXPECT_EQ(heights(true), std::make_pair(0.0, 96.0));
    // The lower part stands from the bottom to the split.
    ElevationLoop lower;
    int side = 0;
    LayerOutlineBuilder(wall->getLowerPart().getLayerPiece(0)).buildOutline(lower, 0.0, 120.0, side, false);
    ASSERT_EQ(lower.size(), 4u);
    EXPECT_EQ(lower[1].a.y, 40.0);
}

TEST_F(LayerFloor, ALayerOfMaterialKindFourHasNoOutlineAndNoSolid)
{
    auto material = std::make_shared<matDesc>();
    material->setMaterialType(4);
    materialTable& table = document.getGenInfo()->getMaterialTable();
    const int16_t number = int16_t(table.size());
    table.set(number, material);
    // Type 4: one layer 6 thick of that material.
    std::shared_ptr<WallType> type = wallTypeWithLines({0.0, 6.0}, 0);
    type->getLine(0).wloMaterialID = number;
    document.getGenInfo()->addWallType(type);
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 4);
    WallLayerPiece& piece = wall->getMainPart().getLayerPiece(0);
    ASSERT_EQ(piece.getMaterialKind(), 4);
    piece.buildSolid();
    EXPECT_TRUE(piece.isSolidValid());
    EXPECT_FALSE(piece.hasOutline());
    EXPECT_FALSE(piece.hasSolid());
}

TEST_F(LayerFloor, ALayerOfAStraightWallIsItsThicknessTimesItsFace)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
    WallPart& part = wall->getMainPart();
    part.syncLayerPieces();
    part.buildLayerSolids();
    const double thicknesses[] = {1.0, 4.0, 1.5};
    for (int32_t i = 0; i < 3; ++i) {
        const WallLayerPiece& piece = part.getLayerPieces()[size_t(i)];
        EXPECT_TRUE(piece.isSolidValid()) << i;
        ASSERT_TRUE(piece.hasSolid()) << i;
        const double expected = thicknesses[i] * 120.0 * 96.0 + (i == 0 ? kFreeEndWraps : 0.0);
        EXPECT_NEAR(solidVolume(piece.getSolid()), expected, expected * 1e-9) << i;
    }
    // A second build of valid pieces builds nothing new.
    const TopoDS_Shape before = part.getLayerPieces()[0].getSolid();
    part.buildLayerSolids();
    EXPECT_TRUE(part.getLayerPieces()[0].getSolid().IsSame(before));
    // A reset makes them build again.
    part.resetLayerPieces();
    EXPECT_FALSE(part.getLayerPieces()[0].isSolidValid());
    EXPECT_FALSE(part.getLayerPieces()[0].hasOutline());
}

// The volume of every layer of every wall.
double floorVolume(const std::vector<Wall*>& walls)
{
    double total = 0.0;
    for (Wall* wall : walls) {
        WallPart& part = wall->getMainPart();
        part.syncLayerPieces();
        part.buildLayerSolids();
        for (const WallLayerPiece& piece : part.getLayerPieces()) {
            EXPECT_TRUE(piece.hasSolid());
            total += piece.hasSolid() ? solidVolume(piece.getSolid()) : 0.0;
        }
    }
    return total;
}

// The solids of a wall part's layers (each junction fill, end wrap or
// return a solid of its own).
std::vector<TopoDS_Shape> partLayerSolidsOf(const WallPart& part)
{
    std::vector<TopoDS_Shape> solids;
    for (const WallLayerPiece& piece : part.getLayerPieces()) {
        for (TopExp_Explorer it(piece.getSolid(), TopAbs_SOLID); it.More(); it.Next()) {
            solids.push_back(it.Current());
        }
    }
    return solids;
}

// The same of a wall's main part.
std::vector<TopoDS_Shape> layerSolidsOf(Wall& wall)
{
    return partLayerSolidsOf(wall.getMainPart());
}

// The volume that any two of the walls' layer solids have in common (a
// wall's own layers, and the junction fills, wraps and returns of one
// layer, among them), solid by solid: a common of two compounds whose
// solids touch can come out empty where they overlap.
double overlapAmongSolids(const std::vector<TopoDS_Shape>& solids)
{
    double common = 0.0;
    for (size_t i = 0; i < solids.size(); ++i) {
        for (size_t j = i + 1; j < solids.size(); ++j) {
            BRepAlgoAPI_Common both(solids[i], solids[j]);
            EXPECT_TRUE(both.IsDone());
            common += solidVolume(both.Shape());
        }
    }
    return common;
}

double overlapAmongLayerSolids(const std::vector<Wall*>& walls)
{
    std::vector<TopoDS_Shape> solids;
    for (Wall* wall : walls) {
        const std::vector<TopoDS_Shape> own = layerSolidsOf(*wall);
        solids.insert(solids.end(), own.begin(), own.end());
    }
    return overlapAmongSolids(solids);
}

TEST_F(LayerFloor, LayersOfACornerMeetWithoutGapOrOverlap)
{
    // Type 1 is 6.5 thick about the line: the L covers the first wall's
    // 103.25 by 6.5 and the second's 6.5 by 76.75.
    Wall* a = addWall({0, 0}, {100, 0}, 1);
    Wall* b = addWall({100, 0}, {100, 80}, 1, 96.0, a->getVertices().back());
    ASSERT_EQ(a->getVertices().back(), b->getVertices().front());
    const double expected = 6.5 * (103.25 + 76.75) * 96.0 + kFreeEndWraps;
    EXPECT_NEAR(floorVolume({a, b}), expected, expected * 1e-9);
    EXPECT_NEAR(overlapAmongLayerSolids({a, b}), 0.0, 1e-6);
    // The first wall, first in the plan, runs through: both faces of each
    // of its layers end square where the layer meets the second wall's
    // matching layer line furthest out. The second wall's layers butt
    // against them: both faces start square where they meet the first
    // wall's matching layer line furthest in.
    struct Case {
        Wall* wall;
        int end;
        int layer;
        Location2 side0;
        Location2 side1;
    };
    const Case cases[] = {
        {a, 1, 0, {97.75, 3.25}, {97.75, 2.25}},
        {a, 1, 2, {103.25, -1.75}, {103.25, -3.25}},
        {b, 0, 0, {96.75, 3.25}, {97.75, 3.25}},
        {b, 0, 2, {101.75, -1.75}, {103.25, -1.75}},
    };
    for (const Case& c : cases) {
        Location2 side0;
        Location2 side1;
        ASSERT_TRUE(c.wall->getMainPart().getLayerPiece(c.layer).getEndPoints(c.end, side0, side1));
        EXPECT_NEAR(side0.x, c.side0.x, 1e-9) << (c.wall == a) << " layer " << c.layer;
        EXPECT_NEAR(side0.y, c.side0.y, 1e-9) << (c.wall == a) << " layer " << c.layer;
        EXPECT_NEAR(side1.x, c.side1.x, 1e-9) << (c.wall == a) << " layer " << c.layer;
        EXPECT_NEAR(side1.y, c.side1.y, 1e-9) << (c.wall == a) << " layer " << c.layer;
    }
}

TEST_F(LayerFloor, ACornerTurningTowardSideOneClosesToo)
{
    // Here side 0 is the outside of the corner: its faces run further.
    Wall* a = addWall({0, 0}, {100, 0}, 1);
    Wall* b = addWall({100, 0}, {100, -80}, 1, 96.0, a->getVertices().back());
    const double expected = 6.5 * (103.25 + 76.75) * 96.0 + kFreeEndWraps;
    EXPECT_NEAR(floorVolume({a, b}), expected, expected * 1e-9);
    EXPECT_NEAR(overlapAmongLayerSolids({a, b}), 0.0, 1e-6);
}

TEST_F(LayerFloor, ATopSegmentInsideACornersOverlapIsPassedOver)
{
    Wall* a = addWall({0, 0}, {100, 0}, 1);
    Wall* b = addWall({100, 0}, {100, 80}, 1, 96.0, a->getVertices().back());
    (void)b;
    WallLayerPiece& main = a->getMainPart().getLayerPiece(1);
    // The outer surfaces meet 3.25 before the end on side 0 and 3.25 past
    // it on side 1; a free end sets nothing back.
    EXPECT_NEAR(main.getTopSetback(1), 3.25, 1e-9);
    EXPECT_EQ(main.getTopSetback(0), -DBL_MAX);
    // The last layer only looks at its own side, 1.
    EXPECT_NEAR(a->getMainPart().getLayerPiece(2).getTopSetback(1), -3.25, 1e-9);

    std::vector<WallHeightSegment>& segments = a->getHeightSegments();
    segments.clear();
    WallHeightSegment segment;
    segment.init(WallHeightSegment::kTop, 96.0, 0, 0.0, 97.0);
    segments.push_back(segment);
    // Starting within the corner's overlap (past 96.75, before the main
    // layer's end at 97.75): left out, and the first top reaches on to the
    // end.
    segment.init(WallHeightSegment::kTop, 120.0, 0, 97.0, 100.0);
    segments.push_back(segment);
    segment.init(WallHeightSegment::kBase, 0.0, 0, 0.0, 100.0);
    segments.push_back(segment);
    ElevationLoop outline;
    LayerOutlineBuilder(main).buildPieceOutline(outline);
    ASSERT_FALSE(outline.empty());
    for (const ElevationEdge& edge : outline) {
        EXPECT_LE(std::max(edge.a.y, edge.b.y), 96.0);
    }
}

TEST_F(LayerFloor, FourWallsCloseAtEveryCorner)
{
    Wall* a = addWall({0, 0}, {200, 0}, 1);
    Wall* b = addWall({200, 0}, {200, 150}, 1, 96.0, a->getVertices().back());
    Wall* c = addWall({200, 150}, {0, 150}, 1, 96.0, b->getVertices().back());
    Wall* d = addWall({0, 150}, {0, 0}, 1, 96.0, c->getVertices().back(), a->getVertices().front());
    ASSERT_EQ(d->getVertices().back(), a->getVertices().front());
    // The ring between the outer and the inner rectangle of the walls'
    // surfaces, 3.25 either side of their lines.
    const double ring = 206.5 * 156.5 - 193.5 * 143.5;
    const double expected = ring * 96.0;
    EXPECT_NEAR(floorVolume({a, b, c, d}), expected, expected * 1e-9);
    EXPECT_NEAR(overlapAmongLayerSolids({a, b, c, d}), 0.0, 1e-6);
}

TEST_F(LayerFloor, AWallThatRisesAlongItsLengthKeepsItsSlopedTopInTheSolid)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 2);
    std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
    segments[0].setHeight(0, 96.0);
    segments[0].setHeight(1, 120.0);
    WallLayerPiece& piece = wall->getMainPart().getLayerPiece(0);
    piece.buildSolid();
    ASSERT_TRUE(piece.hasSolid());
    const double expected = 6.0 * 120.0 * (96.0 + 120.0) / 2.0;
    EXPECT_NEAR(solidVolume(piece.getSolid()), expected, expected * 1e-9);
}

TEST_F(LayerFloor, OpeningsCutTheirHolesThroughTheLayers)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
    // A window 36 wide from 36 to 72 high, and a door 30 wide from the
    // bottom to 80, in integer units of 1/16.
    auto* window = new opening();
    window->setPositionAlong(30.0);
    window->setWidth(36.0);
    window->setBottomHeight(36 * 16);
    window->setTopHeight(72 * 16);
    wall->addOpening(window, 0, false);
    auto* door = new opening();
    door->setPositionAlong(90.0);
    door->setWidth(30.0);
    door->setBottomHeight(0);
    door->setTopHeight(80 * 16);
    wall->addOpening(door, 0, false);
    // One that lies wholly above the wall cuts nothing.
    auto* above = new opening();
    above->setPositionAlong(60.0);
    above->setWidth(10.0);
    above->setBottomHeight(100 * 16);
    above->setTopHeight(110 * 16);
    wall->addOpening(above, 0, false);
    const double face = 120.0 * 96.0 - 36.0 * 36.0 - 30.0 * 80.0;
    const double thicknesses[] = {1.0, 4.0, 1.5};
    WallPart& part = wall->getMainPart();
    part.syncLayerPieces();
    part.buildLayerSolids();
    for (int32_t i = 0; i < 3; ++i) {
        const WallLayerPiece& piece = part.getLayerPieces()[size_t(i)];
        ASSERT_TRUE(piece.hasSolid()) << i;
        const double expected = thicknesses[i] * face + (i == 0 ? kFreeEndWraps : 0.0);
        EXPECT_NEAR(solidVolume(piece.getSolid()), expected, expected * 1e-9) << i;
    }
}

// An opening's heights are measured from the floor it stands on, as its
// own body is built: on a wall standing from 120 up (an upper floor) the
// holes are cut as far above the wall's bottom as on a wall from 0, and
// one that lies wholly above the wall still cuts nothing.
TEST_F(LayerFloor, AnOpeningsHoleStandsOnTheFloorItsOpeningStandsOn)
{
    for (const double base : {0.0, 120.0}) {
        SCOPED_TRACE(base);
        Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
        setFlatHeights(*wall, base, base + 96.0);
        struct Hole {
            double along, width, bottom, top;
        };
        for (const Hole& h : {Hole{30.0, 36.0, 36.0, 72.0}, Hole{90.0, 30.0, 0.0, 80.0}, Hole{60.0, 10.0, 100.0, 110.0}}) {
            auto* hole = new opening();
            hole->setPositionAlong(h.along);
            hole->setWidth(h.width);
            hole->setBottomHeight(int32_t(h.bottom * 16));
            hole->setTopHeight(int32_t(h.top * 16));
            wall->addOpening(hole, 0, false);
        }
        const double face = 120.0 * 96.0 - 36.0 * 36.0 - 30.0 * 80.0;
        const double thicknesses[] = {1.0, 4.0, 1.5};
        WallPart& part = wall->getMainPart();
        part.syncLayerPieces();
        part.buildLayerSolids();
        for (int32_t i = 0; i < 3; ++i) {
            const WallLayerPiece& piece = part.getLayerPieces()[size_t(i)];
            ASSERT_TRUE(piece.hasSolid()) << i;
            const double expected = thicknesses[i] * face + (i == 0 ? kFreeEndWraps : 0.0);
            EXPECT_NEAR(solidVolume(piece.getSolid()), expected, expected * 1e-9) << i;
        }
    }
}

TEST_F(LayerFloor, ATopThatDipsBelowTheBottomLeavesOnlyTheStretchBetweenThem)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 2);
    std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
    segments.clear();
    WallHeightSegment segment;
    segment.init(WallHeightSegment::kTop, 96.0, 0, 0.0, 60.0);
    segments.push_back(segment);
    segment.init(WallHeightSegment::kTop, 40.0, 0, 60.0, 120.0);
    segments.push_back(segment);
    segment.init(WallHeightSegment::kBase, 0.0, 0, 0.0, 60.0);
    segments.push_back(segment);
    segment.init(WallHeightSegment::kBase, 50.0, 0, 60.0, 120.0);
    segments.push_back(segment);
    WallLayerPiece& piece = wall->getMainPart().getLayerPiece(0);
    ElevationLoop outline;
    LayerOutlineBuilder(piece).buildPieceOutline(outline);
    std::vector<ElevationLoop> regions;
    getOutlineRegions(outline, regions);
    EXPECT_EQ(regions.size(), 2u);
    piece.buildSolid();
    ASSERT_TRUE(piece.hasSolid());
    const double expected = 6.0 * 60.0 * 96.0;
    EXPECT_NEAR(solidVolume(piece.getSolid()), expected, expected * 1e-9);

    // Profiles that do not overlap in height use the outline itself.
    setFlatHeights(*wall, 0.0, 96.0);
    LayerOutlineBuilder(piece).buildPieceOutline(outline);
    getOutlineRegions(outline, regions);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions.front(), outline);
}

TEST_F(LayerFloor, EverySolidBuiltIsTracedWhileThePreferenceAsks)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
    std::vector<std::string> lines;
    host::DebugOutputSink before = host::setDebugOutputSink([&lines](const std::string& text) { lines.push_back(text); });
    const bool wasOn = getPrefMgr().getFlag(190);
    getPrefMgr().setFlag(190, false);
    wall->getMainPart().buildLayerSolids();
    EXPECT_TRUE(lines.empty());
    wall->getMainPart().resetLayerPieces();
    getPrefMgr().setFlag(190, true);
    wall->getMainPart().buildLayerSolids();
    getPrefMgr().setFlag(190, wasOn);
    host::setDebugOutputSink(before);
    const std::string prefix = "Making Wall solid f=1 w=" + std::to_string(wall->getPlanIndex()) + " p=0 l=";
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[size_t(i)], prefix + std::to_string(i) + " c=0\n");
    }
}

TEST_F(LayerFloor, ALayerOfNoThicknessIsValidWithoutASolid)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 3);
    WallPart& part = wall->getMainPart();
    part.syncLayerPieces();
    ASSERT_EQ(part.getLayerPieces().size(), 2u);
    part.buildLayerSolids();
    EXPECT_TRUE(part.getLayerPieces()[0].isSolidValid());
    EXPECT_FALSE(part.getLayerPieces()[0].hasSolid());
    EXPECT_TRUE(part.getLayerPieces()[1].hasSolid());
}

TEST_F(LayerFloor, ALayerTheKernelCannotBuildIsReportedAndLeftEmpty)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 2);
    Wall* next = addWall(Location2(0, 30), Location2(120, 30), 2);
    ReportWatch watch(true);
    WallLayerPiece& piece = wall->getMainPart().getLayerPiece(0);
    // A top height that is no number: the kernel can make no edge of it.
    wall->getHeightSegments()[0].setHeight(1, std::nan(""));
    piece.buildSolid();
    EXPECT_TRUE(piece.isSolidValid());
    EXPECT_FALSE(piece.hasSolid());
    EXPECT_EQ(watch.count("314012320"), 1);
    // The rest of the floor still builds.
    next->getMainPart().buildLayerSolids();
    EXPECT_TRUE(next->getMainPart().getLayerPieces()[0].hasSolid());
}

TEST_F(LayerFloor, FailedLayersLeaveOnlyTheirOwnFacesOutOfTheFloorsModel)
{
    Wall* broken = addWall(Location2(0, 0), Location2(120, 0), 1);
    Wall* sound = addWall(Location2(0, 40), Location2(120, 40), 1);
    // Tops and bottoms of the outer layers' own, the last one's end height
    // no number: the kernel can make no edge of the outlines that follow it
    // (the last layer's and the main layer's).
    WallPart& part = broken->getMainPart();
    part.syncLayerPieces();
    ASSERT_EQ(part.getLayerPieces().size(), 3u);
    std::vector<WallHeightSegment>& segments = broken->getHeightSegments();
    setOuterLayerHeights(*broken, 0);
    ASSERT_EQ(segments[2].getKind(), WallHeightSegment::kTop);
    segments[2].setHeight(1, std::nan(""));
    ReportWatch watch(true);
    floor->setPlan3D(std::make_shared<plan3D>(floor, document.getGenInfo()));
    plan3D& model = *floor->getPlan3D();
    model.build(nullptr);
    EXPECT_EQ(watch.count("314012320"), 2) << "each failed layer is reported as an internal error";
    EXPECT_FALSE(part.getLayerPiece(1).hasSolid());
    EXPECT_FALSE(part.getLayerPiece(2).hasSolid());
    ASSERT_TRUE(part.getLayerPiece(0).hasSolid()) << "the rest of the wall still builds";
    // Along +x a face offset is its y. Between the wall's ends (beyond them
    // the first layer wraps the whole part) the wall's faces are the first
    // layer's, and its outer face is among them.
    const double low = std::min(part.getLayerPiece(0).getFaceOffset(0), part.getLayerPiece(0).getFaceOffset(1));
    const double high = std::max(part.getLayerPiece(0).getFaceOffset(0), part.getLayerPiece(0).getFaceOffset(1));
    const double outer = part.getLayerPiece(0).getFaceOffset(0);
    int onOuter = 0;
    for (auto& face : model.getFaces()) {
        if (face == nullptr || face->getOwnerObject() != broken) {
            continue;
        }
        for (const Location3& p : face->getVertices()) {
            if (p.x > 1e-9 && p.x < 120.0 - 1e-9) {
                EXPECT_TRUE(p.y > low - 1e-9 && p.y < high + 1e-9)
                    << "a face of a failed layer at " << p.x << "," << p.y << "," << p.z;
            }
        }
        if (std::fabs(face->getCentroid().y - outer) < 1e-9) {
            ++onOuter;
        }
    }
    EXPECT_GE(onOuter, 1) << "the first layer's outer face is missing";
    // The other wall builds whole, its last layer's outer face too.
    const double soundOuter = 40.0 + sound->getMainPart().getLayerPiece(2).getFaceOffset(1);
    int onSoundLast = 0;
    for (auto& face : model.getFaces()) {
        if (face != nullptr && face->getOwnerObject() == sound && std::fabs(face->getCentroid().y - soundOuter) < 1e-9) {
            ++onSoundLast;
        }
    }
    EXPECT_GE(onSoundLast, 1);
    for (const WallLayerPiece& piece : sound->getMainPart().getLayerPieces()) {
        EXPECT_TRUE(piece.hasSolid());
    }
}

TEST_F(LayerFloor, ASingleLayerWallsSidesAreSurfacesOfBothSides)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 2);
    plan3D scene(floor, document.getGenInfo());
    WallPart& part = wall->getMainPart();
    part.buildLayerSolids();
    part.buildLayerFaces(scene);
    int side0 = 0;
    int side1 = 0;
    int ends = 0;
    for (const std::unique_ptr<Face>& face : scene.getFaces()) {
        EXPECT_EQ(face->getOwnerObject(), wall);
        EXPECT_EQ(face->mKind, 51);
        EXPECT_EQ(face->mLayerIndex, 0);
        const Vector3 normal = face->getUnitNormal();
        if (std::abs(normal.dy) > 0.9) {
            // Side 0 lies on the left of the line, toward +y.
            EXPECT_EQ(face->mSurfaceSide0, normal.dy > 0.0);
            EXPECT_EQ(face->mSurfaceSide1, normal.dy < 0.0);
            EXPECT_TRUE(face->mSurfaceFace);
            EXPECT_FALSE(face->mPlainFace);
            side0 += face->mSurfaceSide0 ? 1 : 0;
            side1 += face->mSurfaceSide1 ? 1 : 0;
        } else {
            // Ends, top and bottom of a lone single-layer wall, which meets
            // no wall that turns toward side 1, count to side 0.
            EXPECT_TRUE(face->mSurfaceSide0);
            EXPECT_FALSE(face->mSurfaceSide1);
            EXPECT_FALSE(face->mInnerFace);
            ends += std::abs(normal.dx) > 0.9 ? 1 : 0;
        }
    }
    EXPECT_GT(side0, 0);
    EXPECT_GT(side1, 0);
    EXPECT_GT(ends, 0);
}

TEST_F(LayerFloor, FacesOfAThreeLayerWallAreSurfacesOnlyOnItsOuterLayers)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
    floor->setPlan3D(std::make_shared<plan3D>(floor, document.getGenInfo()));
    plan3D& scene = *floor->getPlan3D();
    WallPart& part = wall->getMainPart();
    part.buildLayerSolids();
    part.buildLayerFaces(scene);
    int byLayer[3][2] = {{0, 0}, {0, 0}, {0, 0}};
    for (const std::unique_ptr<Face>& face : scene.getFaces()) {
        ASSERT_GE(face->mLayerIndex, 0);
        ASSERT_LT(face->mLayerIndex, 3);
        byLayer[face->mLayerIndex][0] += face->mSurfaceSide0 ? 1 : 0;
        byLayer[face->mLayerIndex][1] += face->mSurfaceSide1 ? 1 : 0;
    }
    EXPECT_GT(byLayer[0][0], 0);
    EXPECT_EQ(byLayer[0][1], 0);
    EXPECT_EQ(byLayer[1][0] + byLayer[1][1], 0);
    EXPECT_EQ(byLayer[2][0], 0);
    EXPECT_GT(byLayer[2][1], 0);
    // One surface's faces are found together.
    const Face* first = scene.getFaces().front().get();
    std::vector<Face*> same;
    wall->collectSameSurfaceFaces(*first, same);
    int expected = 0;
    for (const std::unique_ptr<Face>& face : scene.getFaces()) {
        expected += face->mLayerIndex == first->mLayerIndex ? 1 : 0;
    }
    EXPECT_EQ(int(same.size()), expected);
    EXPECT_GT(expected, 0);
    EXPECT_LT(expected, int(scene.getFaces().size()));
}

TEST_F(LayerFloor, ACornerEndFaceGoesToSideOneWhenTheOtherWallTurnsThePositiveWay)
{
    // An L of single-layer walls, 6 thick: the wall first in the plan runs
    // through to the corner's outside, past its own end, and its end face
    // there is not at the wall's end: no surface. The other wall's end
    // butts against the winner's inside, at its own end: of side 1 when the
    // winner turns left of it (a positive cross product), else of side 0.
    for (const bool alongFirst : {true, false}) {
        SCOPED_TRACE(alongFirst ? "the wall along x first" : "the wall along y first");
        // The second L stands apart from the first.
        const double y0 = alongFirst ? 0.0 : 1000.0;
        Wall* a = nullptr;
        Wall* b = nullptr;
        if (alongFirst) {
            a = addWall({0, y0}, {100, y0}, 2);
            b = addWall({100, y0}, {100, y0 + 80}, 2, 96.0, a->getVertices().back());
        } else {
            b = addWall({100, y0}, {100, y0 + 80}, 2);
            a = addWall({0, y0}, {100, y0}, 2, 96.0, {}, b->getVertices().front());
        }
        ASSERT_EQ(a->getVertices().back(), b->getVertices().front());
        plan3D scene(floor, document.getGenInfo());
        for (Wall* wall : {a, b}) {
            wall->getMainPart().buildLayerSolids();
            wall->getMainPart().buildLayerFaces(scene);
        }
        int cornerEnds = 0;
        for (const std::unique_ptr<Face>& face : scene.getFaces()) {
            const Vector3 n = face->getUnitNormal();
            const bool ofA = face->getOwnerObject() == a;
            // The end faces at the corner look along their own wall.
            if (std::abs(n.dz) > 1e-9 || std::abs(ofA ? n.dy : n.dx) > 1e-9) {
                continue;
            }
            const Location3 centre = face->getCentroid();
            if (ofA ? centre.x < 90.0 : centre.y > y0 + 10.0) {
                continue;
            }
            ++cornerEnds;
            const bool wins = ofA == alongFirst;
            EXPECT_NEAR(ofA ? centre.x : centre.y - y0, wins ? (ofA ? 103.0 : -3.0) : (ofA ? 97.0 : 3.0), 1e-9) << ofA;
            EXPECT_EQ(face->mSurfaceSide1, !wins && ofA) << ofA;
            EXPECT_EQ(face->mSurfaceSide0, !wins && !ofA) << ofA;
        }
        EXPECT_EQ(cornerEnds, 2);
    }
}

// A surface face along the wall from x = 0 to x = right, 96 high.
std::unique_ptr<Face> surfaceFace(double right)
{
    auto face = std::make_unique<Face>(4);
    face->getVertices() = {Location3(0, 3, 0), Location3(0, 3, 96), Location3(right, 3, 96), Location3(right, 3, 0)};
    face->updateBounds();
    face->mSurfaceFace = true;
    face->mSurfaceSide0 = true;
    return face;
}

TEST_F(LayerFloor, SurfacesSplitWhereTheyCrossAPositionByMoreThanOneUnit)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 2);
    WallLayerPiece& piece = wall->getMainPart().getLayerPiece(0);
    plan3D scene(floor, document.getGenInfo());
    std::vector<Face*> faces;
    faces.push_back(scene.getFaces().emplace_back(surfaceFace(120.0)).get());
    piece.splitSurfacesAt(scene, 60.0, faces);
    ASSERT_EQ(faces.size(), 2u);
    ASSERT_EQ(scene.getFaces().size(), 2u);
    for (const Face* face : faces) {
        double low = 1e9;
        double high = -1e9;
        for (const Location3& p : face->getVertices()) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        EXPECT_TRUE((low == 0.0 && high == 60.0) || (low == 60.0 && high == 120.0)) << low << " " << high;
    }
    // A face that is no surface is never split; a surface is.
    faces.front()->mSurfaceFace = false;
    piece.splitSurfacesAt(scene, 30.0, faces);
    EXPECT_EQ(faces.size(), 2u);
    faces.front()->mSurfaceFace = true;
    piece.splitSurfacesAt(scene, 30.0, faces);
    EXPECT_EQ(faces.size(), 3u);
}

TEST_F(LayerFloor, SurfacesSplitAtTheEndsOfTheRoomsAlongThemButNotForSuperOrInvalidRooms)
{
    // A three-layer wall 120 long with three rooms along one side, ending
    // at 40, 80 and 120: the first layer's surface looks into the rooms of
    // side 1, the last layer's into those of side 0.
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
    std::array<WallVertex, 3> ends = {WallVertex(Location2(40, 0)), WallVertex(Location2(80, 0)),
                                      WallVertex(Location2(120, 0))};
    struct Case {
        const char* what;
        int16_t side;
        std::array<int16_t, 3> types;
        std::array<bool, 3> valid;
        bool sceneSplits;
        std::vector<double> firstCuts;
        std::vector<double> lastCuts;
    };
    const Case cases[] = {
        {"A, B, C on side 1", 1, {1, 1, 1}, {true, true, true}, true, {40, 80}, {}},
        {"A, B, C on side 0", 0, {1, 1, 1}, {true, true, true}, true, {}, {40, 80}},
        {"B a super room", 1, {1, 200, 1}, {true, true, true}, true, {40}, {}},
        {"C a super room", 1, {1, 1, 201}, {true, true, true}, true, {40}, {}},
        {"A invalid", 1, {1, 1, 1}, {false, true, true}, true, {80}, {}},
        {"one room left", 1, {1, 201, 1}, {true, true, false}, true, {}, {}},
        {"the scene splits nothing", 1, {1, 1, 1}, {true, true, true}, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<room, 3> rooms;
        std::array<RoomWallSide, 3> links;
        for (size_t i = 0; i < 3; ++i) {
            rooms[i].setRoomType(c.types[i]);
            rooms[i].setValid(c.valid[i]);
            links[i].set(wall, c.side, i == 0 ? nullptr : &ends[i - 1], &ends[i]);
            links[i].roomPtr = &rooms[i];
            links[i].next = i + 1 < 3 ? &links[i + 1] : nullptr;
        }
        *wall->getRoomSideHead(c.side) = &links[0];
        // Where the pieces of one surface face along the wall start.
        auto cutsOf = [&](int32_t layer) {
            plan3D scene(floor, document.getGenInfo());
            scene.setSplitWallSurfacesAtRooms(c.sceneSplits);
            std::vector<Face*> faces{scene.getFaces().emplace_back(surfaceFace(120.0)).get()};
            wall->getMainPart().getLayerPiece(layer).splitSurfacesAtRooms(scene, faces);
            std::vector<double> cuts;
            for (const Face* face : faces) {
                double low = 1e9;
                for (const Location3& p : face->getVertices()) {
                    low = std::min(low, p.x);
                }
                if (low > 0.0) {
                    cuts.push_back(low);
                }
            }
            std::sort(cuts.begin(), cuts.end());
            return cuts;
        };
        EXPECT_EQ(cutsOf(0), c.firstCuts);
        EXPECT_EQ(cutsOf(2), c.lastCuts);
        EXPECT_TRUE(cutsOf(1).empty()) << "the main layer has no surface";
        *wall->getRoomSideHead(c.side) = nullptr;
    }
}

TEST_F(LayerFloor, TheSplitToleranceFollowsTheCurrentUnits)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 2);
    WallLayerPiece& piece = wall->getMainPart().getLayerPiece(0);
    plan3D scene(floor, document.getGenInfo());
    // 0.08 past the position: beyond 1/16 inch, within 0.1 cm.
    std::vector<Face*> imperial{scene.getFaces().emplace_back(surfaceFace(60.08)).get()};
    piece.splitSurfacesAt(scene, 60.0, imperial);
    EXPECT_EQ(imperial.size(), 2u);
    {
        UnitSystemGuard metric(true);
        std::vector<Face*> faces{scene.getFaces().emplace_back(surfaceFace(60.08)).get()};
        piece.splitSurfacesAt(scene, 60.0, faces);
        EXPECT_EQ(faces.size(), 1u);
    }
}

TEST(WallPrimaryPart, ThePartThatStandsForTheWall)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo& info = *document.getGenInfo();
    info.clearWallTypes();
    info.addWallType(std::make_shared<WallType>());
    info.addWallType(wallTypeWithLines({0.0, 6.0}, 0));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    struct Case {
        bool inPlan;
        bool pony;
        bool footing;
        int32_t choice;
        bool option69;
        int expected;
    };
    const Case cases[] = {
        {false, true, false, 0, false, 2}, // no plan
        {true, true, false, 0, false, 1},  // choice 0, option off
        {true, true, false, 0, true, 2},   // choice 0, option on
        {true, false, false, 0, true, 1},  // not a pony wall
        {true, true, true, 1, false, 3},   // footing whatever the choice
        {true, true, false, 2, false, 2},  // choice 2 of a pony wall
        {true, false, false, 2, true, 1},  // choice 2 without a lower type
        {true, true, false, 1, true, 1},   // choice 1
    };
    for (const Case& c : cases) {
        auto wall = std::make_unique<Wall>();
        wall->initFromLine(pvector(Location2(0, 0), Location2(100, 0)), {}, {}, 6.0, c.inPlan ? floor : nullptr, 8);
        if (c.pony) {
            wall->getLowerPart().setWallTypeIndex(1);
        }
        wall->setShowFootingPart(c.footing);
        wall->setDisplayPart(c.choice);
        info.setDisplayOption(69, c.option69);
        EXPECT_EQ(wall->getPrimaryPartKind(), c.expected)
            << c.inPlan << c.pony << c.footing << " " << c.choice << " " << c.option69;
    }
}

TEST(WallDefaultLayer, TheTableOrderIsThePrecedence)
{
    struct Case {
        bool invisible;
        bool railing;
        bool foundation;
        bool footing;
        bool attic;
        bool noLocate;
        LayerID expected;
    };
    const Case cases[] = {
        {true, true, false, false, false, false, -11}, // an invisible railing
        {false, false, false, false, true, false, -18},
        {false, true, false, false, false, false, -24},
        {false, false, true, true, false, false, -33},
        {false, false, true, false, false, false, -28},
        {false, false, false, false, false, true, -38},
        {false, false, false, false, false, false, -23},
    };
    for (const Case& c : cases) {
        Wall wall;
        wall.setInvisible(c.invisible);
        wall.setRailing(c.railing);
        wall.setFoundationWall(c.foundation);
        wall.setShowFootingPart(c.footing);
        wall.setAtticWall(c.attic);
        wall.setNoLocate(c.noLocate);
        LayerID id = 0;
        wall.getTypeLayerId(id);
        EXPECT_EQ(id, c.expected) << c.invisible << c.railing << c.foundation << c.footing << c.attic;
    }
    // A footing wall is on the footings layer whatever it stores.
    Wall footing;
    footing.setFoundationWall(true);
    footing.setShowFootingPart(true);
    footing.setLayerId(-23);
    LayerID id = 0;
    footing.getLayerId(id);
    EXPECT_EQ(id, -33);
    footing.setShowFootingPart(false);
    footing.getLayerId(id);
    EXPECT_EQ(id, -23);
}

} // namespace


TEST_F(LayerFloor, AFreeEndIsWrappedByTheFirstLayerUnlessAWallOfTheFloorBelowContinuesIt)
{
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    plan* below = document.getFloorPlan(0);
    // The wall below runs on past both ends of the one above.
    auto* lower = new Wall();
    lower->initFromLine(pvector(Location2(-50, 0), Location2(200, 0)), {}, {}, 6.0, below, 8);
    lower->setWallTypeIndex(1);
    lower->setDocument(document);
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
    struct Case {
        double lowerTop;
        double expected;
    };
    // The end edges' middles stand at 48: a wall below reaching over them
    // keeps the ends, one below them leaves them free.
    for (const Case& c : {Case{120.0, 1.0 * 120.0 * 96.0}, Case{40.0, 1.0 * 120.0 * 96.0 + kFreeEndWraps}}) {
        setFlatHeights(*lower, 0.0, c.lowerTop);
        WallPart& part = wall->getMainPart();
        part.syncLayerPieces();
        part.resetLayerPieces();
        part.buildLayerSolids();
        const WallLayerPiece& first = part.getLayerPieces()[0];
        ASSERT_TRUE(first.hasSolid());
        EXPECT_NEAR(solidVolume(first.getSolid()), c.expected, c.expected * 1e-9) << c.lowerTop;
        // The main layer never wraps.
        EXPECT_NEAR(solidVolume(part.getLayerPieces()[1].getSolid()), 4.0 * 120.0 * 96.0, 1e-6);
    }
}

TEST_F(LayerFloor, TheWrapOfAFreeEndCoversTheWholePartOneLayerThickBeyondIt)
{
    Wall* wall = addWall(Location2(0, 0), Location2(120, 0), 1);
    WallLayerPiece& first = wall->getMainPart().getLayerPiece(0);
    ElevationLoop outline;
    LayerOutlineBuilder(first).buildPieceOutline(outline);
    WallLayerEnds(first).shapeEndEdges(outline);
    int wrapped = 0;
    for (const ElevationEdge& edge : outline) {
        if ((edge.flags & (wPolyEdge::kStartEnd | wPolyEdge::kEndEnd)) != 0) {
            // The part's thickness, and the edge moved out by the layer's.
            EXPECT_DOUBLE_EQ(edge.value2, 6.5);
            EXPECT_DOUBLE_EQ(edge.a.x, (edge.flags & wPolyEdge::kStartEnd) != 0 ? -1.0 : 121.0);
            ++wrapped;
        } else {
            EXPECT_EQ(edge.value2, 0.0);
        }
    }
    EXPECT_EQ(wrapped, 2);
    // The other layers keep their ends; so does a one-layer wall.
    for (WallLayerPiece* piece : {&wall->getMainPart().getLayerPiece(2),
                                  &addWall(Location2(0, 50), Location2(120, 50), 2)->getMainPart().getLayerPiece(0)}) {
        ElevationLoop kept;
        LayerOutlineBuilder(*piece).buildPieceOutline(kept);
        const ElevationLoop before = kept;
        WallLayerEnds(*piece).shapeEndEdges(kept);
        EXPECT_EQ(kept, before);
    }
    // The band of the end run lies between the moved edge and the end.
    const std::vector<std::vector<size_t>> runs = WallLayerSolidBuilder::findRuns(outline);
    ASSERT_EQ(runs.size(), 2u);
    for (const std::vector<size_t>& run : runs) {
        ASSERT_EQ(run.size(), 1u);
        const std::vector<Location2> band = WallLayerSolidBuilder::makeBand(outline, run, 1.0);
        ASSERT_EQ(band.size(), 4u);
        double low = DBL_MAX;
        double high = -DBL_MAX;
        for (const Location2& p : band) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        EXPECT_DOUBLE_EQ(high - low, 1.0);
        EXPECT_TRUE(low == -1.0 || high == 121.0) << low << " " << high;
    }
}

namespace {

// The layer volumes of a type-1 wall 120 by 96 with one opening 36 wide
// from 36 to 72 at 60; the first layer's free-end wraps left out.
// A lone wall of type 1, 120 long, with the opening 36 wide about 60 along,
// from 36 to 72 high.
WallPart& wallPartWith(LayerFloor& fixture, opening* hole)
{
    Wall* wall = fixture.addWall(Location2(0, 0), Location2(120, 0), 1);
    hole->setPositionAlong(60.0);
    hole->setWidth(36.0);
    hole->setBottomHeight(int32_t(std::lround(36.0 / gFineIncrement)));
    hole->setTopHeight(int32_t(std::lround(72.0 / gFineIncrement)));
    wall->addOpening(hole, 0, false);
    WallPart& part = wall->getMainPart();
    part.syncLayerPieces();
    return part;
}

std::vector<double> layerVolumesWith(LayerFloor& fixture, opening* hole)
{
    WallPart& part = wallPartWith(fixture, hole);
    part.buildLayerSolids();
    std::vector<double> volumes;
    for (const WallLayerPiece& piece : part.getLayerPieces()) {
        volumes.push_back(piece.hasSolid() ? solidVolume(piece.getSolid()) : 0.0);
    }
    volumes[0] -= kFreeEndWraps;
    return volumes;
}

} // namespace

TEST_F(LayerFloor, AnOpeningsCutKindDecidesTheLayersItsHoleGoesThrough)
{
    const double thicknesses[] = {1.0, 4.0, 1.5};
    const double whole = 120.0 * 96.0;
    const double holed = whole - 36.0 * 36.0;
    struct Case {
        int16_t kind;
        std::array<int32_t, 3> cutLayer;
        std::array<bool, 3> holes;
    };
    // A recessed opening (kind 4) leaves the middle main layer whole.
    for (const Case& c : {Case{0, {2, 2, 2}, {true, true, true}}, Case{1, {0, 0, 0}, {true, true, true}},
                          Case{3, {2, 2, 2}, {true, true, true}}, Case{4, {0, -1, 2}, {true, false, true}}}) {
        auto* hole = new opening();
        hole->setCutKind(c.kind);
        const std::vector<double> volumes = layerVolumesWith(*this, hole);
        for (size_t i = 0; i < 3; ++i) {
            const double expected = thicknesses[i] * (c.holes[i] ? holed : whole);
            EXPECT_NEAR(volumes[i], expected, 1e-6) << "kind " << c.kind << " layer " << i;
            const WallLayerPiece& piece = hole->getWall()->getMainPart().getLayerPieces()[i];
            EXPECT_EQ(CutOutOpenings(piece).cutLayerFor(*hole), c.cutLayer[i]) << "kind " << c.kind << " layer " << i;
        }
    }
    // A wall hatch cuts no layer.
    const std::vector<double> hatched = layerVolumesWith(*this, new whatch(&document));
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(hatched[i], thicknesses[i] * whole, 1e-6) << "hatch layer " << i;
    }
    // In a wall whose main layer is its last, a recessed opening cuts it.
    Wall* wall = addWall(Location2(0, 80), Location2(120, 80), 3);
    auto* recess = new opening();
    recess->setCutKind(4);
    wall->addOpening(recess, 0, false);
    wall->getMainPart().syncLayerPieces();
    const WallLayerPiece& main = wall->getMainPart().getLayerPieces()[1];
    EXPECT_EQ(CutOutOpenings(main).cutLayerFor(*recess), 1);
    EXPECT_TRUE(CutOutOpenings(main).isCutLayerFor(*recess));
}

TEST_F(LayerFloor, RoughOpeningAllowancesWidenShiftAndLowerTheHoleInTheFramingLayer)
{
    // The main layer of type 1 is of a framing material; the others keep
    // the area material, whose holes stay the opening's own size.
    auto framing = std::make_shared<matDesc>();
    framing->setMaterialType(matDesc::kTypeFraming);
    materialTable& table = document.getGenInfo()->getMaterialTable();
    // Number 0 stays the area material the other lines name.
    table.set(0, std::make_shared<matDesc>());
    const int16_t number = int16_t(table.size());
    table.set(number, framing);
    document.getGenInfo()->getWallType(1)->getLine(1).wloMaterialID = number;
    ASSERT_NE(number, document.getGenInfo()->getWallType(1)->getLine(0).wloMaterialID);
    const double thicknesses[] = {1.0, 4.0, 1.5};
    // The plan's default door leaves its allowances unset here (a new
    // plan's has half an inch at the sides and bottom and an inch at the
    // top), so that the holes below take only their own.
    auto* fallback = dynamic_cast<opening*>(floor->getDefaultObject(1));
    ASSERT_NE(fallback, nullptr);
    fallback->setRoughOpeningGaps(opening::kNoAllowance, opening::kNoAllowance, opening::kNoAllowance);
    struct Case {
        bool metric;
        opening::RoughOpeningAllowance which;
        double holeArea;
    };
    // 16 stored units: an inch in an imperial document, half of it on each
    // side; 1.6 in a metric one. A shift moves the hole and keeps its size.
    const Case cases[] = {
        {false, opening::kAllowanceWidth, 37.0 * 36.0},
        {true, opening::kAllowanceWidth, 37.6 * 36.0},
        {false, opening::kAllowanceBottom, 36.0 * 37.0},
        {true, opening::kAllowanceBottom, 36.0 * 37.6},
        {false, opening::kAllowanceShift, 36.0 * 36.0},
    };
    for (const Case& c : cases) {
        UnitSystemGuard units(c.metric);
        auto* hole = new opening();
        hole->setRoughOpeningAllowance(c.which, 16);
        const std::vector<double> volumes = layerVolumesWith(*this, hole);
        for (size_t i = 0; i < 3; ++i) {
            const double expected = thicknesses[i] * (120.0 * 96.0 - (i == 1 ? c.holeArea : 36.0 * 36.0));
            EXPECT_NEAR(volumes[i], expected, 1e-6) << c.metric << " " << c.which << " layer " << i;
        }
        const WallLayerPiece& piece = hole->getWall()->getMainPart().getLayerPieces()[1];
        const ElevationLoop cut = CutOutOpenings(piece).makeCutOutline(*hole);
        ASSERT_EQ(cut.size(), 4u);
        if (c.which == opening::kAllowanceShift) {
            EXPECT_DOUBLE_EQ(cut[0].a.x, 43.0);
        } else if (c.which == opening::kAllowanceWidth) {
            EXPECT_DOUBLE_EQ(cut[0].a.x, c.metric ? 41.2 : 41.5);
        }
    }
    // A platform opening keeps its own size.
    auto* platform = new platOpen(&document);
    platform->setRoughOpeningAllowance(opening::kAllowanceWidth, 16);
    const std::vector<double> volumes = layerVolumesWith(*this, platform);
    EXPECT_NEAR(volumes[1], 4.0 * (120.0 * 96.0 - 36.0 * 36.0), 1e-6);

    // An allowance the opening leaves unset is the plan's default door's;
    // one of its own, even 0, stays.
    UnitSystemGuard units(false);
    auto* door = dynamic_cast<opening*>(floor->getDefaultObject(1));
    ASSERT_NE(door, nullptr);
    door->setRoughOpeningAllowance(opening::kAllowanceWidth, 16);
    const std::pair<int16_t, double> own[] = {{opening::kNoAllowance, 37.0 * 36.0}, {0, 36.0 * 36.0}};
    for (const auto& [width, holeArea] : own) {
        auto* hole = new opening();
        hole->setRoughOpeningAllowance(opening::kAllowanceWidth, width);
        EXPECT_NEAR(layerVolumesWith(*this, hole)[1], 4.0 * (120.0 * 96.0 - holeArea), 1e-6) << width;
    }
}

TEST_F(LayerFloor, AnArchedOrShapedOpeningCutsItsOwnOutlineThroughEveryLayer)
{
    // The opening of wallPartWith: 36 wide, from 36 to 72 high, at 60.
    const double thicknesses[] = {1.0, 4.0, 1.5};
    const double whole = 120.0 * 96.0;
    const double pi = std::acos(-1.0);
    struct Case {
        const char* name;
        uint8_t archType;
        int16_t archHeight;
        std::vector<opening::HeadPoint> head;
        int16_t sillSlope;
        double holeArea;
        double tolerance;
    };
    // A half-round head is cut in short straight pieces just inside its
    // arc; the others are straight and exact. Heights in sixteenths.
    const Case cases[] = {
        {"rectangle", 0, 0, {}, 0, 36.0 * 36.0, 1e-6},
        {"half round", 1, int16_t(0x8000), {}, 0, 36.0 * 18.0 + pi * 18.0 * 18.0 / 2.0, 2.0},
        {"octagonal", 9, 6 * 16, {}, 0, 36.0 * 36.0 - 2.0 * 6.0 * 6.0 / 2.0, 1e-6},
        {"sloped head", 0, 0, {{0, 0}, {0, 12 * 16}}, 0, 36.0 * 36.0 + 36.0 * 12.0 / 2.0, 1e-6},
        {"sloped sill", 0, 0, {}, 6 * 16, 36.0 * 36.0 - 36.0 * 6.0 / 2.0, 1e-6},
    };
    for (const Case& c : cases) {
        auto* hole = new opening();
        hole->setArchType(c.archType);
        hole->setArchHeight(c.archHeight);
        hole->setHeadPoints(c.head);
        hole->setSillSlope(c.sillSlope);
        const std::vector<double> volumes = layerVolumesWith(*this, hole);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(volumes[i], thicknesses[i] * (whole - c.holeArea), thicknesses[i] * c.tolerance)
                << c.name << " layer " << i;
        }
        if (c.archType != 1) {
            continue;
        }
        // Beside the top of the arch the wall stands; under its top is the
        // hole, in every layer.
        for (const WallLayerPiece& piece : hole->getWall()->getMainPart().getLayerPieces()) {
            ASSERT_TRUE(piece.hasSolid());
            // Halfway between the layer's two faces.
            const Vector2 right = hole->getWall()->getRightNormalAt(Location2(60.0, 0.0));
            const double y = right.dy * (piece.getFaceOffset(0) + piece.getFaceOffset(1)) / 2.0;
            const auto inWall = [&](double x, double z) {
                BRepClass3d_SolidClassifier inside(piece.getSolid(), gp_Pnt(x, y, z), 1e-7);
                return inside.State() == TopAbs_IN;
            };
            EXPECT_TRUE(inWall(60.0 - 16.0, 71.0)) << "beside the arch, layer " << piece.getLayerIndex();
            EXPECT_TRUE(inWall(60.0 + 16.0, 71.0)) << "beside the arch, layer " << piece.getLayerIndex();
            EXPECT_FALSE(inWall(60.0, 71.0)) << "under the arch, layer " << piece.getLayerIndex();
            EXPECT_FALSE(inWall(60.0 - 16.0, 55.0)) << "below the spring line, layer " << piece.getLayerIndex();
        }
    }
}

// A mulled unit of a door 80 high and a window from 36 to 72 beside it, a
// 2-inch mullion between them: each cuts its own hole, the mullion's gap is
// open over the window's heights, and the wall stands above the window and
// above the mullion. A unit set to cut one hole is cut as its own
// rectangle. On a wall standing from 120 up (an upper floor) every hole,
// the mullion's too, stands as far above the wall's bottom.
TEST_F(LayerFloor, AMulledUnitCutsAHoleForEachMemberAndItsMullionUnlessSetToCutOne)
{
    UnitSystemGuard units(false);
    const double thicknesses[] = {1.0, 4.0, 1.5};
    const double whole = 120.0 * 96.0;
    const double perMember = 30.0 * 80.0 + 36.0 * 36.0 + 2.0 * 36.0;
    for (const double base : {0.0, 120.0})
    for (const bool oneHole : {false, true}) {
        SCOPED_TRACE(testing::Message() << oneHole << " from " << base);
        const double line = (oneHole ? 100.0 : 0.0) + base * 2.0;
        Wall* wall = addWall(Location2(0, line), Location2(120, line), 1);
        setFlatHeights(*wall, base, base + 96.0);
        auto* unit = new mullOpening(&document);
        // Door from 15 to 45, window from 47 to 83 along the wall.
        auto leaf = std::make_unique<door>(&document);
        leaf->setPositionAlong(30.0);
        leaf->setWidth(30.0);
        leaf->setBottomHeight(0);
        leaf->setTopHeight(80 * 16);
        auto pane = std::make_unique<nwindow>(&document);
        pane->setPositionAlong(65.0);
        pane->setWidth(36.0);
        pane->setBottomHeight(36 * 16);
        pane->setTopHeight(72 * 16);
        unit->addPart(std::move(leaf));
        unit->addPart(std::move(pane));
        unit->setPositionAlong(49.0);
        unit->setWidth(68.0);
        unit->setUnitFlags(mullOpening::kFlatHead | mullOpening::kFlatBottom | mullOpening::kHoldsDoor);
        unit->updateEdges();
        unit->setStateFlags(mullOpening::kOneHoleFlag, oneHole);
        wall->addOpening(unit, 0, false);
        WallPart& part = wall->getMainPart();
        part.syncLayerPieces();
        part.buildLayerSolids();
        const double cut = oneHole ? 68.0 * 80.0 : perMember;
        for (const WallLayerPiece& piece : part.getLayerPieces()) {
            const size_t i = size_t(piece.getLayerIndex());
            ASSERT_TRUE(piece.hasSolid()) << i;
            const double volume = solidVolume(piece.getSolid()) - (i == 0 ? kFreeEndWraps : 0.0);
            EXPECT_NEAR(volume, thicknesses[i] * (whole - cut), 1e-6) << "layer " << i;
            const double y = line + (piece.getFaceOffset(0) + piece.getFaceOffset(1)) / 2.0 *
                                        wall->getRightNormalAt(Location2(60.0, line)).dy;
            const auto inWall = [&](double x, double z) {
                BRepClass3d_SolidClassifier inside(piece.getSolid(), gp_Pnt(x, y, base + z), 1e-7);
                return inside.State() == TopAbs_IN;
            };
            EXPECT_EQ(inWall(65.0, 76.0), !oneHole) << "above the window, layer " << i;
            EXPECT_EQ(inWall(46.0, 76.0), !oneHole) << "above the mullion, layer " << i;
            EXPECT_FALSE(inWall(65.0, 50.0)) << "in the window, layer " << i;
            EXPECT_FALSE(inWall(46.0, 50.0)) << "at the mullion, layer " << i;
            EXPECT_FALSE(inWall(30.0, 76.0)) << "in the door, layer " << i;
            EXPECT_EQ(inWall(65.0, 20.0), !oneHole) << "below the window, layer " << i;
            EXPECT_TRUE(inWall(100.0, 50.0)) << "beyond the unit, layer " << i;
        }
    }
}

// A bay standing out of the wall's side-1 face opens the layer on that face
// a foot lower when it is raised and a third of a foot higher when it stops
// under the ceiling; the side-0 layer and the main layer across the wall
// line keep the bay's own bottom and top. On the floor and up to the
// ceiling every layer has the same hole.
TEST_F(LayerFloor, ABaysHoleReachesFurtherInTheLayersOnTheFaceItStandsOutOf)
{
    UnitSystemGuard units(false);
    struct Case {
        double bottom, top;
        double outBottom, outTop;
    };
    for (const Case& c : {Case{24.0, 80.0, 12.0, 84.0}, Case{0.0, 96.0, 0.0, 96.0}}) {
        SCOPED_TRACE(c.bottom);
        Wall* wall = addWall(Location2(0, 0), Location2(240, 0), 1);
        auto* bay = new bayWindow(&document, 120.0, 60.0, 0, wall);
        wall->addOpening(bay, 0, false);
        ASSERT_EQ(bay->getOutFace(), 1);
        bay->setBottomHeight(int32_t(std::lround(c.bottom / gFineIncrement)));
        bay->setTopHeight(int32_t(std::lround(c.top / gFineIncrement)));
        WallPart& part = wall->getMainPart();
        part.syncLayerPieces();
        ASSERT_EQ(part.getLayerPieces().size(), 3u);
        for (const WallLayerPiece& piece : part.getLayerPieces()) {
            const ElevationLoop cut = CutOutOpenings(piece).makeCutOutline(*bay);
            ASSERT_EQ(cut.size(), 4u) << piece.getLayerIndex();
            double low = 1e300;
            double high = -1e300;
            for (const ElevationEdge& edge : cut) {
                low = std::min(low, edge.a.y);
                high = std::max(high, edge.a.y);
            }
            const bool out = piece.getLayerIndex() == 2;
            EXPECT_NEAR(low, out ? c.outBottom : c.bottom, 1e-9) << piece.getLayerIndex();
            EXPECT_NEAR(high, out ? c.outTop : c.top, 1e-9) << piece.getLayerIndex();
        }
    }
}

TEST_F(LayerFloor, AHalfArchsHoleIsTheOutlineItsCasingFollowsOnEitherFace)
{
    // A round half arch rising 18 from its left side to its right corner as
    // seen from the face it faces; from the other face the high corner is
    // on the other hand. The hole is the one outline seen from both faces:
    // on face 1 x runs with the wall, on face 0 against it.
    for (const int16_t facing : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(facing);
        auto* hole = new opening();
        hole->setArchType(1);
        hole->setArchHeight(18 * 16);
        hole->setStateFlags(opening::kHalfArchLeft, true);
        hole->setSide(facing);
        WallPart& part = wallPartWith(*this, hole);
        const ElevationLoop cut = CutOutOpenings(part.getLayerPieces()[1]).makeCutOutline(*hole);
        ASSERT_GE(cut.size(), 5u);
        for (const int16_t side : {int16_t(0), int16_t(1)}) {
            const std::vector<Location2> seen = opening3d::outlinePoints(
                opening3d::makeCasingOutline(opening3d::casingShapeOf(*hole, nullptr, side, 0)));
            ASSERT_EQ(seen.size(), cut.size()) << side;
            for (const Location2& p : seen) {
                const Location2 placed(60.0 + (side == 0 ? -p.x : p.x), 36.0 + p.y);
                const bool found = std::any_of(cut.begin(), cut.end(), [&placed](const ElevationEdge& edge) {
                    return std::hypot(edge.a.x - placed.x, edge.a.y - placed.y) < 1e-9;
                });
                EXPECT_TRUE(found) << "side " << side << ": " << placed.x << ", " << placed.y << " not on the hole";
            }
        }
        // The high corner: at the end the opening's own face sees on its
        // right, 78 along on face 1 and 42 on face 0.
        double highX = 0.0;
        double highY = -1e300;
        for (const ElevationEdge& edge : cut) {
            if (edge.a.y > highY + 1e-9) {
                highY = edge.a.y;
                highX = edge.a.x;
            }
        }
        EXPECT_NEAR(highY, 72.0, 1e-9);
        EXPECT_NEAR(highX, facing == 1 ? 78.0 : 42.0, 1e-9);
    }
}

TEST_F(LayerFloor, WallsMeetingNearlyStraightKeepTheirLayerEndsAndOthersAreFittedSquare)
{
    // The second wall leaves the first's end turned by the angle (degrees);
    // more than 135 degrees between the two, measured from the corner into
    // each, is nearly straight.
    struct Case {
        double turn;
        bool fitted;
        // The wall that yields keeps its side-1 point: the parallel through
        // the side-0 point would move it out past that point.
        bool yieldingKeepsSide1;
    };
    const Case cases[] = {
        {30.0, false, false}, {44.0, false, false}, {46.0, true, false}, {90.0, true, false}, {120.0, true, true}};
    double y0 = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        const double r = c.turn * Vector2::kPi / 180.0;
        Wall* a = addWall({0, y0}, {100, y0}, 1);
        Wall* b = addWall({100, y0}, {100 + 100 * std::cos(r), y0 + 100 * std::sin(r)}, 1, 96.0, a->getVertices().back());
        y0 += 1000.0;
        const WallVertex& corner = *a->getVertices().back();
        // Two face points of the first wall's end, as a mitre leaves them.
        for (const bool priority : {true, false}) {
            Location2 points[2] = {Location2(98.0, y0 - 1000.0 + 3.25), Location2(99.0, y0 - 1000.0 - 3.25)};
            LayerPieceEnds(a->getMainPart().getLayerPiece(1)).fitCorner(*b, 1, 0, priority, corner, points);
            if (!c.fitted) {
                EXPECT_DOUBLE_EQ(points[0].x, 98.0);
                EXPECT_DOUBLE_EQ(points[1].x, 99.0);
                continue;
            }
            // The end face runs parallel to the other wall through the point
            // that stays: the one further along for the winner, the other
            // for the wall that yields unless that would move its other
            // point out; each point keeps to its face.
            const int stay = priority || c.yieldingKeepsSide1 ? 1 : 0;
            const Location2& kept = points[stay];
            const Location2& moved = points[1 - stay];
            EXPECT_DOUBLE_EQ(kept.x, stay == 1 ? 99.0 : 98.0);
            if (!priority) {
                EXPECT_LE(moved.x, stay == 1 ? 98.0 : 99.0) << "the wall that yields only draws back";
            }
            EXPECT_DOUBLE_EQ(moved.y, y0 - 1000.0 + (stay == 1 ? 3.25 : -3.25));
            const double cross = (moved.x - kept.x) * std::sin(r) - (moved.y - kept.y) * std::cos(r);
            EXPECT_NEAR(cross, 0.0, 1e-9);
        }
        // While the piece builds a covering, nothing moves.
        WallLayerPiece& piece = a->getMainPart().getLayerPiece(1);
        piece.setBuilding(true);
        Location2 points[2] = {Location2(98.0, 3.25), Location2(99.0, -3.25)};
        LayerPieceEnds(piece).fitCorner(*b, 1, 0, true, corner, points);
        piece.setBuilding(false);
        EXPECT_DOUBLE_EQ(points[0].x, 98.0);
    }
}

TEST_F(LayerFloor, ACoveringShellLiesOneUnitOutOnItsSideLessTheOpeningsAndStopsAtTheLayer)
{
    // A band from 30 to 50 high on a lone wall 120 long with a window from
    // 36 to 72 high, 36 wide about 60 along, cut through every layer.
    WallPart& part = wallPartWith(*this, new opening());
    const Vector2 right = part.getLayerPiece(0).getWall()->getRightNormal();
    struct Case {
        int side;
        double from;
        double to;
        // The covered stretch along the wall, less the window's 36 by 14.
        double area;
    };
    const Case cases[] = {
        // Asked far past the ends: the layer's own length (the covering
        // follows the layer's outline, not the wraps of its solid).
        {1, -500.0, 500.0, 120.0 * 20.0 - 36.0 * 14.0},
        {0, -500.0, 500.0, 120.0 * 20.0 - 36.0 * 14.0},
        // Asked within the wall: that stretch, past the window's left side.
        {1, 10.0, 50.0, 40.0 * 20.0 - 8.0 * 14.0},
        {0, 90.0, 100.0, 10.0 * 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " from " << c.from << " to " << c.to);
        const TopoDS_Shape shell = part.makeCoveringShell(c.side, 30.0, 50.0, c.from, c.to);
        ASSERT_FALSE(shell.IsNull());
        GProp_GProps props;
        BRepGProp::SurfaceProperties(shell, props);
        EXPECT_NEAR(props.Mass(), c.area, 1e-9 * c.area);
        const WallLayerPiece& piece = part.getLayerPieces()[c.side == 0 ? 0 : 2];
        // One integer unit out from the layer's face, looking out of it.
        const double out = c.side == 0 ? piece.getFaceOffset(0) - gFineIncrement : piece.getFaceOffset(1) + gFineIncrement;
        int faces = 0;
        for (TopExp_Explorer it(shell, TopAbs_FACE); it.More(); it.Next()) {
            ++faces;
            const TopoDS_Face face = TopoDS::Face(it.Current());
            BRepAdaptor_Surface surface(face);
            ASSERT_EQ(surface.GetType(), GeomAbs_Plane);
            gp_Dir normal = surface.Plane().Axis().Direction();
            if (face.Orientation() == TopAbs_REVERSED) {
                normal.Reverse();
            }
            const gp_Pnt at = surface.Plane().Location();
            EXPECT_NEAR(at.X() * right.dx + at.Y() * right.dy, out, 1e-9);
            const double facing = normal.X() * right.dx + normal.Y() * right.dy;
            EXPECT_NEAR(facing, c.side == 0 ? -1.0 : 1.0, 1e-9);
        }
        EXPECT_GE(faces, 1);
    }
    // A band the layer does not reach and an empty band cover nothing.
    for (const auto& [bottom, top] : {std::pair{200.0, 220.0}, std::pair{40.0, 40.0}}) {
        GProp_GProps props;
        const TopoDS_Shape shell = part.makeCoveringShell(1, bottom, top, -500.0, 500.0);
        if (!shell.IsNull()) {
            BRepGProp::SurfaceProperties(shell, props);
        }
        EXPECT_NEAR(props.Mass(), 0.0, 1e-9) << bottom << " " << top;
    }
    EXPECT_FALSE(part.getLayerPiece(2).isBuilding()) << "the building flag is put back";
}

TEST_F(LayerFloor, TheWallThatWinsACornerRunsThroughByMaterialHeightAndPlanIndex)
{
    // An L of two equal walls: the lower plan index wins.
    Wall* a = addWall({0, 0}, {100, 0}, 1);
    Wall* b = addWall({100, 0}, {100, 80}, 1, 96.0, a->getVertices().back());
    const WallVertex& corner = *a->getVertices().back();
    ASSERT_LT(a->getPlanIndex(), b->getPlanIndex());
    auto wins = [&corner](Wall* wall, Wall* other) {
        return LayerPieceEnds(wall->getMainPart().getMainLayerPiece()).hasPriorityOver(*other, corner);
    };
    EXPECT_TRUE(wins(a, b));
    EXPECT_FALSE(wins(b, a));
    // The wall standing higher just past the corner (by more than the
    // spread tolerance, max(0.3, 24 / 6)) wins.
    setFlatHeights(*b, 0.0, 120.0);
    EXPECT_TRUE(wins(b, a));
    EXPECT_FALSE(wins(a, b));
    setFlatHeights(*b, 0.0, 96.25);
    EXPECT_TRUE(wins(a, b)) << "0.25 higher is within the tolerance of 0.3";
    // A masonry main layer (material kind 7 or 1) wins whatever the heights
    // and indices.
    for (const int kind : {7, 1}) {
        b->setWallTypeIndex(addMasonryType(6.5, uint8_t(kind)));
        b->getMainPart().syncLayerPieces();
        EXPECT_TRUE(wins(b, a)) << kind;
        EXPECT_FALSE(wins(a, b)) << kind;
    }
}

TEST_F(LayerFloor, AWallPassingThroughAJunctionWinsItAndGivesTwoJunctionEntries)
{
    Wall* through = addWall({0, 0}, {200, 0}, 1);
    // A wall leaving the middle of the first, where the first has a vertex.
    auto vertex = std::make_shared<WallVertex>(Location2(100, 0));
    through->insertVertexOrdered(vertex);
    Wall* butt = addWall({100, 0}, {100, 80}, 1, 96.0, vertex);
    const WallVertex* middle = vertex.get();
    ASSERT_TRUE(middle->hasWall(through));
    ASSERT_LT(through->getVertexEnd(middle), 0);
    std::vector<LayerJunctionEntry> entries;
    LayerPieceEnds(butt->getMainPart().getMainLayerPiece()).collectJunctionEntries(*middle, entries);
    ASSERT_EQ(entries.size(), 3u);
    int throughEntries = 0;
    for (const LayerJunctionEntry& entry : entries) {
        throughEntries += entry.wall == through ? 1 : 0;
        EXPECT_EQ(entry.passesThrough, entry.wall == through);
        EXPECT_DOUBLE_EQ(entry.probeHeight, 96.0);
        // The butting wall finds the passing one across its end; its own
        // entry has no side.
        EXPECT_EQ(entry.sideCode == 4, entry.wall == butt) << entry.sideCode;
    }
    EXPECT_EQ(throughEntries, 2);
    EXPECT_TRUE(LayerPieceEnds(through->getMainPart().getMainLayerPiece()).hasPriorityOver(*butt, *middle));
    EXPECT_FALSE(LayerPieceEnds(butt->getMainPart().getMainLayerPiece()).hasPriorityOver(*through, *middle));
}

namespace {

// The end edge (flag kStartEnd or kEndEnd) of a layer's outline after its
// ends are shaped; an empty edge when it has none.
ElevationEdge shapedEnd(WallLayerPiece& piece, uint16_t flag)
{
    ElevationLoop outline;
    LayerOutlineBuilder(piece).buildPieceOutline(outline);
    WallLayerEnds(piece).shapeEndEdges(outline);
    for (const ElevationEdge& edge : outline) {
        if ((edge.flags & flag) != 0) {
            return edge;
        }
    }
    return ElevationEdge{};
}

} // namespace

namespace {

// A wall that answers that it is attached to another object.
struct AttachedLayerWall : Wall {
    bool isAttached() const override { return true; }
};

} // namespace

TEST_F(LayerFloor, AWallAttachedToAnotherObjectNeitherWrapsItsEndsNorCoversSteps)
{
    document.getGenInfo()->addWallType(wallTypeWithLines({0.0, 2.0}, 0));
    const int16_t thin = int16_t(document.getGenInfo()->getWallTypeCount() - 1);
    auto* attached = new AttachedLayerWall();
    attached->initFromLine(pvector(Location2(0, 0), Location2(100, 0)), {}, {}, 6.0, floor, 8);
    attached->setWallTypeIndex(1);
    attached->setDocument(document);
    setFlatHeights(*attached, 0.0, 96.0);
    // In line into a thinner wall at its end, free at its start.
    addWall({100, 0}, {200, 0}, thin, 96.0, attached->getVertices().back());
    for (WallLayerPiece* piece : {&attached->getMainPart().getLayerPiece(0), &attached->getMainPart().getLayerPiece(2)}) {
        ElevationLoop outline;
        LayerOutlineBuilder(*piece).buildPieceOutline(outline);
        const ElevationLoop before = outline;
        WallLayerEnds(*piece).shapeEndEdges(outline);
        EXPECT_EQ(outline, before);
    }
    WallLayerPiece& first = attached->getMainPart().getLayerPiece(0);
    first.buildSolid();
    ASSERT_TRUE(first.hasSolid());
    EXPECT_NEAR(solidVolume(first.getSolid()), 1.0 * 100.0 * 96.0, 1e-6);
}

TEST_F(LayerFloor, ASlopedTopIsWrappedByTheFirstLayerUnlessARoofOrAPlatformWithFacesMadeItOrTheWallIsARailing)
{
    // Rising from 96 to 120 over its 120: the top slopes.
    const double topLength = std::hypot(120.0, 24.0);
    struct Case {
        int16_t source;
        bool railing;
        double value;
        // The flags of the platform that made the top (source 52).
        uint32_t platformFlags = 0;
    };
    double keptVolume = 0.0;
    double wrappedVolume = 0.0;
    double y = 0.0;
    // A top a platform made stands on its edge and is left, unless that
    // platform builds no faces.
    const Case cases[] = {
        {0, false, 6.5},
        {WallHeightSegment::kSourceRoof, false, 0.0},
        {0, true, 0.0},
        {WallHeightSegment::kSourcePlatform, false, 0.0, 0},
        {WallHeightSegment::kSourcePlatform, false, 0.0, platForm::kDeck},
        {WallHeightSegment::kSourcePlatform, false, 6.5, platForm::kNoFaces},
        {WallHeightSegment::kSourcePlatform, false, 6.5, platForm::kNoFacesShared},
    };
    for (const Case& c : cases) {
        Wall* wall = addWall(Location2(0, y), Location2(120, y), 1);
        y += 50.0;
        if (c.railing) {
            wall->makeRailing();
            wall->setWallTypeIndex(1);
            setFlatHeights(*wall, 0.0, 96.0);
        }
        std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
        segments[0].setHeight(1, 120.0);
        if (c.source == WallHeightSegment::kSourcePlatform) {
            auto* platform = new platForm();
            platform->setFromPoints({{0, y}, {120, y}, {120, y + 20}, {0, y + 20}}, false, true);
            platform->setPlatFlags(c.platformFlags);
            floor->addPlatform(platform, -1);
            segments[0].setSourceObject(platform);
            ASSERT_EQ(segments[0].getSourceType(), WallHeightSegment::kSourcePlatform);
        } else {
            segments[0].setSourceType(c.source);
        }
        WallLayerPiece& first = wall->getMainPart().getLayerPiece(0);
        const ElevationEdge top = shapedEnd(first, wPolyEdge::kTopEdge);
        EXPECT_DOUBLE_EQ(top.value2, c.value) << c.source << " " << c.railing << " " << c.platformFlags;
        if (c.railing) {
            continue;
        }
        if (c.value > 0.0) {
            // Moved out (up and back) by the layer's thickness.
            EXPECT_NEAR(top.a.y - (96.0 + 24.0 * top.a.x / 120.0), 1.0 * topLength / 120.0, 1e-9);
        }
        // The other layers keep their tops.
        EXPECT_DOUBLE_EQ(shapedEnd(wall->getMainPart().getLayerPiece(2), wPolyEdge::kTopEdge).value2, 0.0);
        floorVolume({wall});
        ASSERT_TRUE(first.hasSolid());
        (c.value > 0.0 ? wrappedVolume : keptVolume) = solidVolume(first.getSolid());
        // The cap lies over the other layers' tops, not in them.
        EXPECT_NEAR(overlapAmongLayerSolids({wall}), 0.0, 1e-6);
    }
    // The cap is one layer thick across the whole part along the top.
    EXPECT_NEAR(wrappedVolume - keptVolume, 6.5 * topLength, 0.03 * 6.5 * topLength);
}

TEST_F(LayerFloor, AWallGoingOnInLineIntoAThinnerOneCoversTheStepWithItsOuterLayers)
{
    // Type 4: one layer 2 thick about the line.
    document.getGenInfo()->addWallType(wallTypeWithLines({0.0, 2.0}, 0));
    const int16_t thin = int16_t(document.getGenInfo()->getWallTypeCount() - 1);
    Wall* thick = addWall({0, 0}, {100, 0}, 1);
    Wall* next = addWall({100, 0}, {200, 0}, thin, 96.0, thick->getVertices().back());
    ASSERT_EQ(thick->getVertices().back(), next->getVertices().front());
    // Both outer surfaces of the thin wall lie 2.25 inside the thick one's.
    const ElevationEdge outer = shapedEnd(thick->getMainPart().getLayerPiece(0), wPolyEdge::kEndEnd);
    EXPECT_DOUBLE_EQ(outer.value2, 2.25);
    EXPECT_DOUBLE_EQ(outer.a.x, 101.0) << "moved out by the layer's thickness";
    const ElevationEdge inner = shapedEnd(thick->getMainPart().getLayerPiece(2), wPolyEdge::kEndEnd);
    EXPECT_DOUBLE_EQ(inner.value2, 2.25);
    EXPECT_DOUBLE_EQ(inner.a.x, 101.5);
    // The free start of the thick wall wraps its first layer only.
    EXPECT_DOUBLE_EQ(shapedEnd(thick->getMainPart().getLayerPiece(0), wPolyEdge::kStartEnd).value2, 6.5);
    EXPECT_DOUBLE_EQ(shapedEnd(thick->getMainPart().getLayerPiece(2), wPolyEdge::kStartEnd).value2, 0.0);
    // The main layer and the wall that yields keep their ends.
    EXPECT_DOUBLE_EQ(shapedEnd(thick->getMainPart().getLayerPiece(1), wPolyEdge::kEndEnd).value2, 0.0);
    // The thin wall has one layer: it is the whole part and covers nothing.
    EXPECT_DOUBLE_EQ(shapedEnd(next->getMainPart().getLayerPiece(0), wPolyEdge::kStartEnd).value2, 0.0);
    // The step's cover adds to the solid: the outer layer's end reaches one
    // beyond the vertex across the step of 2.25 (its own 1 and 1.25 more).
    WallLayerPiece& first = thick->getMainPart().getLayerPiece(0);
    first.buildSolid();
    ASSERT_TRUE(first.hasSolid());
    const double expected = 1.0 * 96.0 * (100.0 + 1.0 + 1.0) + 1.0 * (6.5 - 1.0) * 96.0 + 1.0 * (2.25 - 1.0) * 96.0;
    EXPECT_NEAR(solidVolume(first.getSolid()), expected, expected * 1e-9);
    floorVolume({thick, next});
    EXPECT_NEAR(overlapAmongLayerSolids({thick, next}), 0.0, 1e-6);
}

TEST_F(LayerFloor, ThePartsOfPonyWallsWrapTheirFreeEndsAndCoverStepsToTheSamePartOfTheNext)
{
    // Type 4: one layer 2 thick about the line.
    document.getGenInfo()->addWallType(wallTypeWithLines({0.0, 2.0}, 0));
    const int16_t thin = int16_t(document.getGenInfo()->getWallTypeCount() - 1);
    // Two pony walls in line, split at 40, both upper parts of type 1; the
    // first stands on a lower part of type 1 (6.5 thick), the second on
    // the thin type.
    auto addPonyWall = [this](Location2 a, Location2 b, int16_t lowerType, WallVertexPtr start) {
        Wall* wall = addWall(a, b, 1, 96.0, start);
        wall->getLowerPart().setWallTypeIndex(lowerType);
        WallHeightSegment split;
        split.init(WallHeightSegment::kPonySplit, 40.0, 0, 0.0, wall->getLength());
        wall->getHeightSegments().push_back(split);
        return wall;
    };
    Wall* first = addPonyWall({0, 0}, {100, 0}, 1, {});
    Wall* next = addPonyWall({100, 0}, {200, 0}, thin, first->getVertices().back());
    ASSERT_TRUE(first->isPonyWall() && next->isPonyWall());
    WallLayerPiece& lowerOuter = first->getLowerPart().getLayerPiece(0);
    WallLayerPiece& lowerInner = first->getLowerPart().getLayerPiece(2);
    ASSERT_EQ(first->getLowerPart().getPartCode(), 2);
    // The free start: the lower part's first layer wraps its whole
    // thickness, one layer beyond the end, as the upper part's does.
    const ElevationEdge wrap = shapedEnd(lowerOuter, wPolyEdge::kStartEnd);
    EXPECT_DOUBLE_EQ(wrap.value2, 6.5);
    EXPECT_DOUBLE_EQ(wrap.a.x, -1.0);
    EXPECT_DOUBLE_EQ(shapedEnd(first->getMainPart().getLayerPiece(0), wPolyEdge::kStartEnd).value2, 6.5);
    // At the next wall the lower parts' surfaces step in by 2.25 on both
    // sides; the upper parts are alike and leave no step.
    const ElevationEdge outer = shapedEnd(lowerOuter, wPolyEdge::kEndEnd);
    EXPECT_DOUBLE_EQ(outer.value2, 2.25);
    EXPECT_DOUBLE_EQ(outer.a.x, 101.0);
    const ElevationEdge inner = shapedEnd(lowerInner, wPolyEdge::kEndEnd);
    EXPECT_DOUBLE_EQ(inner.value2, 2.25);
    EXPECT_DOUBLE_EQ(inner.a.x, 101.5);
    EXPECT_DOUBLE_EQ(shapedEnd(first->getMainPart().getLayerPiece(0), wPolyEdge::kEndEnd).value2, 0.0);
    EXPECT_DOUBLE_EQ(shapedEnd(first->getMainPart().getLayerPiece(2), wPolyEdge::kEndEnd).value2, 0.0);
    // The lower part's first layer: its face 40 high from -1 to 101, the
    // wrap across the rest of the part and the cover of the step.
    lowerOuter.buildSolid();
    ASSERT_TRUE(lowerOuter.hasSolid());
    const double expected = 1.0 * 40.0 * 102.0 + 1.0 * (6.5 - 1.0) * 40.0 + 1.0 * (2.25 - 1.0) * 40.0;
    EXPECT_NEAR(solidVolume(lowerOuter.getSolid()), expected, expected * 1e-9);
    // The lower parts' layers share no volume.
    std::vector<TopoDS_Shape> solids;
    for (Wall* wall : {first, next}) {
        WallPart& lower = wall->getLowerPart();
        lower.syncLayerPieces();
        lower.buildLayerSolids();
        const std::vector<TopoDS_Shape> own = partLayerSolidsOf(lower);
        solids.insert(solids.end(), own.begin(), own.end());
    }
    EXPECT_NEAR(overlapAmongSolids(solids), 0.0, 1e-6);
}

TEST_F(LayerFloor, TheWallThatFillsAJunctionAddsTheFillToItsMainLayerFromBottomToTop)
{
    // Two 6-thick walls in line and a 10-thick one leaving their common end
    // vertex: the two end slanted, from the thick one's face (5 either side
    // of the vertex) on one side to the vertex on the other, and leave a
    // triangle 10 wide and 6 deep under the thick one's end. Of the three,
    // the first of the two sharing a type the thickest lacks fills it.
    document.getGenInfo()->addWallType(wallTypeWithLines({0.0, 10.0}, 0));
    const int16_t thick = int16_t(document.getGenInfo()->getWallTypeCount() - 1);
    Wall* a = addWall({0, 0}, {100, 0}, 2);
    Wall* b = addWall({100, 0}, {100, 80}, thick, 96.0, a->getVertices().back());
    Wall* c = addWall({100, 0}, {200, 0}, 2, 96.0, a->getVertices().back());
    const double triangle = 10.0 * 6.0 / 2.0 * 96.0;
    const double slanted = 97.5 * 6.0 * 96.0;
    const double band = 10.0 * 77.0 * 96.0;
    const double footprint = 200.0 * 6.0 * 96.0 + band;
    EXPECT_NEAR(floorVolume({a, b, c}), footprint, footprint * 1e-9);
    EXPECT_NEAR(overlapAmongLayerSolids({a, b, c}), 0.0, 1e-6);
    auto mainVolume = [](Wall* wall) { return solidVolume(wall->getMainPart().getMainLayerPiece().getSolid()); };
    EXPECT_NEAR(mainVolume(a), slanted + triangle, footprint * 1e-9) << "the wall that answers fills the junction";
    EXPECT_NEAR(mainVolume(c), slanted, footprint * 1e-9) << "the others add no fill";
    EXPECT_NEAR(mainVolume(b), band, footprint * 1e-9);
    // The fill stands from the wall's bottom to its top at the vertex.
    setFlatHeights(*a, 12.0, 96.0);
    a->getMainPart().resetLayerPieces();
    WallLayerPiece& filled = a->getMainPart().getMainLayerPiece();
    filled.buildSolid();
    ASSERT_TRUE(filled.hasSolid());
    EXPECT_NEAR(solidVolume(filled.getSolid()), (slanted + triangle) * 84.0 / 96.0, footprint * 1e-9);
}
TEST_F(LayerFloor, ALayerStopsWhereAWallEndingAgainstItsSidePassesThroughIt)
{
    // A three-layer wall with a one-layer wall 6 thick ending against the
    // middle of its side 0: the abutting wall passes through the outer
    // layer of that side (1 thick) to the main layer, and that layer is cut
    // out over the abutting wall's width and from its bottom to its top.
    // The same wall alone, far off, gives the volumes without the cut.
    auto layerVolumes = [](Wall* wall) {
        WallPart& part = wall->getMainPart();
        part.syncLayerPieces();
        part.resetLayerPieces();
        part.buildLayerSolids();
        std::vector<double> volumes;
        for (const WallLayerPiece& piece : part.getLayerPieces()) {
            volumes.push_back(piece.hasSolid() ? solidVolume(piece.getSolid()) : 0.0);
        }
        return volumes;
    };
    Wall* alone = addWall({0, 1000}, {200, 1000}, 1);
    const std::vector<double> whole = layerVolumes(alone);
    Wall* passed = addWall({0, 0}, {200, 0}, 1);
    auto vertex = std::make_shared<WallVertex>(Location2(100, 0));
    passed->insertVertexOrdered(vertex);
    Wall* abutting = addWall({100, 0}, {100, 80}, 2, 96.0, vertex);
    struct Case {
        double bottom;
        double top;
    };
    for (const Case c : {Case{0.0, 96.0}, Case{12.0, 60.0}}) {
        setFlatHeights(*abutting, c.bottom, c.top);
        const std::vector<double> cut = layerVolumes(passed);
        ASSERT_EQ(cut.size(), 3u);
        const double hole = 6.0 * 1.0 * (c.top - c.bottom);
        EXPECT_NEAR(cut[0], whole[0] - hole, whole[0] * 1e-9) << c.bottom << " to " << c.top;
        EXPECT_NEAR(cut[1], whole[1], whole[1] * 1e-9) << "the main layer is not cut";
        EXPECT_NEAR(cut[2], whole[2], whole[2] * 1e-9) << "nor the layer on the other side";
        abutting->getMainPart().resetLayerPieces();
        floorVolume({abutting});
        EXPECT_NEAR(overlapAmongLayerSolids({passed, abutting}), 0.0, 1e-6) << c.bottom << " to " << c.top;
    }
    // One cut-out for the outer layer, none for the main layer.
    std::vector<ElevationLoop> cutOuts;
    addAbuttingWallCutOuts(passed->getMainPart().getLayerPiece(0), cutOuts);
    EXPECT_EQ(cutOuts.size(), 1u);
    addAbuttingWallCutOuts(passed->getMainPart().getLayerPiece(1), cutOuts);
    EXPECT_EQ(cutOuts.size(), 1u) << "the main layer gets none";
    addAbuttingWallCutOuts(alone->getMainPart().getLayerPiece(0), cutOuts);
    EXPECT_EQ(cutOuts.size(), 1u) << "nor a wall that nothing passes through";
}

TEST_F(LayerFloor, AboveALowerWallThatWinsTheCornerTheHigherWallRunsOverIt)
{
    // A masonry wall 60 high wins the corner against a framed one 96 high
    // and runs through; above the masonry the framed wall's end steps out
    // over it, so that the corner is closed up to the framed wall's top.
    // Both walls are 6 thick; the corner at the framed wall's end, then at
    // its start.
    const int16_t masonryType = addMasonryType(6.0);
    struct Case {
        bool atEnd;
        double y;
    };
    for (const Case c : {Case{true, 0.0}, Case{false, 500.0}}) {
        Wall* framed = nullptr;
        Wall* block = nullptr;
        if (c.atEnd) {
            framed = addWall({0, c.y}, {100, c.y}, 2);
            block = addWall({100, c.y}, {100, c.y + 80}, masonryType, 60.0, framed->getVertices().back());
        } else {
            block = addWall({100, c.y + 80}, {100, c.y}, masonryType, 60.0);
            framed = addWall({100, c.y}, {200, c.y}, 2, 96.0, block->getVertices().back());
        }
        block->getMainPart().syncLayerPieces();
        const WallVertex& corner = *framed->getEndVertex(c.atEnd ? 1 : 0);
        ASSERT_TRUE(LayerPieceEnds(block->getMainPart().getMainLayerPiece()).hasPriorityOver(*framed, corner));
        // The masonry runs through to the framed wall's far face (83 long);
        // the framed wall butts against it below 60 and covers its 6 by 6
        // end above.
        const double blockVolume = 6.0 * 83.0 * 60.0;
        const double framedVolume = 97.0 * 6.0 * 96.0 + 6.0 * 6.0 * 36.0;
        EXPECT_NEAR(floorVolume({framed, block}), blockVolume + framedVolume, framedVolume * 1e-9) << c.atEnd;
        EXPECT_NEAR(overlapAmongLayerSolids({framed, block}), 0.0, 1e-6) << c.atEnd;
        EXPECT_NEAR(solidVolume(block->getMainPart().getMainLayerPiece().getSolid()), blockVolume, blockVolume * 1e-9);
        // The outline's end: a horizontal edge at 60 between the butting
        // stretch below and the stepped-out stretch above.
        ElevationLoop outline;
        LayerOutlineBuilder(framed->getMainPart().getMainLayerPiece()).buildPieceOutline(outline);
        const double butt = c.atEnd ? 97.0 : 3.0;
        const double over = c.atEnd ? 103.0 : -3.0;
        int stepEdges = 0;
        for (const ElevationEdge& edge : outline) {
            const bool across = edge.a.y == 60.0 && edge.b.y == 60.0;
            if (across) {
                ++stepEdges;
                EXPECT_DOUBLE_EQ(std::min(edge.a.x, edge.b.x), std::min(butt, over));
                EXPECT_DOUBLE_EQ(std::max(edge.a.x, edge.b.x), std::max(butt, over));
            }
        }
        EXPECT_EQ(stepEdges, 1) << c.atEnd;
        // The framed wall's end edge is the high side of a covered step; the
        // masonry's is not.
        LayerPieceEnds framedEnds(framed->getMainPart().getMainLayerPiece());
        const uint16_t endFlag = c.atEnd ? wPolyEdge::kEndEnd : wPolyEdge::kStartEnd;
        ElevationEdge whole;
        whole.a = Location2(butt, c.atEnd ? 96.0 : 0.0);
        whole.b = Location2(butt, c.atEnd ? 0.0 : 96.0);
        whole.flags = endFlag;
        EXPECT_TRUE(framedEnds.isStepCovered(whole)) << c.atEnd;
        ElevationLoop blockOutline;
        LayerOutlineBuilder(block->getMainPart().getMainLayerPiece()).buildPieceOutline(blockOutline);
        for (const ElevationEdge& edge : blockOutline) {
            if ((edge.flags & (wPolyEdge::kStartEnd | wPolyEdge::kEndEnd)) != 0) {
                EXPECT_FALSE(LayerPieceEnds(block->getMainPart().getMainLayerPiece()).isStepCovered(edge));
            }
        }
    }
}

TEST_F(LayerFloor, AJunctionRecordOnALayersFaceBeyondItsLinesMovesThatFacesEnd)
{
    Wall* wall = addWall({0, 0}, {100, 0}, 2);
    WallPart& part = wall->getMainPart();
    part.syncLayerPieces();
    WallLayerPiece& piece = part.getMainLayerPiece();
    LayerPieceEnds ends(piece);
    double before[4];
    ends.computeEndPositions(before);
    EXPECT_DOUBLE_EQ(before[1], 100.0);
    // Records of the join code at each end: on a face further out than the
    // face's lines reach, and off both faces.
    const Vector2 right = wall->getRightNormal();
    auto onFace = [&](int side, double along, double extra = 0.0) {
        const Location2 on = wall->getPointAlong(along);
        const double offset = piece.getFaceOffset(side) + extra;
        return Location2(on.x + right.dx * offset, on.y + right.dy * offset);
    };
    WallLineRecord atEnd;
    atEnd.points = {onFace(0, 102.0), onFace(0, 110.0, 1.0)};
    part.getJoinLists()[1].push_back(atEnd);
    WallLineRecord atStart;
    atStart.points = {onFace(1, -1.5), onFace(1, 5.0)};
    part.getJoinLists()[0].push_back(atStart);
    double after[4];
    ends.computeEndPositions(after);
    EXPECT_NEAR(after[1], 102.0, 1e-9) << "the side-0 face runs on to the record's point on it";
    EXPECT_NEAR(after[3], before[3], 1e-9) << "the side-1 face has no record at the end";
    EXPECT_NEAR(after[2], -1.5, 1e-9) << "the furthest back of the records on the side-1 face at the start";
    EXPECT_NEAR(after[0], before[0], 1e-9);
}
TEST_F(LayerFloor, AOneLayerWallWinningACornerEndsAtTheOtherWallsMainLayerFace)
{
    // A one-layer wall 6 thick wins the corner (lower plan index) against a
    // three-layer wall 6.5 thick. Its faces meet the other wall's main
    // layer faces and its end runs through to the further one, 1.75 past
    // the corner; the other wall's outer layer on that side wraps past its
    // end to its far face. Their layers do not overlap: with the main layer
    // of the three-layer wall as its band alone they fill the L's
    // footprint, its free end wrapped by its first layer.
    Wall* a = addWall({0, 0}, {100, 0}, 2);
    Wall* b = addWall({100, 0}, {100, 80}, 1, 96.0, a->getVertices().back());
    floorVolume({a, b});
    double ends[4];
    LayerPieceEnds(a->getMainPart().getMainLayerPiece()).computeEndPositions(ends);
    EXPECT_NEAR(ends[1], 101.75, 1e-9);
    EXPECT_NEAR(ends[3], 101.75, 1e-9);
    auto volume = [](Wall* wall, int layer) { return solidVolume(wall->getMainPart().getLayerPiece(layer).getSolid()); };
    const double layers = volume(a, 0) + volume(b, 0) + 4.0 * 77.0 * 96.0 + volume(b, 2);
    const double footprint = (103.25 * 6.0 + 6.5 * 77.0) * 96.0 + kFreeEndWraps / 2.0;
    EXPECT_NEAR(layers, footprint, footprint * 1e-9);
    EXPECT_NEAR(volume(b, 2), 1.5 * 83.0 * 96.0, footprint * 1e-9);
    EXPECT_NEAR(overlapAmongLayerSolids({a, b}), 0.0, 1e-6);
}

TEST_F(LayerFloor, AStepInAPassingWallsTopMovesToTheFarFaceOfAWallAsHighAsItsHigherSide)
{
    // A wall passing a junction is 96 high before it and 120 after; the
    // wall ending against it there is 120 high. The step of the passing
    // wall's top moves back from the junction to the far face of the
    // ending wall, so that above 96 the two high walls close the junction.
    Wall* through = addWall({0, 0}, {200, 0}, 2);
    auto vertex = std::make_shared<WallVertex>(Location2(100, 0));
    through->insertVertexOrdered(vertex);
    std::vector<WallHeightSegment>& segments = through->getHeightSegments();
    segments.clear();
    WallHeightSegment segment;
    segment.init(WallHeightSegment::kTop, 96.0, 0, 0.0, 100.0);
    segments.push_back(segment);
    segment.init(WallHeightSegment::kTop, 120.0, 0, 100.0, 200.0);
    segments.push_back(segment);
    segment.init(WallHeightSegment::kBase, 0.0, 0, 0.0, 200.0);
    segments.push_back(segment);
    Wall* butt = addWall({100, 0}, {100, 80}, 2, 120.0, vertex);
    ElevationLoop outline;
    LayerOutlineBuilder(through->getMainPart().getMainLayerPiece()).buildPieceOutline(outline);
    int steps = 0;
    for (const ElevationEdge& edge : outline) {
        if (edge.a.x == edge.b.x && std::min(edge.a.y, edge.b.y) == 96.0 && std::max(edge.a.y, edge.b.y) == 120.0) {
            ++steps;
            EXPECT_DOUBLE_EQ(edge.a.x, 97.0);
        }
    }
    EXPECT_EQ(steps, 1);
    const double expected = 6.0 * (97.0 * 96.0 + 103.0 * 120.0) + 6.0 * 77.0 * 120.0;
    EXPECT_NEAR(floorVolume({through, butt}), expected, expected * 1e-9);
    EXPECT_NEAR(overlapAmongLayerSolids({through, butt}), 0.0, 1e-6);
}

namespace {

// The volume of the annulus sector between the radii over the angle,
// times the height.
double sectorVolume(double innerRadius, double outerRadius, double angle, double height)
{
    return angle / 2.0 * (outerRadius * outerRadius - innerRadius * innerRadius) * height;
}

// A curved wall of the type on the arc of radius 120 about the origin (the
// clockwise one about (0, 1000)) from angle 0 to 1.5 (180 long),
// counter-clockwise, or clockwise from 1.5 back to 0, standing from 0 to 96.
Wall* addArcWall(LayerFloor& fixture, int16_t type, bool clockwise)
{
    const Location2 centre(0.0, clockwise ? 1000.0 : 0.0);
    const Location2 first(centre.x + 120.0, centre.y);
    const Location2 last(centre.x + 120.0 * std::cos(1.5), centre.y + 120.0 * std::sin(1.5));
    Wall* wall = fixture.addWall(clockwise ? last : first, clockwise ? first : last, type);
    wall->setReferenceLine(clockwise ? cirArc(centre, 120.0, 1.5, 0.0, true) : cirArc(centre, 120.0, 0.0, 1.5, false));
    LayerFloor::setFlatHeights(*wall, 0.0, 96.0);
    return wall;
}

// The radius at which a face at the offset from the wall line of the arc
// above lies: side 1 (positive offsets) is away from the centre when the
// wall turns counter-clockwise, toward it when it turns clockwise.
double arcFaceRadius(double offset, bool clockwise)
{
    return clockwise ? 120.0 - offset : 120.0 + offset;
}

// The volume of a shape measured to a relative error of 1e-11.
double preciseVolume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, 1e-11);
    return props.Mass();
}

bool isValidSolid(const TopoDS_Shape& shape)
{
    return !shape.IsNull() && BRepCheck_Analyzer(shape).IsValid();
}

} // namespace

TEST_F(LayerFloor, ALayerOfACurvedWallIsItsAnnulusSectorTimesItsHeight)
{
    for (const bool clockwise : {false, true}) {
        Wall* wall = addArcWall(*this, 1, clockwise);
        ASSERT_TRUE(wall->isCurved());
        ASSERT_NEAR(wall->getArc().getLength(), 180.0, 1e-9);
        WallPart& part = wall->getMainPart();
        part.syncLayerPieces();
        part.buildLayerSolids();
        const std::vector<WallLayerPiece>& pieces = part.getLayerPieces();
        ASSERT_EQ(pieces.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const WallLayerPiece& piece = pieces[i];
            ASSERT_TRUE(piece.hasSolid()) << clockwise << " " << i;
            EXPECT_TRUE(isValidSolid(piece.getSolid())) << clockwise << " " << i;
            const double r0 = arcFaceRadius(piece.getFaceOffset(0), clockwise);
            const double r1 = arcFaceRadius(piece.getFaceOffset(1), clockwise);
            const double sector = sectorVolume(std::min(r0, r1), std::max(r0, r1), 1.5, 96.0);
            if (i == 0) {
                // The first layer runs on about one unit past each free end,
                // where its wrap covers the rest of the part.
                const double outer = arcFaceRadius(pieces[2].getFaceOffset(1), clockwise);
                // Measured round the arc, a unit past the end turns a
                // unit's angle of the wall line's circle at every radius.
                const double wraps = 2.0 * sectorVolume(std::min(r0, outer), std::max(r0, outer), 1.0 / 120.0, 96.0);
                const double volume = preciseVolume(piece.getSolid());
                EXPECT_NEAR(volume, sector + wraps, (sector + wraps) * 1e-8) << clockwise;
            } else {
                // The face ends come from the join code's crossings of lines
                // and arcs: within 1e-8 of the sector.
                EXPECT_NEAR(preciseVolume(piece.getSolid()), sector, sector * 1e-8) << clockwise << " " << i;
            }
        }
    }
}

TEST_F(LayerFloor, ACurvedWallKeepsItsSlopedTopAndTheHolesOfItsOpenings)
{
    Wall* wall = addArcWall(*this, 2, false);
    std::vector<WallHeightSegment>& segments = wall->getHeightSegments();
    segments[0].setHeight(0, 96.0);
    segments[0].setHeight(1, 120.0);
    WallLayerPiece& piece = wall->getMainPart().getLayerPiece(0);
    const double r0 = arcFaceRadius(piece.getFaceOffset(0), false);
    const double r1 = arcFaceRadius(piece.getFaceOffset(1), false);
    // The top rises evenly with the angle: the sector times the mean height.
    piece.buildSolid();
    ASSERT_TRUE(piece.hasSolid());
    EXPECT_TRUE(isValidSolid(piece.getSolid()));
    const double sloped = sectorVolume(r0, r1, 1.5, (96.0 + 120.0) / 2.0);
    EXPECT_NEAR(solidVolume(piece.getSolid()), sloped, sloped * 1e-6);
    // A window cuts its hole through the cylinders.
    auto* window = new opening();
    window->setPositionAlong(60.0);
    window->setWidth(36.0);
    window->setBottomHeight(36 * 16);
    window->setTopHeight(72 * 16);
    wall->addOpening(window, 0, false);
    std::vector<ElevationLoop> cutOuts;
    CutOutOpenings(piece).run(cutOuts);
    ASSERT_EQ(cutOuts.size(), 1u);
    double from = DBL_MAX;
    double to = -DBL_MAX;
    for (const ElevationEdge& edge : cutOuts.front()) {
        from = std::min(from, edge.a.x);
        to = std::max(to, edge.a.x);
    }
    piece.reset();
    piece.buildSolid();
    ASSERT_TRUE(piece.hasSolid());
    EXPECT_TRUE(isValidSolid(piece.getSolid()));
    // The hole's sides lie on the radii through its ends round the arc.
    EXPECT_NEAR(to - from, 36.0, 1e-9);
    EXPECT_NEAR((from + to) / 2.0, 60.0, 1e-9);
    const double holed = sloped - sectorVolume(r0, r1, (to - from) / 120.0, 36.0);
    EXPECT_NEAR(solidVolume(piece.getSolid()), holed, holed * 1e-6);
}

TEST_F(LayerFloor, TheSidesOfACurvedWallAreSurfacesOfTheSideTheyLookOutOf)
{
    for (const bool clockwise : {false, true}) {
        Wall* wall = addArcWall(*this, 2, clockwise);
        plan3D scene(floor, document.getGenInfo());
        WallPart& part = wall->getMainPart();
        part.buildLayerSolids();
        part.buildLayerFaces(scene);
        int inward = 0;
        int outward = 0;
        for (const std::unique_ptr<Face>& face : scene.getFaces()) {
            const Vector3 normal = face->getUnitNormal();
            const Location3 at = face->getCentroid();
            const Location2 centre = wall->getArcCenter();
            const double radial = (normal.dx * (at.x - centre.x) + normal.dy * (at.y - centre.y)) /
                                  std::hypot(at.x - centre.x, at.y - centre.y);
            if (std::abs(radial) < 0.9) {
                continue;
            }
            // Turning counter-clockwise, side 0 (the left) faces the centre.
            const bool towardCentre = radial < 0.0;
            EXPECT_EQ(face->mSurfaceSide0, towardCentre != clockwise) << clockwise;
            EXPECT_EQ(face->mSurfaceSide1, towardCentre == clockwise) << clockwise;
            (towardCentre ? inward : outward) += 1;
        }
        // Both cylinders are tessellated into many faces.
        EXPECT_GT(inward, 4) << clockwise;
        EXPECT_GT(outward, 4) << clockwise;
        // A covering band on each side lies on the cylinder one unit out of
        // that face, looking out of it.
        for (const int side : {0, 1}) {
            const TopoDS_Shape shell = part.makeCoveringShell(side, 30.0, 50.0, -500.0, 500.0);
            const WallLayerPiece& piece = part.getLayerPiece(0);
            const double offset = side == 0 ? piece.getFaceOffset(0) - gFineIncrement
                                            : piece.getFaceOffset(1) + gFineIncrement;
            const double radius = arcFaceRadius(offset, clockwise);
            // It ends on the radii of the face's own ends.
            const double angle = 1.5;
            GProp_GProps props;
            BRepGProp::SurfaceProperties(shell, props, 1e-11);
            EXPECT_NEAR(props.Mass(), angle * radius * 20.0, angle * radius * 20.0 * 1e-6) << clockwise << " " << side;
            int looked = 0;
            for (TopExp_Explorer it(shell, TopAbs_FACE); it.More(); it.Next()) {
                const TopoDS_Face face = TopoDS::Face(it.Current());
                BRepAdaptor_Surface surface(face);
                gp_Pnt at;
                gp_Vec du;
                gp_Vec dv;
                const double u = (surface.FirstUParameter() + surface.LastUParameter()) / 2.0;
                const double v = (surface.FirstVParameter() + surface.LastVParameter()) / 2.0;
                surface.D1(u, v, at, du, dv);
                gp_Vec normal = du.Crossed(dv);
                if (face.Orientation() == TopAbs_REVERSED) {
                    normal.Reverse();
                }
                const Location2 centre = wall->getArcCenter();
                const double away = normal.X() * (at.X() - centre.x) + normal.Y() * (at.Y() - centre.y);
                // Side 1 is away from the centre when the wall turns
                // counter-clockwise.
                EXPECT_EQ(away > 0.0, (side == 1) != clockwise) << clockwise << " " << side;
                ++looked;
            }
            EXPECT_EQ(looked, 1) << clockwise << " " << side;
        }
    }
}

namespace {

// A curved wall of the type on the arc about the centre from one angle to
// another (counter-clockwise unless clockwise), standing from 0 to 96,
// joined at the vertices given.
Wall* addArcWallBetween(LayerFloor& fixture, Location2 centre, double radius, double from, double to, bool clockwise,
                        int16_t type, WallVertexPtr start = {}, WallVertexPtr end = {})
{
    const Location2 first(centre.x + radius * std::cos(from), centre.y + radius * std::sin(from));
    const Location2 last(centre.x + radius * std::cos(to), centre.y + radius * std::sin(to));
    Wall* wall = fixture.addWall(first, last, type, 96.0, start, end);
    wall->setReferenceLine(cirArc(centre, radius, from, to, clockwise));
    LayerFloor::setFlatHeights(*wall, 0.0, 96.0);
    return wall;
}

// The other wall's layer boundary (its index) that the face point lies on,
// -1 for none.
int boundaryUnder(const Wall& other, const Location2& point)
{
    const int count = int(other.getLayerCount(0)) + 1;
    for (int k = 0; k < count; ++k) {
        if (std::fabs(wallFaceOffsetOf(other, point) - other.getLayerBoundaryOffset(k, 0)) < 1e-7) {
            return k;
        }
    }
    return -1;
}

// The number of solids a layer's solid is made of.
int solidCount(const TopoDS_Shape& shape)
{
    int count = 0;
    for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) {
        ++count;
    }
    return count;
}

// Checks that every layer of the two walls has a valid solid, that each
// layer's two faces end at the corner on one boundary of the other wall
// (the end runs along it), and answers the volume the two walls' layers
// have in common.
double checkCurvedCorner(Wall* walls[2], const int16_t ends[2])
{
    floorVolume({walls[0], walls[1]});
    for (int w = 0; w < 2; ++w) {
        const Wall& other = *walls[1 - w];
        WallPart& part = walls[w]->getMainPart();
        for (size_t i = 0; i < part.getLayerPieces().size(); ++i) {
            WallLayerPiece& piece = part.getLayerPiece(int32_t(i));
            EXPECT_TRUE(isValidSolid(piece.getSolid())) << "wall " << w << " layer " << i;
            if (ends[w] < 0) {
                continue;
            }
            Location2 side0;
            Location2 side1;
            if (!piece.getEndPoints(ends[w], side0, side1)) {
                ADD_FAILURE() << "no end points: wall " << w << " layer " << i;
                continue;
            }
            const int under = boundaryUnder(other, side0);
            EXPECT_GE(under, 0) << "wall " << w << " layer " << i << " offset " << wallFaceOffsetOf(other, side0);
            EXPECT_EQ(boundaryUnder(other, side1), under)
                << "wall " << w << " layer " << i << " offset " << wallFaceOffsetOf(other, side1);
        }
    }
    return overlapAmongLayerSolids({walls[0], walls[1]});
}

// A layer's end is a plane face between its two face points: where it lies
// on a curved face it leaves the segment between the chord and the arc of
// the circle, for a layer w thick against a circle of radius r (at least)
// r^2 / 2 (a - sin a) with a = 2 asin(w / 2r), times the height.
double chordSlivers(const std::vector<double>& thicknesses, double radius, double height)
{
    double total = 0.0;
    for (const double w : thicknesses) {
        const double a = 2.0 * std::asin(w / (2.0 * radius));
        total += radius * radius / 2.0 * (a - std::sin(a)) * height;
    }
    // Volumes of the common parts are measured to about 1e-4.
    return total * 1.001;
}

} // namespace

TEST_F(LayerFloor, ACurvedWallMeetingAnotherAtACornerEndsItsLayersOnTheOthersBoundariesWithoutOverlap)
{
    // A curved wall of type 1 on the arc of radius 120 from angle 0 to 1.5,
    // and at its end a second wall of type 1 leaving square to it: a
    // straight one going out from the centre (the corner turns toward side
    // 1 of the curved wall) or toward it (side 0), or a curved one of
    // radius 100 turning either way. The curved wall, first in the plan,
    // runs through.
    struct Case {
        const char* name;
        bool curved;
        bool outward;
        // Whether the ends that butt against a circle lie on its hollow
        // side, where the chord leaves a gap and no overlap.
        bool hollow;
    };
    const Case cases[] = {
        {"straight out", false, true, false},
        {"straight in", false, false, true},
        {"curved turning left", true, true, false},
        {"curved turning right", true, false, false},
    };
    double x = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* arc = addArcWallBetween(*this, {x, 0.0}, 120.0, 0.0, 1.5, false, 1);
        x += 1000.0;
        const Location2 p = arc->getEndPoint(1);
        const Vector2 radial(std::cos(1.5), std::sin(1.5), 1.0);
        Wall* second = nullptr;
        if (!c.curved) {
            const double s = c.outward ? 80.0 : -80.0;
            second = addWall(p, {p.x + radial.dx * s, p.y + radial.dy * s}, 1, 96.0, arc->getVertices().back());
        } else {
            // Its centre 100 off the corner square to the radial direction,
            // so that it leaves the corner going straight out.
            const bool clockwise = !c.outward;
            const Location2 centre = clockwise ? Location2(p.x + 100.0 * radial.dy, p.y - 100.0 * radial.dx)
                                               : Location2(p.x - 100.0 * radial.dy, p.y + 100.0 * radial.dx);
            const double from = std::atan2(p.y - centre.y, p.x - centre.x);
            second = addArcWallBetween(*this, centre, 100.0, from, from + (clockwise ? -1.2 : 1.2), clockwise, 1,
                                       arc->getVertices().back());
        }
        ASSERT_EQ(arc->getVertices().back(), second->getVertices().front());
        ASSERT_TRUE(LayerPieceEnds(arc->getMainPart().getMainLayerPiece()).hasPriorityOver(*second, *arc->getEndVertex(1)));
        Wall* walls[2] = {arc, second};
        const int16_t ends[2] = {1, 0};
        const double common = checkCurvedCorner(walls, ends);
        // The second wall's ends lie on the curved wall's circles, and the
        // curved wall's on those of a curved second wall.
        double slivers = chordSlivers({1.0, 4.0, 1.5}, 116.75, 96.0);
        if (c.curved) {
            slivers += chordSlivers({1.0, 4.0, 1.5}, 96.75, 96.0);
        }
        EXPECT_LT(common, c.hollow ? 1e-6 : slivers);
    }
}

TEST_F(LayerFloor, AWallEndingAgainstACurvedWallsSideStopsAtItsMainLayerWithoutOverlap)
{
    // A one-layer wall 6 thick, 80 long, ends against the middle of a curved
    // wall of type 1 square to it: from outside (side 1) it passes through
    // the outer layer (1.5 thick) to the main layer's face 1.75 out from the
    // line; from the hollow side (side 0), reaching past the curved wall's
    // chord, through the inner layer (1 thick) to the face 2.25 in. The
    // layer it passes through is cut out there, along its faces.
    struct Case {
        double out;
        double stopsAt;
        bool hollow;
    };
    double x = 0.0;
    for (const Case c : {Case{80.0, 1.75, false}, Case{-80.0, -2.25, true}}) {
        SCOPED_TRACE(c.out);
        Wall* arc = addArcWallBetween(*this, {x, 0}, 120.0, 0.0, 1.5, false, 1);
        const Location2 middle(x + 120.0 * std::cos(0.75), 120.0 * std::sin(0.75));
        x += 1000.0;
        auto vertex = std::make_shared<WallVertex>(middle);
        arc->insertVertexOrdered(vertex);
        Wall* butt = addWall(middle, {middle.x + c.out * std::cos(0.75), middle.y + c.out * std::sin(0.75)}, 2,
                             96.0, vertex);
        ASSERT_EQ(arc->getVertexEnd(vertex.get()), -1);
        Wall* walls[2] = {arc, butt};
        const int16_t ends[2] = {-1, 0};
        const double common = checkCurvedCorner(walls, ends);
        Location2 side0;
        Location2 side1;
        ASSERT_TRUE(butt->getMainPart().getLayerPiece(0).getEndPoints(0, side0, side1));
        EXPECT_NEAR(wallFaceOffsetOf(*arc, side0), c.stopsAt, 1e-7);
        // The cut follows the butting wall's faces across the layer, and
        // its end, a plane between two points of the main layer's hollow
        // face, stays inside that face: nothing overlaps. From outside the
        // plane end cuts into the convex main layer.
        EXPECT_LT(common, c.hollow ? 1e-3 : chordSlivers({6.0}, 121.75, 96.0));
    }
}

namespace {

// The area of the part of a disc of radius r about the origin between the
// lines x = a and x = b (|a|, |b| < r) on one side of the x axis.
double discStripArea(double r, double a, double b)
{
    auto primitive = [r](double x) { return (x * std::sqrt(r * r - x * x) + r * r * std::asin(x / r)) / 2.0; };
    return primitive(b) - primitive(a);
}

} // namespace

TEST_F(LayerFloor, AWallButtingACurvedWallsSideCutsTheLayerItPassesThroughAlongItsOwnFaces)
{
    // A one-layer wall 6 thick, 80 long, ends against the middle of a curved
    // wall of type 1 (radius 120, from angle 0 to 1.5) at the main layer's
    // face, from outside through the outer layer (1.5 thick, radii 121.75 to
    // 123.25) or from the hollow side through the inner layer (1 thick,
    // radii 116.75 to 117.75), square to the curved wall or turned 0.5 off
    // its radius. Its two faces are planes, so the layer it passes through
    // loses the part of its annulus between the two face lines, no more (no
    // overlap with the butting wall) and no less (no gap beside it): in the
    // butting wall's own frame about the centre, with its faces at x = m - 3
    // and m + 3, the area between them from r1 to r2, times the height.
    struct Case {
        const char* name;
        double out;
        double turn;
        int32_t layer;
        double r1;
        double r2;
    };
    const Case cases[] = {
        {"square from outside", 80.0, 0.0, 2, 121.75, 123.25},
        {"square from the hollow side", -80.0, 0.0, 0, 116.75, 117.75},
        {"turned, from outside", 80.0, 0.5, 2, 121.75, 123.25},
        {"turned, from the hollow side", -80.0, -0.5, 0, 116.75, 117.75},
    };
    Wall* alone = addArcWallBetween(*this, {0, -1000}, 120.0, 0.0, 1.5, false, 1);
    floorVolume({alone});
    double x = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* arc = addArcWallBetween(*this, {x, 0}, 120.0, 0.0, 1.5, false, 1);
        const Location2 centre(x, 0.0);
        const Location2 middle(x + 120.0 * std::cos(0.75), 120.0 * std::sin(0.75));
        x += 1000.0;
        auto vertex = std::make_shared<WallVertex>(middle);
        arc->insertVertexOrdered(vertex);
        const double heading = 0.75 + c.turn;
        Wall* butt = addWall(middle, {middle.x + c.out * std::cos(heading), middle.y + c.out * std::sin(heading)}, 2,
                             96.0, vertex);
        ASSERT_EQ(arc->getVertexEnd(vertex.get()), -1);
        floorVolume({arc, butt});
        const WallLayerPiece& cut = arc->getMainPart().getLayerPiece(c.layer);
        ASSERT_TRUE(cut.hasSolid());
        EXPECT_TRUE(isValidSolid(cut.getSolid()));
        // The butting wall's face lines, across its direction n.
        const double nx = -std::sin(heading);
        const double ny = std::cos(heading);
        const double m = (middle.x - centre.x) * nx + (middle.y - centre.y) * ny;
        const double taken = (discStripArea(c.r2, m - 3.0, m + 3.0) - discStripArea(c.r1, m - 3.0, m + 3.0)) * 96.0;
        const double whole = preciseVolume(alone->getMainPart().getLayerPiece(c.layer).getSolid());
        EXPECT_NEAR(whole - preciseVolume(cut.getSolid()), taken, 1e-3);
        std::vector<TopoDS_Shape> solids = layerSolidsOf(*butt);
        for (TopExp_Explorer it(cut.getSolid(), TopAbs_SOLID); it.More(); it.Next()) {
            solids.push_back(it.Current());
        }
        EXPECT_LT(overlapAmongSolids(solids), 1e-3);
        // The other layers are whole.
        for (const int32_t layer : {0, 2}) {
            if (layer != c.layer) {
                EXPECT_NEAR(preciseVolume(arc->getMainPart().getLayerPiece(layer).getSolid()),
                            preciseVolume(alone->getMainPart().getLayerPiece(layer).getSolid()), 1e-6);
            }
        }
    }
}

TEST_F(LayerFloor, AWallButtingAStraightWallsSideAtAnAngleCutsTheLayerItPassesThroughAlongItsOwnFaces)
{
    // A one-layer wall 6 thick ends against the middle of a straight wall
    // of type 1, square to it or slanted either way (the sine of the angle
    // between them 0.8), toward side 0 (through the layer 1 thick) or side 1
    // (through the layer 1.5 thick). Its faces cross the layer 6 / 0.8 apart
    // along the wall, so the layer loses the parallelogram between them,
    // from the butting wall's bottom to its top, and none of it overlaps the
    // butting wall.
    struct Case {
        double dx;
        double dy;
        int32_t layer;
        double thickness;
    };
    const Case cases[] = {
        {0.0, 80.0, 0, 1.0},  {60.0, 80.0, 0, 1.0},  {-60.0, 80.0, 0, 1.0},
        {0.0, -80.0, 2, 1.5}, {60.0, -80.0, 2, 1.5}, {-60.0, -80.0, 2, 1.5},
    };
    Wall* alone = addWall({0, -1000}, {200, -1000}, 1);
    floorVolume({alone});
    double y = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Wall* through = addWall({0, y}, {200, y}, 1);
        auto vertex = std::make_shared<WallVertex>(Location2(100, y));
        through->insertVertexOrdered(vertex);
        Wall* butt = addWall({100, y}, {100 + c.dx, y + c.dy}, 2, 96.0, vertex);
        ASSERT_LT(through->getVertexEnd(vertex.get()), 0);
        floorVolume({through, butt});
        const WallLayerPiece& cut = through->getMainPart().getLayerPiece(c.layer);
        ASSERT_TRUE(cut.hasSolid());
        EXPECT_TRUE(isValidSolid(cut.getSolid()));
        const double sine = std::abs(c.dy) / std::hypot(c.dx, c.dy);
        const double taken = 6.0 / sine * c.thickness * 96.0;
        const TopoDS_Shape& wholeLayer = alone->getMainPart().getLayerPiece(c.layer).getSolid();
        EXPECT_NEAR(preciseVolume(wholeLayer) - preciseVolume(cut.getSolid()), taken, 1e-3);
        // The butting wall takes up as much of the layer before the cut as
        // the cut takes away: with no overlap left, the cut is its place.
        gp_Trsf shift;
        shift.SetTranslation(gp_Vec(0.0, y + 1000.0, 0.0));
        const TopoDS_Shape uncut = BRepBuilderAPI_Transform(wholeLayer, shift, true).Shape();
        const std::vector<TopoDS_Shape> buttSolids = layerSolidsOf(*butt);
        double inUncut = 0.0;
        for (const TopoDS_Shape& solid : buttSolids) {
            inUncut += preciseVolume(BRepAlgoAPI_Common(solid, uncut).Shape());
        }
        EXPECT_NEAR(inUncut, taken, 1e-3);
        y += 1000.0;
        std::vector<TopoDS_Shape> solids = buttSolids;
        for (TopExp_Explorer it(cut.getSolid(), TopAbs_SOLID); it.More(); it.Next()) {
            solids.push_back(it.Current());
        }
        EXPECT_LT(overlapAmongSolids(solids), 1e-3);
        // The main layer and the layer on the other side are whole.
        for (const int32_t layer : {0, 1, 2}) {
            if (layer != c.layer) {
                EXPECT_NEAR(preciseVolume(through->getMainPart().getLayerPiece(layer).getSolid()),
                            preciseVolume(alone->getMainPart().getLayerPiece(layer).getSolid()), 1e-6)
                    << layer;
            }
        }
    }
}

TEST_F(LayerFloor, ACurvedWallEndingAgainstAStraightWallsSideStopsAtItsMainLayerWithoutOverlap)
{
    // A curved wall of type 2 (one layer 6 thick) on a circle of radius 120
    // leaves the middle of a straight wall of type 1 square to it, toward
    // side 1 of the straight wall (turning counter-clockwise) or side 0
    // (clockwise), and stops at that side's main layer face. The outer
    // layer it passes through is cut out square, between the places along
    // the straight wall where the curved wall's faces cross the layer's
    // inner face: across the layer, t thick from d1 to d2 = 3.25 off the
    // line, a face of radius r turns aside by less than (d2^2 - d1^2) / 2r,
    // on one side into the cut, on the other over the layer.
    struct Case {
        bool clockwise;
        double stopsAt;
        double layer;
    };
    double y = 0.0;
    for (const Case c : {Case{false, 1.75, 1.5}, Case{true, -2.25, 1.0}}) {
        SCOPED_TRACE(c.clockwise);
        Wall* through = addWall({0, y}, {200, y}, 1);
        auto vertex = std::make_shared<WallVertex>(Location2(100, y));
        through->insertVertexOrdered(vertex);
        const double to = c.clockwise ? Vector2::kPi - 1.0 : Vector2::kPi + 1.0;
        Wall* arc = addArcWallBetween(*this, {220, y}, 120.0, Vector2::kPi, to, c.clockwise, 2, vertex);
        y += 1000.0;
        ASSERT_EQ(arc->getVertices().front(), vertex);
        Wall* walls[2] = {through, arc};
        const int16_t ends[2] = {-1, 0};
        const double common = checkCurvedCorner(walls, ends);
        Location2 side0;
        Location2 side1;
        ASSERT_TRUE(arc->getMainPart().getLayerPiece(0).getEndPoints(0, side0, side1));
        EXPECT_NEAR(wallFaceOffsetOf(*through, side0), c.stopsAt, 1e-7);
        const double turnedAside = (3.25 * 3.25 - c.stopsAt * c.stopsAt) / (2.0 * 117.0);
        EXPECT_LT(common, c.layer * turnedAside * 96.0);
    }
}

TEST_F(LayerFloor, CurvedWallsGoingOnRoundOneCircleKeepTheirLayerEndsSquareToIt)
{
    // Four quarter circles of type 1 joined end to end into a ring: each
    // goes on in line with the next, so every layer is its annulus sector.
    const double quarter = Vector2::kPi / 2.0;
    std::vector<Wall*> ring;
    WallVertexPtr previous;
    for (int k = 0; k < 4; ++k) {
        WallVertexPtr closing = k == 3 ? ring.front()->getVertices().front() : WallVertexPtr{};
        ring.push_back(addArcWallBetween(*this, {0, 0}, 120.0, k * quarter, (k + 1) * quarter, false, 1, previous,
                                         closing));
        previous = ring.back()->getVertices().back();
    }
    ASSERT_EQ(ring.back()->getVertices().back(), ring.front()->getVertices().front());
    floorVolume(ring);
    for (Wall* wall : ring) {
        for (const WallLayerPiece& piece : wall->getMainPart().getLayerPieces()) {
            ASSERT_TRUE(piece.hasSolid());
            EXPECT_TRUE(isValidSolid(piece.getSolid()));
            const double r0 = arcFaceRadius(piece.getFaceOffset(0), false);
            const double r1 = arcFaceRadius(piece.getFaceOffset(1), false);
            const double sector = sectorVolume(r0, r1, quarter, 96.0);
            EXPECT_NEAR(preciseVolume(piece.getSolid()), sector, sector * 1e-8);
        }
    }
}

TEST_F(LayerFloor, AJunctionFillIsLeftOutWhereTheCornerFittingClosesTheCorner)
{
    // A wall of type 1 (6.5 thick) ends at a corner where one of type 2 (6
    // thick) leaves square to it, toward its side 0 or side 1, standing as
    // high (96) or higher (120). The first is curved (on the circle of
    // radius 120) or, for comparison, straight. The thicker first wall
    // answers for the junction, and the plan's junction polygon between the
    // two walls' main-layer ends is a triangle; but in 3D the corner is
    // fitted: the winner (the first by plan index, the higher by height)
    // runs through and the other butts against it, and that triangle would
    // lie in the layers of both.
    struct Case {
        bool curved;
        bool outward;
        double height;
    };
    const Case cases[] = {
        {true, true, 120.0}, {true, false, 120.0}, {true, true, 96.0}, {true, false, 96.0},
        {false, true, 120.0}, {false, false, 120.0}, {false, true, 96.0}, {false, false, 96.0},
    };
    double x = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.curved ? "curved" : "straight") + (c.outward ? " out " : " in ") +
                     std::to_string(c.height));
        Wall* first = c.curved ? addArcWallBetween(*this, {x, 0.0}, 120.0, 0.0, 1.5, false, 1)
                               : addWall({x, 0.0}, {x + 180.0, 0.0}, 1);
        x += 1000.0;
        const Location2 p = first->getEndPoint(1);
        // Away from the centre is side 1 of the curved wall, and the left
        // (+y) is side 0 of the straight one.
        const Vector2 square = c.curved ? Vector2(std::cos(1.5), std::sin(1.5), 1.0) : Vector2(0.0, 1.0, 1.0);
        const double s = c.outward ? 80.0 : -80.0;
        Wall* second =
            addWall(p, {p.x + square.dx * s, p.y + square.dy * s}, 2, c.height, first->getVertices().back());
        const WallVertex& corner = *first->getVertices().back();
        ASSERT_EQ(&corner, second->getVertices().front().get());
        const bool secondWins = c.height > 96.0;
        EXPECT_EQ(LayerPieceEnds(second->getMainPart().getMainLayerPiece()).hasPriorityOver(*first, corner),
                  secondWins);
        const std::vector<std::vector<Location2>> polygons = buildJunctionFill(*first, corner, 0);
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0].size(), 3u);
        const double volume = floorVolume({first, second});
        const double overlap = overlapAmongLayerSolids({first, second});
        // A layer's plane end against a curved face: the chord's sliver (on
        // the hollow side a gap).
        EXPECT_LT(overlap, c.curved ? chordSlivers({6.0}, 117.75, c.height) : 1e-6);
        // The first wall's main layer is its own band alone, with no fill.
        const TopoDS_Shape& main = first->getMainPart().getMainLayerPiece().getSolid();
        EXPECT_EQ(solidCount(main), 1);
        if (!c.curved && secondWins) {
            // It butts against the second wall's face, 3 short of the
            // corner; the second runs through to the first's main layer's
            // far face, 1.75 or 2.25 past the line.
            EXPECT_NEAR(solidVolume(main), 4.0 * 177.0 * 96.0, 1e-6);
            const double past = c.outward ? 1.75 : 2.25;
            const double footprint = 6.5 * 183.0 * 96.0 + 6.5 * 96.0 - 6.0 * (3.25 + past) * 96.0 +
                                     6.0 * (80.0 + past) * 120.0;
            EXPECT_NEAR(volume, footprint, footprint * 1e-9);
        }
    }
}

TEST_F(LayerFloor, ACurvedWallGoingOnAlongItsTangentIntoAThinnerWallCoversTheStepWithItsOuterLayers)
{
    // Type 4: one layer 2 thick about the line. A curved wall of type 1 on
    // the circle of radius 120 goes on at its end into a thin wall: a
    // straight one along its end tangent, or a curved one on the same
    // circle. Both surfaces of the thin wall lie 2.25 inside the thick
    // one's, measured across the walls at the vertex.
    document.getGenInfo()->addWallType(wallTypeWithLines({0.0, 2.0}, 0));
    const int16_t thin = int16_t(document.getGenInfo()->getWallTypeCount() - 1);
    double x = 0.0;
    for (const bool curvedNext : {false, true}) {
        SCOPED_TRACE(curvedNext);
        Wall* arc = addArcWallBetween(*this, {x, 0.0}, 120.0, 0.0, 1.5, false, 1);
        const Location2 p = arc->getEndPoint(1);
        const Vector2 ahead(-std::sin(1.5), std::cos(1.5), 1.0);
        Wall* next = curvedNext ? addArcWallBetween(*this, {x, 0.0}, 120.0, 1.5, 2.5, false, thin,
                                                    arc->getVertices().back())
                                : addWall(p, {p.x + ahead.dx * 100.0, p.y + ahead.dy * 100.0}, thin, 96.0,
                                          arc->getVertices().back());
        x += 1000.0;
        ASSERT_EQ(arc->getVertices().back(), next->getVertices().front());
        for (const int32_t layer : {0, 2}) {
            WallLayerPiece& piece = arc->getMainPart().getLayerPiece(layer);
            ElevationLoop outline;
            LayerOutlineBuilder(piece).buildPieceOutline(outline);
            ASSERT_FALSE(outline.empty());
            const ElevationLoop before = outline;
            WallLayerEnds(piece).shapeEndEdges(outline);
            int ends = 0;
            for (size_t i = 0; i < outline.size(); ++i) {
                if ((outline[i].flags & wPolyEdge::kEndEnd) == 0) {
                    continue;
                }
                ++ends;
                EXPECT_NEAR(outline[i].value2, 2.25, 1e-9) << layer;
                // Moved out along the wall by the layer's thickness.
                EXPECT_NEAR(outline[i].a.x - before[i].a.x, piece.getThickness(), 1e-9) << layer;
            }
            EXPECT_EQ(ends, 1) << layer;
        }
        // The main layer and the thin wall keep their ends.
        WallLayerPiece& main = arc->getMainPart().getLayerPiece(1);
        ElevationLoop outline;
        LayerOutlineBuilder(main).buildPieceOutline(outline);
        WallLayerEnds(main).shapeEndEdges(outline);
        for (const ElevationEdge& edge : outline) {
            EXPECT_EQ(edge.value2, 0.0);
        }
    }
}

TEST_F(LayerFloor, TheTopSetbackAtACurvedWallsCornerIsWhereTheFacesCircleCrossesTheOthersFace)
{
    // A curved wall of type 1 (faces 3.25 either side, on circles of radius
    // 123.25 and 116.75 about the origin) ends at angle 1.5, where a
    // straight wall of type 2 (faces 3 either side) leaves straight out
    // from the centre. On the inside of the corner the curved wall's outer
    // face crosses the straight wall's face 3 back along the end tangent,
    // on the outside its inner face crosses the other 3 ahead.
    Wall* arc = addArcWallBetween(*this, {0.0, 0.0}, 120.0, 0.0, 1.5, false, 1);
    const Location2 p = arc->getEndPoint(1);
    const Vector2 out(std::cos(1.5), std::sin(1.5), 1.0);
    const Vector2 ahead(-std::sin(1.5), std::cos(1.5), 1.0);
    Wall* straight = addWall(p, {p.x + out.dx * 80.0, p.y + out.dy * 80.0}, 2, 96.0, arc->getVertices().back());
    // Where the circle of the radius crosses the line 3 ahead (or back) of
    // the corner square to it: how far out from the centre that lies.
    auto outAt = [](double radius) { return std::sqrt(radius * radius - 9.0); };
    const Location2 inside(outAt(123.25) * out.dx - 3.0 * ahead.dx, outAt(123.25) * out.dy - 3.0 * ahead.dy);
    const Location2 outside(outAt(116.75) * out.dx + 3.0 * ahead.dx, outAt(116.75) * out.dy + 3.0 * ahead.dy);
    // The curved wall measures round its arc (both points lie near its
    // end); the setback is from its end.
    const double length = arc->getLength();
    const double insideBack = length - arc->getDistanceAlong(inside);
    const double outsideBack = length - arc->getDistanceAlong(outside);
    // The main layer takes the further back of the two; the last layer
    // looks only at its side 1 (away from the centre), the first at side 0.
    EXPECT_NEAR(arc->getMainPart().getLayerPiece(1).getTopSetback(1), std::max(insideBack, outsideBack), 1e-9);
    EXPECT_NEAR(arc->getMainPart().getLayerPiece(2).getTopSetback(1), insideBack, 1e-9);
    EXPECT_NEAR(arc->getMainPart().getLayerPiece(0).getTopSetback(1), outsideBack, 1e-9);
    EXPECT_EQ(arc->getMainPart().getLayerPiece(1).getTopSetback(0), -DBL_MAX) << "a free end sets nothing back";
    // The straight wall, from its start out: its faces meet the curved
    // wall's circles, the inside one 3.2 and more along it.
    EXPECT_NEAR(straight->getMainPart().getLayerPiece(0).getTopSetback(0), outAt(123.25) - 120.0, 1e-9);
}

TEST_F(LayerFloor, TheWrapOfACurvedWallsFreeEndLiesBeyondTheEndOfItsOtherLayers)
{
    // A lone curved wall of type 1 (radius 120 from angle 0 to 1.5): its
    // layers end on the radii of the arc's ends. The first layer runs on one
    // unit (round the arc) past each free end, and its wrap covers the rest
    // of the part there, beyond the other layers' ends: a unit further turns
    // 1 / 120 of the wall line's circle at every radius.
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        Wall* wall = addArcWall(*this, 1, clockwise);
        floorVolume({wall});
        const std::vector<TopoDS_Shape> solids = layerSolidsOf(*wall);
        double volume = 0.0;
        for (const TopoDS_Shape& solid : solids) {
            volume += preciseVolume(solid);
        }
        ASSERT_GE(solids.size(), 5u) << "three layers and two wraps";
        EXPECT_LT(overlapAmongLayerSolids({wall}), 1e-6);
        // Within 1e-7: a wrap built on the other layers' end lines left out
        // or doubled some 3e-4.
        const double expected = sectorVolume(116.75, 123.25, 1.5 + 2.0 / 120.0, 96.0);
        EXPECT_NEAR(volume, expected, expected * 1e-7);
    }
}

TEST_F(LayerFloor, WallsUnlikeInTypeMeetingAtAnAngleShareNoVolume)
{
    // The second wall leaves the first's end turned by the angle (degrees,
    // to side 0 or 1). At 53.13 (127 degrees between the two, fitted) a
    // wall 10 thick yielding to the three-layer one gets its face points
    // from the join on the winner's two main-layer faces, the one on its
    // outer face (on the winner's far face) further along it: keeping that
    // one pulled its inner face out across the winner's main layer. Turned
    // by 20 or 40 the walls keep the ends the join gives them: both main
    // layers end on one line, and the plan's junction polygon between
    // their main-layer lines lay inside the thicker wall's layers.
    document.getGenInfo()->addWallType(wallTypeWithLines({0.0, 10.0}, 0));
    const int16_t thick = int16_t(document.getGenInfo()->getWallTypeCount() - 1);
    const int16_t masonry = addMasonryType(8.0);
    const double wide = std::atan2(80.0, 60.0) * 180.0 / Vector2::kPi;
    struct Case {
        double turn;
        int16_t first;
        int16_t second;
        double secondHeight; // higher than the first's 96 wins
    };
    const Case cases[] = {
        {wide, 1, thick, 96.0},  {-wide, 1, thick, 96.0}, {wide, thick, 1, 120.0}, {-wide, thick, 2, 120.0},
        {wide, 1, masonry, 96.0}, {20.0, 1, 2, 96.0},      {-40.0, 1, 2, 96.0},    {20.0, 1, thick, 96.0},
        {-40.0, 2, masonry, 96.0},
    };
    double y0 = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turn << " " << c.first << " " << c.second);
        const double r = c.turn * Vector2::kPi / 180.0;
        Wall* a = addWall({0, y0}, {100, y0}, c.first);
        Wall* b = addWall({100, y0}, {100 + 100 * std::cos(r), y0 + 100 * std::sin(r)}, c.second, c.secondHeight,
                          a->getVertices().back());
        floorVolume({a, b});
        EXPECT_NEAR(overlapAmongLayerSolids({a, b}), 0.0, 1e-6);
        EXPECT_EQ(solidCount(b->getMainPart().getMainLayerPiece().getSolid()), 1) << "no junction fill";
        if (c.turn == wide || c.turn == -wide) {
            if (c.first == 1 && c.second == thick) {
                // The yielding wall's face points lie on the main layer's
                // face toward it, 2.25 (or 1.75) off the first wall's line.
                Location2 side0;
                Location2 side1;
                ASSERT_TRUE(b->getMainPart().getMainLayerPiece().getEndPoints(0, side0, side1));
                const double face = c.turn > 0 ? y0 + 2.25 : y0 - 1.75;
                EXPECT_NEAR(side0.y, face, 1e-9);
                EXPECT_NEAR(side1.y, face, 1e-9);
            }
        } else {
            EXPECT_EQ(solidCount(a->getMainPart().getMainLayerPiece().getSolid()), 1) << "no junction fill";
        }
        y0 += 1000.0;
    }
}

namespace {

// Every face of the scene that isSide takes, looked at along its normal and
// picked as a 3D view picks it: check is given the face, the side the pick
// names and the surface the wall is then edited on; answers how many faces
// each side had.
std::array<int, 2> checkPickedFaces(const Wall& wall, plan3D& scene,
                                    const std::function<bool(const Face&)>& isSide,
                                    const std::function<void(const Face&, int16_t, const Surface&)>& check)
{
    std::array<int, 2> checked = {0, 0};
    for (const std::unique_ptr<Face>& face : scene.getFaces()) {
        if (!isSide(*face)) {
            continue;
        }
        const Vector3 normal = face->getUnitNormal();
        TovelView view;
        view.setViewDirection(Vector3(Location3(normal.dx, normal.dy, normal.dz), Location3(0, 0, 0)));
        std::shared_ptr<FindInfoData> picked;
        wall.getFaceEditSurface(picked, view, *face);
        const auto* data = dynamic_cast<const WallEditSurfaceData*>(picked.get());
        const std::shared_ptr<const Surface> surface = makeEditSurface(wall, picked);
        if (data == nullptr || surface == nullptr) {
            ADD_FAILURE() << "a side face picked names no surface of the wall";
            continue;
        }
        check(*face, data->getSide(), *surface);
        ++checked[data->getSide() == 0 ? 0 : 1];
    }
    return checked;
}

} // namespace

// A side face of a wall clicked in a 3D view, looked at square on from
// outside, is edited on the surface of that very face: every corner of the
// face lies on the surface the pick names. Both faces, the wall drawn
// either way, a plain wall (the face knows its side) and a railing (the
// side facing the viewer).
TEST_F(LayerFloor, AFaceClickedInA3DViewIsEditedOnThatFace)
{
    struct Case {
        Location2 from;
        Location2 to;
        bool railing;
    };
    for (const Case& c : {Case{{0, 0}, {120, 0}, false}, Case{{120, 0}, {0, 0}, false},
                          Case{{0, 0}, {120, 0}, true}, Case{{120, 0}, {0, 0}, true}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << (c.railing ? ", a railing" : ""));
        Wall* wall = addWall(c.from, c.to, 2);
        wall->setRailing(c.railing);
        plan3D scene(floor, document.getGenInfo());
        wall->getMainPart().buildLayerSolids();
        wall->getMainPart().buildLayerFaces(scene);
        const std::array<int, 2> checked = checkPickedFaces(
            *wall, scene, [](const Face& face) { return std::abs(face.getUnitNormal().dy) >= 0.9; },
            [](const Face& face, int16_t side, const Surface& surface) {
                for (const Location3& corner : face.getVertices()) {
                    const Location3 onSurface = surface.getPoint(surface.toParameterPoint(corner));
                    EXPECT_NEAR(onSurface.x, corner.x, 1e-9) << "side " << side;
                    EXPECT_NEAR(onSurface.y, corner.y, 1e-9) << "side " << side;
                    EXPECT_NEAR(onSurface.z, corner.z, 1e-9) << "side " << side;
                }
            });
        EXPECT_GT(checked[0], 0);
        EXPECT_GT(checked[1], 0);
        wall->deleteFromPlan();
    }
}

// The same on a curved wall: a side face clicked in a 3D view, looked at
// square on, is edited on the cylinder of that very face, and each of its
// corners maps to its place round the wall's arc and its height. Both
// faces of a quarter and a half turn either way, a plain wall and a
// railing.
TEST_F(LayerFloor, ACurvedWallsFaceClickedInA3DViewIsEditedOnThatFaceRoundItsArc)
{
    for (const CurvedTurn& turn : kCurvedTurns) {
        for (const bool railing : {false, true}) {
            SCOPED_TRACE(testing::Message() << turn.what << (railing ? ", a railing" : ""));
            Wall* wall =
                addArcWallBetween(*this, Location2(0, 0), 120.0, 0.0, turn.angleAt(1.0), turn.clockwise, 2);
            wall->setRailing(railing);
            plan3D scene(floor, document.getGenInfo());
            wall->getMainPart().buildLayerSolids();
            wall->getMainPart().buildLayerFaces(scene);
            // The side faces: those whose normal runs along the radius.
            auto isSide = [](const Face& face) {
                const Vector3 normal = face.getUnitNormal();
                const Location3 centre = face.getCentroid();
                const double out = std::hypot(centre.x, centre.y);
                return out > 0.0 && std::abs((normal.dx * centre.x + normal.dy * centre.y) / out) >= 0.9;
            };
            const std::array<int, 2> checked =
                checkPickedFaces(*wall, scene, isSide, [&](const Face& face, int16_t side, const Surface& surface) {
                    // The faces' points are held to about 1e-5.
                    for (const Location3& corner : face.getVertices()) {
                        const Location2 at = surface.toParameterPoint(corner);
                        EXPECT_LT(surface.getPoint(at).distanceTo(corner), 1e-4) << "side " << side;
                        EXPECT_NEAR(at.x, wall->getDistanceAlong(Location2(corner.x, corner.y)), 1e-4)
                            << "side " << side;
                        EXPECT_NEAR(at.y, corner.z, 1e-4) << "side " << side;
                    }
                });
            EXPECT_GT(checked[0], 0);
            EXPECT_GT(checked[1], 0);
            wall->deleteFromPlan();
        }
    }
}
