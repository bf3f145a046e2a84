// The stored wall outline: its polyline and the identity of its wall, read
// back through a saved file with the wall it stands for; the empty records of
// earlier builds; damaged and cut records refused with the objects after them
// still read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Group.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallPolyLine.h"

namespace {

using object_test::appendRecord;
using object_test::FileLikeStream;

constexpr int kStoredDataMismatch = 272030113;

struct StoredOutlineFloor : ::testing::Test {
    StoredOutlineFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    Wall* addWall(Location2 a, Location2 b)
    {
        auto* made = new Wall();
        made->initFromLine(pvector(a, b), {}, {}, 6.0, floor, 8);
        made->setDocument(document);
        made->getHeightSegments().clear();
        for (const auto& [kind, height] : {std::pair{1, 96.0}, std::pair{2, 0.0}}) {
            WallHeightSegment segment(kind, height, height);
            segment.setPosition(0, 0.0);
            segment.setPosition(1, made->getLength());
            made->getHeightSegments().push_back(segment);
        }
        return made;
    }

    Document document;
    plan* floor = nullptr;
};

// The bytes an outline writes of its own (its record's data).
std::vector<uint8_t> outlineData(WallPolyLine& outline)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    outline.write(out);
    return out.bytes();
}

void expectSameEdges(const WallPolyLine& read, const WallPolyLine& written)
{
    ASSERT_EQ(read.numEdges(), written.numEdges());
    for (int32_t i = 0; i < read.numEdges(); ++i) {
        EXPECT_EQ(read.getLine(i).getEndPoint(STARTV), written.getLine(i).getEndPoint(STARTV)) << i;
        EXPECT_EQ(read.getLine(i).getEndPoint(ENDV), written.getLine(i).getEndPoint(ENDV)) << i;
    }
}

} // namespace

TEST_F(StoredOutlineFloor, AnOutlineReadFromASavedFileFindsItsWall)
{
    Wall* wall = addWall({0, 0}, {120, 0});
    Wall* other = addWall({0, 60}, {0, 200});
    std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
    ASSERT_EQ(outline->getWall(), wall);
    ASSERT_GT(outline->numEdges(), 0);

    const std::string path = (testing_support::makeTempFolder("wall-outline-store") / "outline.plan").string();
    {
        fileIOStream out(path, kVersionNewest, baseIOStream::kAccessWrite, true);
        ASSERT_TRUE(out.isOk());
        out.setDocument(&document);
        other->writeObject(out);
        wall->writeObject(out);
        outline->writeObject(out);
        out.close();
    }

    Document reading;
    reading.setGenInfo(std::make_unique<genPlanInfo>(&reading));
    fileIOStream in(path, kVersionNewest, baseIOStream::kAccessRead, false);
    ASSERT_TRUE(in.isOk());
    in.setDocument(&reading);
    const size_t before = getMessagingSystem().recordCount();
    std::unique_ptr<lobject> otherBack(readObject(in));
    std::unique_ptr<lobject> wallBack(readObject(in));
    std::unique_ptr<WallPolyLine> outlineBack(readTypedObject<WallPolyLine>(in));
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(getMessagingSystem().recordCount(), before);
    ASSERT_NE(wallBack, nullptr);
    ASSERT_NE(outlineBack, nullptr);

    // The outline names the wall it was written with, not the other one.
    auto* readWall = dynamic_cast<Wall*>(wallBack.get());
    ASSERT_NE(readWall, nullptr);
    EXPECT_EQ(outlineBack->getWall(), readWall);
    EXPECT_EQ(outlineBack->getReferredObject(), readWall);
    expectSameEdges(*outlineBack, *outline);

    // A copy keeps the wall.
    std::unique_ptr<lobject> copy(outlineBack->clone());
    EXPECT_EQ(dynamic_cast<WallPolyLine&>(*copy).getWall(), readWall);
}

TEST_F(StoredOutlineFloor, AnOutlineWithoutAWallReadsBackWithoutOne)
{
    WallPolyLine outline;
    FileLikeStream out;
    out.setDocument(&document);
    outline.writeObject(out);

    FileLikeStream in(out.bytes());
    in.setDocument(&document);
    std::unique_ptr<WallPolyLine> back(readTypedObject<WallPolyLine>(in));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back->getWall(), nullptr);
    EXPECT_EQ(back->getReferredObject(), nullptr);
    EXPECT_EQ(back->numEdges(), 0);
}

TEST_F(StoredOutlineFloor, EmptyRecordsOfEarlierBuildsReadAsOutlinesWithoutAWall)
{
    // Earlier builds wrote the outline with no data of its own; what follows
    // it still reads.
    std::vector<uint8_t> bytes;
    appendRecord(bytes, 287, {});
    Group group;
    FileLikeStream tail;
    group.writeObject(tail);
    bytes.insert(bytes.end(), tail.bytes().begin(), tail.bytes().end());
    FileLikeStream in(bytes);
    in.setDocument(&document);
    const size_t before = getMessagingSystem().recordCount();
    std::unique_ptr<WallPolyLine> back(readTypedObject<WallPolyLine>(in));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getWall(), nullptr);
    EXPECT_EQ(back->numEdges(), 0);
    std::unique_ptr<lobject> next(readObject(in));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getRecordType(), 258);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(getMessagingSystem().recordCount(), before);
}

TEST_F(StoredOutlineFloor, CutRecordsAreRefusedAndTheNextObjectStillReads)
{
    MessageModeGuard guard(kModeLogOnly);
    Wall* wall = addWall({0, 0}, {120, 0});
    std::unique_ptr<WallPolyLine> outline = WallPolyLine::makeForPart(*wall, 0, 0);
    const std::vector<uint8_t> data = outlineData(*outline);
    ASSERT_GT(data.size(), 8u);
    Group group;
    FileLikeStream tail;
    group.writeObject(tail);

    // Cut anywhere, the wall's identity last of all: the record's length
    // tells where the next object starts.
    for (size_t n = 1; n < data.size(); ++n) {
        std::vector<uint8_t> bytes;
        appendRecord(bytes, 287, std::vector<uint8_t>(data.begin(), data.begin() + std::ptrdiff_t(n)));
        bytes.insert(bytes.end(), tail.bytes().begin(), tail.bytes().end());
        FileLikeStream in(bytes);
        in.setDocument(&document);
        const size_t before = getMessagingSystem().recordCount();
        std::unique_ptr<lobject> cut;
        try {
            cut.reset(readObject(in));
        } catch (const baseIOStream::exception&) {
            ADD_FAILURE() << "the error of a cut record reached the caller at " << n;
            continue;
        }
        EXPECT_EQ(cut, nullptr) << n;
        EXPECT_GE(object_test::countCode(object_test::reportsSince(before), kStoredDataMismatch), 1u) << n;
        std::unique_ptr<lobject> next(readObject(in));
        ASSERT_NE(next, nullptr) << n;
        EXPECT_EQ(next->getRecordType(), 258) << n;
        EXPECT_EQ(in.remaining(), 0u) << n;
    }

    // A stream that ends inside the outline is refused as a whole.
    memoryBufferIOStream shortStream(std::vector<uint8_t>(data.begin(), data.end() - 4));
    WallPolyLine partial;
    EXPECT_THROW(partial.read(shortStream), baseIOStream::exception);
}

TEST_F(StoredOutlineFloor, InOlderVersionsTheWallsIdentityFollowsThePolylineAsWell)
{
    // The outline's own data is the same in every version: after the
    // polyline part, which reads the layout of its version, come the
    // reference's identity and the wall's. An empty polyline part of each
    // version is as long as its reader takes from a run of zeros.
    Wall* wall = addWall({0, 0}, {120, 0});
    ASSERT_TRUE(wall->hasManager());
    for (const int32_t version : {972, 1100, 1300, 1420, kVersionNewest}) {
        memoryBufferIOStream zeros(std::vector<uint8_t>(4096, 0));
        zeros.setVersion(version);
        polyLineS2().polyLineS2::read(zeros);
        std::vector<uint8_t> data(size_t(zeros.tell()), 0);
        // The reference's own number, then the wall's.
        for (const uint32_t word : {uint32_t(200), wall->getID().value()}) {
            for (int i = 0; i < 4; ++i) {
                data.push_back(uint8_t(word >> (8 * i)));
            }
        }
        std::vector<uint8_t> bytes;
        appendRecord(bytes, 287, data);
        FileLikeStream in(bytes);
        in.setVersion(version);
        in.setDocument(&document);
        const size_t before = getMessagingSystem().recordCount();
        std::unique_ptr<WallPolyLine> back(readTypedObject<WallPolyLine>(in));
        ASSERT_NE(back, nullptr) << version;
        EXPECT_EQ(in.remaining(), 0u) << version;
        EXPECT_EQ(getMessagingSystem().recordCount(), before) << version;
        EXPECT_EQ(back->getWall(), wall) << version;
    }
}
