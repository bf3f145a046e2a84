// Wall types from wall-layer definition files: the two text forms and the
// binary form load and merge by name; damaged files are reported and change
// nothing; the table is never empty in use.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StreamTestSupport.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/WallType.h"
#include "document/fileIOStream.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "shell/AppPaths.h"

using testing_support::ReportWatch;

namespace {

// Names come back in table order, so comparing the result with a list checks the order and the
// number of types as well as the names.
std::vector<std::string> namesOfInWallLayerFiles(genPlanInfo& info)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < info.getWallTypeCount(); ++i) {
        names.push_back(info.getWallType(i)->getName());
    }
    return names;
}

std::string path(const std::string& name, const std::string& text)
{
    return stream_test::fileWith(name, text).string();
}

// After the header, a type line gives the name, the number of layer lines and the index of the
// main one. Each layer line then has seven fields: offset in steps, material number, line style,
// line weight, line colour, fill pattern and fill colour. A single blank belongs to the name, as
// in "Siding Wall", and the text after the semicolon is not read as data.
const char* const kFormOne = "Wall Lines\n"
                             "Siding Wall  3  1   ; two blanks separate fields\n"
                             "   0  2  1  3  255  4  5\n"
                             "   16  999  0  2  3  0  255\n"
                             "   128  1  0  0  0  0  0\n"
                             "Thin  2  0\n"
                             "   0  0  0  0  0  0  0\n"
                             "   8  0  0  0  0  0  0\n";

} // namespace

TEST(WallLayerFiles, TheFirstTextFormLoadsItsTypesAndFields)
{
    // Offsets in the file are whole steps whose size depends on the unit system, so the system
    // must be set before the file is read.
    UnitSystemGuard imperial(false);
    ReportWatch watch;
    Document document;
    genPlanInfo info(&document);
    // The plan needs enough materials for number 2 in the first layer line to be kept, while 999
    // stays beyond the table and is read as 0.
    info.addMatDesc(std::make_shared<matDesc>());
    info.addMatDesc(std::make_shared<matDesc>());
    info.addMatDesc(std::make_shared<matDesc>());
    info.readWallLayerFile(path("form1.dat", kFormOne), false);
    EXPECT_TRUE(watch.added().empty());
    ASSERT_EQ(namesOfInWallLayerFiles(info), (std::vector<std::string>{"Siding Wall", "Thin"}));
    const WallType& siding = *info.getWallType(0);
    ASSERT_EQ(siding.getLineCount(), 3);
    EXPECT_EQ(siding.getMain(), 1);
    EXPECT_DOUBLE_EQ(siding.getLine(1).wloOffset, 0.5) << "16 half steps of 1/32";
    // The third layer line stores 128, and 128 / 32 = 4.0.
    EXPECT_DOUBLE_EQ(siding.getLine(2).wloOffset, 4.0);
    EXPECT_EQ(siding.getLine(0).wloMaterialID, 2);
    EXPECT_EQ(siding.getLine(1).wloMaterialID, 0) << "a material the plan lacks";
    EXPECT_EQ(siding.getLine(0).wloLineStyle, 1);
    EXPECT_EQ(siding.getLine(0).wloLineWeight, 3);
    // A colour field of 255 means "by layer", and other numbers, such as the 3 in the second layer
    // line, give the line a colour of its own. The fill colour in the last field follows the same
    // rule: 5 is its own colour, 255 is by layer.
    EXPECT_TRUE(siding.getLine(0).wloColor.isByLayer());
    EXPECT_FALSE(siding.getLine(1).wloColor.isByLayer());
    EXPECT_EQ(siding.getLine(0).getFill().getPattern(), 4);
    EXPECT_FALSE(siding.getLine(0).getFill().getStoredColor().isByLayer());
    EXPECT_TRUE(siding.getLine(1).getFill().getStoredColor().isByLayer());
}

// The leading "V  2" line selects this form, whose layer lines have thirteen fields. The fifth is
// the fill pattern. Then come two groups of four, one for the line and one for the fill: a
// by-layer flag followed by red, green and blue. In the first layer line, "0 10 20 30" is a line
// colour by value and "1 0 0 0" a fill colour by layer.
TEST(WallLayerFiles, TheSecondTextFormTakesColoursByValue)
{
    // Locals are destroyed in reverse order, so this guard outlives the unit system guard declared
    // after it.
    testing_support::PickDistanceGuard pick;
    UnitSystemGuard metric(true);
    ReportWatch watch;
    Document document;
    genPlanInfo info(&document);
    info.readWallLayerFile(path("form2.dat", "V  2\nWall Lines\nBlock  2  0\n"
                                             "  0  0  0  0  7  0  10  20  30  1  0  0  0\n"
                                             "  40  0  0  0  0  1  0  0  0  0  40  50  60\n"),
                           false);
    EXPECT_TRUE(watch.added().empty());
    ASSERT_EQ(namesOfInWallLayerFiles(info), std::vector<std::string>{"Block"});
    const WallType& block = *info.getWallType(0);
    ASSERT_EQ(block.getLineCount(), 2);
    EXPECT_DOUBLE_EQ(block.getLine(1).wloOffset, 2.0) << "40 half steps of 0.05";
    EXPECT_EQ(block.getLine(0).getFill().getPattern(), 7);
    EXPECT_EQ(block.getLine(0).wloColor, byLayerColor(rgbColor(10, 20, 30), false));
    EXPECT_TRUE(block.getLine(0).getFill().getStoredColor().isByLayer());
    EXPECT_TRUE(block.getLine(1).wloColor.isByLayer());
    EXPECT_EQ(block.getLine(1).getFill().getStoredColor(), byLayerColor(rgbColor(40, 50, 60), false));
}

// Loading is all or nothing: one bad type also discards the good ones read before it, as with
// "Good" in the first case, and the table keeps just what it held.
TEST(WallLayerFiles, DamagedTextFilesAreReportedAndLoadNothing)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* name;
        std::string text;
        int code;
        const char* lineText;
    };
    const Case cases[] = {
        {"six fields", "Wall Lines\nGood  2  0\n 0  0  0  0  0  0  0\n 8  0  0  0  0  0  0\nBad  1  0\n 0  0  0  0  0  0\n",
         272005010, "Line 6 "},
        {"a type cut short by the end", "Wall Lines\nShort  3  0\n 0  0  0  0  0  0  0\n", 272005010, "Line 3 "},
        {"a main layer beyond the lines", "Wall Lines\nOdd  2  2\n 0  0  0  0  0  0  0\n 8  0  0  0  0  0  0\n",
         272005010, "Line 4 "},
        {"no header", "V  2\nWall Types\nA  1  0\n", 272004705, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportWatch watch;
        Document document;
        genPlanInfo info(&document);
        info.addWallType(std::make_shared<WallType>("Kept"));
        info.readWallLayerFile(path("bad.dat", c.text), false);
        EXPECT_EQ(namesOfInWallLayerFiles(info), std::vector<std::string>{"Kept"});
        EXPECT_EQ(watch.countCode(c.code), 1);
        if (c.lineText != nullptr) {
            EXPECT_EQ(watch.count(c.lineText), 1);
        }
    }
}

// The limit cuts off the end of the file: of 300 types the first 256 stay, so the last index, 255,
// holds "Type 255". The names all differ, so merging by name cannot lower the count.
TEST(WallLayerFiles, AtMost256TypesAreLoaded)
{
    std::string text = "Wall Lines\n";
    for (int i = 0; i < 300; ++i) {
        text += "Type " + std::to_string(i) + "  1  0\n 0  0  0  0  0  0  0\n";
    }
    Document document;
    genPlanInfo info(&document);
    info.readWallLayerFile(path("many.dat", text), false);
    ASSERT_EQ(info.getWallTypeCount(), 256);
    EXPECT_EQ(info.getWallType(255)->getName(), "Type 255");
}

// "  Exterior   Wall " and "exterior wall" count as the same name once blanks are reduced and case
// is ignored, so the flag decides which of the two survives. "Porch" matches nothing and is
// appended either way.
TEST(WallLayerFiles, LoadedTypesMergeByNameWithoutLetterCase)
{
    UnitSystemGuard imperial(false);
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        Document document;
        genPlanInfo info(&document);
        auto existing = std::make_shared<WallType>("  Exterior   Wall ");
        existing->setTypeSetting1(3);
        info.addWallType(existing);
        info.readWallLayerFile(path("merge.dat", "Wall Lines\nexterior wall  2  0\n 0  0  0  0  0  0  0\n"
                                                 " 64  0  0  0  0  0  0\nPorch  2  0\n 0  0  0  0  0  0  0\n"
                                                 " 32  0  0  0  0  0  0\n"),
                               replace);
        ASSERT_EQ(info.getWallTypeCount(), 2);
        EXPECT_EQ(info.getWallType(0)->getName(), replace ? "exterior wall" : "Exterior Wall")
            << "existing names lose their extra blanks";
        // The replacing type's last layer is at 64 steps, and 64 / 32 = 2.0. When the existing
        // type is kept, it still has the default thickness.
        EXPECT_DOUBLE_EQ(info.getWallType(0)->getThickness(), replace ? 2.0 : WallType().getThickness());
        // Replacing takes the whole type, so the setting of 3 made above is lost as well and does
        // not carry over to the new one.
        EXPECT_EQ(info.getWallType(0)->getTypeSetting1(), replace ? 0 : 3);
        EXPECT_EQ(info.getWallType(1)->getName(), "Porch");
    }
    EXPECT_EQ(normalizeBlanks("  a   b c  "), "a b c");
    EXPECT_EQ(normalizeBlanks("   "), "");
}

namespace {

// Writes the binary layout: a 16-bit magic, a 32-bit version, a 32-bit type count, the types, and
// then one material for each layer line, in the order of the types. Without the materials the file
// ends right after the last type.
std::string binaryFile(int16_t magic, int32_t version, const std::vector<WallType>& types, bool withMaterials)
{
    // The damaged-file cases hold two of these paths at once under the same file name, so each
    // call needs a folder of its own.
    const auto file = testing_support::makeTempFolder("walls") / "walls.dat";
    {
        // The stream always writes in the newest format. The version argument changes just the
        // number in the header, so a "newer" file differs from a good one there alone.
        fileIOStream out(file.string(), kVersionNewest, baseIOStream::kAccessWrite, false);
        out.writeInt16(magic);
        out.writeInt32(version);
        out.writeInt32(static_cast<int32_t>(types.size()));
        for (WallType type : types) {
            type.write(out);
        }
        if (withMaterials) {
            for (const WallType& type : types) {
                for (int32_t i = 0; i < type.getLineCount(); ++i) {
                    matDesc material;
                    // The name depends on the layer index and not on the type, so the materials of
                    // different types repeat, which the merging test relies on.
                    material.setName("Layer " + std::to_string(i));
                    material.write(out);
                }
            }
        }
        out.close();
    }
    return file.string();
}

} // namespace

TEST(WallLayerFiles, TheBinaryFormLoadsTypesAndTheirMaterials)
{
    WallType stone("Stone");
    ReportWatch watch;
    Document document;
    genPlanInfo info(&document);
    // Taken as a baseline because a new plan may already hold materials.
    const int32_t materialsBefore = info.getMaterialCount();
    info.readWallLayerFile(binaryFile(0x1A7E, kVersionNewest, {stone, WallType("Plain")}, true), false);
    EXPECT_TRUE(watch.added().empty());
    ASSERT_EQ(namesOfInWallLayerFiles(info), (std::vector<std::string>{"Stone", "Plain"}));
    const WallType& loaded = *info.getWallType(0);
    ASSERT_EQ(loaded.getLineCount(), 2);
    // The loaded number refers to this plan's own material table, so the lookup shows that the
    // layer was linked to the material read for it.
    const matDesc* second = info.getMatDesc(loaded.getLine(1).wloMaterialID);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getName(), "Layer 1");
    EXPECT_EQ(info.getWallType(1)->getLine(1).wloMaterialID, loaded.getLine(1).wloMaterialID)
        << "an equal material is taken once";
    // Two types with two layers each store four materials, but just "Layer 0" and "Layer 1" are
    // distinct, so the table grows by two.
    EXPECT_EQ(info.getMaterialCount(), materialsBefore + 2);
}

TEST(WallLayerFiles, DamagedBinaryFilesAreReportedAndChangeNothing)
{
    struct Case {
        const char* name;
        std::string file;
        int code;
    };
    const Case cases[] = {
        {"newer version", binaryFile(0x1A7E, kVersionNewest + 1, {WallType("A")}, true), 272032132},
        {"wrong magic", binaryFile(0x1A7F, kVersionNewest, {WallType("A")}, true), 272030116},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportWatch watch;
        Document document;
        genPlanInfo info(&document);
        info.readWallLayerFile(c.file, false);
        EXPECT_EQ(info.getWallTypeCount(), 0);
        EXPECT_EQ(watch.countCode(c.code), 1);
    }
    // Every shorter copy of a good file: refused without a change, or (cut
    // in the materials) loaded with a report.
    const std::string good = binaryFile(0x1A7E, kVersionNewest, {WallType("A"), WallType("B")}, true);
    const std::string bytes = testing_support::readFile(good);
    // The same types without materials: the length of this file is the offset at which the
    // materials start in the good one.
    const std::string typesEnd = testing_support::readFile(binaryFile(0x1A7E, kVersionNewest, {WallType("A"), WallType("B")}, false));
    // Tries the lengths 3, 6, 9 and so on below the full size, each with a fresh plan and report
    // watch so that counts do not add up across cuts.
    for (size_t length = 3; length < bytes.size(); length += 3) {
        const std::string cut = path("cut.dat", bytes.substr(0, length));
        ReportWatch watch;
        Document document;
        genPlanInfo info(&document);
        info.readWallLayerBinary(cut, false);
        // A cut in the header or the types loads nothing. A cut exactly at the end of the types is
        // not in this branch, as the types are then complete and just the materials are lacking.
        if (length < typesEnd.size()) {
            EXPECT_EQ(info.getWallTypeCount(), 0) << length;
            EXPECT_EQ(watch.countCode(272032133), 1) << length;
        } else if (info.getWallTypeCount() == 2) {
            // Cut between the materials: the types stay, with a report.
            EXPECT_EQ(watch.countCode(272032151), 1) << length;
        } else {
            // Cut inside a material's text, which is damage.
            EXPECT_EQ(info.getWallTypeCount(), 0) << length;
            EXPECT_EQ(watch.countCode(272032133), 1) << length;
        }
    }
    ReportWatch watch;
    Document document;
    genPlanInfo info(&document);
    info.readWallLayerBinary((testing_support::makeTempFolder("walls") / "none.dat").string(), false);
    EXPECT_EQ(watch.countCode(272032133), 1) << "a binary file that is not there";
}

TEST(WallLayerFiles, TheTableIsNeverEmptyInUse)
{
    const std::string folder = getProgramFolder();
    // The new folder holds no wall file, which forces the fallback to a single default type.
    setProgramFolder(testing_support::makeTempFolder("nowalls").string());
    {
        ReportWatch watch;
        Document document;
        genPlanInfo info(&document);
        info.ensureWallTypes(kVersionNewest);
        EXPECT_TRUE(watch.added().empty()) << "no file: nothing to report";
        ASSERT_EQ(info.getWallTypeCount(), 1);
        EXPECT_EQ(info.getWallType(0)->getName(), WallType().getName());

        // This plan never had ensureWallTypes called on it, so the lookup itself has to fill the
        // table.
        genPlanInfo empty(&document);
        EXPECT_EQ(empty.getWallTypeAt(0).getName(), WallType().getName());
        EXPECT_EQ(empty.getWallTypeCount(), 1) << "asking filled the table";
    }
    setProgramFolder(folder);

    Document document;
    genPlanInfo three(&document);
    for (const char* name : {"One", "Two", "Three"}) {
        three.addWallType(std::make_shared<WallType>(name));
    }
    // A negative index gives the last type here; it does not count back from the end, which would
    // give "Two" for -2.
    EXPECT_EQ(three.getWallTypeAt(-2).getName(), "Three");
    // Addresses are compared, so both calls must return the very same object and not two equal
    // ones.
    EXPECT_EQ(&three.getWallTypeAt(5), &three.getWallTypeAt(7)) << "beyond the table: one shared default";
    EXPECT_EQ(three.getWallTypeAt(5).getName(), WallType().getName());
}

TEST(WallLayerFiles, TheProgramsOwnFilesLoadInBothUnitSystems)
{
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        testing_support::PickDistanceGuard pick;
        UnitSystemGuard units(metric);
        ReportWatch watch;
        Document document;
        genPlanInfo info(&document);
        info.ensureWallTypes(kVersionNewest);
        EXPECT_TRUE(watch.added().empty());
        ASSERT_EQ(info.getWallTypeCount(), 8);
        EXPECT_EQ(info.getWallType(0)->getName(), "Exterior Wall");
        for (int32_t i = 0; i < info.getWallTypeCount(); ++i) {
            const WallType& type = *info.getWallType(i);
            EXPECT_LT(type.getMain(), type.getLineCount()) << type.getName();
            EXPECT_GT(type.getThickness(), 1.0) << type.getName();
        }
        // Files older than the stored wall types want six of them.
        genPlanInfo few(&document);
        // Five own types are one short of the six wanted for version 900, so the eight from the
        // file are added: 5 + 8 = 13. The later call with the newest version finds a filled table
        // and adds nothing.
        for (int i = 0; i < 5; ++i) {
            few.addWallType(std::make_shared<WallType>("Own " + std::to_string(i)));
        }
        few.ensureWallTypes(900);
        EXPECT_EQ(few.getWallTypeCount(), 13);
        few.ensureWallTypes(kVersionNewest);
        EXPECT_EQ(few.getWallTypeCount(), 13);
    }
}

// Types are compared across documents by what their materials are, since the same material can
// have another number in each plan. A match in both name and build-up comes first, then a match in
// build-up alone, and otherwise the type is added.
TEST(WallLayerFiles, AWallTypeOfAnotherDocumentIsFoundOrAdded)
{
    Document first;
    Document second;
    genPlanInfo here(&first);
    genPlanInfo there(&second);
    auto oak = std::make_shared<matDesc>();
    oak->setName("Oak");
    auto pine = std::make_shared<matDesc>();
    pine->setName("Pine");
    // Pine goes in first to shift Oak to a different number here than in the other plan; with
    // equal numbers the test could not show any translation.
    here.addMatDesc(std::make_shared<matDesc>(*pine));
    const int16_t oakHere = here.addMatDesc(std::make_shared<matDesc>(*oak));
    const int16_t oakThere = there.addMatDesc(std::make_shared<matDesc>(*oak));
    ASSERT_NE(oakHere, oakThere) << "the same material under other numbers";
    auto withMaterial = [](const std::string& name, int16_t material, double thickness) {
        WallType type(name);
        for (int32_t i = 0; i < type.getLineCount(); ++i) {
            type.getLine(i).wloMaterialID = material;
        }
        type.setOffset(1, thickness);
        return type;
    };
    here.addWallType(std::make_shared<WallType>(withMaterial("Other", oakHere, 4.0)));
    here.addWallType(std::make_shared<WallType>(withMaterial("Oak Wall", oakHere, 4.0)));

    // "Other" at index 0 has the same build-up, so the answer 1 shows that the matching name is
    // preferred over the earlier entry.
    EXPECT_EQ(here.findOrAddWallType(there, withMaterial("Oak Wall", oakThere, 4.0)), 1) << "same name and build-up";
    EXPECT_EQ(here.findOrAddWallType(there, withMaterial("Renamed", oakThere, 4.0)), 0) << "same build-up";
    const int32_t count = here.getWallTypeCount();
    // A thickness of 6.0 matches neither entry, so the type is appended at the old count. Its name
    // is already taken by the 4.0 wall, hence the suffix "_1".
    const int32_t added = here.findOrAddWallType(there, withMaterial("Oak Wall", oakThere, 6.0));
    EXPECT_EQ(added, count);
    ASSERT_EQ(here.getWallTypeCount(), count + 1);
    EXPECT_EQ(here.getWallType(added)->getName(), "Oak Wall_1");
    EXPECT_EQ(here.getWallType(added)->getLine(1).wloMaterialID, oakHere) << "the material taken over";
    // Index 1 has the requested name but another thickness, so the match is made through the
    // build-up of "Oak Wall_1", and repeated requests do not pile up copies.
    EXPECT_EQ(here.findOrAddWallType(there, withMaterial("Oak Wall", oakThere, 6.0)), added) << "found the next time";
}
