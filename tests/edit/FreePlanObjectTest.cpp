// Doors and windows kept without their walls: the wrapper's record, its
// place and bounds, and what it does with the object it holds.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/plan.h"
#include "edit/FreePlanObject.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "openings/door.h"

using object_test::FileLikeStream;

TEST(FreePlanObject, TheRecordKeepsTheObjectAndTheFrameOrSaysThereIsNone)
{
    Document document;
    plan floor(&document);
    struct Case {
        const char* name;
        bool withDoor;
    };
    // Both kinds of record are written and read back, so the frame is shown to survive with and
    // without a held object.
    for (const Case c : {Case{"a door", true}, Case{"no object", false}}) {
        SCOPED_TRACE(c.name);
        auto* held = c.withDoor ? new door(&document) : nullptr;
        if (held != nullptr) {
            held->setWidth(32.0);
            held->setPosition(Location2(120, 40));
        }
        FreePlanObject wrapper(&floor, held, segment3(Location3(120, 40, 12), Location3(0, 1, 0)));
        FileLikeStream stream;
        wrapper.writeObject(stream);
        // Writing leaves the stream at its end, so it is set back before reading.
        stream.seek(0);
        std::unique_ptr<lobject> object(readObject(stream));
        // The reader must use up exactly what was written; bytes left over or read too many would
        // put the next object in a stream out of step.
        EXPECT_EQ(stream.remaining(), 0u);
        auto* read = dynamic_cast<FreePlanObject*>(object.get());
        ASSERT_NE(read, nullptr);
        const Location3 start = read->getFrame().getStart();
        const Location3 offset = read->getFrame().getOffset();
        // The six numbers are compared as one list, so a failure prints the whole frame. They are
        // small whole numbers, which a double holds exactly.
        EXPECT_EQ(std::vector<double>({start.x, start.y, start.z, offset.x, offset.y, offset.z}),
                  std::vector<double>({120, 40, 12, 0, 1, 0}));
        EXPECT_EQ(read->getPosition(), Location2(120, 40));
        if (!c.withDoor) {
            EXPECT_EQ(read->getHeldObject(), nullptr);
            continue;
        }
        auto* readDoor = dynamic_cast<door*>(read->getHeldObject());
        ASSERT_NE(readDoor, nullptr);
        EXPECT_EQ(readDoor->getWidth(), 32.0);
        // The door waits at the origin; the frame knows where it stood.
        EXPECT_EQ(readDoor->getPosition(), Location2(0, 0));
        // The wrapper has no type name of its own to show here; it gives that of the door inside.
        EXPECT_EQ(read->getTypeName(), readDoor->getTypeName());
    }
}

TEST(FreePlanObject, ARecordCutShortIsRefused)
{
    Document document;
    plan floor(&document);
    FreePlanObject wrapper(&floor, new door(&document), segment3(Location3(1, 2, 3), Location3(1, 0, 0)));
    FileLikeStream whole;
    wrapper.writeObject(whole);
    const std::vector<uint8_t> bytes = whole.bytes();
    // The copies lack the last byte, lack the last 48 bytes, or keep just the first 12, so the cut
    // falls at different depths of the record.
    for (const size_t cut : {bytes.size() - 1, bytes.size() - 48, size_t(12)}) {
        FileLikeStream stream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        bool refused = false;
        try {
            std::unique_ptr<lobject> object(readObject(stream));
            // A reader may refuse in two ways, by returning null or by throwing the stream's
            // exception, and both count. Any other exception escapes and fails the test.
            refused = object == nullptr;
        } catch (const baseIOStream::exception&) {
            refused = true;
        }
        EXPECT_TRUE(refused) << cut << " of " << bytes.size() << " bytes";
    }
}

TEST(FreePlanObject, PlaceBoundsAndMovesFollowTheFrame)
{
    Document document;
    plan floor(&document);
    auto* held = new door(&document);
    held->setPosition(Location2(120, 40));
    FreePlanObject wrapper(&floor, held, segment3(Location3(120, 40, 0), Location3(1, 0, 0)));
    EXPECT_EQ(wrapper.getBox().getStart(), Location2(120, 40));
    // The box extends along the frame's offset, here 1 in x.
    EXPECT_NEAR(wrapper.getBox().getVector().dx, 1.0, 1e-12);
    // A door without a wall stands at its place, as wide as it is and as
    // high about it.
    held->setWidth(30.0);
    held->setBottomHeight(0);
    // Heights are whole counts of gFineIncrement. The quotient is rounded because a division that
    // ends just under a whole number would lose one step if it were cut off.
    held->setTopHeight(static_cast<int32_t>(std::lround(80.0 / gFineIncrement)));
    BoundingBox box;
    wrapper.addToBounds(nullptr, box);
    ASSERT_TRUE(box.isValid());
    // The width of 30 lies half on each side of x 120, giving 105 to 135. The y range is the
    // height, 0 to 80, and not the place in the plan, where y is 40.
    EXPECT_DOUBLE_EQ(box.minX, 105.0);
    EXPECT_DOUBLE_EQ(box.maxX, 135.0);
    EXPECT_DOUBLE_EQ(box.minY, 0.0);
    EXPECT_DOUBLE_EQ(box.maxY, 80.0);
    // A move changes the frame only: (120, 40) plus (-20, 10) gives (100, 50), while the door
    // inside stays at the origin where the wrapper put it.
    wrapper.move(Location3(-20, 10, 0));
    EXPECT_EQ(wrapper.getPosition(), Location2(100, 50));
    EXPECT_EQ(held->getPosition(), Location2(0, 0));

    // A clone is a wrapper of its own around a copy; without a floor there
    // is none.
    std::unique_ptr<lobject> copy(wrapper.clone());
    auto* cloned = dynamic_cast<FreePlanObject*>(copy.get());
    ASSERT_NE(cloned, nullptr);
    // The copy must hold a door of its own, or two wrappers would share one object.
    EXPECT_NE(cloned->getHeldObject(), held);
    EXPECT_EQ(cloned->getPosition(), Location2(100, 50));
    FreePlanObject loose(nullptr, new door(&document), segment3());
    EXPECT_EQ(loose.clone(), nullptr);
    // Far from any wall the door finds no owner.
    EXPECT_FALSE(wrapper.canAttach());
}
