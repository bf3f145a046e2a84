// Calculating a plan's materials list: which floors are collected, the floor
// each row is filed under, what happens without a data file or when an
// object's counting fails, and handing the list to its window.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExportLines.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/plan.h"
#include "materials/MatMgr.h"
#include "materials/matDesc.h"
#include "materials/matList.h"
#include "model/lobject.h"
#include "shell/AppPaths.h"

using testing_support::HookGuard;
using testing_support::ReportWatch;

namespace {

constexpr int32_t kFlooring = 11;
constexpr int32_t kMasonry = 4;
constexpr int32_t kSubfloor = 5;

// An object of a floor that counts one surface material over its area.
class SurfaceProbe : public lobject {
public:
    SurfaceProbe(uint8_t type, double area, int32_t category, int32_t item)
        : mArea(area), mCategory(category), mItem(item)
    {
        mMaterial.setName("Oak");
        mMaterial.setNumber(5);
        mMaterial.setMaterialType(type);
    }
    void addMaterialListItems(matList& list) override
    {
        if (mThrows) {
            throw std::runtime_error("counting failed");
        }
        list.addSurfaceRow(mCategory, mItem, &mMaterial, mArea, 0.0, 0.0, "");
    }
    lobject* clone() const override { return new SurfaceProbe(*this); }
    void unit(int16_t length, int16_t height, int16_t joint, int16_t thickness)
    {
        mMaterial.setUnitLength(length);
        mMaterial.setUnitHeight(height);
        mMaterial.setJoint(joint);
        mMaterial.setUnitThickness(thickness);
    }
    bool mThrows = false;

private:
    matDesc mMaterial;
    double mArea;
    int32_t mCategory;
    int32_t mItem;
};

// A document of three floors (0 to 2); each of floors 1 and 2 holds one
// object counting 10 square feet of flooring.
class Calculation : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int32_t floor = 0; floor < 3; ++floor) {
            mDocument.setFloorPlan(floor, std::make_unique<plan>(&mDocument));
        }
        for (int32_t floor = 1; floor < 3; ++floor) {
            mDocument.getFloorPlan(floor)->getAnnotationList().push_back(
                new SurfaceProbe(matDesc::kTypeArea, 1440.0, kFlooring, 40));
        }
    }
    void TearDown() override
    {
        EXPECT_EQ(MatMgr::getDataFileUses(), 0);
        EXPECT_EQ(getCollectingFloor(), -1);
    }

    Document mDocument;
};

} // namespace

TEST_F(Calculation, OneFloorFilesItsRowsUnderItsNumber)
{
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.calculate(nullptr, mDocument.getFloorPlan(2), nullptr, false);
    ASSERT_EQ(list.rows(kFlooring).size(), 1u);
    EXPECT_EQ(list.rows(kFlooring)[0].getCount(), 10);
    EXPECT_EQ(list.rows(kFlooring)[0].getFloor(), 2);
    EXPECT_EQ(list.getCollectedPlan(), nullptr);
}

TEST_F(Calculation, AllFloorsMergeOnlyWithinAFloorWhileFloorShows)
{
    {
        matList list(matColumnSet::reportDefaults(), &mDocument, false);
        ASSERT_FALSE(list.isFloorHidden());
        list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, true);
        ASSERT_EQ(list.rows(kFlooring).size(), 2u);
        EXPECT_EQ(list.rows(kFlooring)[0].getFloor(), 1);
        EXPECT_EQ(list.rows(kFlooring)[1].getFloor(), 2);
        EXPECT_EQ(list.rows(kFlooring)[0].getCount(), 10);
        EXPECT_EQ(list.rows(kFlooring)[1].getCount(), 10);
    }
    {
        matColumnSet columns = matColumnSet::reportDefaults();
        columns.columns()[matColumnSet::kColumnFloor].visible = false;
        matList list(columns, &mDocument, false);
        list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, true);
        ASSERT_EQ(list.rows(kFlooring).size(), 1u);
        EXPECT_EQ(list.rows(kFlooring)[0].getCount(), 20);
    }
}

// A second calculation counts afresh: rows stay, their counts do not add up.
TEST_F(Calculation, RecalculatingCountsAgain)
{
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, false);
    list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, false);
    ASSERT_EQ(list.rows(kFlooring).size(), 1u);
    EXPECT_EQ(list.rows(kFlooring)[0].getCount(), 10);
}

TEST_F(Calculation, WithoutADataFileTheListStaysEmpty)
{
    const std::string old = getProgramFolder();
    const auto folder = testing_support::makeTempFolder("no-material-data");
    setProgramFolder(folder.string());
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, true);
    setProgramFolder(old);
    EXPECT_EQ(list.rowCount(), 0u);
}

// An exception out of an object's counting leaves no floor number, plan or
// open data file behind.
TEST_F(Calculation, AFailingObjectLeavesNoStateBehind)
{
    auto* failing = new SurfaceProbe(matDesc::kTypeArea, 1440.0, kFlooring, 40);
    failing->mThrows = true;
    mDocument.getFloorPlan(1)->getAnnotationList().push_back(failing);
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    EXPECT_THROW(list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, false), std::runtime_error);
    EXPECT_EQ(list.getCollectedPlan(), nullptr);
}

TEST_F(Calculation, TheDocumentHandsTheListToItsWindow)
{
    mDocument.getFloorPlan(1)->getAnnotationList().push_back(new SurfaceProbe(1, 4396.875, kMasonry, 30));
    std::unique_ptr<matList> shown;
    {
        HookGuard opener(setMatListWindowOpener, [&](matList& list, Document* document, wxWindow*) {
            EXPECT_EQ(document, &mDocument);
            shown.reset(&list);
            return true;
        });
        mDocument.calculateMaterials(nullptr, mDocument.getFloorPlan(1), false);
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->hasWindow());
    EXPECT_EQ(shown->getDocument(), &mDocument);
    ASSERT_EQ(shown->rows(kFlooring).size(), 1u);
    EXPECT_EQ(shown->rows(kFlooring)[0].getCount(), 10);
    // The brick object has no unit size: its count is the area itself.
    ASSERT_EQ(shown->rows(kMasonry).size(), 1u);
    EXPECT_EQ(shown->rows(kMasonry)[0].getCount(), 4397);
}

// A floor with a brick face, a floor finish and subfloor sheets calculates to
// rows whose text export gives each row's floor, size, name, count and unit.
TEST_F(Calculation, TheCalculatedListExportsItsRows)
{
    plan& floor = *mDocument.getFloorPlan(2);
    auto* brick = new SurfaceProbe(1, 4396.875, kMasonry, 30);
    brick->unit(128, 36, 6, 56);
    floor.getAnnotationList().push_back(brick);
    auto* sheets = new SurfaceProbe(3, 4608.0 * 3, kSubfloor, 25);
    sheets->unit(768, 1536, 0, 12);
    floor.getAnnotationList().push_back(sheets);
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.calculate(nullptr, &floor, nullptr, false);

    matExportOptions options;
    options.noHeader = true;
    bool complete = false;
    const std::vector<std::vector<std::string>> lines = exportLines(list.exportText(options), complete);
    ASSERT_TRUE(complete);
    ASSERT_EQ(lines.size(), 3u);
    // ID, floor, size, description, count and unit, in category order: the
    // 12 quarter sheets show as 3 sheets, the area in its decimal form.
    const std::vector<std::vector<std::string>> expected = {
        {"M1", "2", "8\" x 2 1/4\" x 3 1/2\"", "Oak", "200", "EA"},
        {"SF1", "2", "4'x8' 3/4\"", "Oak", "3", "EA"},
        {"FL1", "2", "", "Oak", "10.000000", "CF"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_GE(lines[i].size(), 7u);
        const std::vector<std::string> shown = {lines[i][0], lines[i][1], lines[i][2],
                                                lines[i][3], lines[i][4], lines[i][6]};
        EXPECT_EQ(shown, expected[i]) << i;
    }
}

TEST_F(Calculation, AWindowThatCannotShowTheListIsReported)
{
    ReportWatch watch;
    int asked = 0;
    {
        HookGuard opener(setMatListWindowOpener, [&](matList&, Document*, wxWindow*) {
            ++asked;
            return false;
        });
        mDocument.calculateMaterials(nullptr, mDocument.getFloorPlan(1), true);
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(watch.countCode(272012035), 1);
}
