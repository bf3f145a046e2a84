// The materials and material categories of the oldest designs, one record
// file per floor: opened as a user opens them, each joins the document
// defaults' tables; a damaged one is told once, joins nothing, and the
// records after it are read.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/EmptyPartBytes.h"
#include "common/OldRoomDesign.h"
#include "common/OldRoomRecordBytes.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "materials/MaterialBytes.h"
#include "materials/matCategory.h"
#include "materials/matDesc.h"

namespace {

constexpr int16_t kMaterialRecord = 57;
// The other record kind a material of the defaults' table is kept in.
constexpr int16_t kOtherMaterialRecord = 214;
constexpr int16_t kCategoryRecord = 58;
// A name none of the default categories bears.
const char* const kCategoryName = "Quarry Tiles of 1990";

// The sample material as the record files' version stores it.
std::vector<uint8_t> materialRecord()
{
    return material_test::storedAt(old_room_record::kVersion);
}

// A named category of the record files' version: the object part and the
// name's length and letters with their zero byte.
std::vector<uint8_t> categoryRecord(const std::string& name)
{
    testing_support::ByteBuilder bytes;
    bytes.append(
        testing_support::emptyPartAt(old_room_record::kVersion, [](baseIOStream& s) { matCategory().lobject::read(s); }));
    bytes.i16(int16_t(name.size()));
    bytes.append(std::vector<uint8_t>(name.begin(), name.end()));
    bytes.u8(0);
    return bytes.get();
}

// How many materials of the document defaults bear the name.
int materialsNamed(Document& document, const std::string& name)
{
    const genPlanInfo* defaults = document.getGenInfo();
    if (defaults == nullptr) {
        return -1;
    }
    int found = 0;
    for (int32_t n = 0; n < defaults->getMaterialCount(); ++n) {
        const matDesc* material = defaults->getMatDesc(int16_t(n));
        found += material != nullptr && material->getName() == name ? 1 : 0;
    }
    return found;
}

// How many categories the document defaults hold, and how many of them bear
// the name.
std::pair<int, int> categoriesNamed(Document& document, const std::string& name)
{
    const genPlanInfo* defaults = document.getGenInfo();
    const SparsePtrArray<lobject*>* categories = defaults != nullptr ? defaults->getMaterialCategories() : nullptr;
    if (categories == nullptr) {
        return {-1, -1};
    }
    std::pair<int, int> found;
    for (int32_t i = 0; i < categories->size(); ++i) {
        const auto* category = dynamic_cast<const matCategory*>(categories->getAt(i));
        found.first += category != nullptr ? 1 : 0;
        found.second += category != nullptr && category->getName() == name ? 1 : 0;
    }
    return found;
}

} // namespace

// The helpers' records read back as what they say, to their ends.
TEST(LegacyMaterialRecords, TheRecordsOfTheTestsReadBackAsBuilt)
{
    const std::vector<uint8_t> material = materialRecord();
    matDesc readMaterial;
    EXPECT_EQ(old_room_record::readAtRecordVersion(readMaterial, material), static_cast<int64_t>(material.size()));
    EXPECT_EQ(readMaterial.getName(), material_test::kName);
    const std::vector<uint8_t> category = categoryRecord(kCategoryName);
    matCategory readCategory;
    EXPECT_EQ(old_room_record::readAtRecordVersion(readCategory, category), static_cast<int64_t>(category.size()));
    EXPECT_EQ(readCategory.getName(), kCategoryName);
}

// Whole, a material of either record kind joins the defaults' materials
// once; cut, it is told once and joins nothing, and the pass goes on.
TEST(LegacyMaterialRecords, AMaterialJoinsTheDocumentsMaterialsAndADamagedOneIsToldAndLeftOut)
{
    for (const int16_t type : {kMaterialRecord, kOtherMaterialRecord}) {
        SCOPED_TRACE(type);
        old_room_record::openEachCase(
            type, old_room_record::wholeAndCutCases(type, materialRecord()),
            [](const old_room_record::RecordCase& c, old_room_record::OldRoomDesign& f, plan&) {
                EXPECT_EQ(materialsNamed(f.document, material_test::kName), c.keepsWhole ? 1 : 0);
            });
    }
}

// Whole, a category is the defaults' one category (a design with categories
// of its own keeps them in place of the default ones); cut, it is told once
// and joins nothing, so the design gets the default categories; the pass
// goes on.
TEST(LegacyMaterialRecords, ACategoryJoinsTheDocumentsCategoriesAndADamagedOneIsToldAndLeftOut)
{
    int plainCount = 0;
    {
        old_room_record::OldRoomDesign plain;
        ASSERT_NE(plain.open({}), nullptr);
        plainCount = categoriesNamed(plain.document, kCategoryName).first;
    }
    ASSERT_GT(plainCount, 1);
    old_room_record::openEachCase(
        kCategoryRecord, old_room_record::wholeAndCutCases(kCategoryRecord, categoryRecord(kCategoryName)),
        [plainCount](const old_room_record::RecordCase& c, old_room_record::OldRoomDesign& f, plan&) {
            const std::pair<int, int> found = categoriesNamed(f.document, kCategoryName);
            EXPECT_EQ(found.first, c.keepsWhole ? 1 : plainCount);
            EXPECT_EQ(found.second, c.keepsWhole ? 1 : 0);
        });
}
