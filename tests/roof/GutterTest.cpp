// Gutters: their kind and default profile, their copies with and without
// loops, their record, and the roof material old files give them.
#include <gtest/gtest.h>

#include <memory>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "model/LayerID.h"
#include "roof/Gutter.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "shell/StringTable.h"

namespace {

void addEdges(polyLine& path, const std::vector<Location2>& points)
{
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        path.appendEdge(new Line(pvector(points[i], points[i + 1])));
    }
}

} // namespace

TEST(Gutter, ItIsAMoldingPolylineOfItsOwnKindWithTheDefaultProfile)
{
    UnitSystemGuard units(false);
    Gutter gutter;
    EXPECT_EQ(gutter.which(), 269);
    EXPECT_EQ(gutter.getRecordType(), 269);
    EXPECT_EQ(gutter.getPolyType(), 9);
    EXPECT_EQ(loadResourceString(gutter.getTypeNameStringId()), "Gutter");
    EXPECT_EQ(loadResourceString(gutter.getTypeNameStringId2()), "Representative 5' section shown.");
    LayerID layer;
    gutter.getTypeLayerId(layer);
    EXPECT_EQ(layer.value(), -54);
    EXPECT_FALSE(gutter.isClosed());

    ASSERT_EQ(gutter.countMoldings(), 1);
    const moldingObject* profile = gutter.getMoldingAt(0);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getIndex(), moldingObject::kGutter);
    EXPECT_DOUBLE_EQ(profile->getProjection(), 4.0);
    EXPECT_DOUBLE_EQ(profile->getHeight(), 3.0);
    EXPECT_DOUBLE_EQ(profile->getElevation(), 0.0);
    EXPECT_EQ(profile->getMaterialNumber(0), -24);
    EXPECT_EQ(profile->getProfileName(), "Default Gutter");
    const auto* outline = dynamic_cast<const MoldingProfile*>(profile->getProfileSource());
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->numEdges(), 3);
    EXPECT_FALSE(outline->isClosed()) << "the top of the gutter stays open";
    const Location2 expected[4] = {{0, 0}, {0, -3}, {3, -3}, {4, 0}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(outline->getLine(i).getEndPoint(STARTV), expected[i]) << i;
    }
    EXPECT_EQ(outline->getLine(2).getEndPoint(ENDV), expected[3]);
}

TEST(Gutter, CopiesKeepTheProfilesAndTakeLoopsOnlyWhenAsked)
{
    UnitSystemGuard units(false);
    Gutter outer;
    addEdges(outer, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
    outer.setClosed(true);
    auto* loop = new Gutter();
    addEdges(*loop, {{10, 10}, {20, 10}, {20, 20}, {10, 10}});
    loop->setClosed(true);
    ASSERT_TRUE(outer.addContained(loop, true));
    outer.getMoldingAt(0)->setMaterialNumber(0, 61);

    Gutter copy(outer, true);
    EXPECT_EQ(copy.countMoldings(), 1) << "no second default profile";
    EXPECT_EQ(copy.getMoldingAt(0)->getMaterialNumber(0), 61);
    ASSERT_NE(copy.getNextLoop(), nullptr);
    EXPECT_NE(dynamic_cast<Gutter*>(copy.getNextLoop()), nullptr) << "the loop comes as a gutter";
    EXPECT_NE(copy.getNextLoop(), loop);

    std::unique_ptr<lobject> clone(outer.clone());
    auto* cloned = dynamic_cast<Gutter*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getNextLoop(), nullptr) << "a clone has no loops";
    EXPECT_EQ(cloned->numEdges(), 4);

    // From a molding polyline of kind 19.
    ExtrusionPolyLine molding;
    addEdges(molding, {{0, 0}, {30, 0}});
    ASSERT_EQ(molding.getPolyType(), 19);
    Gutter along(molding, true);
    EXPECT_EQ(along.getPolyType(), 9);
    EXPECT_EQ(along.numEdges(), 1);
    EXPECT_EQ(along.countMoldings(), 1) << "the default profile";
}

TEST(Gutter, TheNewestRecordRoundTrips)
{
    UnitSystemGuard units(false);
    Gutter written;
    addEdges(written, {{0, 0}, {120, 0}, {120, 60}});
    written.setElevation(96.0);
    written.getMoldingAt(0)->setMaterialNumber(0, 17);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    written.write(out);

    Gutter read;
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(read.numEdges(), 2);
    EXPECT_DOUBLE_EQ(read.getElevation(), 96.0);
    EXPECT_EQ(read.getPolyType(), 9);
    ASSERT_EQ(read.countMoldings(), 1) << "exactly the stored profiles";
}

TEST(Gutter, ANewGutterWritesWhatItReadsBack)
{
    // The roof defaults hold a new gutter: a document saved, opened and
    // saved again must write it the same way.
    UnitSystemGuard units(false);
    Gutter fresh;
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    fresh.write(out);
    Gutter read;
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    read.read(in);
    memoryBufferIOStream again(kVersionNewest, baseIOStream::kAccessWrite, 0);
    read.write(again);
    EXPECT_EQ(again.bytes(), out.bytes());
}
