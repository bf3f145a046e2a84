// Arrow lines in a plan file: the lines the text arrow tool draws come back
// from the file with their ends, their arrowheads, their layer and their line
// attributes.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "common/PlanLines.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/fileIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "model/ArrowRecord.h"

using testing_support::ReportWatch;
using testing_support::linesOf;

namespace {

// One line to write and the values expected back. Each row drives both loops of the test, so a new
// field needs a setter call in the writing loop and an expectation in the reading loop.
struct ArrowLineCase {
    Location2 start;
    Location2 end;
    bool bothEnds;
    int16_t kind;
    int16_t size;
    byLayerColor colour;
    int32_t layer;
    int16_t weight;
};

} // namespace

TEST(ArrowLineFile, ArrowLinesComeBackWithTheirEndsArrowheadsAndLayers)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    const std::vector<ArrowLineCase> cases = {
        // The plan's arrowheads, at the end only, on the type's layer.
        {Location2(0, 0), Location2(120, 0), false, 11, ArrowRecord::kUnscaledSize, byLayerColor(), kTypeDefaultLayer,
         1},
        // Both ends, another kind, size and colour, on a drawing layer.
        {Location2(-30.25, 12), Location2(60, 96.5), true, 3, 80, byLayerColor(rgbColor(200, 10, 40), false), 26, 3},
        // A user layer.
        {Location2(5, 5), Location2(5, -70), false, 7, 40, byLayerColor(rgbColor(0, 0, 255), true), 40, 2},
    };
    const auto path = testing_support::makeTempFolder("arrowfile") / "arrows.plan";
    {
        // The writing stream is never closed by hand: leaving this block ends it and the source
        // document, so the file is complete before it is opened again for reading.
        Document source;
        source.setGenInfo(std::make_unique<genPlanInfo>(&source));
        source.setFloorPlan(1, std::make_unique<plan>(&source));
        plan& floor = *source.getFloorPlan(1);
        for (const ArrowLineCase& c : cases) {
            auto* line = new Line(pvector(c.start, c.end));
            line->setHasArrows(true, &floor);
            // The row's own values are set after the arrows are switched on, so they are the last
            // ones given to the line before it is written.
            line->setArrowBothEnds(c.bothEnds);
            line->setArrowKind(c.kind);
            line->setArrowSize(c.size);
            line->setArrowColor(c.colour);
            line->assignLayerId(c.layer);
            line->setLineWeight(c.weight);
            floor.addObject(line);
        }
        fileIOStream out(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessWrite, false);
        source.write(out);
    }

    // The watch starts after the writing, so the reports it collects are those raised while the
    // file is read.
    ReportWatch watch;
    Document copy;
    fileIOStream in(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
    copy.read(in);
    EXPECT_TRUE(watch.added().empty());
    ASSERT_NE(copy.getFloorPlan(1), nullptr);
    const std::vector<Line*> lines = linesOf(*copy.getFloorPlan(1));
    // The loop below indexes the lines by the row number, so a different count has to end the test
    // here. Pairing by index also requires the lines to come back in the order they were added.
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const ArrowLineCase& c = cases[i];
        const Line& line = *lines[i];
        EXPECT_EQ(line.getEndPoint(STARTV), c.start) << i;
        EXPECT_EQ(line.getEndPoint(ENDV), c.end) << i;
        ASSERT_TRUE(line.hasArrows()) << i;
        ASSERT_NE(line.getEndRecord(), nullptr) << i;
        EXPECT_EQ(line.getArrowBothEnds(), c.bothEnds) << i;
        EXPECT_EQ(line.getArrowKind(nullptr), c.kind) << i;
        EXPECT_EQ(line.getArrowSize(nullptr), c.size) << i;
        // The colour value and its by-layer flag are compared separately, because the third row
        // sets both: a blue that must survive although the flag is true.
        EXPECT_EQ(line.getArrowColor(nullptr).colour, c.colour.colour) << i;
        EXPECT_EQ(line.getArrowColor(nullptr).isByLayer(), c.colour.isByLayer()) << i;
        LayerID stored;
        line.getLayerId(stored);
        EXPECT_EQ(stored.value(), c.layer) << i;
        EXPECT_EQ(line.getLineWeight(), c.weight) << i;
        // No attachment was made when the line was drawn, so reading must not produce one at
        // either end.
        EXPECT_FALSE(line.getStartAttachment().isAttached()) << i;
        EXPECT_FALSE(line.getEndAttachment().isAttached()) << i;
    }
}
