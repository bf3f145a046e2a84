// The room-line record of an edge.
#include <memory>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "model/utility.h"
#include "rooms/roomLine.h"
#include "wall/wPolyEdge.h"

namespace {

// A record that is not a room line and reports its own deletion through a flag of the test. The
// flag is held by reference and must outlive the record.
class OtherRecord : public utility {
public:
    explicit OtherRecord(bool& deleted) : mDeleted(deleted) {}
    ~OtherRecord() override { mDeleted = true; }
    int16_t getRecordType() const override { return 279; }

private:
    bool& mDeleted;
};

} // namespace

TEST(LineRoomLine, CreatedOnceAndReplacingOtherRecords)
{
    Line line(pvector(Location2(0, 0), Location2(1, 0)));
    bool deleted = false;
    // The line takes ownership of the record, so the test never deletes it.
    line.setUtility(new OtherRecord(deleted));
    roomLine& record = line.getOrCreateRoomLine();
    EXPECT_TRUE(deleted) << "a record of another type goes";
    EXPECT_EQ(line.getUtilityType(), utility::kRoomLine);
    EXPECT_EQ(record.getOwnerLine(), &line);
    EXPECT_EQ(record.getFlags(), 0);
    // A new record starts with no flags and with -1 as its wall index.
    EXPECT_EQ(record.getWallIndex(), -1);
    record.setFlags(roomLine::kAroundBox);
    EXPECT_EQ(&line.getOrCreateRoomLine(), &record) << "the same record again";
    // The flag set before survives the second call, so the record was neither rebuilt nor reset.
    EXPECT_EQ(line.getOrCreateRoomLine().getFlags() & 0x01, 0x01);

    // Copies of the line carry a copy of the record.
    const Line copy(line);
    ASSERT_EQ(copy.getUtilityType(), utility::kRoomLine);
    EXPECT_NE(copy.getUtility(), line.getUtility());
    EXPECT_EQ(static_cast<roomLine*>(copy.getUtility())->getFlags(), roomLine::kAroundBox);
    // The copied record has to point to the new line; one that kept the old pointer would refer to
    // the wrong line.
    EXPECT_EQ(copy.getUtility()->getOwnerLine(), &copy);
}

TEST(LineRoomLine, AskedForItsWallEdgeTheLineDropsItsRoomLine)
{
    // Still counts as a room line by its type, and its destructor tells the test when the line
    // lets go of it.
    class WatchedRoomLine : public roomLine {
    public:
        explicit WatchedRoomLine(bool& deleted) : mDeleted(deleted) {}
        ~WatchedRoomLine() override { mDeleted = true; }

    private:
        bool& mDeleted;
    };
    Line line(pvector(Location2(0, 0), Location2(1, 0)));
    bool deleted = false;
    line.setUtility(new WatchedRoomLine(deleted));
    ASSERT_EQ(line.getUtilityType(), utility::kRoomLine);
    // A line holds one record at a time, so asking for the wall edge deletes the room line. A
    // reference to that room line must not be used after this call.
    wPolyEdge& edge = line.getOrCreateWallPolyEdge();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(line.getUtilityType(), utility::kWallPolyEdge);
    EXPECT_EQ(line.getUtility(), &edge);
    EXPECT_EQ(edge.getOwnerObject(), &line);
}
