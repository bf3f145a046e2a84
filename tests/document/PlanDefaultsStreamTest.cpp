// The per-plan defaults in their own frame: what this program keeps of them
// goes out and comes back; what later parts of the record hold is stepped
// over.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "StreamTestSupport.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"

using stream_test::errorCodeOf;
using testing_support::ReportWatch;

namespace {

class PlanDefaultsStreamFileBytesStream : public memoryBufferIOStream {
public:
    PlanDefaultsStreamFileBytesStream() { keepWindowedTransfers(); }
    explicit PlanDefaultsStreamFileBytesStream(std::vector<uint8_t> bytes) : memoryBufferIOStream(std::move(bytes))
    {
        keepWindowedTransfers();
    }
    bool isFileStream() const override { return true; }
};

} // namespace

TEST(PlanDefaultsStream, OptionsAndBuildFlagsComeBack)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    UnitSystemGuard units(false);
    Document document;
    genPlanInfo source(&document);
    source.setDisplayOption(70, true);
    source.setDisplayOption(5, false);
    source.setBuildFlags(genPlanInfo::kRoomsValid | genPlanInfo::kDecksBuilt);
    PlanDefaultsStreamFileBytesStream out;
    source.writeObject(out);
    PlanDefaultsStreamFileBytesStream in(out.bytes());
    in.setDocument(&document);
    ReportWatch watch;
    std::unique_ptr<genPlanInfo> copy(readTypedObject<genPlanInfo>(in));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(copy->hasDisplayOption(70));
    // Rooms are detected again after loading.
    EXPECT_EQ(copy->getBuildFlags(), genPlanInfo::kDecksBuilt);
    EXPECT_EQ(copy->getCreatorProduct(), genPlanInfo::kCreatorProduct);
    EXPECT_TRUE(watch.added().empty());
}

TEST(PlanDefaultsStream, LaterPartsOfTheRecordAreSteppedOver)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    UnitSystemGuard units(false);
    Document document;
    genPlanInfo source(&document);
    PlanDefaultsStreamFileBytesStream out;
    source.writeObject(out);
    std::vector<uint8_t> bytes = out.bytes();
    // The record of a program that stores more: its length covers the rest.
    const std::vector<uint8_t> more(40, 0x5A);
    bytes.insert(bytes.end(), more.begin(), more.end());
    int32_t length = 0;
    std::memcpy(&length, bytes.data() + 4, 4);
    length += static_cast<int32_t>(more.size());
    std::memcpy(bytes.data() + 4, &length, 4);
    bytes.push_back(0x77);

    PlanDefaultsStreamFileBytesStream in(bytes);
    in.setDocument(&document);
    ReportWatch watch;
    std::unique_ptr<genPlanInfo> copy(readTypedObject<genPlanInfo>(in));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(in.readUInt8(), 0x77);
    EXPECT_TRUE(watch.added().empty());
}

TEST(PlanDefaultsStream, OlderLayoutsThatEndEarlyAreRefused)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    std::vector<uint8_t> bytes(64, 0);
    memoryBufferIOStream in(bytes);
    in.setVersion(1101);
    in.setDocument(&document);
    genPlanInfo info(&document);
    EXPECT_EQ(errorCodeOf([&] { info.read(in); }), baseIOStream::kReadPastEnd);
}
