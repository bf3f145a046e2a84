// Molding cross-sections made from drawn outlines, the material rule of
// profiles, and the molding page's list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "document/SparsePtrArray.h"
#include "shape/MoldingProfile.h"
#include "shape/MoldingSymbol.h"
#include "shape/moldingObject.h"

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

// The molding page's list: numbered lines, and Delete closing the gap.
TEST(MoldingList, LinesAreNumberedFromOneAndDeleteClosesTheGap)
{
    SparsePtrArray<moldingObject*> list;
    const char* names[] = {"Cove", "Bead", "Ogee"};
    for (const char* name : names) {
        polyLineS outline;
        outline.setFromPoints({{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}}, false, true);
        auto* profile = new MoldingProfile(outline);
        profile->setProfileName(name);
        list.setAt(list.getFirstFree(), new moldingObject(profile));
    }
    EXPECT_EQ(moldingObject::listLines(list), (std::vector<std::string>{"1:  Cove", "2:  Bead", "3:  Ogee"}));

    EXPECT_EQ(moldingObject::deleteFromList(list, 1), 0);
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(moldingObject::listLines(list), (std::vector<std::string>{"1:  Cove", "2:  Ogee"}));
    // An empty slot changes nothing.
    EXPECT_EQ(moldingObject::deleteFromList(list, 5), 0);
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(moldingObject::deleteFromList(list, 0), 0);
    EXPECT_EQ(moldingObject::listLines(list), (std::vector<std::string>{"1:  Ogee"}));
    // The last one gone: no selection.
    EXPECT_EQ(moldingObject::deleteFromList(list, 0), -1);
    EXPECT_TRUE(moldingObject::listLines(list).empty());

    // A gap among the first slots is reported and gets no line; a molding
    // without cross-section lists its default name.
    SparsePtrArray<moldingObject*> gapped;
    auto* crown = new moldingObject(nullptr);
    crown->setIndex(2);
    gapped.setAt(1, crown);
    testing_support::ReportWatch watch(true);
    EXPECT_TRUE(moldingObject::listLines(gapped).empty());
    EXPECT_EQ(watch.added().size(), 1u);
    gapped.setAt(0, new moldingObject(nullptr));
    EXPECT_EQ(moldingObject::listLines(gapped), (std::vector<std::string>{"1:  ", "2:  Default Crown Molding"}));
    for (int32_t i = 0; i < gapped.size(); ++i) {
        delete gapped.getAt(i);
    }
}
