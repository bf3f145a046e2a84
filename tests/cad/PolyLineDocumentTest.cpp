// A polyline's edges, holes and spline go where the polyline goes: into and
// out of its picture and its document's identities; releasing a polyline with
// heights from its document takes its materials back from the right table;
// a hole that finds its outline later in the picture brings that outline in
// front of it.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/ArchitecturalBlockComponent.h"
#include "cad/Point.h"
#include "cad/Spline.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "materials/matDesc.h"
#include "PolyLineTestSupport.h"

using poly_test::outlineWithTwoHoles;
using poly_test::square;

namespace {

// A floor of a document whose material table holds the named materials, and
// the floor's picture.
struct Floor {
    explicit Floor(const std::vector<std::string>& materials = {})
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        for (const std::string& name : materials) {
            auto material = std::make_shared<matDesc>();
            material->setName(name);
            document.getGenInfo()->addSharedMaterial(material);
        }
    }
    Document document;
    plan floor{&document};
    picture pict{&floor};
};

// A slab with one material part numbered in its document's table, which an
// architectural block may hold.
class MaterialSlab : public polyLineS2 {
public:
    int32_t numMaterialParts() const override { return 1; }
    int16_t getMaterialNumber(int32_t part) const override { return part == 0 ? mNumber : int16_t(-1); }
    void setMaterialNumber(int32_t part, int16_t number) override
    {
        if (part == 0) {
            mNumber = number;
        }
    }
    ArchitecturalBlockComponent* getOwnerLink() const override { return mBlock.getOwner() ? &mBlock : nullptr; }

    int16_t mNumber = 1;
    mutable ArchitecturalBlockComponent mBlock;
};

// The polyline, its edges, each further loop with its edges, and the spline
// with its edges: every object that must share the polyline's picture and
// document.
std::vector<CADObject*> partsOf(polyLineS2& outer)
{
    std::vector<CADObject*> parts;
    auto add = [&parts](polyLine& poly) {
        parts.push_back(&poly);
        for (Line* edge : poly.getEdges()) {
            parts.push_back(edge);
        }
    };
    add(outer);
    for (polyLineS* loop = outer.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        add(*loop);
    }
    if (outer.getSplinePtr() != nullptr) {
        add(*outer.getSplinePtr());
    }
    return parts;
}

// Takes the outline and its holes out of the picture, which would delete them.
void takeOut(picture& pict, polyLineS& outer)
{
    pict.removeObject(&outer, 0);
    for (polyLineS* loop = outer.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        pict.removeObject(loop, 0);
    }
}

} // namespace

TEST(PolyLineDocument, EdgesHolesAndTheSplineFollowThePictureLinkAndTheDocument)
{
    struct Case {
        const char* name;
        bool join;
    };
    for (const Case c : {Case{"linked only", false}, Case{"joining the document", true}}) {
        SCOPED_TRACE(c.name);
        Floor f;
        auto outer = outlineWithTwoHoles<polyLineS2>();
        lobject* leftover = nullptr;
        ASSERT_EQ(outer->convertToSpline(leftover), outer.get());
        ASSERT_NE(outer->getSplinePtr(), nullptr);
        const std::vector<CADObject*> parts = partsOf(*outer);
        ASSERT_EQ(parts.size(), 1u + 4u + 2u * 5u + 1u + outer->getSplinePtr()->getEdges().size());

        outer->setOwner(&f.pict, c.join);
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i]->getPicture(), &f.pict) << "part " << i;
            EXPECT_EQ(parts[i]->hasManager(), c.join) << "part " << i;
            if (parts[i]->hasManager()) {
                EXPECT_EQ(&parts[i]->getManager(), &f.document) << "part " << i;
            }
        }

        outer->setOwner(nullptr, c.join);
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i]->getPicture(), nullptr) << "part " << i;
            EXPECT_FALSE(parts[i]->hasManager()) << "part " << i;
        }
    }
}

// A picture that takes an outline in gives the whole of it the document's
// identities; released from the document, the whole of it leaves picture and
// document.
TEST(PolyLineDocument, ReleasingFromTheDocumentTakesEveryPartOut)
{
    Floor f;
    auto outer = outlineWithTwoHoles<polyLineS2>();
    const std::vector<CADObject*> parts = partsOf(*outer);
    ASSERT_EQ(f.pict.addObject(outer.get(), -1, 0), 0);
    for (size_t i = 0; i < parts.size(); ++i) {
        ASSERT_TRUE(parts[i]->hasManager()) << "part " << i;
        EXPECT_EQ(&parts[i]->getManager(), &f.document) << "part " << i;
        EXPECT_EQ(parts[i]->getPicture(), &f.pict) << "part " << i;
    }
    std::vector<simpleID> ids;
    for (CADObject* part : parts) {
        ids.push_back(part->getID());
    }

    outer->releaseFromDocument();
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_FALSE(parts[i]->hasManager()) << "part " << i;
        EXPECT_EQ(parts[i]->getPicture(), nullptr) << "part " << i;
        EXPECT_FALSE(f.document.getIDManager().holdsObject(ids[i], parts[i])) << "part " << i;
    }
    takeOut(f.pict, *outer);
}

// An edge that enters a placed polyline (appended or inserted) lies in the
// polyline's picture and joins its document; one that leaves it (detached
// or removed) leaves both and no longer holds an identity there.
TEST(PolyLineDocument, EdgesEnteringAndLeavingAPlacedPolylineFollowItsPicture)
{
    enum class Enter { kAppend, kInsert };
    enum class Leave { kDetach, kRemove, kRemoveAt };
    struct Case {
        const char* name;
        Enter enter;
        Leave leave;
    };
    for (const Case c : {Case{"append, detach", Enter::kAppend, Leave::kDetach},
                         Case{"insert, remove", Enter::kInsert, Leave::kRemove},
                         Case{"append, remove at", Enter::kAppend, Leave::kRemoveAt}}) {
        SCOPED_TRACE(c.name);
        Floor f;
        auto outer = square<polyLineS2>(0, 0, 10);
        ASSERT_EQ(f.pict.addObject(outer.get(), -1, 0), 0);
        Line* edge = poly_test::segment({0, 0}, {5, 5});
        const int32_t slot = c.enter == Enter::kAppend ? outer->appendEdge(edge) : outer->insertEdge(edge, 1);
        ASSERT_GE(slot, 0);
        EXPECT_EQ(edge->getPicture(), &f.pict);
        ASSERT_TRUE(edge->hasManager());
        EXPECT_EQ(&edge->getManager(), &f.document);
        const simpleID id = edge->getID();
        EXPECT_TRUE(f.document.getIDManager().holdsObject(id, edge));
        EXPECT_EQ(edge->getPictureIndex(), slot) << "the edge takes no picture slot, only its polyline's";

        int32_t left = -1;
        switch (c.leave) {
        case Leave::kDetach:
            left = outer->detachEdge(edge, true);
            break;
        case Leave::kRemove:
            left = outer->removeEdge(edge);
            break;
        case Leave::kRemoveAt:
            left = outer->removeEdgeAt(slot, true);
            break;
        }
        EXPECT_EQ(left, slot);
        EXPECT_EQ(edge->getPicture(), nullptr);
        EXPECT_FALSE(edge->hasManager());
        EXPECT_FALSE(f.document.getIDManager().holdsObject(id, edge));
        EXPECT_EQ(outer->getEdges().size(), 4u);
        delete edge;
        takeOut(f.pict, *outer);
    }
}

// A polyline of the document that lies in no picture (as while it is read)
// takes an edge in without the edge leaving the document: the edge keeps the
// identity it had.
TEST(PolyLineDocument, AnEdgeTakenIntoAPolylineInNoPictureKeepsItsIdentity)
{
    Floor f;
    auto outer = square<polyLineS2>(0, 0, 10);
    outer->setDocument(f.document);
    for (const bool insert : {false, true}) {
        SCOPED_TRACE(insert ? "inserted" : "appended");
        Line* edge = poly_test::segment({0, 0}, {5, 5});
        edge->setDocument(f.document);
        const simpleID id = edge->getID();
        ASSERT_TRUE(f.document.getIDManager().holdsObject(id, edge));
        if (insert) {
            outer->insertEdge(edge, 0);
        } else {
            outer->appendEdge(edge);
        }
        EXPECT_EQ(edge->getPicture(), nullptr);
        EXPECT_TRUE(edge->hasManager());
        EXPECT_EQ(edge->getID(), id);
        EXPECT_TRUE(f.document.getIDManager().holdsObject(id, edge));
    }
}

// Moved to a plan of another document, a slab's materials go from the old
// document's table to the new one's: the new table gains the material and
// the slab's part takes its number there. A member of an architectural
// block takes the new plan's picture as its link and moves its materials
// the same way.
TEST(PolyLineDocument, MovingToAPlanOfAnotherDocumentMovesTheMaterials)
{
    for (const bool inBlock : {false, true}) {
        SCOPED_TRACE(inBlock ? "in a block" : "free");
        Floor from({"Brick", "Oak"});
        Floor to({"Glass"});
        point block(Location2(0, 0));
        MaterialSlab slab;
        slab.setOwner(&from.pict, false);
        if (inBlock) {
            block.setOwnerPicture(&from.pict);
            slab.mBlock.setOwner(&block);
        }
        ASSERT_EQ(slab.mNumber, 1);
        const int32_t before = to.document.getGenInfo()->getMaterialCount();

        slab.moveToPlan(&to.floor, &from.floor);

        EXPECT_EQ(to.document.getGenInfo()->getMaterialCount(), before + 1);
        const matDesc* taken = to.document.getGenInfo()->getMatDesc(slab.mNumber);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->getName(), "Oak");
        if (inBlock) {
            ASSERT_NE(to.floor.getSheetPicture(), nullptr);
            EXPECT_EQ(slab.getPicture(), to.floor.getSheetPicture());
        }
        slab.setOwner(nullptr, false);
        block.setOwnerPicture(nullptr);
    }
}

// A slab enters an architectural block through its block part: the block is
// then its owner and root, and its owner is not valid;
// copies, made whole or empty, belong to no block; cleared, the part makes
// it free again.
TEST(PolyLineDocument, ASlabBelongsToTheBlockItsBlockPartNames)
{
    ArchitecturalBlock block;
    auto slab = square<polyLineS2>(0, 0, 10);
    EXPECT_EQ(slab->getOwnerLink(), nullptr);
    EXPECT_EQ(slab->getOwner(), nullptr);
    EXPECT_TRUE(slab->isOwnerValid());

    static_cast<ArchitecturalBlockComponent&>(*slab).setOwner(&block);
    ASSERT_NE(slab->getOwnerLink(), nullptr);
    EXPECT_EQ(slab->getOwnerLink(), static_cast<ArchitecturalBlockComponent*>(slab.get()));
    EXPECT_EQ(slab->getOwner(), &block);
    EXPECT_EQ(slab->getRootOwner(), block.getRootOwner());
    EXPECT_FALSE(slab->isOwnerValid());

    std::unique_ptr<polyLineS2> whole(static_cast<polyLineS2*>(slab->clone()));
    std::unique_ptr<polyLine> empty(slab->cloneEmpty());
    EXPECT_EQ(whole->getOwner(), nullptr);
    EXPECT_EQ(empty->getOwner(), nullptr);
    polyLineS2 assigned;
    assigned = *slab;
    EXPECT_EQ(assigned.getOwner(), nullptr);

    static_cast<ArchitecturalBlockComponent&>(*slab).setOwner(nullptr);
    EXPECT_EQ(slab->getOwnerLink(), nullptr);
    EXPECT_TRUE(slab->isOwnerValid());
}

// The materials are taken back from the document the slab belongs to: its
// block's plan's when it is in a block, else its identity manager's, else its
// plan's; without any of them it keeps its list as it was.
TEST(PolyLineDocument, ReleasingTakesTheMaterialsBackFromTheDocumentTheSlabBelongsTo)
{
    enum class Route { kPlan, kManager, kBlock, kNone };
    struct Case {
        const char* name;
        Route route;
        const char* material;
    };
    for (const Case c : {Case{"its plan", Route::kPlan, "Oak"}, Case{"its identity manager", Route::kManager, "Slate"},
                         Case{"its block's plan", Route::kBlock, "Cork"}, Case{"nowhere", Route::kNone, nullptr}}) {
        SCOPED_TRACE(c.name);
        Floor planFloor({"Brick", "Oak"});
        Floor managerFloor({"Glass", "Slate"});
        Floor blockFloor({"Tile", "Cork"});
        point block(Location2(0, 0));
        block.setOwnerPicture(&blockFloor.pict);

        MaterialSlab slab;
        if (c.route != Route::kNone) {
            slab.setOwner(&planFloor.pict, false);
        }
        if (c.route == Route::kManager || c.route == Route::kBlock) {
            slab.setDocument(managerFloor.document);
        }
        if (c.route == Route::kBlock) {
            slab.mBlock.setOwner(&block);
        }
        slab.releaseFromDocument();

        if (c.material == nullptr) {
            EXPECT_TRUE(slab.hasNoMaterials());
        } else {
            ASSERT_EQ(slab.getMaterialListSize(), 1);
            EXPECT_EQ(slab.getPartMaterial(0)->getName(), c.material);
            EXPECT_EQ(slab.getPartMaterial(0)->getNumber(), 0) << "the part it colours";
        }
        EXPECT_EQ(slab.getPicture(), nullptr);
        EXPECT_FALSE(slab.hasManager());
        block.setOwnerPicture(nullptr);
    }
}

// A hole-flagged slab that lies before its outline in the picture brings the
// outline to its own slot, the objects between moving up by one; an outline
// already before it stays where it is.
TEST(PolyLineDocument, AnOutlineLaterInThePictureMovesInFrontOfItsNewHole)
{
    struct Case {
        const char* name;
        bool holeFirst;
    };
    for (const Case c : {Case{"hole first", true}, Case{"outline first", false}}) {
        SCOPED_TRACE(c.name);
        picture pict;
        auto slab = square<polyLineS2>(0, 0, 10);
        slab->setPolyType(3);
        auto hole = square<polyLineS2>(2, 2, 3);
        hole->setPolyType(3);
        hole->setHole(true);
        auto* between = new Line(pvector(Location2(30, 0), Location2(40, 0)));
        auto* after = new Line(pvector(Location2(30, 5), Location2(40, 5)));
        std::vector<lobject*> order = c.holeFirst ? std::vector<lobject*>{hole.get(), between, slab.get(), after}
                                                  : std::vector<lobject*>{slab.get(), between, hole.get(), after};
        for (lobject* object : order) {
            pict.addObject(object, -1, 1);
        }

        ASSERT_TRUE(hole->becomeHoleOfEnclosing());
        EXPECT_EQ(hole->getContainer(), slab.get());
        const std::vector<lobject*> expected = c.holeFirst
                                                   ? std::vector<lobject*>{slab.get(), hole.get(), between, after}
                                                   : order;
        ASSERT_EQ(pict.getObjectList().size(), 4);
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(pict.getObjectList().getAt(i), expected[size_t(i)]) << "slot " << i;
            EXPECT_EQ(dynamic_cast<CADObject*>(expected[size_t(i)])->getPictureIndex(), i) << "slot " << i;
        }
        pict.removeObject(slab.get(), 0);
        pict.removeObject(hole.release(), 0);
    }
}
