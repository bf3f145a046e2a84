// The container of a plan's CAD objects: slots, removal and the queue of
// objects whose stored slot was taken.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "foundation/lengthFormat.h"
#include "model/ObjectStreamTestSupport.h"
#include "shell/AppPaths.h"

namespace {

Line* lineAt(double y)
{
    return new Line(pvector(Location2(0, y), Location2(1, y)));
}

} // namespace

TEST(Picture, ObjectsTakeTheirSlotOrWaitInTheQueue)
{
    picture pict;
    Line* a = lineAt(0);
    Line* b = lineAt(1);
    Line* c = lineAt(2);
    EXPECT_EQ(pict.addObject(a, 3, 0), 3);
    EXPECT_EQ(a->getPictureIndex(), 3);
    EXPECT_EQ(pict.addObject(b, 3, 0), -1) << "slot 3 is taken";
    EXPECT_EQ(b->getPictureIndex(), -1);
    c->setPictureIndex(1);
    EXPECT_EQ(pict.addObject(c, -1, 0), 1) << "its own stored slot";
    Line* d = lineAt(3);
    pict.queueObject(d);
    pict.queueObject(d);
    EXPECT_EQ(pict.getQueue().size(), 2u) << "queued once each";

    pict.flushQueue();
    EXPECT_TRUE(pict.getQueue().empty());
    EXPECT_EQ(b->getPictureIndex(), 4) << "appended in queue order";
    EXPECT_EQ(d->getPictureIndex(), 5);
    EXPECT_EQ(pict.getObjectList().getAt(4), b);

    EXPECT_EQ(pict.removeObject(a, 0), 3);
    EXPECT_EQ(a->getPictureIndex(), -1);
    EXPECT_EQ(pict.getObjectList().getAt(3), nullptr);
    EXPECT_EQ(pict.removeObject(a, 0), -1);
    delete a;
}

TEST(Picture, AQueuedObjectThatLeavesIsNotAppended)
{
    std::unique_ptr<Line> gone(lineAt(0));
    {
        picture pict;
        pict.queueObject(gone.get());
        pict.unqueueObject(gone.get());
        pict.flushQueue();
        EXPECT_EQ(pict.getObjectList().getAt(0), nullptr);
        pict.queueObject(gone.get());
    }
    // The picture went with its queue: a new one starts with none.
    picture other;
    EXPECT_TRUE(other.getQueue().empty());
}

// Moving an object back: the slots from the new one up to its old one move
// up by one, empty slots included, and every moved object learns its slot;
// nothing changes for an object the picture does not hold or a slot that is
// not before the object's.
TEST(Picture, AnObjectMovedBackPushesTheSlotsBetweenUp)
{
    picture pict;
    Line* a = lineAt(0);
    Line* b = lineAt(1);
    Line* c = lineAt(2);
    Line* d = lineAt(3);
    pict.addObject(a, 0, 0);
    pict.addObject(b, 1, 0);
    pict.addObject(c, 3, 0);
    pict.addObject(d, 4, 0);

    EXPECT_TRUE(pict.moveBack(c, 0));
    const Line* expected[] = {c, a, b, nullptr, d};
    ASSERT_EQ(pict.getObjectList().size(), 5);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pict.getObjectList().getAt(i), expected[i]) << "slot " << i;
        if (expected[i] != nullptr) {
            EXPECT_EQ(expected[i]->getPictureIndex(), i) << "slot " << i;
        }
    }

    std::unique_ptr<Line> stranger(lineAt(9));
    EXPECT_FALSE(pict.moveBack(stranger.get(), 0));
    EXPECT_FALSE(pict.moveBack(b, 4)) << "a later slot";
    EXPECT_FALSE(pict.moveBack(b, 2)) << "its own slot";
    EXPECT_FALSE(pict.moveBack(b, -1));
    EXPECT_EQ(pict.getObjectList().getAt(2), b);
    EXPECT_EQ(b->getPictureIndex(), 2);
}

// A drawing record whose own version word is not the file's version reads
// by the file's layout and the difference is reported; one read from a record file with
// no version of its own reads by its word, and so do the objects in it.
TEST(PictureRecord, TheFilesVersionOrElseTheRecordsOwnWordGivesTheLayout)
{
    picture written;
    written.addObject(lineAt(5.0), -1, 0);
    written.addObject(lineAt(7.0), -1, 0);
    written.setNorthAngle(1234);
    written.setLabelTextHeight(42);
    object_test::FileLikeStream out;
    written.write(out);
    const std::vector<uint8_t> record = out.bytes();
    ASSERT_GE(record.size(), 2u);
    ASSERT_EQ(record[0] | record[1] << 8, kVersionNewest) << "the record starts with its word";

    struct Case {
        const char* name;
        int32_t streamVersion;
        int16_t word;
    };
    const Case cases[] = {
        {"the word and the file agree", kVersionNewest, int16_t(kVersionNewest)},
        {"an older release's word over today's layout", kVersionNewest, 1434},
        {"a newer word over today's layout", kVersionNewest, int16_t(kVersionNewest + 3)},
        {"no file version: the word decides", -1, int16_t(kVersionNewest)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = record;
        bytes[0] = uint8_t(c.word & 0xff);
        bytes[1] = uint8_t((c.word >> 8) & 0xff);
        object_test::FileLikeStream in(bytes);
        in.setVersion(c.streamVersion);
        testing_support::ReportWatch watch;
        picture back;
        back.read(in);
        // A word that differs from the file's own version is reported, and
        // the record still reads by the file's layout.
        const bool differs = c.streamVersion != -1 && c.word != c.streamVersion;
        ASSERT_EQ(watch.added().size(), differs ? 1u : 0u) << (watch.added().empty() ? "" : watch.added().front().text);
        if (differs) {
            EXPECT_NE(watch.added().front().text.find("s.getVersion() == version"), std::string::npos)
                << watch.added().front().text;
        }
        EXPECT_EQ(in.getVersion(), c.streamVersion == -1 ? c.word : c.streamVersion);
        EXPECT_EQ(back.getNorthAngle(), 1234);
        EXPECT_EQ(back.getLabelTextHeight(), 42);
        int lines = 0;
        for (int32_t i = 0; i < back.getObjectList().size(); ++i) {
            if (const auto* line = dynamic_cast<const Line*>(back.getObjectList().getAt(i))) {
                EXPECT_EQ(line->getStart().y, lines == 0 ? 5.0 : 7.0);
                ++lines;
            }
        }
        EXPECT_EQ(lines, 2);
        EXPECT_EQ(in.tell(), bytes.size()) << "the whole record is read";
    }
}

// An object stored with a slot far beyond any picture (a damaged index,
// which would take memory for every slot before it) joins the picture after
// the others; one stored after a gap keeps its slot.
TEST(PictureRecord, AStoredSlotBeyondAnyPictureJoinsAtTheEnd)
{
    constexpr int32_t kWrittenSlot = 0x123456;
    struct Case {
        const char* name;
        int32_t stored;
        int32_t slot;
    };
    const Case cases[] = {
        {"a slot just beyond any picture", (1 << 22) + 1, 1},
        {"a slot of a thousand million", 1 << 30, 1},
        {"a slot after a gap", kWrittenSlot, kWrittenSlot},
    };
    picture written;
    written.addObject(lineAt(5.0), -1, 0);
    written.addObject(lineAt(7.0), kWrittenSlot, 0);
    object_test::FileLikeStream out;
    written.write(out);
    const std::vector<uint8_t> record = out.bytes();
    const std::vector<uint8_t> slotBytes{0x56, 0x34, 0x12, 0x00};
    const auto at = std::search(record.begin(), record.end(), slotBytes.begin(), slotBytes.end());
    ASSERT_NE(at, record.end());
    ASSERT_EQ(std::search(at + 1, record.end(), slotBytes.begin(), slotBytes.end()), record.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = record;
        for (int k = 0; k < 4; ++k) {
            bytes[size_t(at - record.begin()) + size_t(k)] = uint8_t(uint32_t(c.stored) >> (8 * k));
        }
        object_test::FileLikeStream in(bytes);
        in.setVersion(kVersionNewest);
        picture back;
        back.read(in);
        EXPECT_EQ(in.tell(), bytes.size());
        ASSERT_EQ(back.getObjectList().size(), c.slot + 1);
        const auto* line = dynamic_cast<const Line*>(back.getObjectList().getAt(c.slot));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getStart().y, 7.0);
        const auto* first = dynamic_cast<const Line*>(back.getObjectList().getAt(0));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getStart().y, 5.0);
    }
}

// A new drawing labels its lines and arcs four inches (ten centimetres) high,
// as four times the unit system's steps per inch, in feet and inches to
// sixteenths, or in whole millimetres in metric mode; north points up.
TEST(PictureDefaults, ANewPictureLabelsInTheUnitSystemsOwnSizeAndFormat)
{
    struct Case {
        bool metric;
        int16_t labelSize;
        double length;
        const char* text;
    };
    const Case cases[] = {
        {false, 64, 30.5, "2'-6 1/2\""},
        {false, 64, 12.0, "1'"},
        {true, 100, 123.46, "1235"},
    };
    // The unit table as the program loads it at start-up.
    readUnitsFile(getProgramFolder() + "units.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UnitSystemGuard units(c.metric);
        const picture fresh;
        EXPECT_EQ(fresh.getNorthAngle(), 324000);
        EXPECT_EQ(fresh.getLabelTextHeight(), c.labelSize);
        EXPECT_EQ(fresh.getLabelLengthFormat().format(c.length), c.text);
        EXPECT_TRUE(fresh.getLabelLengthFormat().mDashSeparator);
    }
}

namespace {

// A drawing of no objects as a file of the version stores it: the record's
// word says the version, and the label format loses what the version did
// not store yet (all of it before it was stored, the dash before that).
std::vector<uint8_t> emptyPictureRecordOf(int32_t version, const picture& written)
{
    object_test::FileLikeStream out;
    const_cast<picture&>(written).write(out);
    std::vector<uint8_t> bytes = out.bytes();
    bytes[0] = uint8_t(version & 0xff);
    bytes[1] = uint8_t((version >> 8) & 0xff);
    memoryBufferIOStream format;
    written.getLabelLengthFormat().write(format);
    const std::vector<uint8_t>& stored = format.bytes();
    const auto at = std::search(bytes.begin(), bytes.end(), stored.begin(), stored.end());
    EXPECT_NE(at, bytes.end());
    EXPECT_EQ(bytes.end() - at, static_cast<long>(stored.size() + 4)) << "the format comes just before the count";
    if (version < kVersionPictureLengthFormat) {
        bytes.erase(at, at + static_cast<long>(stored.size()));
    } else if (version < kVersionLengthFormatDash) {
        bytes.erase(at + static_cast<long>(stored.size()) - 1);
    }
    return bytes;
}

} // namespace

// Files from before the label format was stored get the default one, in feet
// only when the drawing's flags ask for it; files of before the dash was
// stored drew it; a stored format is kept as it stands.
TEST(PictureRecord, OlderFilesGetTheDefaultLabelFormatOrTheDashTheyDrew)
{
    UnitSystemGuard imperial(false);
    readUnitsFile(getProgramFolder() + "units.dat");
    lengthFormat stored;
    stored.mPrecision = 3;
    stored.mUnitName = "in";
    stored.mDashSeparator = false;
    struct Case {
        int32_t version;
        uint16_t flags;
        double length;
        const char* text;
        bool dash;
    };
    const Case cases[] = {
        {kVersionPictureLengthFormat - 1, 0, 30.5, "2'-6 1/2\"", true},
        {kVersionPictureLengthFormat - 1, picture::kFeetOnlyLabels, 30.0, "2.50'", true},
        {kVersionPictureLengthFormat, 0, 30.5, "", true},
        {kVersionLengthFormatDash - 1, 0, 30.5, "", true},
        {kVersionLengthFormatDash, 0, 30.5, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " flags " + std::to_string(c.flags));
        picture written;
        written.setFlags(c.flags);
        written.setLabelLengthFormat(stored);
        written.setLabelTextHeight(7);
        const std::vector<uint8_t> bytes = emptyPictureRecordOf(c.version, written);
        object_test::FileLikeStream in(bytes);
        in.setVersion(c.version);
        testing_support::ReportWatch watch;
        picture back;
        // What a new drawing holds is not what the file gives.
        back.setLabelLengthFormat(lengthFormat());
        back.read(in);
        EXPECT_TRUE(watch.added().empty());
        EXPECT_EQ(in.tell(), bytes.size()) << "the whole record is read";
        EXPECT_EQ(back.getLabelTextHeight(), 7);
        EXPECT_EQ(back.getFlags(), c.flags);
        EXPECT_EQ(back.getLabelLengthFormat().mDashSeparator, c.dash);
        if (c.version >= kVersionPictureLengthFormat) {
            lengthFormat expected = stored;
            expected.mDashSeparator = c.dash;
            EXPECT_EQ(back.getLabelLengthFormat(), expected);
        } else {
            EXPECT_EQ(back.getLabelLengthFormat().format(c.length), c.text);
        }
    }
}
