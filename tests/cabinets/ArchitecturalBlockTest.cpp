// Architectural blocks: members stored with their joins, the flags of older
// files, schedules of single-object blocks, loose and nested blocks,
// exploding, and the box refitted to the members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "CabinetFloor.h"
#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/cabFaceSpec.h"
#include "foundation/BoundingBox.h"
#include "cad/polyLine.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "common/TestSupport.h"
#include "common/ReportWatch.h"
#include "error/MessagingTestSupport.h"
#include "foundation/Units.h"
#include "foundation/transform.h"
#include "model/TaggedObjectStream.h"
#include "shell/TovelView.h"
#include "symbols/LoadedSymbols.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

struct BlockFloor : CabinetFloor {
    // A base cabinet 24 wide and deep, 36 high, its back centre at the
    // point, facing +y.
    static cabinet* makeCabinet(double x, double y)
    {
        auto* made = new cabinet(Location2(x, y), 24 * 16, 24 * 16, 36 * 16, 0, nullptr);
        made->setKind(cabinet::kBase);
        made->setDepthLine(pvector(Location2(x, y), Vector2(0, 1, 24)));
        return made;
    }
    // A block of the floor's list.
    ArchitecturalBlock* addBlock()
    {
        auto* block = new ArchitecturalBlock;
        block->joinPlan(floor);
        block->setSequenceNumber(floor->addCabinet(block));
        return block;
    }
    cabinet* addMemberTo(ArchitecturalBlock& block, double x, double y)
    {
        cabinet* member = makeCabinet(x, y);
        member->joinPlan(floor);
        block.addMember(member);
        return member;
    }
    // A block with one member cabinet at the point, nested in the outer one.
    ArchitecturalBlock* nestIn(ArchitecturalBlock& outer, double x, double y)
    {
        auto* inner = new ArchitecturalBlock;
        inner->joinPlan(floor);
        outer.addMember(inner);
        addMemberTo(*inner, x, y);
        return inner;
    }
    static std::vector<uint8_t> bytesOf(lobject& object)
    {
        memoryBufferIOStream out;
        object.writeObject(out);
        return out.bytes();
    }
    lobject* readBack(const std::vector<uint8_t>& bytes)
    {
        memoryBufferIOStream in(bytes);
        in.setVersion(kVersionNewest);
        in.setCurrentPlan(floor);
        lobject* read = readObject(in);
        EXPECT_EQ(in.remaining(), 0u);
        return read;
    }
    // Joins b to the right side (0) of a: side by side and standing against
    // each other.
    static void join(cabinet& a, cabinet& b)
    {
        a.setNearWall(0, &b);
        a.setFacingSide(1, 0);
        b.setNearWall(1, &a);
        b.setFacingSide(0, 1);
        a.setSideNeighbour(0, &b);
        b.setSideNeighbour(1, &a);
    }
};

TEST(ArchitecturalBlock, JoinedMembersKeepTheirJoinAcrossWriteAndReadAndLoseJoinsOutsideTheBlock)
{
    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    cabinet* a = doc.addMemberTo(*block, 0, 0);
    cabinet* b = doc.addMemberTo(*block, -24, 0);
    auto* line = new polyLineS2;
    line->setFromPoints({{0, 40}, {30, 40}, {30, 60}}, false, false);
    block->addComponent(line);
    block->setActsAsSingleObject(true);
    block->setScheduleAs(ArchitecturalBlock::kScheduleAsCabinet);
    block->setShowsOwnOutline(false);
    block->update();
    // The update joins the members again from where they stand; the end
    // links set here by hand (as at a corner) are written as they are.
    BlockFloor::join(*a, *b);

    std::unique_ptr<lobject> read(doc.readBack(BlockFloor::bytesOf(*block)));
    auto* back = dynamic_cast<ArchitecturalBlock*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getRecordType(), 16);
    ASSERT_EQ(back->getMembers().size(), 2u);
    ASSERT_EQ(back->getComponents().size(), 1u);
    EXPECT_TRUE(back->actsAsSingleObject());
    EXPECT_EQ(back->getScheduleAs(), 1);
    EXPECT_FALSE(back->showsOwnOutline());
    cabinet* a2 = back->getMembers()[0];
    cabinet* b2 = back->getMembers()[1];
    EXPECT_TRUE(a2->isInBlock());
    EXPECT_EQ(a2->getBlockComponent()->getOwner(), back);
    EXPECT_EQ(back->getComponents()[0]->getOwner(), back);
    const auto* lineBack = dynamic_cast<const CADObject*>(back->getComponents()[0]);
    ASSERT_NE(lineBack, nullptr);
    EXPECT_EQ(lineBack->getPicture(), &doc.floor->getPicture()) << "a line member read into a floor lies in its picture";
    EXPECT_EQ(a2->getAgainstSeq(0), ArchitecturalBlock::kMemberLinkBase + 1);
    EXPECT_EQ(a2->getSideNeighbourSeq(0), 1);
    back->linkAgainstObjects();
    EXPECT_EQ(a2->getNearWall(0), b2);
    EXPECT_EQ(b2->getNearWall(1), a2);
    EXPECT_EQ(a2->getSideNeighbour(0), b2);
    EXPECT_EQ(b2->getSideNeighbour(1), a2);
    EXPECT_EQ(a2->getNearWall(2), nullptr);
    // A stored link the other member does not return is not made.
    b2->setAgainstSeq(1, -1);
    back->linkAgainstObjects();
    EXPECT_EQ(a2->getNearWall(0), nullptr);
    EXPECT_EQ(b2->getNearWall(1), nullptr) << "a side whose number names no member stands against nothing";

    // A member joined to a cabinet outside the block loses that join when
    // the block is updated; the join inside stays.
    cabinet* outside = BlockFloor::makeCabinet(24, 0);
    outside->joinPlan(doc.floor);
    outside->setSequenceNumber(doc.floor->addCabinet(outside));
    a->setNearWall(1, outside);
    outside->setSideNeighbour(0, a);
    a->setSideNeighbour(1, outside);
    block->update();
    EXPECT_EQ(a->getNearWall(1), nullptr);
    EXPECT_EQ(a->getAgainstSeq(1), -1);
    EXPECT_EQ(a->getSideNeighbour(1), nullptr);
    EXPECT_EQ(outside->getSideNeighbour(0), nullptr) << "cut on both sides";
    EXPECT_EQ(a->getNearWall(0), b);
}

TEST(ArchitecturalBlock, ADamagedMemberEntryIsNotKept)
{
    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    doc.addMemberTo(*block, 0, 0);
    // A polyline where a member cabinet belongs.
    polyLineS2 stray;
    stray.setFromPoints({{0, 0}, {10, 0}}, false, false);
    memoryBufferIOStream own;
    own.writeInt32(2);
    block->getMembers()[0]->writeObject(own);
    stray.writeObject(own);
    own.writeInt32(1);
    own.writeUInt8(1);
    own.writeInt16(kTaggedObjectMarker);
    own.writeInt16(kNullObjectType);
    own.writeUInt8(0);
    own.writeUInt8(0);
    own.writeUInt8(1);
    own.writeInt32(0);
    ScriptedAnswers answers;
    ArchitecturalBlock back;
    memoryBufferIOStream in(own.bytes());
    in.setVersion(kVersionNewest);
    in.setCurrentPlan(doc.floor);
    back.readOwnPart(in, kVersionNewest);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getMembers().size(), 1u) << "the polyline is no member cabinet";
    EXPECT_TRUE(back.getComponents().empty()) << "no object, no member";
}

TEST(ArchitecturalBlock, BlocksOfOlderFilesActAsTheirMembersAndScheduleAsNothing)
{
    struct Case {
        int32_t version;
        size_t flagBytes;
        bool hasComponents;
        bool layer;
    };
    for (const Case c : {Case{1020, 2, true, true}, Case{1010, 2, false, true}, Case{600, 0, false, false}}) {
        SCOPED_TRACE(c.version);
        memoryBufferIOStream own;
        own.writeInt32(0);
        if (c.hasComponents) {
            own.writeInt32(0);
        }
        if (c.layer) {
            own.writeUInt8(1); // use the block's layer
            own.writeUInt8(0); // no own outline
        }
        ArchitecturalBlock back;
        back.setActsAsSingleObject(true);
        back.setScheduleAs(3);
        memoryBufferIOStream in(own.bytes());
        in.setVersion(c.version);
        back.readOwnPart(in, c.version);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_FALSE(back.actsAsSingleObject());
        EXPECT_EQ(back.getScheduleAs(), 0);
        EXPECT_EQ(back.getUseBlockLayer(), c.layer);
        EXPECT_EQ(back.showsOwnOutline(), !c.layer);
    }
}

TEST(ArchitecturalBlock, ASingleObjectBlockIsScheduledOnceAsACabinetOrNotAtAll)
{
    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    cabinet* a = doc.addMemberTo(*block, 0, 0);
    cabinet* b = doc.addMemberTo(*block, -24, 0);
    std::vector<cabinet*> listed;
    block->collectByKindMask(0x41, listed);
    EXPECT_EQ(listed, (std::vector<cabinet*>{a, b})) << "the members, the block acting as them";

    block->setActsAsSingleObject(true);
    block->setScheduleAs(ArchitecturalBlock::kScheduleAsCabinet);
    listed.clear();
    block->collectByKindMask(0x41, listed);
    EXPECT_EQ(listed, (std::vector<cabinet*>{block}));
    listed.clear();
    block->setScheduleId(7);
    block->collectByKindMask(0x01, listed);
    EXPECT_TRUE(listed.empty()) << "no bit 0x40";
    EXPECT_EQ(block->getScheduleId(), -1);

    block->setScheduleAs(0);
    block->setScheduleId(7);
    block->collectByKindMask(0x41, listed);
    EXPECT_TRUE(listed.empty());
    EXPECT_EQ(block->getScheduleId(), -1);
}

TEST(ArchitecturalBlock, BlocksAreTheSameWhenTheirMembersStandAlikeInThem)
{
    BlockFloor doc;
    // Two cabinets side by side and a line, the cabinets taken in the order.
    const auto makeBlock = [&doc](bool westFirst) {
        ArchitecturalBlock* block = doc.addBlock();
        for (const double x : westFirst ? std::vector<double>{-24, 0} : std::vector<double>{0, -24}) {
            doc.addMemberTo(*block, x, 0);
        }
        auto* line = new polyLineS2;
        line->setFromPoints({{0, 40}, {30, 40}, {30, 60}}, false, false);
        block->addComponent(line);
        block->update();
        return block;
    };
    ArchitecturalBlock* first = makeBlock(false);
    ArchitecturalBlock* other = makeBlock(true);
    EXPECT_TRUE(first->isSameAs(other)) << "the members in another order";
    EXPECT_TRUE(other->isSameAs(first));
    other->move(Location3(200, 100, 0));
    EXPECT_TRUE(first->isSameAs(other)) << "elsewhere in the plan";
    EXPECT_FALSE(first->isSameAs(first->getMembers()[0])) << "a cabinet is no block";

    // A copy changed inside, its own box left as it was.
    struct Case {
        const char* name;
        std::function<void(ArchitecturalBlock&)> change;
    };
    for (const Case& c : {Case{"a member wider", [](ArchitecturalBlock& b) { b.getMembers()[0]->setWidth(30 * 16); }},
                          Case{"a member moved in the block",
                               [](ArchitecturalBlock& b) { b.getMembers()[1]->move(Location3(0, 6, 0)); }},
                          Case{"the line moved in the block",
                               [](ArchitecturalBlock& b) { b.getComponents()[0]->move(Location3(5, 0, 0)); }},
                          Case{"a member fewer",
                               [](ArchitecturalBlock& b) {
                                   delete b.getMembers().back();
                                   b.getMembers().pop_back();
                               }}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<lobject> made(first->clone());
        auto* copy = dynamic_cast<ArchitecturalBlock*>(made.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(first->isSameAs(copy)) << "unchanged";
        c.change(*copy);
        EXPECT_EQ(copy->getWidth(), first->getWidth());
        EXPECT_FALSE(first->isSameAs(copy));
        EXPECT_FALSE(copy->isSameAs(first));
    }
}

TEST(ArchitecturalBlock, InTheFloorsModelTheMembersBuildTheirFacesAndTheBlockNone)
{
    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    cabinet* a = doc.addMemberTo(*block, 0, 0);
    cabinet* b = doc.addMemberTo(*block, -24, 0);
    BlockFloor::join(*a, *b);
    block->update();

    // The floor's model as a 3D view of the floor builds it.
    plan3D model(doc.floor, doc.info);
    model.build(nullptr);
    ASSERT_TRUE(model.isBuilt());
    std::map<const FaceObject*, std::vector<const Face*>> byOwner;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face != nullptr) {
            byOwner[face->getOwner()].push_back(face.get());
        }
    }
    EXPECT_TRUE(byOwner[block].empty()) << "the block's box is no solid of its own";
    for (cabinet* member : {a, b}) {
        const double middle = member->getDepthLine().getStart().x;
        SCOPED_TRACE(middle);
        ASSERT_FALSE(byOwner[member].empty()) << "a member of the block is not in the model";
        EXPECT_TRUE(member->areFacesValid());
        // Built once: no face stands twice.
        std::set<std::vector<std::tuple<double, double, double>>> shapes;
        for (const Face* face : byOwner[member]) {
            std::vector<std::tuple<double, double, double>> corners;
            for (const Location3& p : face->getVertices()) {
                corners.emplace_back(p.x, p.y, p.z);
            }
            shapes.insert(corners);
        }
        EXPECT_EQ(shapes.size(), byOwner[member].size()) << "a member was built twice";
        // Each member's faces stand on its own place, 24 wide and deep (its
        // countertop overhanging by an inch).
        for (const Face* face : byOwner[member]) {
            for (const Location3& p : face->getVertices()) {
                EXPECT_LE(std::fabs(p.x - middle), 13.0 + 1e-6);
                EXPECT_GE(p.y, -1.0 - 1e-6);
                EXPECT_LE(p.y, 25.0 + 1e-6);
            }
        }
    }
    // The members' faces go stale with the block's.
    block->setFacesValid(false);
    EXPECT_FALSE(a->areFacesValid());
    EXPECT_FALSE(b->areFacesValid());
}

TEST(ArchitecturalBlock, ANestedBlockIsNoLooseBlock)
{
    BlockFloor doc;
    ArchitecturalBlock* outer = doc.addBlock();
    doc.addMemberTo(*outer, 0, 0);
    ArchitecturalBlock* inner = doc.nestIn(*outer, 50, 0);
    EXPECT_TRUE(outer->isLooseBlock()) << "its members, the nested block among them, are managed";
    EXPECT_FALSE(inner->isLooseBlock());
    EXPECT_TRUE(inner->hasMembers());
    EXPECT_FALSE(ArchitecturalBlock().hasMembers());
    std::vector<cabinet*> all;
    outer->collectMemberCabinets(all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], inner->getMembers()[0]) << "nested members first";
}

TEST(ArchitecturalBlock, ExplodingGivesTheMembersBackToThePlan)
{
    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    cabinet* a = doc.addMemberTo(*block, 0, 0);
    cabinet* b = doc.addMemberTo(*block, -24, 0);
    cabinet* c = doc.addMemberTo(*block, -48, 0);
    auto* line = new polyLineS2;
    line->setFromPoints({{0, 40}, {30, 40}}, false, false);
    block->addComponent(line);
    const std::vector<lobject*> former = block->explode();
    EXPECT_EQ(former, (std::vector<lobject*>{a, b, c, line}));
    EXPECT_TRUE(block->getMembers().empty());
    EXPECT_TRUE(block->getComponents().empty());
    EXPECT_EQ(block->getSequenceNumber(), -1) << "the block left the plan's list";
    for (cabinet* member : {a, b, c}) {
        EXPECT_FALSE(member->isInBlock());
        EXPECT_EQ(member->getBlockComponent()->getOwner(), nullptr);
        ASSERT_GE(member->getSequenceNumber(), 0);
        EXPECT_EQ(doc.floor->getCabinets().getAt(member->getSequenceNumber()), member);
    }
    EXPECT_TRUE(doc.floor->holdsObject(line));
    EXPECT_EQ(line->getOwner(), nullptr);
    delete block;

    // Outside a plan nothing happens.
    ArchitecturalBlock loose;
    cabinet* kept = BlockFloor::makeCabinet(0, 0);
    loose.addMember(kept);
    ScriptedAnswers answers;
    EXPECT_TRUE(loose.explode().empty());
    EXPECT_EQ(loose.getMembers().size(), 1u);
}

TEST(ArchitecturalBlock, AnUpdateRefitsTheBoxToTheMembers)
{
    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    doc.addMemberTo(*block, 0, 0);
    cabinet* b = doc.addMemberTo(*block, -24, 0);
    block->update();
    // Two cabinets of 24 x 24 from x -36 to 12, y 0 to 24, 0 to 36 high.
    EXPECT_EQ(block->getWidth(), 48 * 16);
    EXPECT_EQ(block->getDepthLine().getStart(), Location2(-12, 24));
    EXPECT_DOUBLE_EQ(block->getDepthLine().getLength(), 24.0);
    EXPECT_EQ(block->getTopHeight(), 36 * 16);
    EXPECT_EQ(block->getBottomHeight(), 0);

    b->move(Location3(-10, 30, 0));
    block->update();
    EXPECT_EQ(block->getWidth(), 58 * 16);
    EXPECT_EQ(block->getDepthLine().getStart(), Location2(-17, 54));
    EXPECT_DOUBLE_EQ(block->getDepthLine().getLength(), 54.0);
    // The block moves with its members.
    block->move(Location3(5, 0, 0));
    EXPECT_EQ(b->getDepthLine().getStart(), Location2(-29, 30));
}

// Every end point of a line's edges.
std::set<std::pair<double, double>> endsOf(const polyLine& line)
{
    std::set<std::pair<double, double>> ends;
    for (int32_t i = 0; i < line.numEdges(); ++i) {
        for (int16_t end : {STARTV, ENDV}) {
            const Location2 at = line.getLine(i).getEndPoint(end);
            ends.insert({at.x, at.y});
        }
    }
    return ends;
}

// A block's members find each other as the cabinets around them: a member
// asks the block that holds it, nested blocks included; others have none.
TEST(ArchitecturalBlock, AMembersFellowCabinetsAreTheMembersOfItsBlock)
{
    BlockFloor doc;
    ArchitecturalBlock* outer = doc.addBlock();
    cabinet* a = doc.addMemberTo(*outer, 0, 0);
    ArchitecturalBlock* inner = doc.nestIn(*outer, 100, 0);
    cabinet* c = inner->getMembers()[0];
    cabinet* d = doc.addMemberTo(*inner, 124, 0);
    cabinet* loose = BlockFloor::makeCabinet(300, 0);
    loose->joinPlan(doc.floor);
    loose->setSequenceNumber(doc.floor->addCabinet(loose));

    const auto fellowsOf = [](const cabinet& member) {
        std::vector<cabinet*> list;
        member.collectPlanCabinets(list);
        return list;
    };
    EXPECT_EQ(fellowsOf(*a), (std::vector<cabinet*>{a, inner}));
    EXPECT_EQ(fellowsOf(*c), (std::vector<cabinet*>{c, d})) << "the members of the nested block that holds it";
    EXPECT_EQ(fellowsOf(*loose), (std::vector<cabinet*>{outer, loose})) << "a cabinet of the plan: the plan's";

    // Asked from the top, the block searches its nested blocks; a list
    // already begun is left alone; a cabinet of no block of its has none.
    std::vector<cabinet*> list;
    outer->collectSiblings(list, *d);
    EXPECT_EQ(list, (std::vector<cabinet*>{c, d}));
    outer->collectSiblings(list, *a);
    EXPECT_EQ(list, (std::vector<cabinet*>{c, d}));
    list.clear();
    outer->collectSiblings(list, *loose);
    EXPECT_TRUE(list.empty());
    loose->collectSiblings(list, *a);
    EXPECT_TRUE(list.empty());
}

// Mirroring reflects the box and every member, then the joins are made
// again: the neighbour that stood at one side of a member stands at the
// other, in the objects and in the stored numbers.
TEST(ArchitecturalBlock, MirroringReflectsEveryMemberAndJoinsThemAgain)
{
    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    cabinet* a = doc.addMemberTo(*block, 0, 0);
    cabinet* b = doc.addMemberTo(*block, -24, 0);
    BlockFloor::join(*a, *b);
    auto* line = new polyLineS2;
    line->setFromPoints({{0, 40}, {30, 40}, {30, 60}}, false, false);
    block->addComponent(line);
    block->update();
    ASSERT_EQ(a->getNearWall(0), b);
    ASSERT_EQ(a->getAgainstSeq(0), ArchitecturalBlock::kMemberLinkBase + 1);

    // About the line x = 100.
    block->mirror(pvector(Location2(100, -10), Location2(100, 10)));
    EXPECT_EQ(a->getDepthLine().getStart(), Location2(200, 0));
    EXPECT_EQ(b->getDepthLine().getStart(), Location2(224, 0));
    // The box held the line up to x 30 and y 60: its back centre was (-3, 60).
    EXPECT_EQ(block->getDepthLine().getStart(), Location2(203, 60));
    EXPECT_EQ(endsOf(*line), (std::set<std::pair<double, double>>{{200, 40}, {170, 40}, {170, 60}}));

    // b now stands at a's other side.
    EXPECT_EQ(a->getNearWall(1), b);
    EXPECT_EQ(b->getNearWall(0), a);
    EXPECT_EQ(a->getNearWall(0), nullptr);
    EXPECT_EQ(b->getNearWall(1), nullptr);
    EXPECT_EQ(a->getAgainstSeq(1), ArchitecturalBlock::kMemberLinkBase + 1);
    EXPECT_EQ(b->getAgainstSeq(0), ArchitecturalBlock::kMemberLinkBase + 0);
    EXPECT_EQ(a->getAgainstSeq(0), -1);
    EXPECT_EQ(b->getAgainstSeq(1), -1);
}

// Fixture and furniture schedules list the members' matching symbols, or
// the block itself when it acts as one object scheduled as such.
TEST(ArchitecturalBlock, FixtureAndFurnitureSchedulesListTheMembersSymbolsOrTheBlockItself)
{
    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    cabinet* a = doc.addMemberTo(*block, 0, 0);
    auto* sink = new baseSymbol(nullptr);
    sink->setSymbolKind(0);
    sink->setSymbolFlags(baseSymbol::kPlacementClassA);
    a->setFixtureSymbol(sink);
    // A dishwasher in the front of the next member.
    cabinet* b = doc.addMemberTo(*block, -24, 0);
    cabFaceSpec& front = b->getOrMakeCabFace(3);
    front.clearSections();
    front.appendSection(cabFaceSpec::cfAPPLIANCE, 160);
    auto* washer = new baseSymbol(nullptr);
    washer->setSymbolKind(0);
    washer->setSymbolFlags(0x800 | baseSymbol::kPlacementClassB);
    front.setSectionSymbol(washer, 0);
    ASSERT_EQ(b->getFrontApplianceSymbol().first, washer);
    baseSymbol chair(nullptr);
    chair.setSymbolKind(1);
    auto* seat = new SymbolObject(chair, doc.floor);
    block->addMember(seat);
    ArchitecturalBlock* inner = doc.nestIn(*block, 60, 0);
    auto* basin = new baseSymbol(nullptr);
    basin->setSymbolKind(16);
    inner->getMembers()[0]->setFixtureSymbol(basin);

    struct Case {
        bool single;
        int32_t scheduleAs;
        int32_t kindClass;
        uint32_t mask;
        std::vector<lobject*> listed;
    };
    const std::vector<Case> cases = {
        {false, 0, 3, 0x1, {sink}},
        {false, 0, 3, 0x10, {basin}},
        {false, 0, 3, 0x20, {sink, washer, basin}},
        {false, 0, 4, 0x1, {seat->getLinkedSymbol()}},
        {false, 0, 3, 0x2, {washer}},
        {false, 0, 3, 0x4, {}},
        {true, ArchitecturalBlock::kScheduleAsFixture, 3, 0x20, {block}},
        {true, ArchitecturalBlock::kScheduleAsFixture, 3, 0x1, {}},
        {true, ArchitecturalBlock::kScheduleAsFixture, 4, 0x4, {}},
        {true, ArchitecturalBlock::kScheduleAsFurniture, 4, 0x4, {block}},
        {true, ArchitecturalBlock::kScheduleAsFurniture, 4, 0x1, {}},
        {true, ArchitecturalBlock::kScheduleAsFurniture, 3, 0x20, {}},
        {true, ArchitecturalBlock::kScheduleAsCabinet, 3, 0x20, {}},
    };
    for (const Case& c : cases) {
        block->setActsAsSingleObject(c.single);
        block->setScheduleAs(c.scheduleAs);
        std::vector<lobject*> list;
        block->collectMatchingSymbols(c.kindClass, c.mask, list);
        EXPECT_EQ(list, c.listed) << c.single << " " << c.scheduleAs << " " << c.kindClass << " " << c.mask;
    }
}

// Picked for placing, a block answers for its box; asked for all, for the
// member cabinet under the point.
TEST(ArchitecturalBlock, PickingByKindFindsTheBlockOrWithAllItsMember)
{
    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    cabinet* a = doc.addMemberTo(*block, 0, 0);
    cabinet* b = doc.addMemberTo(*block, -24, 0);
    block->update();
    struct Case {
        Location2 point;
        int32_t kindCode;
        bool all;
        cabinet* picked;
    };
    for (const Case& c : {Case{{-24, 12}, cabinet::kBase, false, block}, Case{{-24, 12}, cabinet::kBase, true, b},
                          Case{{0, 12}, cabinet::kBase, true, a}, Case{{0, 12}, cabinet::kSoffit, true, nullptr},
                          Case{{0, 12}, cabinet::kWall, false, nullptr}}) {
        double distance = 32766.0;
        bool contained = false;
        EXPECT_EQ(block->pickByKind(c.point, c.kindCode, distance, contained, c.all), c.picked)
            << c.point.x << " " << c.kindCode << " " << c.all;
        EXPECT_EQ(contained, c.picked != nullptr);
    }
}

// Fixtures kept as cabinets become placed symbols in their places, also in
// nested blocks; countertop and built-in fixtures and plain cabinets stay.
TEST(ArchitecturalBlock, FixtureCabinetsBecomePlacedSymbolsInTheirPlaces)
{
    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    const auto withFixture = [](cabinet& member, uint32_t flags) {
        auto* fixture = new baseSymbol(nullptr);
        fixture->setSymbolKind(16);
        fixture->setSymbolFlags(flags);
        member.setFixtureSymbol(fixture);
        return fixture;
    };
    cabinet* tub = doc.addMemberTo(*block, 0, 0);
    withFixture(*tub, 0);
    tub->setAgainstSeq(1, ArchitecturalBlock::kMemberLinkBase + 2);
    cabinet* sink = doc.addMemberTo(*block, -24, 0);
    withFixture(*sink, 0x400); // set into the countertop
    cabinet* oven = doc.addMemberTo(*block, -48, 0);
    withFixture(*oven, 0x800); // built in
    cabinet* plain = doc.addMemberTo(*block, -72, 0);
    ArchitecturalBlock* inner = doc.nestIn(*block, 60, 0);
    withFixture(*inner->getMembers()[0], 0);

    block->convertSymbolCabinets(true);
    ASSERT_EQ(block->getMembers().size(), 5u);
    auto* placed = dynamic_cast<SymbolObject*>(block->getMembers()[0]);
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(placed->getLinkedSymbol(), nullptr);
    EXPECT_EQ(placed->getLinkedSymbol()->getSymbolKind(), 16);
    EXPECT_EQ(placed->getFixtureSymbol(), nullptr);
    EXPECT_EQ(placed->getBlockComponent()->getOwner(), block);
    EXPECT_TRUE(placed->isInBlock());
    EXPECT_EQ(placed->getSequenceNumber(), block->getSequenceNumber());
    EXPECT_EQ(placed->getPlan(), doc.floor);
    EXPECT_EQ(placed->getDepthLine().getStart(), Location2(0, 0));
    EXPECT_EQ(placed->getAgainstSeq(1), ArchitecturalBlock::kMemberLinkBase + 2) << "its links within the block stay";
    const std::vector<baseSymbol*>& loaded = getLoadedSymbols();
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), placed->getLinkedSymbol()), loaded.end());
    EXPECT_EQ(block->getMembers()[1], sink);
    EXPECT_EQ(block->getMembers()[2], oven);
    EXPECT_EQ(block->getMembers()[3], plain);
    EXPECT_EQ(block->getMembers()[4], inner);
    EXPECT_NE(dynamic_cast<SymbolObject*>(inner->getMembers()[0]), nullptr) << "nested blocks are converted too";
    EXPECT_EQ(inner->getMembers()[0]->getBlockComponent()->getOwner(), inner);
}

// An old record file holds a block as one record: read with its members
// into the floor's cabinet list at its stored slot, a taken or absurd slot
// giving way to the first free one; without a floor the condition is
// reported and the block stays out of every list.
TEST(ArchitecturalBlock, ABlockOfARecordFileTakesItsStoredSlotWithItsMembers)
{
    BlockFloor source;
    for (int i = 0; i < 3; ++i) {
        source.floor->addCabinet(BlockFloor::makeCabinet(500 + 30 * i, 0));
    }
    ArchitecturalBlock* block = source.addBlock();
    ASSERT_EQ(block->getSequenceNumber(), 3);
    source.addMemberTo(*block, 0, 0);
    source.addMemberTo(*block, -24, 0);
    block->update();
    const auto recordFile = [&](int32_t slot, bool cut, const std::string& name) {
        block->setSequenceNumber(slot);
        memoryBufferIOStream payload;
        payload.setVersion(kVersionNewest);
        block->write(payload);
        std::vector<uint8_t> bytes = payload.bytes();
        if (cut) {
            // The last member's end and the flags are missing.
            bytes.resize(bytes.size() - 40);
        }
        const auto length = int16_t(bytes.size() + 4);
        bytes.insert(bytes.begin(), {uint8_t(length & 0xff), uint8_t(length >> 8), 16, 0});
        const auto folder = testing_support::makeTempFolder(name);
        const auto path = folder / "block.pl1";
        testing_support::writeFile(path, std::string(bytes.begin(), bytes.end()));
        return path;
    };
    struct Case {
        int32_t stored;
        bool intoFloor;
        bool addToPlan;
        int32_t slot;
        bool cut = false;
    };
    for (const Case c : {Case{5, true, true, 5}, Case{1, true, true, 2}, Case{100000, true, true, 2},
                         Case{5, true, false, 5}, Case{5, false, true, 5},
                         Case{5, true, true, cabinet::kUnplacedRecord, true}}) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.intoFloor << " " << c.addToPlan);
        BlockFloor doc;
        // Slots 0 and 1 taken; 2 is the first free one.
        doc.floor->addCabinet(BlockFloor::makeCabinet(500, 0));
        doc.floor->addCabinet(BlockFloor::makeCabinet(530, 0));
        const auto path = recordFile(c.stored, c.cut, "blockrecord");
        pictIO file;
        ASSERT_GE(file.open(path.string(), 0), 0);
        file.setVersion(kVersionNewest);
        int16_t length = 0;
        ASSERT_NE(file.readRecord(length, false), nullptr);
        testing_support::ReportWatch watch;
        plan* into = c.intoFloor ? doc.floor : nullptr;
        auto* read = new ArchitecturalBlock(file, into, c.addToPlan);
        file.close();
        std::unique_ptr<ArchitecturalBlock> owned;
        EXPECT_FALSE(read->isInBlock());
        if (c.cut) {
            EXPECT_EQ(read->getSequenceNumber(), cabinet::kUnplacedRecord);
            for (int32_t i = 0; i < doc.floor->getCabinets().size(); ++i) {
                EXPECT_NE(doc.floor->getCabinets().getAt(i), read) << "a block read in part joins no list";
            }
            delete read;
            continue;
        }
        ASSERT_EQ(read->getMembers().size(), 2u);
        EXPECT_EQ(read->getKind(), ArchitecturalBlock::kBlockKind);
        EXPECT_EQ(read->getSequenceNumber(), c.slot);
        for (cabinet* member : read->getMembers()) {
            EXPECT_EQ(member->getBlockComponent()->getOwner(), read);
            EXPECT_EQ(member->getSequenceNumber(), c.slot) << "the members share the block's slot";
            EXPECT_EQ(member->getPlan(), into);
        }
        if (c.intoFloor && c.addToPlan) {
            EXPECT_EQ(doc.floor->getCabinets().getAt(c.slot), read);
            EXPECT_NE(doc.floor->getCabinets().getAt(1), read) << "the cabinet in slot 1 keeps it";
        } else {
            owned.reset(read);
            EXPECT_EQ(doc.floor->getCabinets().getAt(c.slot), nullptr);
        }
        EXPECT_EQ(watch.count("getBasePlanPtrAs<plan>() != NULL"), c.intoFloor ? 0 : 1);
    }
}

// A matrix moves the line members with the block; the next update refits
// the box around them.
TEST(ArchitecturalBlock, ATransformTakesTheMembersAlong)
{
    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    auto* line = new polyLineS2;
    line->setFromPoints({{0, 0}, {10, 0}, {10, 20}}, false, false);
    block->addComponent(line);
    block->update();
    ::transform shift;
    shift.applyOperation(::transform::kTranslate, 5, -3);
    block->transform(shift);
    EXPECT_EQ(endsOf(*line), (std::set<std::pair<double, double>>{{5, -3}, {15, -3}, {15, 17}}));
    block->update();
    EXPECT_EQ(block->getWidth(), 10 * 16);
    EXPECT_EQ(block->getDepthLine().getStart(), Location2(10, 17));
}

} // namespace

// A cabinet lies on its kind's layer until it is given one of its own; the
// members of a block that lends them its layer lie on the block's, and a
// block's own default layer is the blocks' layer; such members leave their
// label to the block.
TEST(ArchitecturalBlock, CabinetsLieOnTheirKindsLayerOrOnTheirBlocks)
{
    const int32_t layers[] = {-6, -35, -34, -41, -36, -41};
    for (uint8_t kind = 0; kind < 6; ++kind) {
        cabinet box(kind, nullptr);
        EXPECT_EQ(box.getEffectiveLayerId(), LayerID(layers[kind])) << int(kind);
    }
    cabinet own(cabinet::kWall, nullptr);
    own.assignLayerId(LayerID(-6));
    EXPECT_EQ(own.getLayer(), LayerID(-6));
    EXPECT_EQ(own.getEffectiveLayerId(), LayerID(-6));
    // The kind's own layer is kept as the type default.
    own.assignLayerId(LayerID(-34));
    EXPECT_EQ(own.getLayer(), LayerID(kTypeDefaultLayer));

    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    EXPECT_EQ(block->getEffectiveLayerId(), LayerID(-47));
    cabinet* member = doc.addMemberTo(*block, 0, 0);
    member->setLayer(LayerID(-35));
    EXPECT_EQ(member->getEffectiveLayerId(), LayerID(-35));
    // The block shows its label; its members show theirs until the block
    // lends them its layer.
    EXPECT_TRUE(block->showsLabel());
    EXPECT_TRUE(member->showsLabel());
    block->setUseBlockLayer(true);
    EXPECT_FALSE(member->showsLabel());
    EXPECT_EQ(member->getEffectiveLayerId(), LayerID(-47));
    block->setLayer(LayerID(-6));
    EXPECT_EQ(member->getEffectiveLayerId(), LayerID(-6));
    // Assigning a member's layer then changes the block's.
    member->assignLayerId(LayerID(-34));
    EXPECT_EQ(block->getLayer(), LayerID(-34));
    EXPECT_EQ(member->getLayer(), LayerID(-35));
}

// The layers a cabinet lies on, as the layer lists and previews gather
// them: its own, its label's while it shows one, those of its plan drawing,
// and the countertop's for a base cabinet with a standard countertop.
TEST(ArchitecturalBlock, ACabinetListsTheLayersItsDrawingUses)
{
    BlockFloor doc;
    using Layers = std::set<LayerID>;
    const auto layersOf = [](const cabinet& c) {
        Layers layers;
        c.addToLayerList(layers);
        return layers;
    };
    cabinet* base = BlockFloor::makeCabinet(0, 0);
    base->joinPlan(doc.floor);
    base->setCounterTopThickness(24);
    EXPECT_EQ(layersOf(*base), (Layers{-76, -56, -20, -7, -6, 7}));
    base->setCabinetFlags(base->getCabinetFlags() | cabinet::kCustomCounterTop);
    EXPECT_EQ(layersOf(*base), (Layers{-76, -56, -20, -7, -6}));
    cabinet shelf(cabinet::kShelf, nullptr);
    EXPECT_EQ(layersOf(shelf), (Layers{-76, -56, -41, -7}));
    EXPECT_EQ(shelf.getLabelLayer(), LayerID(-20));
    // A block: its own layer, its label's and the drawing's; it has no
    // countertop of its own.
    ArchitecturalBlock* block = doc.addBlock();
    EXPECT_EQ(layersOf(*block), (Layers{-76, -56, -47, -20, -7}));
    delete base;
}

// A block's bounds hold its own box and every member, those of a nested
// block among them, in plan and in height.
TEST(ArchitecturalBlock, ItsBoundsHoldEveryMember)
{
    BlockFloor doc;
    ArchitecturalBlock* outer = doc.addBlock();
    doc.addMemberTo(*outer, 0, 0);
    doc.nestIn(*outer, 100, -50);
    BoundingBox box(BoundingBox::kAllAxes);
    outer->addToBounds(nullptr, box);
    ASSERT_TRUE(box.isValid());
    EXPECT_LE(box.minX, -12.0);
    EXPECT_GE(box.maxX, 112.0);
    EXPECT_LE(box.minY, -50.0);
    EXPECT_GE(box.maxY, 24.0);
    EXPECT_LE(box.minZ, 0.0);
    EXPECT_GE(box.maxZ, 36.0);
}

TEST(ArchitecturalBlockCopy, ACopyHoldsCopiesOfEveryMemberWithTheirJoinsAndLeavesTheSourceAlone)
{
    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    cabinet* a = doc.addMemberTo(*block, 0, 0);
    cabinet* b = doc.addMemberTo(*block, -24, 0);
    ArchitecturalBlock* inner = doc.nestIn(*block, 60, 0);
    auto* line = new polyLineS2;
    line->setFromPoints({{0, 40}, {30, 40}, {30, 60}}, false, false);
    block->addComponent(line);
    block->setUseBlockLayer(true);
    block->setActsAsSingleObject(true);
    block->setShowsOwnOutline(false);
    block->setScheduleAs(ArchitecturalBlock::kScheduleAsFurniture);
    block->update();
    // The update joins the members again from where they stand; the end
    // links set here by hand (as at a corner) are stored as they are.
    BlockFloor::join(*a, *b);
    block->storeMemberLinks();

    std::unique_ptr<lobject> made(block->clone());
    auto* copy = dynamic_cast<ArchitecturalBlock*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getRecordType(), 16);
    EXPECT_TRUE(copy->getUseBlockLayer());
    EXPECT_TRUE(copy->actsAsSingleObject());
    EXPECT_FALSE(copy->showsOwnOutline());
    EXPECT_EQ(copy->getScheduleAs(), ArchitecturalBlock::kScheduleAsFurniture);
    EXPECT_EQ(copy->getWidth(), block->getWidth());
    EXPECT_EQ(copy->getInsertPoint(), block->getInsertPoint());
    EXPECT_EQ(copy->getSequenceNumber(), -1) << "the copy has no slot of the plan's list yet";
    EXPECT_EQ(copy->getBlockComponent()->getOwner(), nullptr);

    ASSERT_EQ(copy->getMembers().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const cabinet* source = block->getMembers()[i];
        const cabinet* member = copy->getMembers()[i];
        ASSERT_NE(member, nullptr);
        EXPECT_NE(member, source) << "a member of its own";
        EXPECT_EQ(typeid(*member), typeid(*source));
        EXPECT_EQ(member->getBlockComponent()->getOwner(), copy);
        EXPECT_TRUE(member->isInBlock());
        EXPECT_EQ(member->getSequenceNumber(), copy->getSequenceNumber());
        EXPECT_EQ(member->getDepthLine().getStart(), source->getDepthLine().getStart());
        EXPECT_EQ(member->getWidth(), source->getWidth());
    }
    auto* innerCopy = dynamic_cast<ArchitecturalBlock*>(copy->getMembers()[2]);
    ASSERT_NE(innerCopy, nullptr) << "a nested block is copied as a block";
    ASSERT_EQ(innerCopy->getMembers().size(), 1u);
    EXPECT_NE(innerCopy->getMembers()[0], inner->getMembers()[0]);
    EXPECT_EQ(innerCopy->getMembers()[0]->getBlockComponent()->getOwner(), innerCopy);

    ASSERT_EQ(copy->getComponents().size(), 1u);
    EXPECT_NE(copy->getComponents()[0], line);
    EXPECT_EQ(copy->getComponents()[0]->getOwner(), copy);
    EXPECT_EQ(line->getOwner(), block) << "the source's component stays the source's";

    // The copies stand against each other as the originals do, once their
    // joins are made from the numbers they carry.
    cabinet* a2 = copy->getMembers()[0];
    cabinet* b2 = copy->getMembers()[1];
    copy->linkAgainstObjects();
    EXPECT_EQ(a2->getNearWall(0), b2);
    EXPECT_EQ(b2->getNearWall(1), a2);
    EXPECT_EQ(a2->getSideNeighbour(0), b2);
    EXPECT_EQ(a->getNearWall(0), b) << "the source keeps its own joins";

    // Moving the copy moves its members, not the source's.
    copy->move(Location3(100, 50, 0));
    EXPECT_EQ(a2->getDepthLine().getStart(), Location2(100, 50));
    EXPECT_EQ(a->getDepthLine().getStart(), Location2(0, 0));

    // Deleting the copy leaves the source whole.
    made.reset();
    ASSERT_EQ(block->getMembers().size(), 3u);
    EXPECT_EQ(a->getBlockComponent()->getOwner(), block);
    EXPECT_EQ(block->getComponents()[0], line);
}

TEST(ArchitecturalBlockCopy, TheMembersJoinAndLeaveThePlanWithTheBlockAndTakeItsSlotNumber)
{
    BlockFloor doc;
    auto* block = new ArchitecturalBlock;
    cabinet* a = BlockFloor::makeCabinet(0, 0);
    block->addMember(a);
    ArchitecturalBlock* inner = new ArchitecturalBlock;
    block->addMember(inner);
    cabinet* b = BlockFloor::makeCabinet(40, 0);
    inner->addMember(b);

    block->initForPlan(doc.floor, doc.floor);
    EXPECT_EQ(block->getBasePlanPtr(), doc.floor);
    ASSERT_GE(block->getSequenceNumber(), 0);
    EXPECT_EQ(doc.floor->getCabinets().getAt(block->getSequenceNumber()), block);
    for (const cabinet* member : std::vector<const cabinet*>{a, inner, b}) {
        EXPECT_EQ(member->getBasePlanPtr(), doc.floor);
        EXPECT_TRUE(member->isInBlock());
        EXPECT_EQ(member->getSequenceNumber(), block->getSequenceNumber());
    }
    int listed = 0;
    for (int32_t i = 0; i < doc.floor->getCabinets().size(); ++i) {
        listed += doc.floor->getCabinets().getAt(i) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(listed, 1) << "members are not in the plan's list";

    block->detach();
    block->joinPlan(nullptr);
    EXPECT_EQ(block->getBasePlanPtr(), nullptr);
    EXPECT_EQ(a->getBasePlanPtr(), nullptr);
    EXPECT_EQ(b->getBasePlanPtr(), nullptr);
    delete block;
}

namespace {

TEST(ArchitecturalBlock, ItsLineMembersFollowTheUnitSystemWithTheBlock)
{
    const double savedMetric = gUseMetric;
    gUseMetric = 1;
    ArchitecturalBlock block;
    auto* outline = new polyLineS2;
    outline->setFromPoints({{10, 20}, {30, 20}, {30, 40}}, false, false);
    block.addComponent(outline);
    // An imperial block shown in a metric plan: its lines grow two and a
    // half times about the origin.
    block.adaptToUnits(false, true);
    BoundingBox box(BoundingBox::kAllAxes);
    outline->addToBounds(nullptr, box);
    gUseMetric = savedMetric;
    ASSERT_TRUE(box.isValid());
    EXPECT_NEAR(box.minX, 25.0, 1e-9);
    EXPECT_NEAR(box.minY, 50.0, 1e-9);
    EXPECT_NEAR(box.maxX, 75.0, 1e-9);
    EXPECT_NEAR(box.maxY, 100.0, 1e-9);
}

} // namespace

// A block's handles stand for the side that faces along the view: of
// straight down, straight up and the four side normals, the one nearest the
// view's direction, ties to the earlier; down or up stands for no side. A 3D
// view (kind 90) looks along its camera, so there the side facing back along
// the camera counts. A cabinet's handles keep answering by their edge.
TEST(ArchitecturalBlock, ItsHandlesStandForTheSideFacingTheView)
{
    BlockFloor doc;
    ArchitecturalBlock* block = doc.addBlock();
    doc.addMemberTo(*block, 0, 0);
    doc.addMemberTo(*block, 24, 0);
    block->update();
    // Refitted, the block faces -y: its right side (0) faces +x, its left
    // side (1) -x, its back (2) +y and its front (3) -y.
    ASSERT_NEAR(block->getDepthLine().getVector().dy, -1.0, 1e-12);
    struct Case {
        Vector3 direction;
        HandleSide side;
    };
    const Case cases[] = {
        {Vector3(Location3(0, 0, 0), Location3(0, 0, -1)), HandleSide::None},
        {Vector3(Location3(0, 0, 0), Location3(0, 0, 1)), HandleSide::None},
        {Vector3(Location3(0, 0, 0), Location3(1, 0, -0.2)), HandleSide::Right},
        {Vector3(Location3(0, 0, 0), Location3(-1, 0.3, 0.4)), HandleSide::Left},
        {Vector3(Location3(0, 0, 0), Location3(0.2, 1, 0)), HandleSide::Back},
        {Vector3(Location3(0, 0, 0), Location3(-0.2, -1, 0.5)), HandleSide::Front},
        // Ties: side 0 before side 2, down before a side, up before one.
        {Vector3(Location3(0, 0, 0), Location3(1, 1, 0)), HandleSide::Right},
        {Vector3(Location3(0, 0, 0), Location3(0, -1, -1)), HandleSide::None},
        {Vector3(Location3(0, 0, 0), Location3(1, 0, 1)), HandleSide::None},
    };
    cabinet plain(cabinet::kBase, doc.info);
    for (const bool camera : {false, true}) {
        TovelView view;
        viewScene scene(&doc.document, nullptr);
        scene.setViewType(camera ? 90 : 4);
        view.setViewScene(&scene);
        for (const Case& c : cases) {
            // The camera of a 3D view looks the other way.
            view.setViewDirection(camera ? Vector3(Location3(0, 0, 0), Location3(-c.direction.dx, -c.direction.dy,
                                                                                   -c.direction.dz))
                                         : c.direction);
            const std::string what = std::to_string(c.direction.dx) + " " + std::to_string(c.direction.dy) + " " +
                                     std::to_string(c.direction.dz) + (camera ? " camera" : "");
            // Whatever handle edge the handle has.
            for (const int32_t edge : {0, 3, 7}) {
                EXPECT_EQ(block->getSideHandleIdentity(edge, view), c.side) << what << " edge " << edge;
                EXPECT_EQ(plain.getSideHandleIdentity(edge, view), cabinet::getSideHandleIdentity(edge)) << what;
            }
        }
        view.setViewScene(nullptr);
    }
}

// The materials a block uses are its members', nested blocks' among them;
// the block's own parts stand for none.
TEST(ArchitecturalBlock, TheMaterialsABlockUsesAreItsMembers)
{
    BlockFloor f;
    ArchitecturalBlock* block = f.addBlock();
    cabinet* member = f.addMemberTo(*block, 0, 0);
    ArchitecturalBlock* inner = f.nestIn(*block, 48, 0);
    member->setMaterialNumber(1, 3);
    inner->getMembers().front()->setMaterialNumber(0, 4);
    block->setMaterialNumber(0, 5);
    inner->setMaterialNumber(1, 6);
    std::set<int16_t> ids;
    block->collectMaterialIdsDeep(ids);
    EXPECT_EQ(ids.count(3), 1u);
    EXPECT_EQ(ids.count(4), 1u);
    EXPECT_EQ(ids.count(5), 0u);
    EXPECT_EQ(ids.count(6), 0u);
}
