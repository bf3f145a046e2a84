// The line styles of a plan's defaults: the built-in styles of new plans,
// the legacy file of older ones, the centre line added after every read, and
// the list kept byte for byte through a save.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StreamTestSupport.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "draw/LineStyleNotation.h"
#include "draw/lineStyle.h"
#include "draw/lineStyleList.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "shell/AppPaths.h"

using stream_test::FileBytesStream;
using testing_support::ReportWatch;

namespace {

constexpr int kLegacyFileMissing = 272001045;

std::vector<std::string> namesOf(const lineStyleList& list)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        names.push_back(list.getLineStyle(int32_t(i)).getName());
    }
    return names;
}

// The bytes of the list alone.
std::vector<uint8_t> listBytes(const lineStyleList& list)
{
    memoryBufferIOStream out;
    list.write(out);
    return out.bytes();
}

} // namespace

TEST(PlanLineStyles, NewAndOlderPlansGetTheBuiltInStyles)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("nolegacy");
    const std::string savedFolder = getProgramFolder();
    setProgramFolder(folder.string() + "/");
    {
        ReportWatch watch;
        Document current;
        genPlanInfo info(&current);
        EXPECT_EQ(namesOf(info.getLineStyles()), (std::vector<std::string>{"SOLID", "DASH", "CENTERLINE"}));
        EXPECT_EQ(watch.countCode(kLegacyFileMissing), 0);

        Document older;
        older.setFileVersion(1328);
        genPlanInfo old(&older);
        EXPECT_EQ(watch.countCode(kLegacyFileMissing), 1);
        EXPECT_EQ(namesOf(old.getLineStyles()), (std::vector<std::string>{"SOLID", "DASH", "CENTERLINE"}));
    }
    setProgramFolder(savedFolder);
}

TEST(PlanLineStyles, TheCentreLineIsAddedAfterEveryReadAndTheListIsKept)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    for (const bool asFile : {true, false}) {
        SCOPED_TRACE(asFile ? "file" : "memory");
        const auto roundTrip = [&](genPlanInfo& info) {
            FileBytesStream fileOut(std::vector<uint8_t>{});
            memoryBufferIOStream memoryOut;
            memoryBufferIOStream& out = asFile ? fileOut : memoryOut;
            info.writeObject(out);
            FileBytesStream fileIn(out.bytes());
            memoryBufferIOStream memoryIn(out.bytes());
            memoryBufferIOStream& in = asFile ? fileIn : memoryIn;
            in.setDocument(&document);
            std::unique_ptr<genPlanInfo> copy(readTypedObject<genPlanInfo>(in));
            EXPECT_EQ(in.remaining(), 0u);
            return copy;
        };
        genPlanInfo source(&document);
        // A list of the dash alone, as a file may hold it.
        lineStyleList dashOnly;
        dashOnly.addLineStyle(makeLineStyle(lineStyleList::kDashHeader, lineStyleList::kDashPattern));
        memoryBufferIOStream listStream(listBytes(dashOnly));
        source.getLineStyles().read(listStream);
        ASSERT_EQ(source.getLineStyles().size(), 1u);
        std::unique_ptr<genPlanInfo> copy = roundTrip(source);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(namesOf(copy->getLineStyles()), (std::vector<std::string>{"DASH", "CENTERLINE"}));

        // A list that holds the centre line comes back byte for byte.
        genPlanInfo full(&document);
        full.getLineStyles().addLineStyle(
            makeLineStyle("*GAS,Gas ---GAS---", "A,0.5,[\"GAS\",STANDARD,S=0.1,R=0.0,X=-0.1,Y=-0.05],-0.25"));
        const std::vector<uint8_t> before = listBytes(full.getLineStyles());
        std::unique_ptr<genPlanInfo> fullCopy = roundTrip(full);
        ASSERT_NE(fullCopy, nullptr);
        EXPECT_EQ(listBytes(fullCopy->getLineStyles()), before);
        EXPECT_EQ(fullCopy->getLineStyles().getLineStyle(3).getElement(1).text, "GAS");
    }
}
