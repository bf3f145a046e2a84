// Font descriptions: their stored forms in every file version, their
// identity and order, and the legacy font table.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "document/baseIOStream.h"
#include "text/fontObj.h"

namespace {

using Bytes = testing_support::ByteBuilder;

std::vector<uint8_t> written(fontObj& font)
{
    std::vector<uint8_t> bytes;
    Dyn_BuffIOStream stream(bytes, 1537, 0);
    font.write(stream);
    return bytes;
}

// Reads the bytes at a version and checks that all of them were read.
void readAll(fontObj& font, std::vector<uint8_t> bytes, int32_t version)
{
    Dyn_BuffIOStream stream(bytes, version, 0);
    font.read(stream);
    EXPECT_EQ(stream.remaining(), 0u) << "version " << version;
}

std::vector<uint8_t> fixedFace(const std::string& face, size_t size)
{
    std::vector<uint8_t> bytes(face.begin(), face.end());
    bytes.resize(size, 0);
    return bytes;
}

} // namespace

TEST(FontObj, DefaultFontIsWrittenInTheNewestLayoutAndReadBack)
{
    fontObj font;
    const std::vector<uint8_t> bytes = written(font);
    const std::vector<uint8_t> expected = {0x05, 0, 0, 0, 'A', 'r', 'i', 'a', 'l', 0, 0x10, 0x01};
    EXPECT_EQ(bytes, expected);

    fontObj back("Times", true, true, true, true, 7);
    readAll(back, bytes, 1537);
    EXPECT_EQ(back.getFaceName(), "Arial");
    EXPECT_EQ(back.getStyle(), 0x10);
    EXPECT_EQ(back.getCharSet(), 1);
}

TEST(FontObj, StyleOfEachOldLayoutKeepsTheBitsItDoesNotStore)
{
    struct Case {
        int32_t version;
        uint8_t before;
        std::vector<uint8_t> bytes;
        uint8_t after;
        uint8_t charSet;
    };
    const std::vector<uint8_t> arial = {5, 0, 0, 0, 'A', 'r', 'i', 'a', 'l', 0};
    auto with = [&arial](std::vector<uint8_t> tail) {
        std::vector<uint8_t> out = arial;
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    const Case cases[] = {
        // Bold from bit 0, bit 2 of the byte is the legacy flag; underline
        // and strikeout stay.
        {1044, 0x0C, with({0x05}), 0x1D, 1},
        {1044, 0x10, with({0x02}), 0x02, 1},
        // All five flags come from the byte; bits 5-7 stay.
        {1045, 0xE0, with({0xFF}), 0xFF, 1},
        {1045, 0xFF, with({0x00}), 0xE0, 1},
        // No character set before 1464.
        {1463, 0x10, with({0x01}), 0x01, 1},
        {1464, 0x10, with({0x01, 0x02}), 0x01, 2},
        // One byte of bold and italic, legacy size always.
        {1040, 0x0C, with({0xFE}), 0x1E, 1},
        // An int16 of bold and italic.
        {800, 0x00, with({0x01, 0x00}), 0x11, 1},
    };
    for (const Case& c : cases) {
        fontObj font;
        font.setStyle(c.before);
        readAll(font, c.bytes, c.version);
        EXPECT_EQ(font.getStyle(), c.after) << "version " << c.version;
        EXPECT_EQ(font.getCharSet(), c.charSet) << "version " << c.version;
        EXPECT_EQ(font.getFaceName(), "Arial");
    }
    // The writer never writes bits 5-7.
    fontObj font;
    font.setStyle(0xFF);
    EXPECT_EQ(written(font)[10], 0x1F);
}

TEST(FontObj, FacesOfTheFixedArraysOfTheOldestFiles)
{
    {
        // 32 bytes and an int16 style: italic.
        fontObj font;
        readAll(font, Bytes().append(fixedFace("Courier New", 32)).i16(2).get(), 250);
        EXPECT_EQ(font.getFaceName(), "Courier New");
        EXPECT_EQ(font.getStyle(), fontObj::kFontItalic | fontObj::kFontLegacySize);
    }
    {
        // 16 bytes without a terminator, no style: bold is cleared.
        fontObj font("Arial", true, false, false, false, 1);
        readAll(font, fixedFace("ABCDEFGHIJKLMNOP", 16), 200);
        EXPECT_EQ(font.getFaceName(), "ABCDEFGHIJKLMNOP");
        EXPECT_FALSE(font.isBold());
        EXPECT_TRUE(font.hasStyle(fontObj::kFontLegacySize));
    }
}

TEST(FontObj, CutStreamFailsAndLeavesTheFontAsItWas)
{
    const std::vector<uint8_t> whole = {0x05, 0, 0, 0, 'T', 'i', 'm', 'e', 's', 0, 0x01, 0x02};
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        fontObj font;
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + long(cut));
        Dyn_BuffIOStream stream(bytes, 1537, 0);
        EXPECT_THROW(font.read(stream), baseIOStream::exception) << cut;
        EXPECT_EQ(font.getFaceName(), "Arial") << cut;
        EXPECT_EQ(font.getStyle(), 0x10) << cut;
        EXPECT_EQ(font.getCharSet(), 1) << cut;
    }
}

TEST(FontObj, IdentityIsTheFaceAndFiveFlagsInAFixedOrder)
{
    const fontObj plain("Arial", false, false, false, false, 1);
    const fontObj otherSet("Arial", false, false, false, false, 2);
    EXPECT_TRUE(plain == otherSet);
    EXPECT_FALSE(plain < otherSet);
    EXPECT_FALSE(otherSet < plain);

    const fontObj bold("Arial", true, false, false, false, 1);
    const fontObj black("Arial Black", false, false, false, false, 1);
    EXPECT_TRUE(plain < bold);
    EXPECT_TRUE(bold < black);
    EXPECT_FALSE(bold < plain);
    EXPECT_FALSE(plain == bold);

    // Bold decides before italic, italic before the legacy flag, that before
    // underline and strikeout.
    fontObj italic("Arial", false, true, false, false, 1);
    fontObj underline("Arial", false, false, true, false, 1);
    fontObj strike("Arial", false, false, false, true, 1);
    fontObj modern = plain;
    modern.setStyleFlag(fontObj::kFontLegacySize, false);
    const std::vector<const fontObj*> ascending = {&modern, &plain, &strike, &underline, &italic, &bold};
    for (size_t i = 0; i + 1 < ascending.size(); ++i) {
        EXPECT_TRUE(*ascending[i] < *ascending[i + 1]) << i;
        EXPECT_FALSE(*ascending[i + 1] < *ascending[i]) << i;
    }
    // Bits 5-7 take no part.
    fontObj high = plain;
    high.setStyle(uint8_t(plain.getStyle() | 0xE0));
    EXPECT_TRUE(high == plain);

    // Assignment takes the face and flags, not the character set.
    fontObj target("Times", false, false, false, false, 9);
    target = bold;
    EXPECT_EQ(target.getFaceName(), "Arial");
    EXPECT_TRUE(target.isBold());
    EXPECT_EQ(target.getCharSet(), 9);
}

TEST(FontTable, UnresolvableNumbersGiveTheDefaultFont)
{
    fontTable table;
    table.addFont(new fontObj("Times", true, false, false, false, 1));
    EXPECT_EQ(table.fontAt(0).getFaceName(), "Times");
    for (int16_t number : {int16_t(-1), int16_t(1), int16_t(200), int16_t(-32768)}) {
        EXPECT_FALSE(table.isValidIndex(number)) << number;
        EXPECT_EQ(&table.fontAt(number), &fontObj::getDefault()) << number;
        EXPECT_EQ(table.fontAt(number).getFaceName(), "Arial");
        EXPECT_EQ(table.fontAt(number).getStyle(), 0x10);
    }
}

TEST(FontTable, ReadsItsFontsAndCountsOnlyTheFilledSlots)
{
    // A table of an old file: {font, empty, font}.
    constexpr int32_t kOld = 1043;
    memoryBufferIOStream out(kOld, baseIOStream::kAccessWrite, 0);
    out.setFileLike(true);
    {
        fontObj first("Times", false, false, false, false, 1);
        fontObj second("Courier", false, true, false, false, 1);
        SparsePtrArray<lobject*> fonts;
        fonts.setAt(0, &first);
        fonts.setAt(2, &second);
        fonts.write(out);
        fonts.setAt(2, nullptr);
        fonts.setAt(0, nullptr);
    }
    auto reader = [&out](int32_t version) {
        auto in = std::make_unique<memoryBufferIOStream>(version, baseIOStream::kAccessRead, 0);
        in->setFileLike(true);
        in->assign(out.bytes().data(), out.bytes().size());
        return in;
    };
    fontTable table;
    auto in = reader(kOld);
    table.read(*in);
    EXPECT_EQ(in->remaining(), 0u);
    EXPECT_EQ(table.getNextNumber(), 2);
    EXPECT_EQ(table.fontAt(0).getFaceName(), "Times");
    EXPECT_FALSE(table.isValidIndex(1));
    EXPECT_EQ(&table.fontAt(1), &fontObj::getDefault());
    EXPECT_EQ(table.fontAt(2).getFaceName(), "Courier");
    EXPECT_TRUE(table.fontAt(2).isItalic());

    // Cut anywhere, the read fails with a stream error.
    for (size_t cut = 0; cut < out.bytes().size(); cut += 3) {
        memoryBufferIOStream part(kOld, baseIOStream::kAccessRead, 0);
        part.setFileLike(true);
        part.assign(out.bytes().data(), cut);
        fontTable damaged;
        EXPECT_THROW(damaged.read(part), baseIOStream::exception) << cut;
    }

    // The table is never written: nothing, and an internal check report.
    testing_support::ReportWatch watch;
    std::vector<uint8_t> none;
    Dyn_BuffIOStream writer(none, 1537, 0);
    table.write(writer);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(watch.count("Assertion failed:  false"), 1);
}
