// The moldings of extruded objects: bounds, row kinds and sizes, storage.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/MatDataFolder.h"
#include "common/ByteBuilder.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "materials/MatMgr.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "shape/ExtrusionObject.h"
#include "shape/moldingObject.h"

namespace {

using testing_support::ByteBuilder;

class RunOf12 : public ExtrusionObject {
public:
    double getMoldingRunLength() const override { return 12.4; }
    void moveToPlan(plan*, plan*) override {}
    void joinPlan(plan*) override {}
};

moldingObject* molding(double elevation, double height, int16_t reference, uint8_t side, double projection)
{
    auto* m = new moldingObject(nullptr);
    m->setElevation(elevation);
    m->setHeight(height);
    m->setElevationReference(reference);
    m->setSideFlag(side);
    m->setProjection(projection);
    return m;
}

} // namespace

TEST(ExtrusionObjectBounds, NoneAllZeroAndReferencesPlaceTheMolding)
{
    RunOf12 none;
    none.updateMoldingBounds();
    EXPECT_TRUE(none.areBoundsCurrent());
    EXPECT_EQ(none.getInnerProjection(), 0.0);
    EXPECT_EQ(none.getOuterProjection(), 0.0);
    EXPECT_EQ(none.getMoldingTop(), 0.0);
    EXPECT_EQ(none.getMoldingBottom(), 0.0);

    RunOf12 object;
    // Elevation 10 as the bottom: from 10 up to 14.
    object.addMolding(molding(10.0, 4.0, 1, 1, 0.75));
    // Elevation 3 as the top: from 1 up to 3.
    object.addMolding(molding(3.0, 2.0, 0, 0, 1.5));
    object.updateMoldingBounds();
    EXPECT_EQ(object.getMoldingTop(), 14.0);
    EXPECT_EQ(object.getMoldingBottom(), 1.0);
    EXPECT_EQ(object.getInnerProjection(), 0.75);
    EXPECT_EQ(object.getOuterProjection(), 1.5);
    EXPECT_EQ(object.countMoldings(), 2);
    // Handing out the array makes the bounds stale.
    object.getMoldings();
    EXPECT_FALSE(object.areBoundsCurrent());
    object.toggleMoldingSides();
    object.updateMoldingBounds();
    EXPECT_EQ(object.getInnerProjection(), 1.5);
    EXPECT_EQ(object.getOuterProjection(), 0.75);
    // Copies hold clones.
    RunOf12 copy(object);
    EXPECT_EQ(copy.countMoldings(), 2);
    EXPECT_NE(copy.getMoldingAt(0), object.getMoldingAt(0));
    EXPECT_EQ(copy.getMoldingAt(0)->getHeight(), 4.0);
    EXPECT_EQ(copy.getMoldingAt(-1), nullptr);
    EXPECT_EQ(copy.getMoldingAt(2), nullptr);
}

// Every molding kind an owner gives its moldings (none, base, chair rail,
// crown, handrail, gutter) finds its row's item in the program's data file.
TEST(ExtrusionObjectRows, EveryMoldingKindHasItsItemInTheDataFile)
{
    RunOf12 object;
    for (const int16_t kind : {-1, 0, 1, 2, 3, 5}) {
        SCOPED_TRACE(kind);
        matRecord row;
        moldingObject molding(nullptr);
        molding.setIndex(kind);
        object.setMaterialRowKind(row, molding);
        EXPECT_FALSE(row.getDescription().empty());
        EXPECT_EQ(row.getDescription().find("Cannot find"), std::string::npos) << row.getDescription();
    }
}

TEST(ExtrusionObjectRows, KindsAndSizes)
{
    RunOf12 object;
    matRecord row;
    moldingObject plain(nullptr);
    EXPECT_EQ(object.setMaterialRowKind(row, plain), 16);
    EXPECT_EQ(row.getItemNumber(), 100);
    plain.setIndex(0);
    object.setMaterialRowKind(row, plain);
    EXPECT_EQ(row.getItemNumber(), 110);
    plain.setIndex(2);
    object.setMaterialRowKind(row, plain);
    EXPECT_EQ(row.getItemNumber(), 130);

    ASSERT_EQ(gUseMetric, 0);
    EXPECT_EQ(ExtrusionObject::moldingRowSize(4.5), 6) << "72 sixteenths give 5, shown as 6";
    EXPECT_EQ(ExtrusionObject::moldingRowSize(3.4), 3) << "54 sixteenths";
    EXPECT_EQ(ExtrusionObject::moldingRowSize(5.5), 6) << "88 sixteenths";
    EXPECT_EQ(ExtrusionObject::moldingRowSize(6.5), 7);
    {
        UnitSystemGuard metric(true);
        EXPECT_EQ(ExtrusionObject::moldingRowSize(4.5), 45) << "metric sizes stay in divisions";
    }
}

TEST(ExtrusionObjectRows, EachMoldingIsARowWhoseSizeTextOnlyTakesItsOneInteger)
{
    // The trim items of a data file: an integer pattern, and two patterns
    // that would read what the row does not give (shown as they stand).
    testing_support::DataFolderGuard data("UNITTEXT\n"
                                          "EA,LF,SF,SY,CY,CF,BF,LB,GAL\n"
                                          "\n"
                                          "UNITTEXTM\n"
                                          "EA,M,M2,M2,M3,M3,M3,KG,L\n"
                                          "\n"
                                          "ITEM\n"
                                          "T\n"
                                          "3\n"
                                          "100 Molding,%d in\n"
                                          "110 Crown,%d%n\n"
                                          "120 Base,%s wide\n");
    ASSERT_EQ(gUseMetric, 0);
    RunOf12 object;
    struct Case {
        int16_t index;
        double height;
        int32_t item;
        const char* description;
        const char* size;
    };
    const std::vector<Case> cases{
        {-1, 4.5, 100, "Molding", "6 in"},
        {0, 3.4, 110, "Crown", "%d%n"},
        {1, 2.0, 120, "Base", "%s wide"},
    };
    for (const Case& c : cases) {
        moldingObject* m = molding(0.0, c.height, 0, 0, 0.5);
        m->setIndex(c.index);
        object.addMolding(m);
    }
    matList list;
    object.addMaterialListItems(list);
    EXPECT_EQ(MatMgr::getDataFileUses(), 0) << "the data file is closed again";
    const std::vector<matRecord>& rows = list.rows(16);
    ASSERT_EQ(rows.size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const matRecord* row = nullptr;
        for (const matRecord& r : rows) {
            row = r.getItemNumber() == c.item ? &r : row;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getDescription(), c.description);
        EXPECT_EQ(row->getSize(), c.size);
        EXPECT_EQ(row->getUnitType(), 11);
        EXPECT_EQ(row->getCount(), 12) << "the run length, rounded";
    }
}

TEST(ExtrusionObjectStorage, RoundTripOldLayoutAndDamagedCounts)
{
    RunOf12 object;
    object.addMolding(molding(1.0, 2.0, 1, 1, 0.5));
    object.getMoldings().setAt(2, molding(5.0, 1.0, 0, 0, 0.25));
    memoryBufferIOStream out;
    object.writeMoldingList(out);
    const std::vector<uint8_t> bytes = out.bytes();

    RunOf12 back;
    memoryBufferIOStream in(bytes);
    back.readMoldingList(in);
    EXPECT_EQ(back.countMoldings(), 2);
    EXPECT_NE(back.getMoldingAt(0), nullptr);
    EXPECT_EQ(back.getMoldingAt(1), nullptr);
    EXPECT_NE(back.getMoldingAt(2), nullptr);

    // Before the molding list existed nothing is read and the array stays.
    RunOf12 older;
    older.addMolding(molding(1.0, 2.0, 1, 1, 0.5));
    memoryBufferIOStream at557(bytes);
    at557.setVersion(kVersionExtrusionMoldings - 1);
    older.readMoldingList(at557);
    EXPECT_EQ(older.countMoldings(), 1);
    EXPECT_EQ(at557.tell(), 0u);

    // A slot count beyond what the record holds is refused; nothing is lost.
    std::vector<uint8_t> damaged = bytes;
    const int32_t huge = 100000;
    std::memcpy(damaged.data(), &huge, 4);
    memoryBufferIOStream bad(damaged);
    EXPECT_THROW(older.readMoldingList(bad), baseIOStream::exception);
    EXPECT_EQ(older.countMoldings(), 1);
    EXPECT_NE(older.getMoldingAt(0), nullptr);

    // The older list layout: a count, then the tagged moldings in order.
    std::vector<uint8_t> list;
    const int32_t two = 2;
    list.insert(list.end(), reinterpret_cast<const uint8_t*>(&two), reinterpret_cast<const uint8_t*>(&two) + 4);
    memoryBufferIOStream one;
    RunOf12 single;
    single.addMolding(molding(1.0, 2.0, 1, 1, 0.5));
    single.writeMoldingList(one);
    // The written form is count, presence, tagged molding: take the
    // molding's tag and give it the body of a molding of that version (the
    // three sizes, reference, kind, inside flag, material number and no
    // profile).
    constexpr size_t kNewestBody = 3 * 8 + 2 + 2 + 1 + 1 + 1;
    std::vector<uint8_t> tagged(one.bytes().begin() + 5, one.bytes().end() - long(kNewestBody));
    const std::vector<uint8_t> body = ByteBuilder().f64(0.5).f64(2.0).f64(1.0).i16(1).i16(-1).u8(1).i16(3).u8(0).get();
    tagged.insert(tagged.end(), body.begin(), body.end());
    list.insert(list.end(), tagged.begin(), tagged.end());
    list.insert(list.end(), tagged.begin(), tagged.end());
    memoryBufferIOStream legacy(list);
    legacy.setVersion(kVersionMoldingSparseArray - 1);
    RunOf12 fromList;
    fromList.readMoldingList(legacy);
    EXPECT_EQ(fromList.countMoldings(), 2);
    ASSERT_NE(fromList.getMoldingAt(1), nullptr);
    EXPECT_DOUBLE_EQ(fromList.getMoldingAt(1)->getHeight(), 2.0);
    EXPECT_DOUBLE_EQ(fromList.getMoldingAt(1)->getElevation(), 1.0);
    EXPECT_EQ(legacy.remaining(), 0u);
}
