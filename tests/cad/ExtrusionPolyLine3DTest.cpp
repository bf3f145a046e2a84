// 3D molding polylines: the runs of visible segments their moldings are
// swept along, a molding without a shape, reversing with links, the links
// between pieces and the stored form of each version.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/ExtrusionPolyLine3D.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "shape/Extrusion.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "CadStreamBytes.h"
#include "PictureTestSupport.h"

namespace {

// A closed rectangle profile one wide and two high.
MoldingProfile* rectangleProfile()
{
    polyLine outline;
    const std::vector<Location2> corners{{0, 0}, {0, 2}, {1, 2}, {1, 0}};
    for (size_t i = 0; i < corners.size(); ++i) {
        // The modulo brings the last edge back to the start: for i = 3 it runs from (1, 0) to
        // corner 0 at (0, 0), so four corners give four edges and the outline really closes.
        outline.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    outline.setClosed(true);
    outline.recalculate();
    return new MoldingProfile(outline);
}

// The height of 2 and projection of 1 match the rectangle profile, which is two high and one wide.
// Two calls with the same arguments give separate objects with equal values. Without a profile the
// molding keeps its sizes but has no shape to sweep.
moldingObject* molding(bool withProfile, uint8_t side = 1)
{
    auto* m = new moldingObject(nullptr);
    m->setHeight(2.0);
    m->setProjection(1.0);
    m->setElevationReference(1);
    m->setSideFlag(side);
    if (withProfile) {
        m->setProfileSource(rectangleProfile());
    }
    return m;
}

// A path with a turn at every vertex, so that no two side faces of
// neighbouring segments lie in one plane.
std::vector<Location3> zigzag()
{
    // Three segments of length 20: the first lies on y = 0 and the last on y = 20, so faces of
    // these two can be told apart by y alone.
    return {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {40, 20, 0}};
}

// The pointers are borrowed from the model, so the result must not outlive it. Empty slots of the
// face list are passed over, and the count is of real faces.
std::vector<Face*> moldingFacesOf(plan3D& model)
{
    std::vector<Face*> faces;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face) {
            faces.push_back(face.get());
        }
    }
    return faces;
}

// Each call builds into a fresh model, so counts do not add up over calls and the same object can
// be counted again after a change of its visibility or moldings.
size_t facesBuilt(ExtrusionPolyLine3D& object)
{
    plan3D model(nullptr, nullptr);
    object.build3DFaces(model);
    return moldingFacesOf(model).size();
}

} // namespace

TEST(ExtrusionPolyLine3DFaces, RunsOfVisibleSegmentsAreSweptAndCappedAndInvisibleOnesBuildNothing)
{
    ExtrusionPolyLine3D object;
    object.setFromPoints(zigzag());
    object.getMoldingPart().addMolding(molding(true));
    const size_t whole = facesBuilt(object);
    // Four sides along each of three segments and two caps.
    EXPECT_EQ(whole, 3u * 4u + 2u);

    // Hiding the middle segment leaves segments 0 and 2, which no longer touch. Each becomes a run
    // of its own with four sides and two caps, 12 faces in all against 14 for the whole path.
    object.setVisible(1, false);
    plan3D split(nullptr, nullptr);
    object.build3DFaces(split);
    const std::vector<Face*> faces = moldingFacesOf(split);
    // Two runs of one segment, each with its sides and two caps.
    EXPECT_EQ(faces.size(), 2u * (4u + 2u));
    // Both marks start true and one vertex outside a band clears that band's mark. A face along
    // the hidden segment, with vertices near y = 0 and y = 20, would clear both and fail the test
    // that exactly one is left. The limits 5 and 15 leave room for the profile, which is one unit
    // wide.
    for (const Face* face : faces) {
        bool first = true;
        bool second = true;
        for (const Location3& p : face->getVertices()) {
            first = first && p.y < 5.0;
            second = second && p.y > 15.0;
        }
        EXPECT_TRUE(first != second) << "every face belongs to one of the runs, none to the hidden segment";
    }

    for (size_t i = 0; i < 3; ++i) {
        object.setVisible(i, false);
    }
    EXPECT_EQ(facesBuilt(object), 0u) << "all segments invisible build no faces";
}

TEST(ExtrusionPolyLine3DFaces, AClosedPathSweptWholeHasNoCaps)
{
    ExtrusionPolyLine3D object;
    // The first point is repeated as the last, so five points give four segments. The closed flag
    // is set separately, after the points.
    object.setFromPoints({{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}, {0, 0, 0}});
    object.setClosed(true);
    object.getMoldingPart().addMolding(molding(true));
    EXPECT_EQ(facesBuilt(object), 4u * 4u);
    // With segment 2 hidden, a walk that wrapped round would join 3, 0 and 1 into one run of 3 * 4
    // + 2 = 14 faces. Two separate runs give 10 + 6 = 16.
    object.setVisible(2, false);
    // Runs 0..1 and 3, each capped: the walk does not wrap round the
    // closing vertex.
    EXPECT_EQ(facesBuilt(object), (2u * 4u + 2u) + (4u + 2u));
}

// A molding with neither profile nor symbol builds nothing and the moldings
// after it are still built.
TEST(ExtrusionPolyLine3DFaces, AMoldingWithoutAShapeIsSkippedAndTheOthersAreBuilt)
{
    ExtrusionPolyLine3D single;
    single.setFromPoints(zigzag());
    single.getMoldingPart().addMolding(molding(true));
    const size_t one = facesBuilt(single);
    // Without this check the comparison further down could pass with no faces on either side.
    ASSERT_GT(one, 0u);

    ExtrusionPolyLine3D object;
    object.setFromPoints(zigzag());
    object.getMoldingPart().addMolding(molding(false));
    object.getMoldingPart().addMolding(molding(true));
    plan3D model(nullptr, nullptr);
    object.build3DFaces(model);
    const std::vector<Face*> faces = moldingFacesOf(model);
    EXPECT_EQ(faces.size(), one);
    for (const Face* face : faces) {
        // The part index is the molding's place in the list, so the skipped molding still takes up
        // index 0 and the one after it keeps 1.
        EXPECT_EQ(face->mPartIndex, 1) << "the faces are the second molding's";
    }
}

TEST(ExtrusionPolyLine3DLinks, ReversingSwapsTheLinksAndFlipsTheMoldings)
{
    ExtrusionPolyLine3D object;
    object.setFromPoints(zigzag());
    object.getMoldingPart().addMolding(molding(true, 1));
    object.setStartLink(4);
    object.setEndLink(9);
    // Walked the other way, the path's left and right change places. The side flag has to go from
    // 1 to 0 for the molding to stay where it was, and the link of each end has to move with that
    // end.
    object.reverse();
    EXPECT_EQ(object.getStartLink(), 9);
    EXPECT_EQ(object.getEndLink(), 4);
    EXPECT_EQ(object.getMoldings().getAt(0)->getSideFlag(), 0);
    EXPECT_TRUE(object.getVertex(0).x == 40.0 && object.getVertex(0).y == 20.0);
}

TEST(ExtrusionPolyLine3DLinks, NeighboursAreFoundOnlyWhenTheyLinkBackAndALoopOfTwoChoosesTheNearerEnd)
{
    picture objects;
    auto* a = poly_test::placed(objects, new ExtrusionPolyLine3D());
    a->setFromPoints({{0, 0, 0}, {10, 0, 0}});
    auto* b = poly_test::placed(objects, new ExtrusionPolyLine3D());
    b->setFromPoints({{10, 0, 0}, {0, 0, 0}});
    // The arguments are a's end, the other piece and that piece's end, with 0 for the start and 1
    // for the end. The call sets the links on both pieces, which is why the lookup then works from
    // a and from b.
    a->linkEnds(1, *b, 0);
    EXPECT_EQ(a->findLinkedNeighbour(1), std::make_pair(b, 0));
    EXPECT_EQ(b->findLinkedNeighbour(0), std::make_pair(a, 1));
    EXPECT_EQ(a->findLinkedNeighbour(0).second, ExtrusionPolyLine3D::kNoNeighbourEnd);
    // Both ends of b name a: the end nearer a's own end point wins.
    a->linkEnds(0, *b, 1);
    // Both of a's links now hold the same index, so only distance can decide. From a's end at (10,
    // 0, 0), b's start is 0 away and b's end 10 away. From a's start it is the other way round.
    EXPECT_EQ(a->findLinkedNeighbour(1), std::make_pair(b, 0));
    EXPECT_EQ(a->findLinkedNeighbour(0), std::make_pair(b, 1));
    // A link that is not returned, or that leaves the list, is no neighbour.
    b->setStartLink(-1);
    b->setEndLink(-1);
    EXPECT_EQ(a->findLinkedNeighbour(1).first, nullptr);
    // The picture holds two objects, so 77 lies past its list. The lookup has to answer with null
    // instead of reaching for such an entry.
    a->setEndLink(77);
    EXPECT_EQ(a->findLinkedNeighbour(1).first, nullptr);
}

TEST(ExtrusionPolyLine3DRecord, TheNewestLayoutReadsBackAndVersion1080HasNoFlagAndNoLinks)
{
    ExtrusionPolyLine3D source;
    source.setFromPoints(zigzag());
    source.setGenerated(true);
    source.setStartLink(3);
    source.setEndLink(5);
    memoryBufferIOStream out;
    source.write(out);
    {
        memoryBufferIOStream in(out.bytes());
        ExtrusionPolyLine3D back;
        back.read(in);
        // Nothing left over shows that reader and writer agree on the record's length. In a file,
        // a difference here would shift whatever follows.
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_TRUE(back.isSameGeometry(source));
        EXPECT_TRUE(back.isGenerated());
        EXPECT_EQ(back.getStartLink(), 3);
        EXPECT_EQ(back.getEndLink(), 5);
        EXPECT_EQ(back.getDefaultLayer(), ExtrusionPolyLine3D::kGeneratedLayer);
    }
    // The same path as files of 1080 hold it: points as segment starts with
    // the arc mark and the flags, the closed byte, the moldings and the
    // materials; no generated flag, no links.
    cad_test::Bytes box;
    box.segment(1080, 0, 0, 0, 1, 0);
    cad_test::CadPart part;
    part.leadingGeometry = box.get();
    cad_test::Bytes segments;
    segments.append(cad_test::cadPart(1080, part));
    const std::vector<Location3> points = zigzag();
    // The count is that of the points, not of the segments: four are stored and three segments
    // come out of them.
    segments.i32(int32_t(points.size()));
    for (const Location3& p : points) {
        segments.f64(p.x).f64(p.y).f64(p.z).u8(0).u8(1);
    }
    segments.u8(0); // open
    {
        ExtrusionPolyLine3D empty;
        memoryBufferIOStream parts;
        // The version must be set before writing, since it selects the layout. An object without
        // moldings then supplies the molding list and the materials in the form of 1080, and their
        // bytes are added to the ones built by hand.
        parts.setVersion(1080);
        empty.getMoldingPart().writeMoldingList(parts);
        empty.writeMaterials(parts);
        segments.append(parts.bytes());
    }
    memoryBufferIOStream in(segments.get());
    in.setVersion(1080);
    ExtrusionPolyLine3D back;
    // 8 is neither the default -1 nor the 3 stored above, so finding it after the read proves that
    // the reader left the link alone and did not reset it.
    back.setStartLink(8);
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_FALSE(back.isGenerated());
    EXPECT_EQ(back.getStartLink(), 8) << "a version without links keeps the constructor's";
    EXPECT_EQ(ExtrusionPolyLine3D().getStartLink(), -1);
    EXPECT_EQ(ExtrusionPolyLine3D().getEndLink(), -1);
    EXPECT_EQ(back.getPath().segments.size(), 3u);
    EXPECT_EQ(back.getDefaultLayer(), ExtrusionPolyLine3D::kDefaultLayer);
}

TEST(ExtrusionPolyLine3DRecord, DamagedLinksAndTruncatedRecordsAreRefused)
{
    ExtrusionPolyLine3D source;
    source.setFromPoints(zigzag());
    memoryBufferIOStream out;
    source.write(out);
    std::vector<uint8_t> bytes = out.bytes();
    // The record ends with the start link and the end link, four bytes each, low byte first, so
    // the start link's high byte is fifth from the end. The unset link -1 is FF in all four bytes;
    // with F0 on top it becomes -251658241.
    bytes[bytes.size() - 5] = 0xF0; // the start link's high byte: far below -1
    {
        memoryBufferIOStream in(bytes);
        ExtrusionPolyLine3D back;
        // A plain throw check would not show the error's code, so the exception is caught by hand.
        // The failure line is reached when the read returns normally.
        try {
            back.read(in);
            ADD_FAILURE() << "a damaged link was read";
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
        }
    }
    const std::vector<uint8_t>& good = out.bytes();
    // The cuts run from 30 bytes short to one byte short, so they fall inside both links and in
    // the data before them. Each shortened record has to end in the stream's exception, not in a
    // half-filled object that passes for a good one.
    for (size_t keep = good.size() - 30; keep < good.size(); ++keep) {
        memoryBufferIOStream in(std::vector<uint8_t>(good.begin(), good.begin() + long(keep)));
        ExtrusionPolyLine3D back;
        EXPECT_THROW(back.read(in), baseIOStream::exception) << keep;
    }
}

TEST(ExtrusionPolyLine3DLinks, AnEndLinkedToANeighbourIsCutToTheNeighboursMoldingsInItsEndFrame)
{
    picture objects;
    auto* a = poly_test::placed(objects, new ExtrusionPolyLine3D());
    a->setFromPoints({{0, 0, 0}, {10, 0, 0}});
    a->getMoldingPart().addMolding(molding(true));
    auto* b = poly_test::placed(objects, new ExtrusionPolyLine3D());
    b->setFromPoints({{10, 0, 0}, {10, 10, 0}});
    b->getMoldingPart().addMolding(molding(true));
    a->linkEnds(1, *b, 0);

    Extrusion e;
    // The first argument names the end and also the slot of endTrims that is filled, so the two
    // calls do not disturb each other's result.
    a->computeEndTrim(0, e);
    EXPECT_FALSE(e.endTrims[0].active) << "no neighbour at the start";
    a->computeEndTrim(1, e);
    const EndTrim& trim = e.endTrims[1];
    ASSERT_TRUE(trim.active);
    EXPECT_TRUE(trim.origin.x == 10.0 && trim.origin.y == 0.0 && trim.origin.z == 0.0) << "b's first point";
    // b runs along +y: its out vector is y x z = (1, 0, 0), its up (0, 0, 1).
    EXPECT_NEAR(trim.xAxis.x, 1.0, 1e-12);
    EXPECT_NEAR(trim.yAxis.z, 1.0, 1e-12);
    ASSERT_EQ(trim.outlines.size(), 1u);
    EXPECT_EQ(trim.outlines[0].size(), 4u) << "the rectangle corner by corner";

    // A neighbour whose molding runs on the other side gives the mirrored
    // outline.
    b->getMoldings().getAt(0)->setSideFlag(0);
    a->computeEndTrim(1, e);
    ASSERT_EQ(e.endTrims[1].outlines.size(), 1u);
    // The rectangle spans x from 0 to 1, so mirrored it spans -1 to 0 and its largest x is 0. Left
    // unmirrored it would reach 1. The start value lies below any coordinate used here.
    double maxX = -1e300;
    for (const Location2& p : e.endTrims[1].outlines[0]) {
        maxX = std::max(maxX, p.x);
    }
    EXPECT_LE(maxX, 0.0);
}

TEST(ExtrusionPolyLine3DLinks, PiecesWithDifferentMoldingsNeverJoinAndAJoinTakesOverTheFarLink)
{
    picture objects;
    auto* a = poly_test::placed(objects, new ExtrusionPolyLine3D());
    a->setFromPoints({{0, 0, 0}, {10, 0, 0}});
    a->getMoldingPart().addMolding(molding(true));
    auto* b = poly_test::placed(objects, new ExtrusionPolyLine3D());
    b->setFromPoints({{10, 0, 0}, {20, 0, 0}});
    auto* c = poly_test::placed(objects, new ExtrusionPolyLine3D());
    c->setFromPoints({{20, 0, 0}, {30, 0, 0}});
    // The ends do meet at (10, 0, 0), so it is the moldings that forbid this join. A refused join
    // must leave all three pieces in the picture.
    EXPECT_FALSE(a->joinEnds(1, *b, 0)) << "a has a molding, b none";
    EXPECT_EQ(poly_test::countObjects(objects), 3);

    // This link has to exist before the join, since the join is to hand it on: b's far end points
    // at c, and a takes that end over.
    b->linkEnds(1, *c, 0);
    a->getMoldings().deleteAll();
    ASSERT_TRUE(a->joinEnds(1, *b, 0));
    EXPECT_EQ(poly_test::countObjects(objects), 2) << "b is taken in";
    // Links are picture indices, and b has left the picture by now. Both indices are therefore
    // asked for after the join, and b is not touched again.
    EXPECT_EQ(a->getEndLink(), c->getPictureIndex());
    EXPECT_EQ(c->getStartLink(), a->getPictureIndex()) << "c now links back to a";
    EXPECT_EQ(a->getPath().segments.size(), 2u);
}

TEST(ExtrusionPolyLine3DGutter, AJoinDropLowersTheMoldingsAndFillsTheGapWithARectangleMolding)
{
    ExtrusionPolyLine3D piece;
    piece.setFromPoints(zigzag());
    // The piece keeps this very object and not a copy, so the pointer can be used below to read
    // the elevation after the offsets.
    moldingObject* gutter = molding(true, 1);
    gutter->setElevation(10.0);
    piece.getMoldingPart().addMolding(gutter);
    piece.setJoinDrop(-3.0);
    piece.setMoldingRaise(0.5);
    piece.applyGutterOffsets();
    ASSERT_EQ(piece.getMoldingPart().countMoldings(), 2);
    // 10 - 3 + 0.5 = 7.5. The numbers are exact in binary, so plain equality will do. The filler's
    // height is the drop with its sign turned, 3.
    EXPECT_EQ(gutter->getElevation(), 10.0 - 3.0 + 0.5);
    const moldingObject* filler = piece.getMoldingPart().getMoldingAt(1);
    ASSERT_NE(filler, nullptr);
    EXPECT_EQ(filler->getHeight(), 3.0);
    EXPECT_EQ(filler->getElevation(), 0.5) << "made at elevation 0, then raised with the others";
    EXPECT_EQ(filler->getProfileName(), "Filler");
    EXPECT_EQ(filler->getSideFlag(), gutter->getSideFlag());
    // The moldings are the piece's material children.
    EXPECT_EQ(piece.numMaterialChildren(), 2);
    EXPECT_EQ(piece.getMaterialChild(1), filler);
    EXPECT_EQ(piece.getMaterialChild(2), nullptr);

    ExtrusionPolyLine3D level;
    level.setFromPoints(zigzag());
    level.getMoldingPart().addMolding(molding(true));
    level.addFillerMolding();
    EXPECT_EQ(level.getMoldingPart().countMoldings(), 1) << "no drop, no filler";
}

TEST(ExtrusionPolyLine3DGutter, JoiningChainsTriesTheEndsInTurnAndClosesALoop)
{
    picture objects;
    std::vector<PolyLine3DObject*> chains;
    const std::vector<std::vector<Location3>> pieces{
        {{0, 0, 0}, {10, 0, 0}},    // A
        {{20, 0, 0}, {10, 0, 0}},   // ends at A's end
        {{20, 0.001, 0}, {0, 0.001, 0}}, // closes the loop within the tolerance
        {{50, 50, 0}, {60, 50, 0}}, // far away
    };
    for (const auto& points : pieces) {
        auto* piece = poly_test::placed(objects, new ExtrusionPolyLine3D());
        piece->setFromPoints(points);
        chains.push_back(piece);
    }
    // The second piece meets A end to end at (10, 0, 0), so it is taken in turned round and the
    // chain reaches (20, 0, 0). The third starts 0.001 from there and ends 0.001 from A's start,
    // both under 0.01, which closes the loop with three segments. Pieces taken in are also removed
    // from the vector.
    PolyLine3DObject::joinChains(chains, 0.01, [](PolyLine3DObject& a, PolyLine3DObject& b, int32_t aEnd, int32_t bEnd) {
        return a.joinEnds(aEnd, b, bEnd);
    });
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(poly_test::countObjects(objects), 2);
    EXPECT_TRUE(chains[0]->isClosed());
    EXPECT_EQ(chains[0]->getPath().segments.size(), 3u);
    EXPECT_FALSE(chains[1]->isClosed());
}

TEST(ExtrusionPolyLine3DGutter, FreeEndsOfAPieceOnAFloorGetAnInvisibleLeadSegmentAndLinkedEndsNone)
{
    Document document;
    plan floor(&document);
    auto* piece = poly_test::placed(floor.getPicture(), new ExtrusionPolyLine3D());
    piece->setFromPoints({{0, 0, 10}, {10, 0, 8}, {20, 0, 8}});
    piece->extendFreeEnds(false);
    ASSERT_EQ(piece->getPath().segments.size(), 3u) << "the level end gets none";
    // Away from the start with the slope turned over, one unit long.
    const Location3 lead = piece->getVertex(0);
    EXPECT_NEAR(lead.distanceTo({0, 0, 10}), 1.0, 1e-12);
    EXPECT_LT(lead.x, 0.0);
    EXPECT_LT(lead.z, 10.0);
    // The lead segment is put in front, so the segments that were there before move up by one
    // index.
    EXPECT_FALSE(piece->isVisible(0));
    EXPECT_TRUE(piece->isVisible(1));

    auto* linked = poly_test::placed(floor.getPicture(), new ExtrusionPolyLine3D());
    linked->setFromPoints({{0, 5, 10}, {10, 5, 8}});
    // The links are set on this side only and nothing links back, yet that is enough: an end
    // counts as free by its own link, not by whether a neighbour can be found.
    linked->setStartLink(0);
    linked->setEndLink(0);
    linked->extendFreeEnds(true);
    EXPECT_EQ(linked->getPath().segments.size(), 1u);

    ExtrusionPolyLine3D loose;
    loose.setFromPoints({{0, 0, 10}, {10, 0, 8}});
    loose.extendFreeEnds(false);
    EXPECT_EQ(loose.getPath().segments.size(), 1u) << "only on a floor";
}

TEST(ExtrusionPolyLine3DGutter, TheJoinDropGoesToThePieceThatHangsLower)
{
    ExtrusionPolyLine3D piece;
    piece.setFromPoints({{0, 0, 0}, {10, 0, 0}});
    piece.getMoldingPart().addMolding(molding(true));
    ExtrusionPolyLine3D other;
    // Level end: b = 1, so the drop is the raise itself.
    piece.computeJoinDrop(-3.0, 1, other);
    EXPECT_NEAR(piece.getJoinDrop(), -3.0, 1e-12);
    EXPECT_EQ(other.getJoinDrop(), 0.0);
    // The first call left -3 here. It is cleared so that the zero checked after the second call
    // shows that a positive raise goes to the other piece.
    piece.setJoinDrop(0.0);
    piece.computeJoinDrop(3.0, 1, other);
    EXPECT_EQ(piece.getJoinDrop(), 0.0);
    // A drop is stored as a negative number on whichever piece hangs lower, so a raise of 3 for
    // this piece becomes -3 on the other.
    EXPECT_NEAR(other.getJoinDrop(), -3.0, 1e-12);
}

TEST(ExtrusionPolyLine3DMaterials, TheMoldingsAreTheSubObjectsAndACopyLeavingItsDocumentLeavesItsPicture)
{
    ExtrusionPolyLine3D object;
    object.setFromPoints({{0, 0, 0}, {10, 0, 0}});
    moldingObject* first = molding(true);
    moldingObject* second = molding(true);
    object.getMoldingPart().addMolding(first);
    object.getMoldingPart().addMolding(second);
    ASSERT_EQ(object.getSubObjects().size(), 2);
    EXPECT_EQ(object.getSubObjects().getAt(1), second);

    std::vector<lobject*> taken;
    EXPECT_TRUE(object.appendSubObjectAt(1, taken));
    // With two moldings the valid indices are 0 and 1, so the count itself is already out of
    // range. A refused call also adds nothing to the vector, as its size of 1 shows.
    EXPECT_FALSE(object.appendSubObjectAt(2, taken));
    EXPECT_FALSE(object.appendSubObjectAt(-1, taken));
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], second);

    ExtrusionPolyLine3D donor;
    moldingObject* given = molding(true, 2);
    donor.getMoldingPart().addMolding(given);
    // This replaces both earlier moldings, so first and second, and the pointer in taken, are not
    // used after it.
    object.setSubObjects(donor.getSubObjects());
    ASSERT_EQ(object.getMoldingPart().countMoldings(), 1);
    EXPECT_NE(object.getSubObjects().getAt(0), given) << "a copy of the list, not the list itself";
    EXPECT_EQ(donor.getSubObjects().getAt(0), given);
    // The list passed in is the object's own. Emptying the target before copying would lose the
    // molding that is to be copied.
    object.setSubObjects(object.getSubObjects());
    EXPECT_EQ(object.getMoldingPart().countMoldings(), 1) << "its own list stays";

    Document document;
    plan floor(&document);
    object.setOwner(&floor.getPicture(), false);
    ASSERT_EQ(object.getOwnerPlan(), &floor);
    // The owner plan is reached through the picture, so dropping the picture link makes both null.
    // It also matters for the locals: the floor is destroyed before the object, which was declared
    // earlier.
    object.updateMaterialFromOwner();
    EXPECT_EQ(object.getPicture(), nullptr);
    EXPECT_EQ(object.getOwnerPlan(), nullptr);
    EXPECT_EQ(object.getMoldingPart().countMoldings(), 1) << "the moldings stay with the copy";
}

TEST(ExtrusionPolyLine3DMaterials, AMemberOfABlockTakesOnlyThePictureLinkOfTheFloorItMovesToAndACopyIsInNoBlock)
{
    Document document;
    plan floor(&document);
    ExtrusionPolyLine3D block;
    ExtrusionPolyLine3D object;
    object.setFromPoints({{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(object.getOwnerLink(), nullptr);
    EXPECT_TRUE(object.isOwnerValid());

    object.setBlockOwner(&block);
    ASSERT_NE(object.getOwnerLink(), nullptr);
    EXPECT_EQ(object.getOwnerLink()->getOwner(), &block);
    EXPECT_EQ(object.getOwnerLink2(), object.getOwnerLink());
    EXPECT_FALSE(object.isOwnerValid());
    // The copy belongs to the caller, hence the unique_ptr. The block link is checked on the copy
    // while the original is still in its block.
    std::unique_ptr<PolyLine3DObject> copy(object.getPolyLine());
    EXPECT_EQ(copy->getOwnerLink(), nullptr) << "copies belong to no block";

    object.moveToPlan(&floor, nullptr);
    EXPECT_EQ(object.getPicture(), &floor.getPicture());
    EXPECT_EQ(poly_test::countObjects(floor.getPicture()), 0) << "the block holds it, not the picture's list";
    // The move gave the object a picture link without an entry in the picture's list, so the link
    // is taken back by hand here.
    object.setOwner(nullptr, false);
}
