/*
 * Checks how privilegedObject and sizeFormat are stored, compared and turned into text, and that
 * the shared style name table keeps its content. The stream tests build expected bytes by hand
 * with StreamBytes and compare them with what writePrivileged emits, or feed them to
 * readPrivileged through a memoryBufferIOStream. The stream's version decides which fields are
 * present, so it is set before each read. Fields that a version lacks must keep the value the
 * object already had, which is why many tests start from the filled sample object. Damaged counts
 * and lengths must end in a kBadData exception.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/StringTable.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/LengthFormatting.h"
#include "model/lobject.h"
#include "model/privilegedObject.h"
#include "StreamBytesSupport.h"

using stream_test::StreamBytes;

namespace {

// Gives each attribute a value that differs from a new object's, so a field that is skipped or
// cleared shows up in a comparison. Keywords and style ids are passed out of ascending order on
// purpose: the written form is sorted.
privilegedObject makeSample()
{
    privilegedObject object;
    object.setName("Base Cabinet");
    object.setDescription("Two doors");
    sizeFormat format;
    format.mKind = 3;
    format.mPrefix = "W";
    format.mSuffix = "in";
    format.mFlags = 7;
    object.setSizeFormat(format);
    object.setKeywords({"oak", "kitchen"});
    object.setStyleIds({10005, 10002});
    return object;
}

// Sets no version on the stream, so the bytes come out in the layout that writePrivileged uses by
// default.
std::vector<uint8_t> writtenInLibraryAttributes(const privilegedObject& object)
{
    memoryBufferIOStream stream;
    object.writePrivileged(stream);
    return stream.bytes();
}

// The sample in the current layout, written out by hand.
StreamBytes sampleBytes()
{
    StreamBytes bytes;
    bytes.str("Base Cabinet").str("Two doors");
    bytes.i32(3).str("W").str("in").i32(7);
    bytes.i32(0); // no materials of its own
    // The count comes first, then the entries in ascending order: "kitchen" precedes "oak"
    // although makeSample passes "oak" first. The style ids below follow the same rule.
    bytes.i32(2).str("kitchen").str("oak");
    bytes.i32(2).i32(10002).i32(10005);
    return bytes;
}

// Reads the bytes as a stream of the version; the object must use all of them.
void readAt(privilegedObject& object, std::vector<uint8_t> bytes, int32_t version)
{
    memoryBufferIOStream stream(std::move(bytes));
    // Must come before readPrivileged, which picks the fields to expect by the stream's version.
    stream.setVersion(version);
    object.readPrivileged(stream);
    // Bytes left over mean that a field was missed or read too short, even when the fields
    // compared later happen to match.
    EXPECT_EQ(stream.remaining(), 0u) << "version " << version;
}

} // namespace

TEST(LibraryStyleTable, HoldsTheElevenNamedStyles)
{
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {10000, "Arts & Crafts"}, {10001, "American Casual"}, {10002, "Cottage"}, {10003, "Colonial"},
        {10004, "Mediterranean"}, {10005, "Traditional"},     {10006, "Urban"},   {10007, "Kids"},
        {10008, "ADA"},           {10009, "Asian"},           {10010, "Commercial"},
    };
    // Repeated calls must neither add entries nor lose them, so the size and the names are checked
    // on each round.
    for (int round = 0; round < 3; ++round) {
        const auto& names = getLibraryStyleNames();
        ASSERT_EQ(names.size(), expected.size());
        for (const auto& [id, name] : expected) {
            // Stops the test here when an id is missing, since at() below would throw.
            ASSERT_TRUE(names.count(id)) << id;
            EXPECT_EQ(names.at(id), name);
            EXPECT_EQ(loadResourceString(id), name);
        }
    }
    // The table is one shared object handed out by reference, so a change made through one call is
    // seen by the next.
    EXPECT_EQ(&getLibraryStyleNames(), &getLibraryStyleNames());
}

// Clearing acts on the shared table itself, and the next call has to fill it again. That call also
// leaves the table complete for tests that run later. The first and last keys rely on the map
// being ordered by id.
TEST(LibraryStyleTable, IsRefilledWhenEmptied)
{
    getLibraryStyleNames().clear();
    const auto& names = getLibraryStyleNames();
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names.begin()->first, 10000);
    EXPECT_EQ(names.rbegin()->first, 10010);
}

TEST(LibraryAttributesStream, WritesTheCurrentLayoutByteForByte)
{
    EXPECT_EQ(writtenInLibraryAttributes(makeSample()), sampleBytes().data);
    // An empty object still writes every field: two empty texts, a size format of 0, "", "", 0,
    // and then three zero counts for materials, keywords and styles.
    EXPECT_EQ(writtenInLibraryAttributes(privilegedObject()), StreamBytes().str("").str("").i32(0).str("").str("").i32(0).i32(0).i32(0).i32(0).data);
}

TEST(LibraryAttributesStream, RoundTripsAtTheNewestVersion)
{
    const privilegedObject sample = makeSample();
    const std::vector<uint8_t> bytes = writtenInLibraryAttributes(sample);
    privilegedObject copy;
    readAt(copy, bytes, kVersionNewest);
    EXPECT_TRUE(copy == sample);
    // Comparing the bytes again does not depend on operator==, so a field that the operator
    // ignored would still be caught if it is written.
    EXPECT_EQ(writtenInLibraryAttributes(copy), bytes);
}

// Which fields a stream of a version holds, and what of them is read.
struct VersionCase {
    int32_t version;
    bool name;
    // A text stored between the name and the description. No getter is checked for it; the reader
    // only has to step over it so that the description is found at the right place.
    bool extraText;
    bool description;
    bool sizeFormat;
    bool keywords;
    int styles; // 0 none, 1 a dropped 4-byte word, 2 the style set
};

class LibraryAttributesVersion : public ::testing::TestWithParam<VersionCase> {};

// Builds a stream with just the fields the version holds, in their stored order, and reads it into
// a filled object. Each getter must then give the stored value if the field was present and the
// sample's value if it was not.
TEST_P(LibraryAttributesVersion, ReadsWhatTheVersionHoldsAndKeepsTheRest)
{
    const VersionCase c = GetParam();
    StreamBytes bytes;
    if (c.name) {
        bytes.str("Stored");
    }
    if (c.extraText) {
        bytes.str("unused text");
    }
    if (c.description) {
        bytes.str("Stored description");
    }
    if (c.sizeFormat) {
        bytes.i32(2).str("P").str("S").i32(9);
    }
    // The materials count follows a named version constant instead of a column in the table. Zero
    // means that no material records follow.
    if (c.version >= kVersionObjectMaterials) {
        bytes.i32(0);
    }
    if (c.keywords) {
        bytes.i32(1).str("stored keyword");
    }
    if (c.styles == 1) {
        // This word must be consumed without being used. Taken as a count of style ids it would
        // promise over 300 million entries that are not there.
        bytes.i32(0x12345678);
    } else if (c.styles == 2) {
        bytes.i32(1).i32(10009);
    }

    privilegedObject object = makeSample();
    // Kept from before the read, because readAt changes the object in place.
    const privilegedObject before = object;
    readAt(object, bytes.data, c.version);

    EXPECT_EQ(object.getName(), c.name ? "Stored" : before.getName());
    EXPECT_EQ(object.getDescription(), c.description ? "Stored description" : before.getDescription());
    sizeFormat storedFormat;
    storedFormat.mKind = 2;
    storedFormat.mPrefix = "P";
    storedFormat.mSuffix = "S";
    storedFormat.mFlags = 9;
    EXPECT_TRUE(object.getSizeFormat() == (c.sizeFormat ? storedFormat : before.getSizeFormat()));
    EXPECT_EQ(object.getKeywords(), c.keywords ? std::set<std::string>{"stored keyword"} : before.getKeywords());
    EXPECT_EQ(object.getStyleIds(), c.styles == 2 ? std::set<int32_t>{10009} : before.getStyleIds());
}

// Versions mostly come in pairs on both sides of a layout change: 398/399 for the name, 534/535
// for the description, 540/541 for the size format, 1002/1003 for keywords, 1041/1042 for the
// dropped word, 1086/1087 and 1211/1212 for the start and end of the extra text, 1265/1266 for the
// style set. A new layout change needs such a pair too.
INSTANTIATE_TEST_SUITE_P(Versions, LibraryAttributesVersion,
                         ::testing::Values(VersionCase{300, false, false, false, false, false, 0},
                                           VersionCase{398, false, false, false, false, false, 0},
                                           VersionCase{399, true, false, false, false, false, 0},
                                           VersionCase{534, true, false, false, false, false, 0},
                                           VersionCase{535, true, false, true, false, false, 0},
                                           VersionCase{540, true, false, true, false, false, 0},
                                           VersionCase{541, true, false, true, true, false, 0},
                                           VersionCase{1002, true, false, true, true, false, 0},
                                           VersionCase{1003, true, false, true, true, true, 0},
                                           VersionCase{1041, true, false, true, true, true, 0},
                                           VersionCase{1042, true, false, true, true, true, 1},
                                           VersionCase{1086, true, false, true, true, true, 1},
                                           VersionCase{1087, true, true, true, true, true, 1},
                                           VersionCase{1100, true, true, true, true, true, 1},
                                           VersionCase{1211, true, true, true, true, true, 1},
                                           VersionCase{1212, true, false, true, true, true, 1},
                                           VersionCase{1265, true, false, true, true, true, 1},
                                           VersionCase{1266, true, false, true, true, true, 2},
                                           VersionCase{kVersionNewest, true, false, true, true, true, 2}),
                         [](const auto& info) { return "v" + std::to_string(info.param.version); });

TEST(LibraryAttributesStream, DuplicateKeywordsAreKeptOnce)
{
    StreamBytes bytes;
    bytes.str("n").str("d").i32(0).str("").str("").i32(0).i32(0);
    // The stored count includes repeats, so the reader must take three entries here even though
    // only two distinct ones remain.
    bytes.i32(3).str("pine").str("bath").str("pine");
    bytes.i32(3).i32(10003).i32(10001).i32(10003);
    privilegedObject object;
    readAt(object, bytes.data, kVersionNewest);
    EXPECT_EQ(object.getKeywords(), (std::set<std::string>{"bath", "pine"}));
    EXPECT_EQ(object.getStyleIds(), (std::set<int32_t>{10001, 10003}));

    StreamBytes expected;
    expected.str("n").str("d").i32(0).str("").str("").i32(0).i32(0);
    // The count written back is that of the set, 2, and not the 3 that was read.
    expected.i32(2).str("bath").str("pine");
    expected.i32(2).i32(10001).i32(10003);
    EXPECT_EQ(writtenInLibraryAttributes(object), expected.data);
}

struct DamagedCase {
    // Also used as the test name suffix, so it has to be unique and made of letters and digits.
    const char* what;
    int64_t keywordCount;
    int64_t styleCount;
};

class LibraryAttributesDamaged : public ::testing::TestWithParam<DamagedCase> {};

// Keywords are read before styles and take effect as soon as they are complete. With a keyword
// count of 1 and a bad style count, the object therefore ends with the new keyword "k" but its old
// styles. With a bad keyword count both sets stay as they were.
TEST_P(LibraryAttributesDamaged, IsRefusedAndLeavesTheSetsAlone)
{
    const DamagedCase c = GetParam();
    StreamBytes bytes;
    bytes.str("n").str("d").i32(0).str("").str("").i32(0).i32(0);
    bytes.i32(c.keywordCount);
    if (c.keywordCount == 1) {
        bytes.str("k");
    }
    // One id follows whatever the count says, so a style count of 2 runs out of data after the
    // first.
    bytes.i32(c.styleCount).i32(10000);

    privilegedObject object = makeSample();
    memoryBufferIOStream stream(bytes.data);
    stream.setVersion(kVersionNewest);
    try {
        object.readPrivileged(stream);
        // FAIL returns from the test, so the checks on the sets run only after an exception.
        FAIL() << "damaged data was accepted";
    } catch (const baseIOStream::exception& error) {
        EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
    }
    EXPECT_EQ(object.getKeywords(), c.keywordCount == 1 ? std::set<std::string>{"k"} : makeSample().getKeywords());
    EXPECT_EQ(object.getStyleIds(), makeSample().getStyleIds());
}

INSTANTIATE_TEST_SUITE_P(Counts, LibraryAttributesDamaged,
                         ::testing::Values(DamagedCase{"HugeKeywordCount", 0x7FFFFFFF, 1},
                                           DamagedCase{"NegativeKeywordCount", -1, 1},
                                           DamagedCase{"KeywordCountPastTheData", 4, 1},
                                           DamagedCase{"HugeStyleCount", 1, 0x7FFFFFFF},
                                           DamagedCase{"NegativeStyleCount", 1, -5},
                                           DamagedCase{"StyleCountPastTheData", 1, 2}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(LibraryAttributesStream, DamagedTextLengthIsRefused)
{
    StreamBytes bytes;
    // The length announces 2147483632 bytes where two follow. As the name is the first field read,
    // the failure comes before anything in the object has changed.
    bytes.i32(0x7FFFFFF0).u8('x').u8(0);
    privilegedObject object = makeSample();
    memoryBufferIOStream stream(bytes.data);
    stream.setVersion(kVersionNewest);
    try {
        object.readPrivileged(stream);
        FAIL() << "damaged text was accepted";
    } catch (const baseIOStream::exception& error) {
        EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
    }
    EXPECT_EQ(object.getName(), "Base Cabinet");
}

TEST(LibraryAttributes, DescriptionWithoutSizeTextHasNoBrackets)
{
    privilegedObject object = makeSample();
    // A default format has kind 0 and no flags, which gives an empty size text. The description
    // then stands alone, without an empty pair of brackets.
    object.setSizeFormat(sizeFormat());
    EXPECT_EQ(object.getSizeText(), "");
    EXPECT_EQ(object.getDescriptionWithSize(), "Two doors");
}

TEST(LibraryAttributes, CopiesAndComparesEveryField)
{
    const privilegedObject sample = makeSample();
    const privilegedObject copy(sample);
    EXPECT_TRUE(copy == sample);
    privilegedObject assigned;
    assigned = sample;
    EXPECT_TRUE(assigned == sample);

    // Each copy differs from the sample in a single field, so a comparison that forgets one field
    // fails at that index. Assigning the sample back must then restore that same field.
    std::vector<privilegedObject> changed(5, sample);
    changed[0].setName("Other");
    changed[1].setDescription("Other");
    sizeFormat format = sample.getSizeFormat();
    format.mFlags = 8;
    changed[2].setSizeFormat(format);
    changed[3].setKeywords({"oak"});
    changed[4].setStyleIds({10005});
    for (size_t i = 0; i < changed.size(); ++i) {
        EXPECT_FALSE(changed[i] == sample) << i;
        privilegedObject target = changed[i];
        target = sample;
        EXPECT_TRUE(target == sample) << i;
    }
}

namespace {

// An object whose materials-list sizes are 36 wide, 24 deep and 30 high.
class SizedObject : public lobject {
public:
    // The three sizes differ, so each expected text shows which dimension was used.
    double materialWidth() const override { return 36.0; }
    double materialDepth() const override { return 24.0; }
    double materialHeight() const override { return 30.0; }
};

} // namespace

TEST(SizeFormat, ShowsTheDimensionsOfItsKind)
{
    const SizedObject object;
    const std::string w = formatDisplayLength(36.0);
    const std::string d = formatDisplayLength(24.0);
    const std::string h = formatDisplayLength(30.0);
    struct Case {
        int32_t kind;
        int32_t flags;
        std::string text;
    };
    // Kinds 1 to 3 show one dimension, 4 to 6 a pair and 7 all three; 0 and 8 show none. With
    // kLetters a letter follows each number. The suffix is placed before the prefix, so kind 1
    // with both flags ends in " cab base", and kind 0 with the suffix still yields " cab" with its
    // leading space.
    const Case cases[] = {
        {1, 0, w},
        {2, 0, d},
        {3, 0, h},
        {4, 0, w + "x" + d},
        {4, sizeFormat::kLetters, w + "W" + d + "D"},
        {5, 0, w + "x" + h},
        {6, sizeFormat::kLetters, d + "D" + h + "H"},
        {7, 0, w + "x" + d + "x" + h},
        {0, 0, ""},
        {8, sizeFormat::kLetters, ""},
        {0, sizeFormat::kAppendSuffix, " cab"},
        {1, sizeFormat::kAppendSuffix | sizeFormat::kAppendPrefix, w + " cab base"},
        {1, sizeFormat::kAppendPrefix, w + " base"},
    };
    for (const Case& c : cases) {
        const sizeFormat format(c.kind, c.flags, "base", "cab");
        EXPECT_EQ(format.makeText(&object), c.text) << c.kind << " " << c.flags;
    }
    // If both lengths were formatted alike, the table above could not tell width from depth.
    EXPECT_NE(w, d);
    // An empty suffix adds nothing, not even the separating space.
    EXPECT_EQ(sizeFormat(1, sizeFormat::kAppendSuffix, "", "").makeText(&object), w);
}

TEST(SizeFormat, OldStreamsKeepTheRecord)
{
    StreamBytes bytes;
    // The stream order is kind, prefix, suffix, flags, while the constructor takes kind, flags,
    // prefix, suffix. These bytes therefore equal sizeFormat(4, 3, "P", "S").
    bytes.i32(4).str("P").str("S").i32(3);
    for (const int32_t version : {540, 541}) {
        sizeFormat format(7, 1, "old", "kept");
        memoryBufferIOStream stream(bytes.get());
        stream.setVersion(version);
        format.read(stream);
        const sizeFormat expected = version > 540 ? sizeFormat(4, 3, "P", "S") : sizeFormat(7, 1, "old", "kept");
        EXPECT_EQ(format, expected) << version;
        // At version 540 the read must not consume a single byte, or whatever follows in the
        // stream would be misread.
        EXPECT_EQ(stream.remaining(), version > 540 ? 0u : bytes.get().size());
    }
}
