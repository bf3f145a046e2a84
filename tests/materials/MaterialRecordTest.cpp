// Materials and categories in the record files of old plans: the object's
// record and the text records that follow it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MaterialBytes.h"
#include "common/GroupOwner.h"
#include "common/PatternRecordBytes.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "draw/pattern.h"
#include "materials/matCategory.h"
#include "materials/matDesc.h"

using namespace material_test;
using testing_support::ReportWatch;

namespace {


// A text record of files before version 300: the characters and a zero byte.
std::vector<uint8_t> oldText(const std::string& text)
{
    // The length comes from the string itself, not from a terminator: "oak.jpg" becomes 8 bytes, 7
    // characters and the zero that ends the text in the record.
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Members are destroyed in reverse order, so the floor goes before the document it points to, and
// the document before the holder it was given. The constructor body runs last, which means the
// floor is built while the document has neither a holder nor plan defaults.
struct OldPlan {
    OldPlan()
    {
        document.setPlanHolder(&layers);
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    }
    testing_support::GroupOwner layers;
    Document document;
    plan floor{&document};
};

// Opens the records at a version, positioned on the first one.
void openAt(pictIO& file, const std::string& bytes, int32_t version, const std::string& name)
{
    const auto path = testing_support::makeTempFolder("records") / name;
    testing_support::writeFile(path, bytes);
    // ASSERT macros need a function returning void and leave just this function on failure, so a
    // caller carries on with whatever state the file is in.
    ASSERT_GE(file.open(path.string(), 0), 0);
    file.setVersion(version);
    int16_t length = 0;
    // The material and category readers work on the record that is already current, so the first
    // one has to be fetched here.
    ASSERT_NE(file.readRecord(length, false), nullptr);
}

// The type of the record after the current one; -1 at the end.
int nextRecordType(pictIO& file)
{
    int16_t length = 0;
    const uint8_t* next = file.readRecord(length, false);
    // Byte 2 of a record is its type. An unsigned byte widens to 0 to 255, so -1 can't be mistaken
    // for a type. The call moves the file on, so it is not a peek.
    return next != nullptr ? next[2] : -1;
}

// Reads a material record of old records at a version.
std::shared_ptr<matDesc> readOldMaterial(OldPlan& old, pictIO& file, const std::string& bytes, int32_t version,
                                         const std::string& name)
{
    openAt(file, bytes, version, name);
    // Starts null, so a reader that gives up without assigning a result is seen as null by the
    // caller.
    std::shared_ptr<matDesc> read;
    matDesc::readRecord(file, &old.floor, read);
    return read;
}

} // namespace

TEST(MaterialRecords, AnOldMaterialTakesItsTexturePathFromTheNextRecord)
{
    OldPlan old;
    // An entry at 0 comes first, so that number 1 for the material read proves it was numbered by
    // its place at the end of the table.
    old.document.getGenInfo()->addSharedMaterial(std::make_shared<matDesc>());
    std::string bytes;
    appendRecord(bytes, matDesc::kType, storedAt(250));
    appendRecord(bytes, 18, oldText("C:\\Textures\\oak.jpg"));
    // A record of an unrelated type marks where the material's reader has to stop.
    appendRecord(bytes, 77, {1, 2});
    pictIO file;
    openAt(file, bytes, 250, "old.pl1");
    file.setPlan(&old.floor);
    std::shared_ptr<matDesc> read;
    matDesc::readRecord(file, &old.floor, read);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getName(), kName);
    EXPECT_EQ(read->getRegisteredTexturePath(), "C:\\Textures\\oak.jpg");
    EXPECT_EQ(read->getNumber(), 1) << "appended to the table";
    EXPECT_EQ(old.document.getGenInfo()->getMatDesc(1), read.get());
    int16_t length = 0;
    const uint8_t* next = file.readRecord(length, false);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next[2], 77) << "the record after the text is the next reader's";
}

// The reader has to look at the next record to learn that it is not a text of type 18. The check
// for type 77 shows that looking did not use the record up; otherwise whoever reads next would
// lose it.
TEST(MaterialRecords, AMissingTextRecordLeavesThePathEmptyAndTheRecordInPlace)
{
    OldPlan old;
    std::string bytes;
    appendRecord(bytes, matDesc::kType, storedAt(250));
    appendRecord(bytes, 77, {1, 2});
    pictIO file;
    openAt(file, bytes, 250, "notext.pl1");
    std::shared_ptr<matDesc> read;
    matDesc::readRecord(file, &old.floor, read);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getRegisteredTexturePath(), "");
    int16_t length = 0;
    const uint8_t* next = file.readRecord(length, false);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next[2], 77);

    // Newer records carry the path themselves.
    std::string newer;
    appendRecord(newer, matDesc::kType, storedAt(400));
    pictIO newerFile;
    openAt(newerFile, newer, 400, "newer.pl1");
    // The result still holds the first material here and is replaced. The table keeps the first
    // one too, so the count ends at 2.
    matDesc::readRecord(newerFile, &old.floor, read);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getRegisteredTexturePath(), kTexture);
    EXPECT_EQ(old.document.getGenInfo()->getMaterialCount(), 2);
}

// An old material that announces a pattern takes it from the records after
// its texture path: a name record, the pattern record and its family data.
TEST(MaterialRecords, AnOldMaterialTakesItsPatternFromTheRecordsThatFollow)
{
    OldPlan old;
    std::string bytes;
    // The last argument is the pattern flag; with 1 the reader goes on past the text to records
    // 223, 221 and 222.
    appendRecord(bytes, matDesc::kType, storedAt(250, kName, 30.0, 1));
    appendRecord(bytes, 18, oldText("C:\\Textures\\oak.jpg"));
    // The explicit length keeps the inner zero: 5 characters, a zero, 8 characters and a zero make
    // 15. Built from the literal alone, the string would stop after Brick.
    const std::string name("Brick\0/p/a.pat\0", 15);
    appendRecord(bytes, 223, std::vector<uint8_t>(name.begin(), name.end()));
    appendRecord(bytes, 221, testing_support::legacyPatternRecord());
    appendRecord(bytes, 222, testing_support::legacyFamily());
    appendRecord(bytes, 77, {1, 2});
    pictIO file;
    const std::shared_ptr<matDesc> read = readOldMaterial(old, file, bytes, 250, "pattern.pl1");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getRegisteredTexturePath(), "C:\\Textures\\oak.jpg");
    ASSERT_NE(read->getCustomPattern(), nullptr);
    EXPECT_FALSE(read->isPatternEmbedded()) << "a pattern of its own records is not embedded";
    EXPECT_EQ(read->getPatternName().getName(), "Brick");
    ASSERT_EQ(read->getCustomPattern()->getFamilyCount(), 1);
    EXPECT_DOUBLE_EQ(read->getCustomPattern()->getSpacing(0), 4.0) << "the family records were taken";
    EXPECT_EQ(nextRecordType(file), 77) << "the record after the pattern is the next reader's";
}

TEST(MaterialRecords, MissingOrCutPatternRecordsLeaveTheMaterialWithoutAPattern)
{
    struct Case {
        const char* what;
        int32_t patternFlag;
        std::vector<uint8_t> patternRecord; // none when empty
        bool reported;
        int next;
    };
    std::vector<uint8_t> cut = testing_support::legacyPatternRecord();
    // Shortened to 9 bytes, the record is still written with type 221 but its content ends early.
    cut.resize(9);
    const Case cases[] = {
        {"the pattern records are missing", 1, {}, true, 77},
        {"no pattern flag: the records after it are not the material's", 0, testing_support::legacyPatternRecord(),
         false, 221},
        {"a pattern record cut short", 1, cut, true, 77},
    };
    for (const Case& c : cases) {
        OldPlan old;
        std::string bytes;
        appendRecord(bytes, matDesc::kType, storedAt(250, kName, 30.0, c.patternFlag));
        appendRecord(bytes, 18, oldText("oak.jpg"));
        // An empty vector means that no record 221 is written, not one of zero length, so 77
        // follows the text directly.
        if (!c.patternRecord.empty()) {
            appendRecord(bytes, 221, c.patternRecord);
        }
        appendRecord(bytes, 77, {1, 2});
        pictIO file;
        ReportWatch watch(true);
        const std::shared_ptr<matDesc> read = readOldMaterial(old, file, bytes, 250, "nopattern.pl1");
        ASSERT_NE(read, nullptr) << c.what << ": the material itself is kept";
        EXPECT_EQ(read->getName(), kName) << c.what;
        EXPECT_EQ(old.document.getGenInfo()->getMatDesc(read->getNumber()), read.get()) << c.what;
        if (c.patternRecord != cut) {
            EXPECT_EQ(read->getCustomPattern(), nullptr) << c.what;
        }
        EXPECT_EQ(!watch.added().empty(), c.reported) << c.what;
        // With flag 0 the pattern record is still unread and comes next as 221. With flag 1 a cut
        // one has been used up, so 77 comes next.
        EXPECT_EQ(nextRecordType(file), c.next) << c.what;
    }
}

TEST(MaterialRecords, WithoutAPlanOrItsDefaultsNothingIsRead)
{
    std::string bytes;
    appendRecord(bytes, matDesc::kType, storedAt(400));
    pictIO file;
    openAt(file, bytes, 400, "noplan.pl1");
    ReportWatch watch(true);
    // Starts with a material, so that the null afterwards proves the reader clears its result even
    // when it refuses to read.
    std::shared_ptr<matDesc> read = std::make_shared<matDesc>();
    matDesc::readRecord(file, nullptr, read);
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(watch.count("pln != NULL"), 1);
    EXPECT_EQ(matCategory::readRecord(file, nullptr), nullptr);
    EXPECT_EQ(watch.count("pln != NULL"), 2);

    testing_support::GroupOwner layers;
    // This document gets a holder but no genPlanInfo, so the plan exists while its defaults don't.
    // That refusal is reported under a code of its own, once by each reader.
    Document bare;
    bare.setPlanHolder(&layers);
    plan floor(&bare);
    matDesc::readRecord(file, &floor, read);
    EXPECT_EQ(read, nullptr);
    EXPECT_EQ(matCategory::readRecord(file, &floor), nullptr);
    EXPECT_EQ(watch.count("314002999"), 2);
}

TEST(MaterialRecords, CategoriesOfOldFilesTakeTheirNameFromTheNextRecord)
{
    OldPlan old;
    std::string bytes;
    appendRecord(bytes, matCategory::kType, {0, 0, 0, 0, 1, 0, 0, 0});
    appendRecord(bytes, 18, oldText("Stone"));
    appendRecord(bytes, matCategory::kType, {0, 0, 0, 0, 0, 0, 0, 0});
    pictIO file;
    openAt(file, bytes, 250, "categories.pl1");
    matCategory* first = matCategory::readRecord(file, &old.floor);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "Stone");
    int16_t length = 0;
    // The name record was used up with the first category, so one step leads to the second. Were
    // the text still unread, this step would land on it.
    ASSERT_NE(file.readRecord(length, false), nullptr);
    matCategory* second = matCategory::readRecord(file, &old.floor);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->hasName());
    const SparsePtrArray<lobject*>* categories = old.document.getGenInfo()->getMaterialCategories();
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->size(), 2);
    EXPECT_EQ(categories->getAt(0), first);
    // Lookup by name ignores case: stone finds Stone at 0.
    EXPECT_EQ(old.document.getGenInfo()->findMaterialCategory("stone"), 0);
}
