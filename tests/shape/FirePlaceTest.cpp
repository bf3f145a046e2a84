// The fireplace part: its defaults, width rule, record (with the older
// layouts), plan outline, extent and distance; and the two kinds' records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "rooms/WallPlanFixture.h"
#include "document/SparsePtrArray.h"
#include "shape/firePlace.h"
#include "shape/moldingObject.h"
#include "shape/firePlaceC.h"
#include "shape/firePlaceO.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

using object_test::FileLikeStream;

// Facing -y from the origin: left is +x, right -x.
FireplaceFrame southFacing() { return FireplaceFrame{Location2(0, 0), Vector2(0.0, -1.0, 1.0), 31.0}; }

} // namespace

TEST(FirePlace, DefaultsAreTheStandardMasonryFireplace)
{
    const firePlace f;
    EXPECT_EQ(f.mWidth, 48);
    EXPECT_EQ(f.getTotalDepth(), 31);
    EXPECT_EQ(f.mHeight, 48);
    EXPECT_EQ(f.mFireboxWidth, 24);
    EXPECT_EQ(f.mFireboxHeight, 25);
    EXPECT_EQ(f.mHearthHeight, 1);
    EXPECT_EQ(f.mHearthWidth, 48);
    EXPECT_EQ(f.mHearthDepth, 20);
    EXPECT_EQ(f.mFireboxOffset, 0);
    EXPECT_EQ(f.mNoFirebox, 0);
    EXPECT_EQ(f.mMaterialNumber, static_cast<int16_t>(0x8000));
    EXPECT_EQ(f.getMaterialNumber(nullptr, false), static_cast<int16_t>(0x8000));
}

TEST(FirePlace, ANewWidthKeepsTheFireboxMarginsAndTheHearthOverhang)
{
    struct Case {
        double requested;
        double answered;
        int16_t width;
        int16_t firebox;
        int16_t hearth;
    };
    const Case cases[] = {
        {60.0, 60.0, 60, 36, 60},
        {20.0, 24.0, 24, 12, 24},
        {10.0, 0.0, 10, 12, 10},
        {47.6, 48.0, 48, 24, 48},
        {12.0, 24.0, 24, 12, 24},
    };
    for (const Case& c : cases) {
        firePlace f;
        double w = c.requested;
        f.setWidth(w);
        EXPECT_EQ(w, c.answered) << c.requested;
        EXPECT_EQ(f.mWidth, c.width) << c.requested;
        EXPECT_EQ(f.mFireboxWidth, c.firebox) << c.requested;
        EXPECT_EQ(f.mHearthWidth, c.hearth) << c.requested;
    }
    firePlace f;
    EXPECT_EQ(f.minimumDepth(), 19);
    {
        UnitSystemGuard metric(true);
        EXPECT_EQ(f.minimumDepth(), 20);
    }
}

TEST(FirePlace, RecordReadsBackAndOlderLayoutsAreConverted)
{
    firePlace f;
    f.mFireboxWidth = 30;
    f.mFireboxDepth = 20;
    f.mBackDepth = 11;
    f.mHearthDepth = 0;
    f.mWidth = 60;
    f.mSide = 3;
    f.mHearthWidth = 70;
    f.mFireboxOffset = -4;
    f.mHeight = 52;
    f.mHearthHeight = 2;
    f.mFireboxHeight = 27;
    f.mNoFirebox = 1;
    f.mMaterialNumber = 17;
    memoryBufferIOStream out;
    f.write(out);
    const std::vector<uint8_t> bytes = out.bytes();
    ASSERT_EQ(bytes.size(), 11u * 2u + 1u + 2u);
    memoryBufferIOStream in(bytes);
    firePlace read;
    read.read(in);
    const int16_t expected[] = {30, 20, 11, 0, 60, 3, 70, -4, 52, 2, 27};
    const int16_t got[] = {read.mFireboxWidth, read.mFireboxDepth, read.mBackDepth, read.mHearthDepth,
                           read.mWidth,        read.mSide,         read.mHearthWidth, read.mFireboxOffset,
                           read.mHeight,       read.mHearthHeight, read.mFireboxHeight};
    for (size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(got[i], expected[i]) << i;
    }
    EXPECT_EQ(read.mNoFirebox, 1);
    EXPECT_EQ(read.mMaterialNumber, 17);

    // Before version 1201 the flag is bit 0 of a word; before 200 a stored
    // 255 is the plan default.
    struct Old {
        int32_t version;
        int16_t flag;
        int16_t material;
        uint8_t noFirebox;
        int16_t readMaterial;
    };
    const Old old[] = {
        {1100, 3, 255, 1, 255},
        {1200, 2, 5, 0, 5},
        {199, 1, 255, 1, static_cast<int16_t>(0x8000)},
    };
    for (const Old& o : old) {
        memoryBufferIOStream legacy;
        for (int i = 0; i < 11; ++i) {
            legacy.writeInt16(int16_t(i + 1));
        }
        legacy.writeInt16(o.flag);
        legacy.writeInt16(o.material);
        memoryBufferIOStream back(legacy.bytes());
        back.setVersion(o.version);
        firePlace r;
        r.read(back);
        EXPECT_EQ(r.mNoFirebox, o.noFirebox) << o.version;
        EXPECT_EQ(r.mMaterialNumber, o.readMaterial) << o.version;
        EXPECT_EQ(r.mFireboxHeight, 11) << o.version;
        EXPECT_EQ(back.tell(), legacy.bytes().size()) << o.version;
    }
}

// The body walk reaches eleven points (the straight jambs 6 deep, the
// splays 5 across, the firebox back 14 wide) and comes back to its first;
// the hearth adds three lines in front.
TEST(FirePlace, PlanOutlineIsTheBodyWithItsFireboxNotchAndTheHearth)
{
    firePlace f;
    const auto lines = f.getOutline(southFacing());
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<Location2> body = {
        {-24, 0},   {24, 0},   {24, -31}, {12, -31}, {12, -25}, {7, -13},
        {-7, -13},  {-12, -25}, {-12, -31}, {-24, -31}, {-24, 0},
    };
    ASSERT_EQ(lines[0].size(), body.size());
    for (size_t i = 0; i < body.size(); ++i) {
        EXPECT_NEAR(lines[0][i].x, body[i].x, 1e-12) << i;
        EXPECT_NEAR(lines[0][i].y, body[i].y, 1e-12) << i;
    }
    const std::vector<Location2> hearth = {{24, -31}, {24, -51}, {-24, -51}, {-24, -31}};
    ASSERT_EQ(lines[1].size(), hearth.size());
    for (size_t i = 0; i < hearth.size(); ++i) {
        EXPECT_NEAR(lines[1][i].x, hearth[i].x, 1e-12) << i;
        EXPECT_NEAR(lines[1][i].y, hearth[i].y, 1e-12) << i;
    }

    // Shallow and narrow fireboxes: jambs of half the depth, splays of a
    // third of the width.
    firePlace small;
    small.mFireboxDepth = 8;
    small.mFireboxWidth = 12;
    small.mHearthDepth = 0;
    const auto smallLines = small.getOutline(southFacing());
    ASSERT_EQ(smallLines.size(), 1u);
    ASSERT_EQ(smallLines[0].size(), 11u);
    // Mouth at x 6, jamb 4 deep, splay 4 in to the back 8 deep.
    EXPECT_NEAR(smallLines[0][3].x, 6.0, 1e-12);
    EXPECT_NEAR(smallLines[0][4].y, -(13 + 8 - 4), 1e-12);
    EXPECT_NEAR(smallLines[0][5].x, 2.0, 1e-12);
    EXPECT_NEAR(smallLines[0][5].y, -13.0, 1e-12);

    firePlace plain;
    plain.mNoFirebox = 1;
    plain.mHearthDepth = 0;
    const auto box = plain.getOutline(southFacing());
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].size(), 5u);

    // A firebox wider than the body is narrowed to half the body.
    firePlace wide;
    wide.mWidth = 30;
    wide.mFireboxWidth = 40;
    wide.getOutline(southFacing());
    EXPECT_EQ(wide.mFireboxWidth, 15);

    firePlace tiny;
    tiny.mWidth = 11;
    EXPECT_TRUE(tiny.getOutline(southFacing()).empty());
}

TEST(FirePlace, ExtentAndDistanceCoverTheBodyAndTheHearth)
{
    const firePlace f;
    BoundingBox box;
    f.addBounds(southFacing(), box, 5.0, false);
    EXPECT_EQ(box.minX, -24.0);
    EXPECT_EQ(box.maxX, 24.0);
    EXPECT_EQ(box.maxY, 0.0);
    EXPECT_EQ(box.minY, -51.0);
    EXPECT_EQ(box.minZ, 5.0);
    EXPECT_EQ(box.maxZ, 63.0);
    BoundingBox clear;
    f.addBounds(southFacing(), clear, 0.0, true);
    EXPECT_EQ(clear.minX, -36.0);
    EXPECT_EQ(clear.maxY, 12.0);
    EXPECT_EQ(clear.minY, -63.0);

    struct Case {
        Location2 point;
        double distance;
    };
    const Case cases[] = {{{0, -10}, 0.0}, {{30, -10}, 6.0}, {{0, 4}, 4.0}, {{0, -55}, 4.0}, {{27, 4}, 5.0}};
    for (const Case& c : cases) {
        double best = 1000.0;
        f.getDistance(southFacing(), c.point, best);
        EXPECT_NEAR(best, c.distance, 1e-12) << c.point.x << " " << c.point.y;
    }
    double best = 1.0;
    f.getDistance(southFacing(), Location2(100, 100), best);
    EXPECT_EQ(best, 1.0);
}

// Both kinds store their fireplace after their base object's record.
TEST(FirePlace, BothKindsKeepTheirFireplaceInTheirRecords)
{
    firePlaceC standing;
    standing.getFirePlace().mWidth = 60;
    standing.getFirePlace().mHearthDepth = 0;
    firePlaceO inWall(nullptr);
    inWall.getFirePlace().mFireboxDepth = 22;
    inWall.getFirePlace().mSide = 1;
    FileLikeStream out;
    standing.writeObject(out);
    inWall.writeObject(out);
    const std::vector<uint8_t> bytes = out.bytes();
    FileLikeStream in(bytes);
    std::unique_ptr<lobject> first(readObject(in));
    std::unique_ptr<lobject> second(readObject(in));
    EXPECT_EQ(in.tell(), bytes.size());
    auto* c = dynamic_cast<firePlaceC*>(first.get());
    auto* o = dynamic_cast<firePlaceO*>(second.get());
    ASSERT_NE(c, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(c->which(), 17);
    EXPECT_EQ(o->which(), 13);
    EXPECT_EQ(c->getFirePlace().mWidth, 60);
    EXPECT_EQ(c->getFirePlace().mHearthDepth, 0);
    EXPECT_EQ(o->getFirePlace().mFireboxDepth, 22);
    EXPECT_EQ(o->getFirePlace().mSide, 1);
    // The cabinet takes the fireplace's sizes: 60 wide, 31 deep.
    EXPECT_EQ(c->getWidth(), 60 * 16);
    EXPECT_EQ(c->getDepthLine().getLength(), 31.0);
}

// A free-standing fireplace read back carries no moldings, whatever its
// cabinet record held.
TEST(FirePlace, AFreeStandingOneReadsWithoutMoldings)
{
    firePlaceC standing;
    SparsePtrArray<lobject*> moldings;
    moldings.setAt(0, new moldingObject(nullptr));
    standing.setMoldings(&moldings);
    delete moldings.getAt(0);
    ASSERT_NE(standing.getSubObjects(), nullptr);
    FileLikeStream out;
    standing.writeObject(out);
    const std::vector<uint8_t> bytes = out.bytes();
    FileLikeStream in(bytes);
    std::unique_ptr<lobject> read(readObject(in));
    auto* back = dynamic_cast<firePlaceC*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.tell(), bytes.size());
    EXPECT_TRUE(back->getSubObjects() == nullptr || back->getSubObjects()->size() == 0);
}

// In a wall the fireplace takes its own width up to what the wall offers
// there, keeping the firebox margins; below 24 it takes none.
TEST(FirePlace, InAWallItTakesTheWidthOfferedDownTo24)
{
    struct Case {
        double offered;
        double width;
        int16_t firebox;
        int16_t hearth;
    };
    const Case cases[] = {{100.0, 48.0, 24, 48}, {30.0, 30.0, 12, 30}, {24.0, 24.0, 12, 24}, {20.0, 0.0, 24, 48}};
    for (const Case& c : cases) {
        rooms_test::WallPlan p;
        Wall* wall = p.wall({0, 0}, {120, 0});
        firePlaceO fireplace(&p.document);
        fireplace.placeInWall(wall, 60.0, c.offered, 1);
        EXPECT_EQ(fireplace.getWidth(), c.width) << c.offered;
        EXPECT_EQ(fireplace.getFirePlace().mWidth, int16_t(c.width)) << c.offered;
        if (c.width > 0.0) {
            EXPECT_EQ(fireplace.getFirePlace().mFireboxWidth, c.firebox) << c.offered;
            EXPECT_EQ(fireplace.getFirePlace().mHearthWidth, c.hearth) << c.offered;
            EXPECT_EQ(fireplace.getTopHeight(), 16 * int32_t(c.width)) << c.offered;
        }
        EXPECT_EQ(fireplace.getFirePlace().mSide, 1);
        // It stands out of the wall no further than it is deep beyond it.
        fireplace.setProjection(100.0);
        EXPECT_DOUBLE_EQ(fireplace.getDepth(), 31.0 - wall->getThickness()) << c.offered;
        fireplace.setProjection(-3.0);
        EXPECT_EQ(fireplace.getDepth(), 0.0);
        fireplace.setWall(nullptr);
    }
}

// The front with the mouth left open (4 pieces), the firebox's two sides,
// back and floor (4), the body's other three sides, top and bottom (5) and
// the hearth's four sides and top (5).
TEST(FirePlace, ItsFacesAreTheBodyWithTheMouthOpenTheFireboxAndTheHearth)
{
    struct Case {
        const char* name;
        bool noFirebox;
        int16_t hearthDepth;
        int32_t faces;
    };
    const Case cases[] = {{"standard", false, 20, 18}, {"without hearth", false, 0, 13}, {"a plain box", true, 0, 6}};
    for (const Case& c : cases) {
        firePlace f;
        f.mNoFirebox = c.noFirebox ? 1 : 0;
        f.mHearthDepth = c.hearthDepth;
        plan3D model(nullptr, nullptr);
        const ScopedPlan3DFaceBuild build(model);
        EXPECT_EQ(f.build3D(model, southFacing(), 10.0, firePlace::kStandingFaceKind, 3, nullptr), c.faces) << c.name;
        ASSERT_EQ(model.getFaces().size(), size_t(c.faces)) << c.name;
        double minZ = 1e9, maxZ = -1e9, minY = 1e9, maxY = -1e9, minX = 1e9, maxX = -1e9;
        for (const auto& face : model.getFaces()) {
            EXPECT_EQ(face->mKind, firePlace::kStandingFaceKind);
            for (int32_t i = 0; i < face->getVertexCount(); ++i) {
                const Location3& p = face->getVertices()[size_t(i)];
                minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            }
        }
        EXPECT_EQ(minZ, 10.0) << c.name;
        EXPECT_EQ(maxZ, 58.0) << c.name;
        EXPECT_EQ(maxY, 0.0) << c.name;
        EXPECT_EQ(minY, -31.0 - c.hearthDepth) << c.name;
        EXPECT_EQ(minX, -24.0) << c.name;
        EXPECT_EQ(maxX, 24.0) << c.name;
    }
    // The firebox floor lies at the hearth's height, 18 deep behind the
    // front; the hearth's top beside it lies in front.
    firePlace f;
    plan3D model(nullptr, nullptr);
    const ScopedPlan3DFaceBuild build(model);
    f.build3D(model, southFacing(), 0.0, firePlace::kInWallFaceKind, 3, nullptr);
    int floors = 0;
    for (const auto& face : model.getFaces()) {
        const Location3* v = face->getVertices().data();
        if (face->getVertexCount() == 4 && v[0].z == 1.0 && v[1].z == 1.0 && v[2].z == 1.0 && v[3].z == 1.0 &&
            std::max({v[0].y, v[1].y, v[2].y, v[3].y}) > -31.0) {
            ++floors;
            EXPECT_NEAR(std::min({v[0].y, v[1].y, v[2].y, v[3].y}), -31.0, 1e-12);
            EXPECT_NEAR(std::max({v[0].y, v[1].y, v[2].y, v[3].y}), -13.0, 1e-12);
            // 24 wide at the mouth, 16 at the back.
            EXPECT_NEAR(std::max({v[0].x, v[1].x, v[2].x, v[3].x}), 12.0, 1e-12);
            EXPECT_NEAR(std::min({v[0].x, v[1].x, v[2].x, v[3].x}), -12.0, 1e-12);
        }
    }
    EXPECT_EQ(floors, 1);
}

TEST(FirePlace, AFreeStandingOneResizesByItsOwnRules)
{
    for (const bool metric : {false, true}) {
        UnitSystemGuard units(metric);
        firePlaceC fireplace(Location2(0, 0), nullptr);
        fireplace.resizeDepth(10.0);
        EXPECT_EQ(fireplace.getDepthLine().getLength(), metric ? 20.0 : 19.0);
        EXPECT_EQ(fireplace.getFirePlace().getTotalDepth(), metric ? 20 : 19);
        fireplace.resizeDepth(40.0);
        EXPECT_EQ(fireplace.getFirePlace().mBackDepth, 22);
        EXPECT_EQ(fireplace.getDepthLimits().first, 19.0);
    }
    firePlaceC fireplace(Location2(0, 0), nullptr);
    fireplace.resizeWidth(60 * 16);
    EXPECT_EQ(fireplace.getWidth(), 60 * 16);
    EXPECT_EQ(fireplace.getFirePlace().mFireboxWidth, 36);
    fireplace.resizeWidth(20 * 16);
    EXPECT_EQ(fireplace.getWidth(), 24 * 16);
    // The body follows the cabinet's height; the firebox stays 2 below it.
    fireplace.setTopAndBottom(16 * 30, 16 * 4);
    EXPECT_EQ(fireplace.getFirePlace().mHeight, 26);
    EXPECT_EQ(fireplace.getFirePlace().mFireboxHeight, 24);
}
