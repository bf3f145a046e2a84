// The fireplace part: its defaults, width rule, record (with the older
// layouts), plan outline, extent and distance; and the two kinds' records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cabinets/CabinetFloor.h"
#include "document/FileVersions.h"
#include "draw/DrawFixture.h"
#include "foundation/devTrans.h"
#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"
#include "foundation/GenProp.h"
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

// A plan picture of square pixels over as many units, shifted down by
// `shift` pixels: the fireplace's layer 0 drawn black, the clearance layer
// red, shown or hidden.
struct ClearancePicture {
    ClearancePicture(int pixels, double units, double shift, bool clearanceShown)
        : scene(pixels, pixels), transform(pixels, pixels, units, units)
    {
        transform.translate(0, shift);
        scene.context.setTransform(transform);
        scene.layers.layer(LayerID(0))->setColor(rgbColor(0, 0, 0));
        scene.layers.layer(LayerID(firePlace::kClearanceLayer))->setColor(rgbColor(255, 0, 0));
        scene.layers.layer(LayerID(firePlace::kClearanceLayer))->setDisplayed(clearanceShown);
    }
    draw_test::Scene scene;
    devTrans transform;
};

// The object written on its own and read back, the whole record read.
std::unique_ptr<lobject> writtenAndReadBack(lobject& object)
{
    FileLikeStream out;
    object.writeObject(out);
    const std::vector<uint8_t> bytes = out.bytes();
    FileLikeStream in(bytes);
    std::unique_ptr<lobject> read(readObject(in));
    EXPECT_EQ(in.tell(), bytes.size()) << "the record was not read to its end";
    return read;
}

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
    const std::unique_ptr<lobject> read = writtenAndReadBack(standing);
    auto* back = dynamic_cast<firePlaceC*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->getSubObjects() == nullptr || back->getSubObjects()->size() == 0);
}

// A free-standing fireplace read back keeps none of the countertop,
// backsplash, toe kick and corner values its cabinet record held: it is
// masonry, not a cabinet with those parts. What it does not use otherwise
// is read as written.
TEST(FirePlace, AFreeStandingOneReadsWithoutACountertopBacksplashToeKickOrCorner)
{
    struct Property {
        int32_t index;
        int32_t written;
        int32_t read;
    } properties[] = {
        {8, 24, 0},  // countertop thickness
        {9, 16, 0},  // countertop overhang
        {13, 8, 0},  // backsplash thickness
        {15, 64, 0}, // toe kick height
        {16, 48, 0}, // toe kick depth
        {52, 96, 0}, // flat corner width
        {12, 72, 72}, // backsplash height, kept
    };
    firePlaceC standing;
    for (const Property& p : properties) {
        GenProp value;
        value.setLong(p.written);
        standing.setGenericPropertyValue(p.index, value);
        GenProp set;
        standing.getGenericPropertyValue(p.index, set);
        ASSERT_EQ(set.getLong(), p.written) << "property " << p.index;
    }
    const std::unique_ptr<lobject> read = writtenAndReadBack(standing);
    auto* back = dynamic_cast<firePlaceC*>(read.get());
    ASSERT_NE(back, nullptr);
    for (const Property& p : properties) {
        GenProp value;
        back->getGenericPropertyValue(p.index, value);
        EXPECT_EQ(value.getLong(), p.read) << "property " << p.index;
    }
    // The fireplace's own sizes are the cabinet's still.
    EXPECT_EQ(back->getWidth(), back->getFirePlace().mWidth * gLengthSubdivisions);
    EXPECT_EQ(back->getTopHeight() - back->getBottomHeight(), back->getFirePlace().mHeight * gLengthSubdivisions);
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

// Every face of a fireplace shows the side away from its masonry: the
// body and the hearth face out, the firebox faces into its hollow, so
// seen from anywhere outside the near faces are the ones drawn. Probed just
// behind its middle, each face has masonry there; faces between the body
// and the hearth have it on both sides.
TEST(FirePlace, ItsFacesLookOutOfItsMasonryAndIntoTheFirebox)
{
    // The standard fireplace facing -y: the body 48 x 31 x 48 behind
    // y = -31, the hearth 48 x 20 x 1 in front, the firebox hollow from the
    // hearth's top 25 high, 24 wide at the mouth and 16 at its back 18 in.
    const auto inMasonry = [](const Location3& p) {
        const bool inBody = std::abs(p.x) < 24.0 && p.y > -31.0 && p.y < 0.0 && p.z > 0.0 && p.z < 48.0;
        const double hollowHalfWidth = 12.0 - 4.0 * (p.y + 31.0) / 18.0;
        const bool inHollow = p.y > -31.0 && p.y < -13.0 && p.z > 1.0 && p.z < 26.0 && std::abs(p.x) < hollowHalfWidth;
        const bool inHearth = std::abs(p.x) < 24.0 && p.y > -51.0 && p.y < -31.0 && p.z > 0.0 && p.z < 1.0;
        return (inBody && !inHollow) || inHearth;
    };
    firePlace f;
    plan3D model(nullptr, nullptr);
    const ScopedPlan3DFaceBuild build(model);
    ASSERT_EQ(f.build3D(model, southFacing(), 0.0, firePlace::kStandingFaceKind, 3, nullptr), 18);
    for (const auto& face : model.getFaces()) {
        Location3 middle(0.0, 0.0, 0.0);
        for (const Location3& v : face->getVertices()) {
            middle = middle + v;
        }
        const double count = double(face->getVertices().size());
        middle = Location3(middle.x / count, middle.y / count, middle.z / count);
        const Location3 behind = middle + face->computeNormal() * -0.01;
        EXPECT_TRUE(inMasonry(behind)) << "the face about (" << middle.x << ", " << middle.y << ", " << middle.z
                                       << ") looks into the masonry";
    }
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

// A free-standing fireplace is a cabinet to the plan, but no cabinet of a
// kind the plan labels with its size code: where a base cabinet of the same
// box writes its code, the fireplace writes nothing.
TEST(FirePlace, AFreeStandingOneWritesNoCabinetCodeInThePlan)
{
    CabinetFloor doc;
    auto scene = []() {
        auto made = std::make_unique<draw_test::Scene>(400, 400);
        devTrans transform(400, 400, 100, 100);
        transform.translate(0, 400);
        made->context.setTransform(transform);
        made->layers.layer(LayerID(cabinet::kCabinetLabelLayer))->setColor(rgbColor(0, 0, 0));
        return made;
    };
    auto place = [&doc](cabinet& box) {
        box.setPlan(doc.floor);
        box.setKind(cabinet::kBase);
        box.setLabelAnchor();
    };
    firePlaceC fireplace(Location2(50, 80), doc.floor);
    fireplace.syncCabinet();
    place(fireplace);
    cabinet plain(cabinet::kBase, doc.info);
    plain.setWidth(fireplace.getWidth());
    plain.setTopHeight(fireplace.getTopHeight());
    plain.setBottomHeight(fireplace.getBottomHeight());
    plain.setDepthLine(fireplace.getDepthLine());
    place(plain);

    const auto cabinetDrawn = scene();
    plain.drawPlanLabel(cabinetDrawn->context);
    ASSERT_GT(cabinetDrawn->target.painted().size(), 40u) << "a base cabinet there shows its code";
    const auto fireplaceDrawn = scene();
    fireplace.drawPlanLabel(fireplaceDrawn->context);
    EXPECT_TRUE(fireplaceDrawn->target.painted().empty()) << fireplace.getLabelCode();
}

// A fireplace in a wall along +x, 6 thick, 25 standing out of it: its back
// lies out of the wall on the side away from the room and its front on the
// room's face of the wall, with the hearth 20 into the room. The room lies
// on side 0 (y above the line) or side 1 (below it).
TEST(FirePlace, InAWallItStandsOutOfTheFarFaceAndOpensIntoTheRoom)
{
    struct Case {
        int16_t side;
        double back;    // the y of the back line
        double facing;  // the y direction of its front
    };
    for (const Case& c : {Case{0, -28.0, 1.0}, Case{1, 28.0, -1.0}}) {
        SCOPED_TRACE(c.side);
        rooms_test::WallPlan p;
        Wall* wall = p.wall({0, 0}, {120, 0});
        firePlaceO fireplace(&p.document);
        fireplace.placeInWall(wall, 60.0, 100.0, c.side);
        fireplace.setProjection(100.0);
        ASSERT_DOUBLE_EQ(fireplace.getDepth(), 25.0);
        const FireplaceFrame frame = fireplace.getFrame();
        EXPECT_NEAR(frame.origin.x, 60.0, 1e-9);
        EXPECT_NEAR(frame.origin.y, c.back, 1e-9);
        EXPECT_NEAR(frame.direction.dx, 0.0, 1e-12);
        EXPECT_NEAR(frame.direction.dy, c.facing, 1e-12);

        // The faces span the body and the hearth, from the wall's base up
        // the fireplace's height above the opening's bottom.
        fireplace.setBottomHeight(16 * 4);
        plan3D model(nullptr, nullptr);
        {
            const ScopedPlan3DFaceBuild build(model);
            fireplace.buildKindFaces(model);
        }
        ASSERT_EQ(model.getFaces().size(), 18u);
        double minZ = 1e9, maxZ = -1e9, nearY = 1e9, farY = -1e9;
        for (const auto& face : model.getFaces()) {
            EXPECT_EQ(face->mKind, firePlace::kInWallFaceKind);
            for (const Location3& v : face->getVertices()) {
                minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
                nearY = std::min(nearY, v.y * c.facing), farY = std::max(farY, v.y * c.facing);
            }
        }
        EXPECT_NEAR(minZ, 4.0, 1e-9);
        EXPECT_NEAR(maxZ, 52.0, 1e-9);
        EXPECT_NEAR(nearY, 28.0 * -1.0, 1e-9) << "the back, 25 beyond the far face";
        EXPECT_NEAR(farY, 3.0 + 20.0, 1e-9) << "the hearth's front, 20 into the room";

        // Drawn in plan: the same span across the wall, about the place.
        draw_test::Scene scene(480, 480);
        devTrans transform(480, 480, 120, 120);
        transform.translate(0, 240);
        scene.context.setTransform(transform);
        fireplace.setLayerId(LayerID(0));
        scene.layers.layer(LayerID(0))->setColor(rgbColor(0, 0, 0));
        fireplace.drawObject(scene.context);
        const auto ink = scene.target.painted();
        ASSERT_GT(ink.size(), 100u);
        double low = 1e9, high = -1e9, left = 1e9, right = -1e9;
        for (const auto& [x, y] : ink) {
            const Location2 at = transform.deviceToPlan(Location2(x, y));
            low = std::min(low, at.y * c.facing), high = std::max(high, at.y * c.facing);
            left = std::min(left, at.x), right = std::max(right, at.x);
        }
        EXPECT_NEAR(low, -28.0, 0.5);
        EXPECT_NEAR(high, 23.0, 0.5);
        EXPECT_NEAR(left, 36.0, 0.5);
        EXPECT_NEAR(right, 84.0, 0.5);
        fireplace.setWall(nullptr);
    }
}

// In a retaining wall a fireplace shows the clearance kept round it on both
// sides of the wall, on the clearance layer: 12 beyond its back, its sides
// and its hearth, each part running up to the wall's face on its side and
// leaving the wall itself open. In another wall, or with the layer hidden,
// none is drawn.
TEST(FirePlace, InARetainingWallItDrawsItsClearanceOnBothSidesOfTheWall)
{
    struct Case {
        bool retaining;
        bool layerShown;
        int16_t side;
        double facing; // the y direction of its front
        bool drawn;
    };
    const uint32_t red = 0x00FF0000;
    for (const Case& c : {Case{false, true, 0, 1.0, false}, Case{true, false, 0, 1.0, false},
                          Case{true, true, 0, 1.0, true}, Case{true, true, 1, -1.0, true}}) {
        SCOPED_TRACE(testing::Message() << "retaining " << c.retaining << ", layer shown " << c.layerShown << ", side "
                                        << c.side);
        rooms_test::WallPlan p;
        Wall* wall = p.wall({0, 0}, {120, 0});
        wall->setRetainingWall(c.retaining);
        ASSERT_DOUBLE_EQ(wall->getThickness(), 6.0);
        firePlaceO fireplace(&p.document);
        fireplace.placeInWall(wall, 60.0, 100.0, c.side);
        fireplace.setProjection(10.0);
        ASSERT_DOUBLE_EQ(fireplace.getDepth(), 10.0);
        fireplace.setLayerId(LayerID(0));

        ClearancePicture picture(480, 120, 240, c.layerShown);
        draw_test::Scene& scene = picture.scene;
        const devTrans& transform = picture.transform;
        fireplace.drawObject(scene.context);

        std::vector<Location2> reds;
        size_t black = 0;
        for (const auto& [x, y] : scene.target.painted()) {
            if (scene.target.at(x, y) == red) {
                reds.push_back(transform.deviceToPlan(Location2(x, y)));
            } else {
                ++black;
            }
        }
        EXPECT_GT(black, 100u) << "the fireplace itself is drawn";
        if (!c.drawn) {
            EXPECT_TRUE(reds.empty());
            fireplace.setWall(nullptr);
            continue;
        }
        // The wall's faces at y = -3 and 3; facing +y, the back 10 beyond
        // the far face (y = -13), the hearth's front 51 in front of the back
        // (y = 38); 48 wide about x = 60. Facing -y, the same turned over.
        struct Line {
            Location2 a;
            Location2 b;
        };
        const double f = c.facing;
        const Line lines[] = {
            {{24, -25 * f}, {24, -3 * f}}, {{24, -25 * f}, {96, -25 * f}}, {{96, -25 * f}, {96, -3 * f}},
            {{24, 3 * f}, {24, 50 * f}},   {{24, 50 * f}, {96, 50 * f}},   {{96, 50 * f}, {96, 3 * f}},
        };
        const auto distanceTo = [](const Line& line, const Location2& q) {
            const double dx = line.b.x - line.a.x;
            const double dy = line.b.y - line.a.y;
            const double t = std::clamp(((q.x - line.a.x) * dx + (q.y - line.a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            return std::hypot(q.x - line.a.x - t * dx, q.y - line.a.y - t * dy);
        };
        for (const Location2& q : reds) {
            double nearest = 1e9;
            for (const Line& line : lines) {
                nearest = std::min(nearest, distanceTo(line, q));
            }
            EXPECT_LT(nearest, 0.6) << "red off the clearance at (" << q.x << ", " << q.y << ")";
        }
        for (const Line& line : lines) {
            for (double t = 0.0; t <= 1.0; t += 0.05) {
                const Location2 q(line.a.x + t * (line.b.x - line.a.x), line.a.y + t * (line.b.y - line.a.y));
                const bool covered = std::any_of(reds.begin(), reds.end(), [&](const Location2& r) {
                    return std::hypot(r.x - q.x, r.y - q.y) < 0.75;
                });
                EXPECT_TRUE(covered) << "no clearance drawn at (" << q.x << ", " << q.y << ")";
            }
        }
        fireplace.setWall(nullptr);
    }
}

// Without its wall a fireplace has no place: an all-zero frame, nothing
// drawn and no faces.
TEST(FirePlace, InNoWallItHasNoPlaceAndShowsNothing)
{
    rooms_test::WallPlan p;
    firePlaceO fireplace(&p.document);
    const FireplaceFrame frame = fireplace.getFrame();
    EXPECT_EQ(frame.origin.x, 0.0);
    EXPECT_EQ(frame.origin.y, 0.0);
    EXPECT_EQ(frame.direction.dx, 0.0);
    EXPECT_EQ(frame.direction.dy, 0.0);
    draw_test::Scene scene(100, 100);
    fireplace.drawObject(scene.context);
    EXPECT_TRUE(scene.target.painted().empty());
    plan3D model(nullptr, nullptr);
    {
        const ScopedPlan3DFaceBuild build(model);
        fireplace.buildKindFaces(model);
    }
    EXPECT_TRUE(model.getFaces().empty());
}

// The edits of the plan work on a copy of the object: a fireplace in a
// wall copies as one, with its own sizes, in the same wall.
TEST(FirePlace, InAWallItCopiesAsAFireplaceInTheSameWall)
{
    rooms_test::WallPlan p;
    Wall* wall = p.wall({0, 0}, {120, 0});
    firePlaceO fireplace(&p.document);
    fireplace.placeInWall(wall, 60.0, 100.0, 1);
    fireplace.getFirePlace().mHeight = 60;
    const std::unique_ptr<lobject> copy(fireplace.clone());
    auto* same = dynamic_cast<firePlaceO*>(copy.get());
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->which(), 13);
    EXPECT_EQ(same->getWall(), wall);
    EXPECT_EQ(same->getFirePlace().mHeight, 60);
    same->getFirePlace().mWidth = 30;
    EXPECT_EQ(fireplace.getFirePlace().mWidth, 48) << "the copy has sizes of its own";
    same->setWall(nullptr);
    fireplace.setWall(nullptr);
}

// Scaled, a fireplace in a wall takes the factor on its width and its
// depth overall, never shallower than its firebox needs, and stands out of
// its wall no further than it is deep; the firebox keeps its size.
TEST(FirePlace, InAWallItScalesItsWidthAndDepthAroundAFireboxThatKeepsItsSize)
{
    struct Case {
        double factor;
        double width;
        int16_t back;
        double projection;
    };
    for (const Case& c : {Case{1.5, 72.0, 29, 25.0}, Case{0.5, 24.0, 1, 13.0}}) {
        SCOPED_TRACE(c.factor);
        rooms_test::WallPlan p;
        Wall* wall = p.wall({0, 0}, {120, 0});
        firePlaceO fireplace(&p.document);
        fireplace.placeInWall(wall, 60.0, 100.0, 0);
        fireplace.setProjection(100.0);
        ASSERT_DOUBLE_EQ(fireplace.getDepth(), 25.0);
        const firePlace before = fireplace.getFirePlace();
        fireplace.scale(Location2(0.0, 0.0), c.factor, 0.0);
        const firePlace& after = fireplace.getFirePlace();
        EXPECT_DOUBLE_EQ(fireplace.getWidth(), c.width);
        EXPECT_EQ(after.mWidth, int16_t(c.width));
        EXPECT_EQ(after.mBackDepth, c.back);
        EXPECT_DOUBLE_EQ(fireplace.getDepth(), c.projection);
        EXPECT_EQ(after.mFireboxWidth, before.mFireboxWidth);
        EXPECT_EQ(after.mFireboxDepth, before.mFireboxDepth);
        EXPECT_EQ(after.mFireboxHeight, before.mFireboxHeight);
        EXPECT_NEAR(fireplace.getPositionAlong(), 60.0, 1e-9);
        fireplace.setWall(nullptr);
    }
}

// Dragging its top edge makes a fireplace in a wall as tall as its opening
// then is; a firebox that would reach its top comes down to 2 below it.
TEST(FirePlace, InAWallItsTopEdgeSetsItsHeightAndKeepsTheFireboxBelowIt)
{
    struct Case {
        double drag;
        int16_t height;
        int16_t firebox;
    };
    for (const Case& c : {Case{12.0, 60, 25}, Case{-30.0, 18, 16}}) {
        SCOPED_TRACE(c.drag);
        rooms_test::WallPlan p;
        Wall* wall = p.wall({0, 0}, {120, 0});
        firePlaceO fireplace(&p.document);
        fireplace.placeInWall(wall, 60.0, 100.0, 0);
        ASSERT_EQ(fireplace.getTopHeight() - fireplace.getBottomHeight(), 48 * gLengthSubdivisions);
        ASSERT_EQ(fireplace.getFirePlace().mFireboxHeight, 25);
        EXPECT_EQ(fireplace.offsetEdge(opening::kTopEdgeHandle, c.drag), 1);
        EXPECT_EQ(fireplace.getFirePlace().mHeight, c.height);
        EXPECT_EQ(fireplace.getFirePlace().mFireboxHeight, c.firebox);
        fireplace.setWall(nullptr);
    }
}

// A jamb dragged takes the fireplace with it: the fireplace is as wide as
// its opening (whole inches, never under 24), keeping its firebox margins
// (the firebox at least 12 wide) and its hearth's overhang, and the other
// jamb stays where it was. Dragged to under 12 wide, where the fireplace's
// own rule would leave it no width at all, nothing changes.
TEST(FirePlace, InAWallAJambDraggedWidensOrNarrowsTheFireplaceWithItsOpening)
{
    struct Case {
        int32_t jamb;
        double drag;
        int32_t changed;
        int16_t width;
        double start;
        double end;
    };
    // The standard fireplace stands from 36 to 84 along the wall.
    for (const Case& c : {Case{opening::kEndJambHandle, 12.0, 1, 60, 36.0, 96.0},
                          Case{opening::kStartJambHandle, 6.4, 1, 54, 30.0, 84.0},
                          Case{opening::kEndJambHandle, -12.0, 1, 36, 36.0, 72.0},
                          Case{opening::kStartJambHandle, -30.0, 1, 24, 60.0, 84.0},
                          Case{opening::kStartJambHandle, -40.0, 0, 48, 36.0, 84.0}}) {
        SCOPED_TRACE(testing::Message() << "jamb " << c.jamb << " by " << c.drag);
        rooms_test::WallPlan p;
        Wall* wall = p.wall({0, 0}, {120, 0});
        firePlaceO fireplace(&p.document);
        fireplace.placeInWall(wall, 60.0, 100.0, 0);
        ASSERT_EQ(fireplace.getFirePlace().mWidth, 48);
        EXPECT_EQ(fireplace.offsetEdge(c.jamb, c.drag), c.changed);
        const firePlace& f = fireplace.getFirePlace();
        EXPECT_EQ(f.mWidth, c.width);
        EXPECT_DOUBLE_EQ(fireplace.getWidth(), double(c.width));
        EXPECT_EQ(f.mFireboxWidth, std::max(12, c.width - 24));
        EXPECT_EQ(f.mHearthWidth, c.width);
        EXPECT_NEAR(fireplace.getPositionAlong() - fireplace.getWidth() / 2.0, c.start, 1e-9);
        EXPECT_NEAR(fireplace.getPositionAlong() + fireplace.getWidth() / 2.0, c.end, 1e-9);
        fireplace.setWall(nullptr);
    }
}

// A fireplace in a wall belongs to the room it opens into: the one in
// front of it, across the wall from its back. Set the other way round in
// the same wall it opens out of the house, into the room round it; out of
// its wall it is in no room.
TEST(FirePlace, InAWallItsRoomIsTheOneItOpensInto)
{
    struct Case {
        int16_t side;
        Location2 inFront;
    };
    for (const Case& c : {Case{0, {60, 48}}, Case{1, {60, -48}}}) {
        SCOPED_TRACE(c.side);
        rooms_test::WallPlan p;
        const std::vector<Wall*> walls = p.loop({{0, 0}, {120, 0}, {120, 96}, {0, 96}});
        const room* opensInto = p.floor->findRoomAt(c.inFront, -1, nullptr);
        const room* behind = p.floor->findRoomAt({c.inFront.x, -c.inFront.y}, -1, nullptr);
        ASSERT_NE(opensInto, nullptr);
        ASSERT_NE(behind, nullptr);
        ASSERT_NE(opensInto, behind);
        firePlaceO fireplace(&p.document);
        fireplace.placeInWall(walls.front(), 60.0, 100.0, c.side);
        fireplace.setProjection(10.0);
        EXPECT_EQ(fireplace.findRoom(p.floor), opensInto->getSequence());
        fireplace.setWall(nullptr);
        EXPECT_EQ(fireplace.findRoom(p.floor), -1) << "out of its wall";
    }
}

// Built with its wall's openings, a fireplace in a wall brings its own
// faces: the body, firebox and hearth, as the scene's fireplace kind.
TEST(FirePlace, InAWallItsFacesComeWithTheWallsOpenings)
{
    rooms_test::WallPlan p;
    Wall* wall = p.wall({0, 0}, {120, 0});
    auto* fireplace = new firePlaceO(&p.document);
    fireplace->placeInWall(wall, 60.0, 100.0, 0);
    wall->addOpening(fireplace, 0, false);
    plan3D model(p.floor, p.document.getGenInfo());
    {
        const ScopedPlan3DFaceBuild build(model);
        fireplace->buildFaces(model);
    }
    int fireplaceFaces = 0;
    for (const auto& face : model.getFaces()) {
        fireplaceFaces += face != nullptr && face->mKind == firePlace::kInWallFaceKind ? 1 : 0;
    }
    EXPECT_EQ(fireplaceFaces, 18);
}

// With the plan's clearances on, a free-standing fireplace draws the space
// kept free round it: a rectangle on the clearance layer 12 beyond its body
// and hearth on every side, and its extent takes that space in. With the
// clearances off, or the layer hidden, nothing is drawn in the layer's
// colour. Its extent always reaches over the hearth, which lies in front of
// the cabinet box the fireplace is to the plan.
TEST(FirePlace, AFreeStandingOneDrawsItsClearanceWhenThePlanShowsClearances)
{
    struct Case {
        bool shown;       // the plan's clearance flag
        bool layerShown;  // the clearance layer displayed
        bool drawn;
    };
    const uint32_t red = 0x00FF0000;
    for (const Case& c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.shown << c.layerShown);
        CabinetFloor doc;
        doc.floor->setPlanFlags(int16_t(c.shown ? firePlace::kShowClearancesFlag : 0));
        firePlaceC fireplace(Location2(50, 85), doc.floor);
        fireplace.syncCabinet();
        fireplace.setPlan(doc.floor);
        fireplace.setLayerId(LayerID(0));

        ClearancePicture picture(600, 100, 600, c.layerShown);
        draw_test::Scene& scene = picture.scene;
        const devTrans& transform = picture.transform;
        fireplace.drawObject(scene.context);

        double inkLow[2] = {1e9, 1e9}, inkHigh[2] = {-1e9, -1e9};
        double redLow[2] = {1e9, 1e9}, redHigh[2] = {-1e9, -1e9};
        size_t reds = 0;
        for (const auto& [x, y] : scene.target.painted()) {
            const Location2 at = transform.deviceToPlan(Location2(x, y));
            const bool isRed = scene.target.at(x, y) == red;
            reds += isRed ? 1 : 0;
            double* low = isRed ? redLow : inkLow;
            double* high = isRed ? redHigh : inkHigh;
            low[0] = std::min(low[0], at.x), low[1] = std::min(low[1], at.y);
            high[0] = std::max(high[0], at.x), high[1] = std::max(high[1], at.y);
        }
        ASSERT_LT(inkLow[0], inkHigh[0]) << "the fireplace itself is drawn";

        BoundingBox extent;
        fireplace.addToBounds(nullptr, extent);
        const double grown = c.shown ? 12.0 : 0.0;
        EXPECT_NEAR(extent.minX, inkLow[0] - grown, 0.6);
        EXPECT_NEAR(extent.maxX, inkHigh[0] + grown, 0.6);
        EXPECT_NEAR(extent.minY, inkLow[1] - grown, 0.6);
        EXPECT_NEAR(extent.maxY, inkHigh[1] + grown, 0.6);

        if (!c.drawn) {
            EXPECT_EQ(reds, 0u);
            continue;
        }
        ASSERT_GT(reds, 200u);
        for (int axis = 0; axis < 2; ++axis) {
            EXPECT_NEAR(redLow[axis], inkLow[axis] - 12.0, 0.6) << axis;
            EXPECT_NEAR(redHigh[axis], inkHigh[axis] + 12.0, 0.6) << axis;
        }
        // Four lines: the red lies on the rectangle's edges only.
        for (const auto& [x, y] : scene.target.painted()) {
            if (scene.target.at(x, y) != red) {
                continue;
            }
            const Location2 at = transform.deviceToPlan(Location2(x, y));
            const double edge = std::min({std::abs(at.x - redLow[0]), std::abs(at.x - redHigh[0]),
                                          std::abs(at.y - redLow[1]), std::abs(at.y - redHigh[1])});
            EXPECT_LT(edge, 1.1) << at.x << ", " << at.y;
        }
    }
}
