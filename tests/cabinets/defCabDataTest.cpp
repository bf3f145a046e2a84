// The cabinet settings in every stored form.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/defCabData.h"
#include "common/ByteBuilder.h"
#include "common/TestSupport.h"
#include "document/pictIO.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"

using testing_support::ByteBuilder;

namespace {

struct Settings {
    int16_t minimumWidth;
    int16_t widthIncrement;
    int16_t sizeIncrement;
    bool snaps;
    bool moduleLines;
    int32_t symbolFlag;
};

Settings settingsOf(const defCabData& data)
{
    return {data.getMinimumWidth(), data.getWidthIncrement(), data.getSizeIncrement(),
            data.snapsWidths(),     data.showsModuleLines(),  data.getLegacySymbolFlag()};
}

void expectSettings(const defCabData& data, const Settings& expected, int version)
{
    const Settings got = settingsOf(data);
    EXPECT_EQ(got.minimumWidth, expected.minimumWidth) << version;
    EXPECT_EQ(got.widthIncrement, expected.widthIncrement) << version;
    EXPECT_EQ(got.sizeIncrement, expected.sizeIncrement) << version;
    EXPECT_EQ(got.snaps, expected.snaps) << version;
    EXPECT_EQ(got.moduleLines, expected.moduleLines) << version;
    EXPECT_EQ(got.symbolFlag, expected.symbolFlag) << version;
}

struct Form {
    int version;
    std::vector<uint8_t> bytes;
    Settings expected;
};

// One record of each stored form. Old forms keep the smallest width in
// length units (times 16 integer units here) and pad the oldest records.
std::vector<Form> forms()
{
    std::vector<Form> all;
    {
        ByteBuilder b; // a width byte, a pad, an increment, 27 bytes, the flag
        b.u8(10).u8(0xEE).u8(2).fill(27, 0xAB).i32(7);
        all.push_back({250, b.get(), {160, 2, 48, true, true, 7}});
    }
    {
        ByteBuilder b;
        b.u8(12).u8(4);
        all.push_back({320, b.get(), {192, 4, 48, true, true, 0}});
    }
    {
        // The first form without the pad and the flag.
        ByteBuilder b;
        b.u8(10).u8(3);
        all.push_back({300, b.get(), {160, 3, 48, true, true, 0}});
    }
    for (const int version : {360, 362}) {
        // Still a byte each: the smallest width in length units.
        ByteBuilder b;
        b.u8(9).u8(5);
        all.push_back({version, b.get(), {144, 5, 48, true, true, 0}});
    }
    {
        ByteBuilder b;
        b.i16(200).i16(24);
        all.push_back({363, b.get(), {200, 24, 48, true, true, 0}});
    }
    {
        ByteBuilder b;
        b.i16(200).i16(24);
        all.push_back({400, b.get(), {200, 24, 48, true, true, 0}});
    }
    {
        ByteBuilder b;
        b.i16(200).i16(24);
        all.push_back({1357, b.get(), {200, 24, 48, true, true, 0}});
    }
    {
        ByteBuilder b;
        b.i16(208).i16(32).u8(0);
        all.push_back({1358, b.get(), {208, 32, 48, false, true, 0}});
    }
    {
        ByteBuilder b;
        b.i16(208).i16(32).u8(0);
        all.push_back({1401, b.get(), {208, 32, 48, false, true, 0}});
    }
    {
        ByteBuilder b;
        b.i16(208).i16(32).u8(1).u8(0);
        all.push_back({1402, b.get(), {208, 32, 48, true, false, 0}});
    }
    {
        ByteBuilder b;
        b.i16(208).i16(32).u8(1).u8(0);
        all.push_back({1415, b.get(), {208, 32, 48, true, false, 0}});
    }
    {
        ByteBuilder b;
        b.i16(208).i16(32).u8(0).u8(1).i16(20);
        all.push_back({1416, b.get(), {208, 32, 20, false, true, 0}});
    }
    {
        ByteBuilder b;
        b.i16(208).i16(32).u8(0);
        all.push_back({1380, b.get(), {208, 32, 48, false, true, 0}});
    }
    {
        ByteBuilder b;
        b.i16(208).i16(32).u8(1).u8(0).i16(12);
        all.push_back({kVersionNewest, b.get(), {208, 32, 12, true, false, 0}});
    }
    return all;
}

} // namespace

TEST(DefCabData, NewSettingsFollowTheUnitSystem)
{
    {
        UnitSystemGuard units(false);
        expectSettings(defCabData(), {144, 48, 48, true, true, 0}, 0);
    }
    UnitSystemGuard units(true);
    expectSettings(defCabData(), {200, 50, 30, true, true, 0}, 0);
}

TEST(DefCabData, EveryStoredFormReadsItsValuesAndNothingMore)
{
    UnitSystemGuard units(false);
    for (Form form : forms()) {
        // A byte after the record shows that the reader stops at its end.
        form.bytes.push_back(0x5A);
        buffIOStream stream(form.bytes.data(), int32_t(form.bytes.size()), form.version, baseIOStream::kAccessRead);
        // Records of today carry their length.
        stream.pushRecordEnd(form.bytes.size() - 1);
        defCabData data;
        data.read(stream);
        stream.popRecordEnd();
        expectSettings(data, form.expected, form.version);
        EXPECT_EQ(stream.readUInt8(), 0x5A) << form.version;
    }
}

TEST(DefCabData, ACutRecordLeavesTheSettingsAsTheyWere)
{
    UnitSystemGuard units(false);
    const Settings fresh = settingsOf(defCabData());
    for (const Form& form : forms()) {
        for (size_t cut = 0; cut < form.bytes.size(); ++cut) {
            std::vector<uint8_t> part(form.bytes.begin(), form.bytes.begin() + std::ptrdiff_t(cut));
            buffIOStream stream(part.data(), int32_t(part.size()), form.version, baseIOStream::kAccessRead);
            // The record claims the whole form; the file ends before it.
            stream.pushRecordEnd(form.bytes.size());
            defCabData data;
            EXPECT_THROW(data.read(stream), baseIOStream::exception) << form.version << " " << cut;
            expectSettings(data, fresh, form.version);
        }
    }
}

// Records of today written while the settings stored nothing of their own
// read nothing, so that the record after them is read correctly.
TEST(DefCabData, ARecordOfTodayWithoutDataReadsNothing)
{
    UnitSystemGuard units(false);
    std::vector<uint8_t> bytes = {0x5A};
    buffIOStream stream(bytes.data(), int32_t(bytes.size()), kVersionNewest, baseIOStream::kAccessRead);
    stream.pushRecordEnd(0);
    defCabData data;
    data.read(stream);
    stream.popRecordEnd();
    expectSettings(data, settingsOf(defCabData()), kVersionNewest);
    EXPECT_EQ(stream.readUInt8(), 0x5A);
}

// The oldest records that flag a symbol keep it in the record after them:
// the reader steps over it and clears the flag, and the record after the
// symbol is left for the next reader.
TEST(DefCabData, AFlaggedSymbolRecordOfTheOldestFilesIsSteppedOver)
{
    UnitSystemGuard units(false);
    auto record = [](std::vector<uint8_t>& file, int16_t type, const std::vector<uint8_t>& payload) {
        ByteBuilder b;
        b.i16(int16_t(payload.size() + 4)).i16(type);
        std::vector<uint8_t> head = b.get();
        file.insert(file.end(), head.begin(), head.end());
        file.insert(file.end(), payload.begin(), payload.end());
    };
    for (const int32_t flag : {0, 1}) {
        ByteBuilder body; // a width byte, a pad, an increment, 27 bytes, the flag
        body.u8(10).u8(0).u8(2).fill(27, 0).i32(flag);
        std::vector<uint8_t> file;
        record(file, defCabData::kType, body.get());
        record(file, 114, {1, 2}); // the symbol
        record(file, 57, {3});     // the next object
        const auto folder = testing_support::makeTempFolder("cabinetdefaults");
        const auto path = folder / "defaults.pl1";
        testing_support::writeFile(path, std::string(file.begin(), file.end()));
        pictIO in;
        ASSERT_GE(in.open(path.string(), 0), 0);
        in.setVersion(250);
        int16_t length = 0;
        ASSERT_NE(in.readRecord(length, false), nullptr);
        defCabData data;
        ASSERT_TRUE(in.readObject(data));
        EXPECT_EQ(data.getLegacySymbolFlag(), 0);
        EXPECT_EQ(data.getMinimumWidth(), 160);
        const uint8_t* next = in.readRecord(length, false);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(static_cast<int16_t>(next[2] | (next[3] << 8)), flag != 0 ? 57 : 114) << flag;
        in.close();
    }
}
