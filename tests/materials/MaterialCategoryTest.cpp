// Material categories: their stored form and the default list of a plan's
// defaults.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/GroupOwner.h"
#include "document/Document.h"
#include "document/legacyPlanInfo.h"
#include "document/plan.h"
#include "foundation/Clr2Matl.h"
#include "common/ReportWatch.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "materials/matCategory.h"
#include "materials/matDesc.h"

using testing_support::ByteBuilder;

namespace {

std::shared_ptr<matDesc> named(const std::string& name)
{
    auto material = std::make_shared<matDesc>();
    material->setName(name);
    return material;
}

// Checks that the read ends exactly at the last byte, so a field read too short or too long fails
// here even when the name looks right. The check does not stop the test, and the version is
// printed to tell which form failed.
matCategory readCategory(const std::vector<uint8_t>& bytes, int version)
{
    memoryBufferIOStream stream(bytes);
    stream.setVersion(version);
    matCategory category;
    category.read(stream);
    EXPECT_EQ(stream.tell(), bytes.size()) << version;
    return category;
}

std::vector<uint8_t> writtenCategory(matCategory& category)
{
    memoryBufferIOStream stream;
    category.write(stream);
    return stream.bytes();
}

} // namespace

TEST(MaterialCategory, StoredFormsOfEveryVersion)
{
    // This local hides the helper function of the same name for the rest of the test.
    matCategory named("Stone");
    const std::vector<uint8_t> bytes = writtenCategory(named);
    // The stored length leaves out the terminator: "Stone" is a 16-bit 5, five characters and a
    // zero, 8 bytes in all.
    EXPECT_EQ(bytes, (ByteBuilder().i16(5).u8('S').u8('t').u8('o').u8('n').u8('e').u8(0).get()));
    EXPECT_EQ(readCategory(bytes, kVersionNewest).getName(), "Stone");

    // A category without a name stores just the zero length, with no terminator after it, and
    // reads back as having no name rather than an empty one.
    matCategory unnamed(nullptr);
    const std::vector<uint8_t> none = writtenCategory(unnamed);
    EXPECT_EQ(none, ByteBuilder().i16(0).get());
    EXPECT_FALSE(readCategory(none, kVersionNewest).hasName());

    // Stored lengths of 0 or below give no name.
    for (const int length : {0, -1, -300}) {
        EXPECT_FALSE(readCategory(ByteBuilder().i16(length).get(), 300).hasName()) << length;
    }
    // Streams before version 300: the object's 4 bytes, then a flag for a
    // name that follows in a record of its own.
    const matCategory old = readCategory(ByteBuilder().zeros(4).i32(1).get(), 299);
    EXPECT_FALSE(old.hasName());
    EXPECT_TRUE(old.hasPendingName());
    EXPECT_FALSE(readCategory(ByteBuilder().zeros(4).i32(0).get(), 299).hasPendingName());

    // A damaged name: its terminator is not a zero. The name is its stored
    // length of characters (up to a zero among them), and the terminator's
    // byte is still consumed.
    struct CutName {
        std::vector<uint8_t> bytes;
        std::string name;
    };
    const CutName cutNames[] = {
        {ByteBuilder().i16(3).u8('a').u8('b').u8('c').u8('d').get(), "abc"},
        {ByteBuilder().i16(1).u8('q').u8(0xFF).get(), "q"},
        {ByteBuilder().i16(5).u8('a').u8('b').u8(0).u8('c').u8('d').u8('e').get(), "ab"},
        {ByteBuilder().i16(2).u8(0).u8('x').u8('y').get(), ""},
    };
    for (const CutName& cut : cutNames) {
        // In the third case the length 5 covers a, b, 0, c and d, and e takes the terminator's
        // place: all 8 bytes are consumed, yet the name ends at the zero as "ab". In the last case
        // the name is empty but still counts as present.
        const matCategory read = readCategory(cut.bytes, kVersionNewest);
        EXPECT_TRUE(read.hasName());
        EXPECT_EQ(read.getName(), cut.name);
    }

    // A length beyond the data is refused.
    memoryBufferIOStream damaged(ByteBuilder().i16(20000).u8('x').get());
    matCategory category;
    EXPECT_THROW(category.read(damaged), baseIOStream::exception);

    // The clone belongs to the caller, so the smart pointer takes it at once and frees it even if
    // the assertion below leaves the test early.
    std::unique_ptr<lobject> copy(named.clone());
    auto* cloned = dynamic_cast<matCategory*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getName(), "Stone");
    EXPECT_EQ(cloned->which(), 58);
}

TEST(MaterialCategory, TheDefaultListAndTheCategoriesOfTheFirstMaterials)
{
    genPlanInfo info(nullptr);
    EXPECT_EQ(info.findMaterialCategory("Brick"), -1) << "no list yet";
    // Gives the materials the numbers 0 to 70, which reaches past the last one expected to receive
    // a category.
    for (int n = 0; n < 71; ++n) {
        info.addSharedMaterial(std::make_shared<matDesc>());
    }
    // Set before the list exists: the table below expects material 3 to hold the same 12
    // afterwards.
    info.getMatDesc(3)->setCategory(12);
    ASSERT_TRUE(info.createDefaultMaterialCategories());
    const SparsePtrArray<lobject*>* categories = info.getMaterialCategories();
    ASSERT_NE(categories, nullptr);
    const std::vector<std::string> names = {"Block",    "Brick",  "Carpet",       "Concrete", "Counters", "Decking",
                                            "Flooring", "Framing", "Glass",       "Insulation", "Metal",  "Misc",
                                            "Paint/Colors", "Paneling", "Roofing", "Sheet",    "Siding",   "Stone",
                                            "Tile",     "Wallpaper", "Wood",      "Yard",     "Fabric"};
    // Has to stop the test on a mismatch, because the loop below uses these indexes on the list.
    ASSERT_EQ(categories->size(), static_cast<int32_t>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        const auto* category = dynamic_cast<const matCategory*>(categories->getAt(static_cast<int32_t>(i)));
        ASSERT_NE(category, nullptr) << i;
        EXPECT_EQ(category->getName(), names[i]);
    }
    // The answer is the position in the list, here 12 for Paint/Colors. Case is ignored, but the
    // whole name has to match, so "Fabrics" does not find "Fabric".
    EXPECT_EQ(info.findMaterialCategory("paint/colors"), 12);
    EXPECT_EQ(info.findMaterialCategory("FABRIC"), 22);
    EXPECT_EQ(info.findMaterialCategory("Fabrics"), -1);
    EXPECT_EQ(info.findMaterialCategory(nullptr), -1);

    // Pairs of material number and category index: material 24 gets 1, which is Brick in the list
    // above, and material 62 gets 16, Siding. A -1 stands for no category.
    const std::pair<int16_t, int16_t> expected[] = {{0, 7},  {4, 7},   {5, 9},   {10, 11}, {12, 4},  {24, 1},
                                                    {29, 0}, {31, 3},  {35, 2},  {40, 5},  {48, 14}, {54, 10},
                                                    {57, 11}, {60, 8}, {62, 16}, {63, 17}, {64, 21}, {3, 12},
                                                    {65, -1}, {70, -1}};
    for (const auto& [number, category] : expected) {
        EXPECT_EQ(info.getMatDesc(number)->getCategory(), category) << "material " << number;
    }

    // An existing list is left alone, and so are the materials.
    info.getMatDesc(24)->setCategory(-1);
    EXPECT_FALSE(info.createDefaultMaterialCategories());
    EXPECT_EQ(info.getMaterialCategories()->size(), 23);
    EXPECT_EQ(info.getMatDesc(24)->getCategory(), -1);

    EXPECT_FALSE(info.addMaterialCategory(nullptr));
    EXPECT_TRUE(info.addMaterialCategory(new matCategory("Extra")));
    // The 23 default categories occupy 0 to 22, so the added one is found at 23.
    EXPECT_EQ(info.findMaterialCategory("extra"), 23);
}

namespace {

// The colour converter is the process's: the test leaves it as it found it
// (empty, as every document load starts).
class Clr2MatlResetGuard {
public:
    // Resets at both ends: first to drop what an earlier test left, then to leave nothing for a
    // later one. The destructor also runs when a failed ASSERT returns from the test.
    Clr2MatlResetGuard() { getClr2Matl().reset(); }
    ~Clr2MatlResetGuard() { getClr2Matl().reset(); }
    // A copy would reset the converter when it is destroyed, possibly in the middle of a test.
    Clr2MatlResetGuard(const Clr2MatlResetGuard&) = delete;
    Clr2MatlResetGuard& operator=(const Clr2MatlResetGuard&) = delete;
};

} // namespace

TEST(LegacyColourMaterials, OldPlansGetAMaterialPerColourInThePaintCategory)
{
    Clr2MatlResetGuard converter;
    // Declared before the document, and therefore destroyed after it, because the document is
    // given its address.
    testing_support::GroupOwner layers;
    Document document;
    document.setPlanHolder(&layers);
    plan floor(&document);
    legacyPlanInfo& legacy = floor.ensureLegacyInfo();
    for (int i = 0; i < legacyPlanInfo::kNumLegacyColors; ++i) {
        // The red part carries the colour's index, so that the checks below can tell which colour
        // each material came from.
        legacy.lpiColors[static_cast<size_t>(i)] = rgbColor(static_cast<uint8_t>(i), 0, 0);
    }
    legacy.lpiDefaultColors.fill(0);
    legacy.lpiDefaultColors[0] = 3;   // walls take colour 3
    legacy.lpiDefaultColors[5] = 7;   // exterior doors colour 7
    legacy.lpiDefaultColors[14] = 39; // appliances the last colour
    legacy.lpiDefaultColors[2] = 45;  // an index beyond the table leaves the kind alone

    genPlanInfo info(&document);
    // Takes number 0, which moves colour i to material i + 1. With 40 colours this makes 41
    // materials.
    info.addSharedMaterial(named("Existing"));
    info.createDefaultMaterialCategories();
    // The converter gets the address of this variable before any colour material exists. After the
    // build it is expected to hold 3, the material of colour 2, so the variable has to stay alive
    // until then.
    int16_t pending = 2;
    getClr2Matl().convertColor(2, &pending);
    info.buildLegacyDefaultMaterials(&floor);

    ASSERT_EQ(info.getMaterialCount(), 41);
    for (int i = 0; i < legacyPlanInfo::kNumLegacyColors; ++i) {
        const matDesc* material = info.getMatDesc(static_cast<int16_t>(i + 1));
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->getCategory(), 12) << "Paint/Colors";
        EXPECT_EQ(material->getColour(), rgbColor(static_cast<uint8_t>(i), 0, 0));
    }
    EXPECT_EQ(pending, 3) << "the converter learnt the colour materials";
    EXPECT_TRUE(getClr2Matl().isLoaded());
    EXPECT_TRUE(info.areDefaultMaterialsRead());

    // Kind 0 was given colour 3 and so answers material 4; in the same way 7 becomes 8 and 39
    // becomes 40. Kind 2 had index 45, past the last colour 39, and stays at -1.
    EXPECT_EQ(info.getDefaultMaterialNumber(0), 4);
    EXPECT_EQ(info.getDefaultMaterialNumber(5), 8);
    EXPECT_EQ(info.getDefaultMaterialNumber(14), 40);
    EXPECT_EQ(info.getDefaultMaterialNumber(2), -1);
    // Kinds without an old colour follow related kinds or fixed materials.
    EXPECT_EQ(info.getDefaultMaterialNumber(32), 4);
    EXPECT_EQ(info.getDefaultMaterialNumber(8), 4);
    EXPECT_EQ(info.getDefaultMaterialNumber(36), 8);
    EXPECT_EQ(info.getDefaultMaterialNumber(35), 40);
    EXPECT_EQ(info.getDefaultMaterialNumber(7), 31);
    EXPECT_EQ(info.getDefaultMaterialNumber(40), 41);
    // Materials of named kinds carry the kind's name; kind 7 keeps its own.
    EXPECT_EQ(info.getMatDesc(4)->getName(), "Color 4' Walls (Interior)/Soffits' Framing' Walls (Exterior)' Deck Planking");
    EXPECT_EQ(info.getMatDesc(8)->getName(), "Color 8' Doors (Exterior)");
    EXPECT_EQ(info.getMatDesc(40)->getName(), "Color 40' Appliances' Road Marking");
    EXPECT_EQ(info.getMatDesc(31)->getName(), "Color 31");
}

TEST(LegacyColourMaterials, NewPlansHaveNoOldColours)
{
    Clr2MatlResetGuard converter;
    genPlanInfo info(nullptr);
    // Without a plan there are no colours to take over, so no materials are added and the
    // converter stays unloaded.
    info.buildLegacyDefaultMaterials(nullptr);
    EXPECT_EQ(info.getMaterialCount(), 0);
    EXPECT_FALSE(getClr2Matl().isLoaded());
    EXPECT_EQ(info.getDefaultMaterialNumber(0), -1);
    // These kinds answer fixed numbers although the list is empty, so a number returned here does
    // not prove that such a material exists. Kind 0 has no fixed number and answers -1.
    EXPECT_EQ(info.getDefaultMaterialNumber(7), 31);
    EXPECT_EQ(info.getDefaultMaterialNumber(29), 36);
    EXPECT_EQ(info.getDefaultMaterialNumber(31), 4);
}
