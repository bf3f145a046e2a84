#include <cstdint>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "model/ObjectFactory.h"
#include "model/ObjectSlabs.h"

namespace {

// Classes built on lines take their memory as lines do: from the slabs
// while they fit a block, else from the heap.
struct TaggedSlabLine : Line {
    int32_t tag = 7;
};
struct WideSlabLine : Line {
    unsigned char extra[ObjectSlabs::kLargestBlock] = {};
};

std::unique_ptr<Document> slabPlanOfLines(int count)
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    for (int i = 0; i < count; ++i) {
        const double x = i % 100;
        const double y = i / 100;
        document->getFloorPlan(1)->addObject(new Line(pvector(Location2(x, y), Location2(x + 3, y + 1))));
    }
    return document;
}

} // namespace

TEST(Line, LinesAndTheClassesOnThemTakeTheirMemoryFromTheSlabsWhileTheyFitABlock)
{
    const std::size_t before = ObjectSlabs::blocksInUse();
    struct Case {
        const char* what;
        lobject* (*make)();
        std::size_t blocks;
    };
    const Case cases[] = {
        {"a line", [] { return static_cast<lobject*>(new Line()); }, 1},
        {"a line the reader builds", [] { return createObject(31, nullptr); }, 1},
        {"a class on lines that fits a block", [] { return static_cast<lobject*>(new TaggedSlabLine()); }, 1},
        {"a class on lines too wide for a block", [] { return static_cast<lobject*>(new WideSlabLine()); }, 0},
    };
    for (const Case& c : cases) {
        lobject* object = c.make();
        ASSERT_NE(object, nullptr) << c.what;
        EXPECT_EQ(ObjectSlabs::blocksInUse(), before + c.blocks) << c.what;
        delete object;
        EXPECT_EQ(ObjectSlabs::blocksInUse(), before) << c.what;
    }
}

TEST(Line, APlanOfManyLinesClosedGivesTheirSlabsBackAndReadAgainTakesThemAnew)
{
    constexpr int kLines = 20000;
    // At least this many slabs hold the lines.
    const std::size_t linesSlabs = kLines * sizeof(Line) / ObjectSlabs::kSlabBytes;
    const std::size_t blocksBefore = ObjectSlabs::blocksInUse();
    const std::size_t slabsBefore = ObjectSlabs::slabsHeld();
    const auto path = testing_support::makeTempFolder("line-slabs") / "lines.plan";
    {
        const std::unique_ptr<Document> document = slabPlanOfLines(kLines);
        EXPECT_GE(ObjectSlabs::blocksInUse(), blocksBefore + kLines);
        EXPECT_GE(ObjectSlabs::slabsHeld(), slabsBefore + linesSlabs);
        ASSERT_EQ(document->saveToFile(path.string(), false), 0);
    }
    EXPECT_EQ(ObjectSlabs::blocksInUse(), blocksBefore);
    EXPECT_LE(ObjectSlabs::slabsHeld(), slabsBefore + 1) << "one empty slab is kept";
    {
        auto document = std::make_unique<Document>();
        ASSERT_TRUE(document->open(path.string(), false));
        EXPECT_GE(ObjectSlabs::blocksInUse(), blocksBefore + kLines);
    }
    EXPECT_EQ(ObjectSlabs::blocksInUse(), blocksBefore);
    EXPECT_LE(ObjectSlabs::slabsHeld(), slabsBefore + 1);
}
