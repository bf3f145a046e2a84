// Surveyed points read from text files in the twelve column layouts, the
// every-n and range filters, the origin and units, and the points and the
// terrain they make in a plan.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "HeightFloor.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "foundation/Units.h"
#include "shell/StringTable.h"
#include "terrain/TerrainImporter.h"

namespace terrain_tests {
namespace {

using TerrainSpace::ImportedPoint;
using TerrainSpace::PointFileLayout;
using TerrainSpace::TerrainImporter;

// Writes text as a file called name in the "point-files" temporary folder and returns its path for
// readFile. A failed write is a non-fatal failure, so the path is returned in either case.
std::string writeFile(const std::string& name, const std::string& text)
{
    const std::string path = (testing_support::makeTempFolder("point-files") / name).string();
    // Binary mode keeps the bytes as given. In text mode Windows would turn each "\n" into "\r\n",
    // and the cases that tell plain line ends from Windows ones would no longer differ.
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes what is still buffered, so the check below also catches a write that fails
    // only at the end, and the importer then opens a complete file.
    out.close();
    EXPECT_TRUE(out.good()) << path;
    return path;
}

// Finds a layout by the id of its name, which lets the cases below state a layout as one number.
// An unknown id fails the test but still returns the first layout, because a reference must refer
// to something.
const PointFileLayout& layoutNamed(int nameId)
{
    for (const PointFileLayout& layout : TerrainSpace::pointFileLayouts()) {
        if (layout.nameId == nameId) {
            return layout;
        }
    }
    ADD_FAILURE() << "no layout " << nameId;
    return TerrainSpace::pointFileLayouts().front();
}

TEST(PointFileLayouts, TheTwelveLayoutsAreListedInOrderWithTheirNames)
{
    const auto& layouts = TerrainSpace::pointFileLayouts();
    for (size_t i = 0; i < layouts.size(); ++i) {
        const PointFileLayout& layout = layouts[i];
        // The ids run without gaps from 6730, so index 4 is 6734 and the twelfth layout is 6741.
        // Reordering the list breaks this check and also changes which layout each id in the cases
        // below selects.
        EXPECT_EQ(layout.nameId, int(6730 + i));
        const std::string name = loadResourceString(layout.nameId);
        SCOPED_TRACE(name);
        // The name shown to the user is checked against the flags the reader goes by, so neither
        // can change alone. The rfind from position 0 can match only at the very start, which
        // makes it a "begins with" test for the number column.
        EXPECT_EQ(name.find("comma") != std::string::npos, layout.commaSeparated);
        EXPECT_EQ(name.rfind("# ", 0) == 0, layout.hasNumber);
        EXPECT_EQ(name.find("Description") != std::string::npos, layout.hasDescription);
        EXPECT_EQ(name.find("Y X") != std::string::npos, layout.yFirst);
    }
}

TEST(PointFiles, EachLayoutReadsItsFieldsAndFailsAtTheLineThatDoesNotFit)
{
    // The result is 0 for a file read to its end, otherwise the number of the line that failed,
    // counted from 1. Records read before that line are kept, so the last case expects result 5
    // together with 2 records. A layout without a number column gives number 0, and one with y
    // first is swapped on reading: "200 100 5" becomes x 100, y 200.
    const struct Case {
        int layout;
        const char* text;
        int32_t result;
        size_t records;
        ImportedPoint first;
    } cases[] = {
        {6734, "12, 1500.5, 2300, 98.2, oak tree\n", 0, 1, {12, 1500.5, 2300, 98.2, "oak tree"}},
        {6733, "12, 1500.5, 2300, 98.2, oak tree\n", 1, 0, {}},
        {6737, "200 100 5\n", 0, 1, {0, 100, 200, 5, ""}},
        {6730, "1.5e2 ,-3,\t4\n", 0, 1, {0, 150, -3, 4, ""}},
        // A field missing, a comma missing, a description missing.
        {6730, "1, 2\n", 1, 0, {}},
        {6732, "7 1, 2, 3\n", 1, 0, {}},
        {6735, "7 1 2 3   \n", 1, 0, {}},
        // What follows the last field of a layout without description is
        // not read.
        {6731, "1 2 3 rest of line\n", 0, 1, {0, 1, 2, 3, ""}},
        {6741, "9 20 10 3   well head  \n", 0, 1, {9, 10, 20, 3, "well head  "}},
        // Windows line ends read like plain ones, and so does a last line
        // without its end.
        {6734, "1, 2, 3, 4, post\r\n5, 6, 7, 8, gate\r\n", 0, 2, {1, 2, 3, 4, "post"}},
        {6731, "1 2 3\n4 5 6", 0, 2, {0, 1, 2, 3, ""}},
        // Blank lines count: the failure on the fifth line reports 5.
        {6731, "1 2 3\n   \n4 5 6\n\t\n7 x 9\n10 11 12\n", 5, 2, {0, 1, 2, 3, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new importer for each case keeps records of an earlier file out of the counts.
        TerrainImporter importer;
        const std::string path = writeFile("points.txt", c.text);
        EXPECT_EQ(importer.readFile(path, layoutNamed(c.layout)), c.result);
        // This has to stop the test on a mismatch, since front() on an empty list is undefined.
        ASSERT_EQ(importer.getRecords().size(), c.records);
        if (c.records > 0) {
            const ImportedPoint& got = importer.getRecords().front();
            EXPECT_EQ(got.number, c.first.number);
            EXPECT_DOUBLE_EQ(got.x, c.first.x);
            EXPECT_DOUBLE_EQ(got.y, c.first.y);
            EXPECT_DOUBLE_EQ(got.z, c.first.z);
            EXPECT_EQ(got.description, c.first.description);
        }
    }
}

TEST(PointFiles, AFileThatCannotBeOpenedIsReportedAndNoOverlongLineIsTaken)
{
    TerrainImporter importer;
    // The folder is made but the file is not, so only the opening can fail.
    const std::string missing = (testing_support::makeTempFolder("point-files") / "none.txt").string();
    {
        testing_support::ReportWatch watch;
        EXPECT_EQ(importer.readFile(missing, layoutNamed(6731)), TerrainImporter::kOpenFailed);
        EXPECT_EQ(watch.countCode(272015536), 1);
    }
    EXPECT_TRUE(importer.getRecords().empty());

    // A line past the longest a point file may hold stops the reading there,
    // the points before it kept.
    const std::string longLine = "1 2 3 " + std::string(TerrainImporter::kMaxLineLength, '7');
    // The second line is six characters over the limit: "1 2 3 " plus kMaxLineLength sevens.
    // Reading stops there with result 2, and the valid third line is never reached.
    const std::string path = writeFile("long.txt", "1 2 3\n" + longLine + "\n4 5 6\n");
    EXPECT_EQ(importer.readFile(path, layoutNamed(6731)), 2);
    EXPECT_EQ(importer.getRecords().size(), 1u);
    // Six characters plus kMaxLineLength - 6 sevens make exactly the limit, which is still
    // accepted. The file holds the line twice, once with a line end and once without, so the end
    // does not count towards the length.
    const std::string fits = "1 2 3 " + std::string(TerrainImporter::kMaxLineLength - 6, '7');
    EXPECT_EQ(importer.readFile(writeFile("fits.txt", fits + "\n" + fits), layoutNamed(6731)), 0);
    // The importer still held one point from the file before. A count of 2 and not 3 shows that
    // each reading replaces the earlier records.
    EXPECT_EQ(importer.getRecords().size(), 2u);
}

TEST(PointFiles, EveryNthRecordAndTheRangesOfTheValuesAsReadSelectThePoints)
{
    TerrainImporter importer;
    std::string text;
    for (int i = 0; i < 8; ++i) {
        // Record i has x = 10 * i, y = i and z = 100 + i, so a value found below tells which
        // record it came from.
        text += std::to_string(i * 10) + " " + std::to_string(i) + " " + std::to_string(100 + i) + "\n";
    }
    ASSERT_EQ(importer.readFile(writeFile("eight.txt", text), layoutNamed(6731)), 0);
    EXPECT_FALSE(importer.setEveryN(0)) << "every 0 would divide by nothing";
    EXPECT_EQ(importer.getEveryN(), 1u);
    ASSERT_TRUE(importer.setEveryN(3));
    std::vector<size_t> taken;
    for (size_t i = 0; i < importer.getRecords().size(); ++i) {
        // A copy is needed because acceptAndTransform changes the point it is given, while the
        // records must keep the values as read. The second argument is the record's index, which
        // decides the every-n choice: with 3, indexes 0, 3 and 6 pass.
        ImportedPoint point = importer.getRecords()[i];
        if (importer.acceptAndTransform(point, i)) {
            taken.push_back(i);
        }
    }
    EXPECT_EQ(taken, (std::vector<size_t>{0, 3, 6}));

    // The ranges compare the values as read, before the origin moves them.
    importer.setEveryN(1);
    importer.setTransform(1000, 1000, "", "", "", 1, 1, 1, 0);
    // The limits come as minimum and maximum for x, y and z, and both ends are included: x 20 and
    // z 104 still pass. If the origin were applied first, x would run from -1000 to -930 and
    // nothing would be taken.
    importer.setRanges(20, 50, 0, 100, 0, 104);
    const TerrainImporter::Bounds bounds = importer.getBounds();
    EXPECT_EQ(bounds.count, 3u) << "x 20, 30, 40 (50 has z 105)";
    EXPECT_DOUBLE_EQ(bounds.xMin, 20 - 1000);
    EXPECT_DOUBLE_EQ(bounds.xMax, 40 - 1000);
    EXPECT_DOUBLE_EQ(bounds.zMin, 102);
    EXPECT_DOUBLE_EQ(bounds.zMax, 104);
    importer.setRanges(500, 600, 0, 0, 0, 0);
    // With no point taken the bounds are plain zeros, not the extreme start values of a minimum
    // and maximum search.
    const TerrainImporter::Bounds none = importer.getBounds();
    EXPECT_EQ(none.count, 0u);
    EXPECT_EQ(none.xMin, 0.0);
    EXPECT_EQ(none.zMax, 0.0);
}

TEST(PointFiles, TheOriginAndTheUnitsMoveAndScaleThePoints)
{
    TerrainImporter importer;
    ASSERT_EQ(importer.readFile(writeFile("one.txt", "110 220 3\n"), layoutNamed(6731)), 0);
    // Feet (the import's own unit name for them) into inches; an unknown
    // unit keeps the value given.
    getUnitConv().addBuiltInUnits();
    const std::string feet = getUnitConv().getUnitName(3);
    // Any other name could count as unknown and leave the values unscaled, so the test stops here
    // before the sums below fail for a less obvious reason.
    ASSERT_EQ(feet, "ft");
    // The arguments are the origin's x and y, the unit names for x, y and z, a factor for each
    // axis, and the angle in degrees. The origin is taken off first: x is (110 - 100) * 12 * 1 =
    // 120 and y is (220 - 200) * 12 * 2 = 480. The height has no origin, and its unknown unit
    // leaves 3 * 5 = 15.
    importer.setTransform(100, 200, feet, feet, "no such unit", 1, 2, 5, 0);
    ImportedPoint point = importer.getRecords().front();
    ASSERT_TRUE(importer.acceptAndTransform(point, 0));
    EXPECT_NEAR(point.x, 10 * 12.0, 1e-9);
    EXPECT_NEAR(point.y, 20 * 24.0, 1e-9);
    EXPECT_NEAR(point.z, 15.0, 1e-9);
    // A quarter turn takes the file's x axis onto the plan's y axis.
    importer.setTransform(100, 200, "", "", "", 1, 1, 1, 90);
    // The point is taken from the records again because the call above has already changed it.
    // Less the origin it is (10, 20), which a turn of 90 degrees takes to (-20, 10).
    point = importer.getRecords().front();
    ASSERT_TRUE(importer.acceptAndTransform(point, 0));
    EXPECT_NEAR(point.x, -20, 1e-9);
    EXPECT_NEAR(point.y, 10, 1e-9);
}

struct PointImport : HeightFloor {};

TEST_F(PointImport, ThePointsGoIntoThePlanAndTheTerrainRoundThemWhenThePlanHasNone)
{
    // A plan of its own, without the fixture's terrain.
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    // The document owns the plan; this pointer is only borrowed.
    plan* empty = document.getFloorPlan(2);
    TerrainImporter importer;
    ASSERT_EQ(importer.readFile(writeFile("three.txt", "1, 10, 20, 5, a\n2, 40, 25, 7, b\n3, 30, 60, 6, c\n"),
                                layoutNamed(6734)),
              0);
    EXPECT_EQ(importer.importInto(*empty, true), 3u);
    std::vector<ElevationPoint*> points;
    Terrain* made = nullptr;
    for (lobject* object : empty->getAnnotationList()) {
        if (auto* point = dynamic_cast<ElevationPoint*>(object)) {
            points.push_back(point);
        } else if (auto* terrain = dynamic_cast<Terrain*>(object)) {
            made = terrain;
        }
    }
    ASSERT_EQ(points.size(), 3u);
    // The points stand in the plan in the order of the file, so index 1 is the second line, "b".
    EXPECT_EQ(points[1]->getCentre(), Location2(40, 25));
    EXPECT_DOUBLE_EQ(points[1]->getElevation(), 7);
    ASSERT_NE(made, nullptr);
    // Making the terrain also registers it as the document's, in place of any terrain set there
    // before.
    EXPECT_EQ(document.getGenInfo()->getTerrain(), made);
    EXPECT_EQ(made->getElevationPoints().size(), 3u);
    std::vector<Location2> corners;
    for (const Line* edge : made->getEdges()) {
        corners.push_back(edge->getStart());
    }
    // The smallest and largest x (10 and 40) and y (20 and 60) give the box. The start of each
    // edge is one corner, so four entries also mean that the outline is closed.
    EXPECT_EQ(corners, (std::vector<Location2>{{10, 20}, {10, 60}, {40, 60}, {40, 20}})) << "the box round the points";
    // The import above pointed the document at the new terrain. The fixture's own must be put back
    // before its floor is used below.
    document.getGenInfo()->setTerrain(&terrain);

    // A plan that has its terrain keeps it: the new points join it.
    const size_t before = floor->getAnnotationList().size();
    EXPECT_EQ(importer.importInto(*floor, true), 3u);
    // Exactly three more objects: the points alone, with no second terrain although the call
    // allows one to be made.
    EXPECT_EQ(floor->getAnnotationList().size(), before + 3);
    EXPECT_EQ(terrain.getElevationPoints().size(), 3u);
    // Nothing taken makes nothing.
    importer.setRanges(0, 0, 0, 0, 0, 0);
    document.setFloorPlan(3, std::make_unique<plan>(&document));
    EXPECT_EQ(importer.importInto(*document.getFloorPlan(3), true), 0u);
    EXPECT_TRUE(document.getFloorPlan(3)->getAnnotationList().empty());
}

} // namespace
} // namespace terrain_tests
