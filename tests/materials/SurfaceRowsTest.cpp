// Rows of surface materials: the count of units a material needs over an
// area, the unit it is counted in, its size text and what a missing material
// gives.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "foundation/Units.h"
#include "materials/MatMgr.h"
#include "materials/matDesc.h"
#include "materials/matIO.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "shape/ManufacturerTable.h"
#include "shell/AppPaths.h"

using testing_support::ReportWatch;

namespace {

constexpr int32_t kSurfaceRowsMasonry = 4;

struct Unit {
    uint8_t type = matDesc::kTypeArea;
    int16_t length = 0;
    int16_t height = 0;
    int16_t joint = 0;
    int16_t thickness = 0;
};

matDesc materialOf(const Unit& unit, const std::string& name = "Red Brick", int16_t number = 17)
{
    matDesc material;
    material.setName(name);
    material.setNumber(number);
    material.setMaterialType(unit.type);
    material.setUnitLength(unit.length);
    material.setUnitHeight(unit.height);
    material.setJoint(unit.joint);
    material.setUnitThickness(unit.thickness);
    return material;
}

const matRecord& onlyRow(const matList& list, int32_t category = kSurfaceRowsMasonry)
{
    EXPECT_EQ(list.rows(category).size(), 1u);
    static const matRecord none;
    return list.rows(category).empty() ? none : list.rows(category).front();
}

} // namespace

// Counts of the unit materials, each worked out by hand from the unit sizes
// (sixteenths of an inch) and the area (square inches).
TEST(SurfaceRows, CountsUnitsByMaterialType)
{
    struct Case {
        const char* what;
        Unit unit;
        double area;
        double depth;
        int32_t count;
        int8_t unitType;
    };
    const std::vector<Case> cases = {
        // (8 + 3/8) x (2 1/4 + 3/8) inches a brick with its joint.
        {"brick", {1, 128, 36, 6, 56}, 4396.875, 0.0, 200, 0},
        {"tile", {8, 192, 192, 0, 8}, 1440.0, 0.0, 10, 0},
        // Without a unit size the area itself is the count.
        {"brick without size", {1, 0, 36, 0, 56}, 4396.875, 0.0, 4397, 0},
        // Shingles lap: only their exposure counts, not the joint.
        {"shingles", {9, 152, 80, 8, 8}, 500.0, 0.0, 10, 0},
        {"strip", {2, 40, 0, 8, 0}, 120.0, 0.0, 40, 11},
        {"strip without size", {2, 0, 0, 0, 0}, 3.0, 0.0, 48, 11},
        {"sheet", {3, 768, 1536, 0, 8}, 4608.0, 0.0, 4, matRecord::kUnitQuarters},
        // A volume in cubic feet: 1728 square inches 12 inches deep.
        {"volume", {6, 0, 0, 0, 0}, 1728.0, 12.0, 12, 7},
        // 12 x 16 ft, 4 inches deep: 237 hundredths of a cubic yard.
        {"concrete", {7, 0, 0, 0, 0}, 27648.0, 4.0, 237, 8},
        {"earth", {17, 0, 0, 0, 0}, 27648.0, 4.0, 237, 8},
        {"octagon", {13, 64, 0, 0, 0}, 466.27417, 0.0, 10, 0},
        {"hexagon", {14, 64, 0, 0, 0}, 415.692193, 0.0, 10, 0},
        {"parquet", {15, 96, 96, 0, 0}, 360.0, 0.0, 10, 0},
        {"area", {5, 0, 0, 0, 0}, 1440.0, 0.0, 10, 5},
        {"flooring", {10, 0, 0, 0, 0}, 1440.0, 0.0, 10, 5},
        {"textured", {16, 0, 0, 0, 0}, 1440.0, 0.0, 10, 5},
        {"stars", {18, 0, 0, 0, 0}, 1440.0, 0.0, 10, 5},
        {"type 19", {19, 0, 0, 0, 0}, 1500.0, 0.0, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        matList list;
        const matDesc material = materialOf(c.unit);
        EXPECT_EQ(list.addSurfaceRow(kSurfaceRowsMasonry, 30, &material, c.area, 0.0, c.depth, ""), matList::kAppended);
        const matRecord& row = onlyRow(list);
        EXPECT_EQ(row.getCount(), c.count);
        EXPECT_EQ(row.getUnitType(), c.unitType);
        EXPECT_EQ(row.getItemNumber(), 30);
        EXPECT_EQ(row.getItemVariant(), 17);
        EXPECT_EQ(row.getDescription(), "Red Brick");
    }
}

TEST(SurfaceRows, MetricVolumesAndSheets)
{
    UnitSystemGuard metric(true);
    matList list;
    // 1 square metre 10 cm deep: 10 hundredths of a cubic metre.
    const matDesc volume = materialOf({6, 0, 0, 0, 0}, "Gravel", 3);
    list.addSurfaceRow(kSurfaceRowsMasonry, 1, &volume, 10000.0, 0.0, 10.0, "");
    // A sheet of 1220 x 2440 mm over 29768 square centimetres: 4 quarters.
    const matDesc sheet = materialOf({3, 1220, 2440, 0, 12}, "Board", 4);
    list.addSurfaceRow(kSurfaceRowsMasonry, 2, &sheet, 29768.0, 0.0, 0.0, "");
    ASSERT_EQ(list.rows(kSurfaceRowsMasonry).size(), 2u);
    EXPECT_EQ(list.rows(kSurfaceRowsMasonry)[0].getCount(), 10);
    EXPECT_EQ(list.rows(kSurfaceRowsMasonry)[0].getUnitType(), 8);
    EXPECT_EQ(list.rows(kSurfaceRowsMasonry)[1].getCount(), 4);
    EXPECT_EQ(list.rows(kSurfaceRowsMasonry)[1].getSize(), "1220x2440 12 mm");
}

TEST(SurfaceRows, FramingAndGapsGiveNoRow)
{
    for (const uint8_t type : {uint8_t{0}, uint8_t{4}, uint8_t{20}, uint8_t{33}}) {
        matList list;
        const matDesc material = materialOf({type, 128, 36, 6, 56});
        EXPECT_EQ(list.addSurfaceRow(kSurfaceRowsMasonry, 30, &material, 1000.0, 0.0, 4.0, ""), matList::kNotAdded);
        EXPECT_EQ(list.rowCount(), 0u) << int{type};
    }
}

TEST(SurfaceRows, SizeTexts)
{
    struct Case {
        const char* what;
        Unit unit;
        double hint;
        const char* size;
    };
    const std::vector<Case> cases = {
        {"brick takes its thickness", {1, 128, 36, 6, 56}, 0.0, "8\" x 2 1/4\" x 3 1/2\""},
        {"brick takes the hint", {1, 128, 36, 6, 56}, 64.0, "8\" x 2 1/4\" x 4\""},
        {"shingles always their thickness", {9, 160, 80, 0, 8}, 64.0, "10\" x 5\" x 1/2\""},
        {"strip", {2, 40, 0, 8, 0}, 0.0, "2 1/2\""},
        {"sheet in feet", {3, 768, 1536, 0, 8}, 0.0, "4'x8' 1/2\""},
        // Both sides below 2 feet: inches, marked as inches.
        {"small sheet", {3, 256, 320, 0, 8}, 0.0, "16\"x20\" 1/2\""},
        // One side of 2 feet keeps the size in feet.
        {"narrow sheet", {3, 256, 384, 0, 8}, 0.0, "1'x2' 1/2\""},
        {"area without a thickness", {5, 0, 0, 0, 0}, 0.0, ""},
        {"area with one", {5, 0, 0, 0, 0}, 8.0, "1/2\""},
        {"type 19 as area", {19, 0, 0, 0, 0}, 8.0, "1/2\""},
        {"concrete", {7, 0, 0, 0, 0}, 64.0, "4\" thick"},
        {"parquet", {15, 96, 96, 0, 12}, 0.0, "6\" x 3/4\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        matList list;
        const matDesc material = materialOf(c.unit);
        list.addSurfaceRow(kSurfaceRowsMasonry, 30, &material, 1440.0, c.hint, 1.0, "");
        EXPECT_EQ(onlyRow(list).getSize(), c.size);
    }
}

TEST(SurfaceRows, QuarterSheetsShowWholeSheets)
{
    matList list;
    const matDesc sheet = materialOf({3, 768, 1536, 0, 8}, "Plywood");
    list.addSurfaceRow(kSurfaceRowsMasonry, 30, &sheet, 4608.0, 0.0, 0.0, "");
    EXPECT_EQ(onlyRow(list).getCount(), 4);
    EXPECT_DOUBLE_EQ(onlyRow(list).displayCount(), 1.0);
}

TEST(SurfaceRows, NamedRowsAndTheManufacturer)
{
    ManufacturerTable::instance().setRecord(9101, ManufacturerRecord{.name = "Kiln Works", .materialLock = false});
    matDesc material = materialOf({1, 128, 36, 6, 56});
    material.setManufacturerRef(9101);
    matList list;
    list.addSurfaceRow(kSurfaceRowsMasonry, 30, &material, 4396.875, 0.0, 0.0, "Wall");
    EXPECT_EQ(onlyRow(list).getDescription(), "Wall - red brick");
    EXPECT_EQ(onlyRow(list).getManufacturer(), "Kiln Works");
}

// A subtracted area (negative) lowers the row it merges with, for area
// materials and sheets; unit materials never go below what was added.
TEST(SurfaceRows, NegativeAreasLowerTheMergedRow)
{
    {
        matList list;
        const matDesc paint = materialOf({5, 0, 0, 0, 0}, "Paint");
        list.addSurfaceRow(kSurfaceRowsMasonry, 30, &paint, 1440.0, 0.0, 0.0, "");
        list.addSurfaceRow(kSurfaceRowsMasonry, 30, &paint, -288.0, 0.0, 0.0, "");
        EXPECT_EQ(onlyRow(list).getCount(), 8);
    }
    {
        matList list;
        const matDesc sheet = materialOf({3, 768, 1536, 0, 8}, "Plywood");
        list.addSurfaceRow(kSurfaceRowsMasonry, 30, &sheet, 4608.0 * 2, 0.0, 0.0, "");
        list.addSurfaceRow(kSurfaceRowsMasonry, 30, &sheet, -4608.0, 0.0, 0.0, "");
        EXPECT_EQ(onlyRow(list).getCount(), 4);
    }
    {
        // Nothing to count makes no row.
        matList list;
        const matDesc paint = materialOf({5, 0, 0, 0, 0}, "Paint");
        EXPECT_EQ(list.addSurfaceRow(kSurfaceRowsMasonry, 30, &paint, 0.0, 0.0, 0.0, ""), matList::kNotAdded);
        EXPECT_EQ(list.rowCount(), 0u);
    }
}

TEST(SurfaceRows, MissingMaterialIsNamedAndReported)
{
    ReportWatch watch;
    matList list;
    EXPECT_EQ(list.addSurfaceRow(kSurfaceRowsMasonry, 30, nullptr, 12.6, 0.0, 0.0, "Fireplace"), matList::kAppended);
    EXPECT_EQ(list.addUnknownMaterialRow(kSurfaceRowsMasonry, 31, 2.0, ""), matList::kAppended);
    ASSERT_EQ(list.rows(kSurfaceRowsMasonry).size(), 2u);
    EXPECT_EQ(list.rows(kSurfaceRowsMasonry)[0].getDescription(), "Unknown Material ( Fireplace ) ");
    EXPECT_EQ(list.rows(kSurfaceRowsMasonry)[0].getCount(), 13);
    EXPECT_EQ(list.rows(kSurfaceRowsMasonry)[0].getItemNumber(), 30);
    EXPECT_EQ(list.rows(kSurfaceRowsMasonry)[1].getDescription(), "Unknown Material ( unknown object ) ");
    EXPECT_EQ(watch.countCode(static_cast<int>(matList::kUnknownMaterial)), 2);
}

// The size formats are read from the data file open at the time: one
// without them leaves sizes empty but counts the same.
TEST(SurfaceRows, SizesFollowTheDataFile)
{
    const std::string old = getProgramFolder();
    const auto folder = testing_support::makeTempFolder("surface-rows");
    testing_support::writeFile(folder / "material.dat", "UNITTEXT\nEA,LF,SF,SY,CY,CF,BF,LB,GAL\n");
    const matDesc brick = materialOf({1, 128, 36, 6, 56});
    {
        matList list;
        list.addSurfaceRow(kSurfaceRowsMasonry, 30, &brick, 4396.875, 0.0, 0.0, "");
        EXPECT_FALSE(onlyRow(list).getSize().empty());
    }
    setProgramFolder(folder.string());
    {
        matList list;
        list.addSurfaceRow(kSurfaceRowsMasonry, 30, &brick, 4396.875, 0.0, 0.0, "");
        EXPECT_EQ(onlyRow(list).getSize(), "");
        EXPECT_EQ(onlyRow(list).getCount(), 200);
    }
    setProgramFolder(old);
    {
        matList list;
        list.addSurfaceRow(kSurfaceRowsMasonry, 30, &brick, 4396.875, 0.0, 0.0, "");
        EXPECT_FALSE(onlyRow(list).getSize().empty());
    }
    EXPECT_EQ(MatMgr::getDataFileUses(), 0);
}

TEST(SurfaceRows, ShippedFileHoldsEveryTypesFormat)
{
    for (const char* name : {"WALLDIMEN", "WALLDIMENM"}) {
        std::vector<std::string> formats;
        ASSERT_GE(readMatFileItem(name, 19, formats, false), 0);
        for (const size_t type : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
            EXPECT_NE(formats[type].find('%'), std::string::npos) << name << " " << type;
        }
        EXPECT_EQ(formats[0], "");
        EXPECT_EQ(formats[4], "");
    }
}
