// Moldings and their cross-sections: names, comparisons, unit changes and
// records, older layouts included; profiles made from drawn outlines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad/polyLine.h"
#include "document/FileVersions.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "shape/MoldingProfile.h"
#include "shape/MoldingSymbol.h"
#include "shape/moldingObject.h"

namespace {

using object_test::FileLikeStream;

MoldingProfile* coveProfile(const std::string& name)
{
    polyLineS outline;
    outline.setFromPoints({{0.0, 0.0}, {0.75, 0.0}, {0.75, 3.5}, {0.0, 3.5}}, false, true);
    auto* profile = new MoldingProfile(outline);
    profile->setProfileName(name);
    return profile;
}

} // namespace

TEST(MoldingObject, WithoutACrossSectionItIsTheDefaultOfItsKind)
{
    const moldingObject plain(nullptr);
    EXPECT_EQ(plain.getProjection(), 0.0);
    EXPECT_EQ(plain.getHeight(), 0.0);
    EXPECT_EQ(plain.getIndex(), -1);
    EXPECT_EQ(plain.getSideFlag(), 1);
    EXPECT_EQ(plain.getName(), "");
    EXPECT_EQ(plain.getTypeName(), "Molding");
    EXPECT_EQ(plain.getGeometry(), nullptr);
    EXPECT_EQ(plain.getSymbol(0), nullptr);

    struct Case {
        int16_t kind;
        const char* name;
    };
    const Case cases[] = {{0, "Default Base Molding"}, {1, "Default Chair Rail"}, {2, "Default Crown Molding"},
                          {3, "Default Handrail"},     {5, "Default Gutter"},     {4, ""},
                          {-1, ""},                    {9, ""}};
    for (const Case& c : cases) {
        moldingObject molding(nullptr);
        molding.setIndex(c.kind);
        EXPECT_EQ(molding.getName(), c.name) << c.kind;
        EXPECT_EQ(molding.getTypeName(), *c.name != 0 ? std::string(c.name) : std::string("Molding")) << c.kind;
    }

    // With a cross-section: its name and its sizes.
    moldingObject cove(coveProfile("Cove"));
    cove.setIndex(2);
    EXPECT_EQ(cove.getName(), "Cove");
    EXPECT_EQ(cove.getTypeName(), "Cove");
    EXPECT_DOUBLE_EQ(cove.getProjection(), 0.75);
    EXPECT_DOUBLE_EQ(cove.getHeight(), 3.5);
}

TEST(MoldingObject, RecordReadsBackIdenticalWithItsCrossSection)
{
    moldingObject molding(coveProfile("Ogee"));
    molding.setElevation(6.25);
    molding.setElevationReference(1);
    molding.setIndex(1);
    molding.setSideFlag(0);
    molding.setByteA(1);
    static_cast<MoldingProfile*>(molding.getProfileSource())->setGeometryManufacturer(12);
    static_cast<MoldingProfile*>(molding.getProfileSource())->setMaterialNumber(0, 7);

    FileLikeStream out;
    molding.writeObject(out);
    const std::vector<uint8_t> bytes = out.bytes();
    FileLikeStream in(bytes);
    std::unique_ptr<lobject> read(readObject(in));
    EXPECT_EQ(in.tell(), bytes.size());
    auto* back = dynamic_cast<moldingObject*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isIdenticalTo(molding));
    EXPECT_EQ(back->getName(), "Ogee");
    EXPECT_EQ(back->getElevation(), 6.25);
    EXPECT_EQ(back->getByteA(), 1);
    const auto* profile = dynamic_cast<const MoldingProfile*>(back->getGeometry());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getMaterialNumber(0), 7);
    ASSERT_NE(profile->getGeometryManufacturer(), nullptr);
    EXPECT_EQ(profile->getGeometryManufacturer()->getId(), 12);
    EXPECT_DOUBLE_EQ(profile->getWidth(), 0.75);

    // Each stored field takes part in being identical.
    moldingObject other(*back);
    other.setByteA(0);
    EXPECT_FALSE(other.isIdenticalTo(molding));
    moldingObject otherKind(*back);
    otherKind.setIndex(3);
    EXPECT_FALSE(otherKind.isIdenticalTo(molding));
}

// Files before version 900 store the sizes in sixteenths of an inch.
TEST(MoldingObject, AnOldRecordReadsItsSizesInSixteenths)
{
    memoryBufferIOStream old;
    old.writeInt16(48); // width
    old.writeInt16(24); // height
    old.writeInt16(8);  // offset
    old.writeInt16(1);  // from the bottom
    old.writeInt16(2);  // crown molding
    old.writeUInt8(0);  // not inside
    old.writeInt16(static_cast<int16_t>(0x8000));
    old.writeUInt8(0); // no profile
    memoryBufferIOStream in(old.bytes());
    in.setVersion(850);
    moldingObject molding(nullptr);
    molding.read(in);
    EXPECT_EQ(in.tell(), old.bytes().size());
    EXPECT_EQ(molding.getProjection(), 3.0);
    EXPECT_EQ(molding.getHeight(), 1.5);
    EXPECT_EQ(molding.getElevation(), 0.5);
    EXPECT_EQ(molding.getElevationReference(), 1);
    EXPECT_EQ(molding.getIndex(), 2);
    EXPECT_EQ(molding.getSideFlag(), 0);
    EXPECT_EQ(molding.getName(), "Default Crown Molding");
}

TEST(MoldingObject, UnitChangesAndComparisons)
{
    moldingObject molding(coveProfile("Cove"));
    molding.setElevation(4.0);
    molding.convertUnits(false);
    EXPECT_DOUBLE_EQ(molding.getProjection(), 0.75 * 2.5);
    EXPECT_DOUBLE_EQ(molding.getHeight(), 3.5 * 2.5);
    EXPECT_DOUBLE_EQ(molding.getElevation(), 10.0);
    molding.convertUnits(true);
    EXPECT_DOUBLE_EQ(molding.getProjection(), 0.75);
    EXPECT_DOUBLE_EQ(molding.getHeight(), 3.5);
    EXPECT_DOUBLE_EQ(molding.getElevation(), 4.0);

    // Lists of several selected objects match when only the inside flags
    // differ; not when a size, the name or the length differs.
    const auto listOf = [](std::vector<moldingObject*> moldings) {
        auto list = std::make_unique<SparsePtrArray<moldingObject*>>();
        for (moldingObject* m : moldings) {
            list->setAt(list->getFirstFree(), m);
        }
        return list;
    };
    auto* inside = new moldingObject(coveProfile("Cove"));
    auto* outside = new moldingObject(coveProfile("Cove"));
    outside->setSideFlag(0);
    auto* raised = new moldingObject(coveProfile("Cove"));
    raised->setElevation(1.0);
    auto* renamed = new moldingObject(coveProfile("Bead"));
    auto one = listOf({inside});
    auto two = listOf({outside});
    auto three = listOf({raised});
    auto four = listOf({renamed});
    EXPECT_TRUE(moldingObject::moldingListsMatch(one.get(), two.get()));
    EXPECT_FALSE(moldingObject::moldingListsMatch(one.get(), three.get()));
    EXPECT_FALSE(moldingObject::moldingListsMatch(one.get(), four.get()));
    EXPECT_TRUE(moldingObject::moldingListsMatch(nullptr, nullptr));
    EXPECT_FALSE(moldingObject::moldingListsMatch(one.get(), nullptr));
    auto longer = listOf({new moldingObject(*inside), new moldingObject(*inside)});
    EXPECT_FALSE(moldingObject::moldingListsMatch(one.get(), longer.get()));
    EXPECT_TRUE(moldingObject::matches(nullptr, nullptr));
    EXPECT_FALSE(moldingObject::matches(inside, nullptr));
    for (auto* list : {one.get(), two.get(), three.get(), four.get(), longer.get()}) {
        for (int32_t i = 0; i < list->size(); ++i) {
            delete list->getAt(i);
        }
    }
}

TEST(MoldingProfile, ADrawnOutlineLosesItsHolesAndIsTurnedToTheProfilesSense)
{
    polyLineS outline;
    // Against the sense profiles keep: a negative signed area.
    outline.setFromPoints({{0.0, 0.0}, {1.0, 0.0}, {1.0, 2.0}, {0.0, 2.0}}, false, true);
    ASSERT_LT(outline.getSignedArea(), 0.0);
    auto* hole = new polyLineS;
    hole->setFromPoints({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.5}, {0.25, 0.5}}, false, true);
    ASSERT_TRUE(outline.addContained(hole, true));
    ASSERT_EQ(outline.countHoles(), 1);
    MoldingProfile profile(outline);
    EXPECT_EQ(profile.countHoles(), 0);
    EXPECT_GT(profile.getSignedArea(), 0.0);
    EXPECT_DOUBLE_EQ(profile.getWidth(), 1.0);
    EXPECT_DOUBLE_EQ(profile.getHeight(), 2.0);
    EXPECT_EQ(profile.getMaterialNumber(0), -3);

    MoldingProfile numbered;
    numbered.setMaterialNumber(0, 12);
    EXPECT_EQ(numbered.getMaterialNumber(0), 12);
    numbered.setMaterialNumber(0, static_cast<int16_t>(0x8000));
    EXPECT_EQ(numbered.getMaterialNumber(0), -3);

    // A symbol cross-section without a symbol is a unit square without a name.
    const MoldingSymbol empty;
    EXPECT_EQ(empty.getWidth(), 1.0);
    EXPECT_EQ(empty.getHeight(), 1.0);
    EXPECT_EQ(empty.getName(), "");
}
