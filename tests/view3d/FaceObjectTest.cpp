// Face sets: a face's membership in its owner's set through copies, owner
// changes and destruction, clearing an object's faces, display-list records,
// copied attributes and the material index of a face.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "document/genPlanInfo.h"
#include "model/lobject.h"
#include "view3d/Face.h"
#include "view3d/FaceObject.h"
#include "view3d/plan3D.h"

namespace {

// A bare carrier of a face set.
class Holder : public FaceObject {
public:
    // There is no model object behind this carrier, so these tests exercise the face set alone.
    lobject* getObject() override { return nullptr; }
    void setFacesValid(bool valid) override
    {
        if (!valid) {
            // Marking the faces invalid also empties the set, so that outdated faces do not stay
            // attached until the next build; marking them valid leaves the set as it is.
            clearFaces();
        }
        storeFacesValid(valid);
    }
};

TEST(FaceObjectTest, ACopyJoinsItsOwnersSetAndDestroyingItLeavesOne)
{
    Holder owner;
    Face face(3);
    face.setOwner(&owner);
    ASSERT_EQ(owner.getFaces().size(), 1u);
    {
        // The copy constructor enters the new face in the owner's set, which is keyed by address,
        // so the copy counts separately from the face it was made from. Its destructor takes out
        // only its own entry.
        const Face copy(face);
        EXPECT_EQ(copy.getOwner(), &owner);
        EXPECT_EQ(owner.getFaces().size(), 2u);
        EXPECT_EQ(owner.getFaces().count(const_cast<Face*>(&copy)), 1u);
    }
    EXPECT_EQ(owner.getFaces().size(), 1u);
    EXPECT_EQ(owner.getFaces().count(&face), 1u);

    Holder other;
    Face assigned(4);
    assigned.setOwner(&other);
    // Assignment changes the set membership together with the geometry: the face leaves the set of
    // its former owner, joins the new one and goes from four vertices to three.
    assigned = face;
    EXPECT_EQ(assigned.getOwner(), &owner);
    EXPECT_TRUE(other.getFaces().empty()) << "assignment leaves the old owner";
    EXPECT_EQ(owner.getFaces().size(), 2u);
    EXPECT_EQ(assigned.getVertexCount(), 3);
}

TEST(FaceObjectTest, SettingTheSameOwnerInvalidatesNoListAndNullOnlyRemoves)
{
    Holder owner;
    Face face(3);
    face.setOwner(&owner);
    const std::shared_ptr<DisplayList> list = owner.getDisplayList(nullptr, 5);
    // The record is marked valid by hand so that the checks below can tell whether a call
    // invalidated it.
    list->valid = 1;
    face.setOwner(&owner);
    EXPECT_EQ(list->valid, 1) << "an unchanged owner touches no display list";
    EXPECT_EQ(owner.getFaces().size(), 1u);
    face.setOwner(nullptr);
    EXPECT_EQ(face.getOwner(), nullptr);
    EXPECT_TRUE(owner.getFaces().empty());
    EXPECT_EQ(list->valid, 0) << "the set changed";
}

TEST(FaceObjectTest, ClearedFacesStayInTheModelWithoutOwner)
{
    plan3D model(nullptr, nullptr);
    Holder owner;
    const Location3 square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Face* a = model.addPolygonFace(square, nullptr, 4, false, 3, 51, 0, &owner, false);
    Face* b = model.addPolygonFace(square, nullptr, 4, true, 3, 51, 0, &owner, false);
    // The set is first marked valid so that the later check proves that clearFaces itself
    // withdraws the mark.
    owner.setFacesValid(true);
    ASSERT_EQ(owner.getFaces().size(), 2u);
    owner.clearFaces();
    EXPECT_TRUE(owner.getFaces().empty());
    EXPECT_FALSE(owner.areFacesValid());
    ASSERT_EQ(model.getFaces().size(), 2u);
    EXPECT_EQ(model.getFaces()[0].get(), a);
    EXPECT_EQ(model.getFaces()[1].get(), b);
    // Both pointers still refer to living faces here, because the model keeps them after the owner
    // lets go. They must not be used after the purge below.
    EXPECT_EQ(a->getOwner(), nullptr);
    EXPECT_EQ(b->getOwner(), nullptr);
    // The next build's purge deletes them and leaves their slots empty.
    model.purgeOwnerlessFaces();
    ASSERT_EQ(model.getFaces().size(), 2u);
    EXPECT_EQ(model.getFaces()[0], nullptr);
}

// The face and the held record both outlive the owner, so its destructor has to clear their
// pointers back to it; otherwise both would refer to a destroyed object.
TEST(FaceObjectTest, DestroyingTheOwnerDetachesItsFacesAndKeepsHeldLists)
{
    Face face(3);
    std::shared_ptr<DisplayList> held;
    {
        Holder owner;
        face.setOwner(&owner);
        held = owner.getDisplayList(nullptr, 2);
        EXPECT_EQ(owner.getDisplayList(nullptr, 2), held) << "one record per window and key";
        EXPECT_NE(owner.getDisplayList(nullptr, 3), held);
        EXPECT_EQ(held->holder, &owner);
        EXPECT_EQ(held->name, 0u);
    }
    EXPECT_EQ(face.getOwner(), nullptr);
    EXPECT_EQ(held->holder, nullptr);

    Holder owner;
    const std::shared_ptr<DisplayList> dropped = owner.getDisplayList(nullptr, 1);
    // The owner gives up its share of the record, but the shared pointer held here keeps it alive,
    // so its cleared holder can still be read.
    owner.dropDisplayList(dropped.get());
    EXPECT_EQ(dropped->holder, nullptr);
    EXPECT_TRUE(owner.getDisplayLists().empty());
}

TEST(FaceObjectTest, ACopiedObjectSharesNoFaces)
{
    Holder owner;
    Face face(3);
    face.setOwner(&owner);
    // A face has a single owner, so copying the carrier cannot share the set: the face stays with
    // the first carrier and the copy starts empty.
    const Holder copy(owner);
    EXPECT_TRUE(copy.getFaces().empty());
    EXPECT_FALSE(copy.areFacesValid());
}

TEST(FaceObjectTest, CopiedAttributesTakeTheOwnerButNotTheGeometry)
{
    Holder owner;
    Face source(3);
    source.getVertices() = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    source.mKind = 51;
    source.mObjectNumber = 9;
    source.mPartIndex = 2;
    source.mMaterialIndex = 17;
    source.mMaterialPart = 4;
    source.mSurfaceIndex = 3;
    source.mFloor = 2;
    source.setFlag(Face::kOwnMaterial, 1);
    source.setFlag(Face::kCutPiece, 1);
    source.setFlag(Face::kHiddenFiltered, 1);
    source.setOwner(&owner);
    Face target(4);
    // Taking over the owner also enters the target in the owner's set, which then holds two faces,
    // while the target keeps its own four vertices.
    target.copyAttributes(source);
    EXPECT_EQ(target.mKind, 51);
    EXPECT_EQ(target.mObjectNumber, 9);
    EXPECT_EQ(target.mPartIndex, 2);
    EXPECT_EQ(target.mMaterialIndex, 17);
    EXPECT_EQ(target.mMaterialPart, 4);
    EXPECT_EQ(target.mSurfaceIndex, 3);
    EXPECT_EQ(target.mFloor, 2);
    EXPECT_TRUE(target.hasFlag(Face::kOwnMaterial));
    EXPECT_TRUE(target.hasFlag(Face::kHiddenFiltered));
    EXPECT_FALSE(target.hasFlag(Face::kCutPiece)) << "piece flags are not attributes";
    EXPECT_EQ(target.getOwner(), &owner);
    EXPECT_EQ(target.getVertexCount(), 4);
    EXPECT_EQ(owner.getFaces().size(), 2u);
}

TEST(FaceObjectTest, TheMaterialIndexWithoutTheOwnMaterialFlagIsTheFacesOwn)
{
    genPlanInfo defaults(nullptr);
    Face face(3);
    // A new face starts with the 16-bit value 0x8000, which is -32768. The cast is needed because
    // the plain literal is the positive number 32768 and would not compare equal.
    EXPECT_EQ(face.getMaterialIndex(&defaults), int16_t(0x8000));
    EXPECT_EQ(face.getMaterialIndex(nullptr), int16_t(0x8000));
    face.mMaterialIndex = 12;
    EXPECT_EQ(face.getMaterialIndex(&defaults), 12);
    // Without this flag the plan settings are not needed and may be null. With it, a null pointer
    // is reported and gives -1, while valid settings give the face's own index 12 here, since the
    // face belongs to no owner whose materials could be looked up.
    face.setFlag(Face::kOwnMaterial, 1);
    const testing_support::ReportWatch watch;
    EXPECT_EQ(face.getMaterialIndex(nullptr), -1) << "no plan settings";
    EXPECT_EQ(watch.count("gInfo != NULL"), 1);
    EXPECT_EQ(face.getMaterialIndex(&defaults), 12) << "an owner without a material list";
}

} // namespace
