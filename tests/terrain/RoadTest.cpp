// Roads, paths, driveways and medians: their defaults, kinds and material
// parts, their curbs, road edge records, centre lines, and their stored
// fields in every layout; corners rounded where roads meet; road markings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "edit/SnapQuery.h"
#include "model/FindInfo.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/SnapAlgorithm.h"
#include "cad/Line.h"
#include "cad/Spline.h"
#include "cad/cirArc.h"
#include "document/FileVersions.h"
#include "document/plan.h"
#include "dimensions/dimenLine.h"
#include "model/ArrowRecord.h"
#include "model/RelativeReference.h"
#include "draw/DrawFixture.h"
#include "foundation/devTrans.h"
#include "cad/picture.h"
#include "shape/MoldingProfile.h"
#include "cad/PolyLineRecordBytes.h"
#include "shell/TovelView.h"
#include "terrain/Curb.h"
#include "terrain/Road.h"
#include "terrain/RoadCenterLine.h"
#include "terrain/RoadEdge.h"
#include "terrain/RoadJoint.h"
#include "terrain/RoadPolyLine.h"

namespace {

using TerrainSpace::Curb;
using TerrainSpace::CurbRun;
using TerrainSpace::Road;
using TerrainSpace::RoadCenterLine;
using TerrainSpace::RoadEdge;

// Switches the global unit setting for one scope. The member is initialised from gUseMetric before
// the constructor body overwrites it, so the destructor can put the old value back even when a
// failed ASSERT leaves the test early. Objects take their default sizes from the global while they
// are being constructed, so a guard has to stand before the road or curb it is meant for.
struct UnitsInUse {
    explicit UnitsInUse(bool metric) : saved(gUseMetric) { gUseMetric = metric ? 1 : 0; }
    ~UnitsInUse() { gUseMetric = saved; }
    int16_t saved;
};

// Equal point for point, bit for bit.
bool sameRunPoints(const std::vector<Location3>& a, const std::vector<Location3>& b)
{
    // The sizes are compared first so that b[i] below stays in range. The coordinates are then
    // compared with no tolerance: 0.1 has no exact float value, so a point that passed through a
    // float on its way shows up as a difference here.
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) {
            return false;
        }
    }
    return true;
}

// Collects what a writer produces in a memory stream. No version is set on the stream, so the
// writer uses the layout a fresh stream stands for; the tests read such bytes back at
// kVersionNewest.
std::vector<uint8_t> bytesOf(const std::function<void(baseIOStream&)>& write)
{
    memoryBufferIOStream out;
    write(out);
    return out.bytes();
}

// Reads the bytes at the version and answers the bytes left over.
uint64_t readAt(const std::vector<uint8_t>& bytes, int32_t version, const std::function<void(baseIOStream&)>& read)
{
    // The version has to be set before the read, because the readers choose their layout by it. A
    // result of 0 means the reader consumed exactly what was stored. An exception from the reader
    // passes straight through, which the tests of cut and damaged input depend on.
    memoryBufferIOStream in(bytes);
    in.setVersion(version);
    read(in);
    return in.remaining();
}

TEST(Roads, NewRoadsPathsAndDrivewaysInBothUnitSystems)
{
    // One row per kind and unit system. The default width depends on both, for instance 360 for a
    // metric road and 144 for an imperial one, while the name id depends on the kind alone.
    struct Case {
        bool metric;
        bool path;
        bool driveway;
        double width;
        int32_t name;
    };
    const Case cases[] = {
        {true, false, false, 360, 6380}, {true, true, false, 90, 6390},   {true, false, true, 300, 6397},
        {false, false, false, 144, 6380}, {false, true, false, 36, 6390}, {false, false, true, 120, 6397},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "metric " << c.metric << " path " << c.path << " driveway " << c.driveway);
        // The guard is made anew in each round and stands before the road, since the constructor
        // reads the unit setting for the width and the corner radii. Behind the road it would
        // leave the sizes of the previous setting.
        UnitsInUse units(c.metric);
        // The three flags are path, driveway and defaults template, in that order; with all of
        // them false the result is an ordinary road. The null plan info is allowed and leaves the
        // road with material 0.
        Road road(nullptr, c.path, c.driveway, false);
        EXPECT_EQ(road.getWidth(), c.width);
        EXPECT_EQ(road.getCornerRadius(0), c.metric ? 60.0 : 24.0);
        EXPECT_EQ(road.getCornerRadius(1), c.metric ? 60.0 : 24.0);
        EXPECT_EQ(road.getElevation(), 1.0) << "top height";
        EXPECT_FALSE(road.getCurb().hasCurb());
        EXPECT_FALSE(road.getRoundCorners(0) || road.getRoundCorners(1));
        EXPECT_EQ(road.getTypeNameStringId(), c.name);
        EXPECT_EQ(road.getMaterialNumber(0), 0) << "no plan: material 0";
    }
    Road median(nullptr, false, false, false);
    // The constructor has no argument for a median, so the flag is set afterwards. The name id
    // still changes from 6380 to 6361, which shows that it is worked out from the flags when asked
    // and not fixed at construction.
    median.setRoadFlag(Road::kMedian, true);
    EXPECT_EQ(median.getTypeNameStringId(), 6361);
}

TEST(Roads, MaterialPartsOfARoadAndAMedian)
{
    testing_support::ensureGui();
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo* info = document.getGenInfo();
    Road road(info, false, false, false);
    EXPECT_EQ(road.getMaterialPartName(0), "Road");
    // The new road has no curb, so it counts one material part. Part 1 can be asked for and set
    // all the same: it is passed on to the curb object, which exists whether or not it is enabled.
    EXPECT_EQ(road.numMaterialParts(), 1);
    EXPECT_EQ(road.getMaterialNumber(0), info->getDefaultMaterialNumber(34));
    // Clearing the curb's own number makes part 1 fall back to the plan's default 7. The road
    // surface in part 0 falls back to default 34 instead, so the two parts must not share one
    // fallback.
    road.getCurb().setMaterial(Curb::kMaterialNotSet);
    EXPECT_EQ(road.getMaterialNumber(1), info->getDefaultMaterialNumber(7));
    road.setMaterialNumber(1, 12);
    EXPECT_EQ(road.getCurb().getMaterial(), 12);
    EXPECT_NE(road.getMaterialNumber(0), 12);

    Road median(info, false, false, false);
    // With the median flag on, part 0 changes its meaning from the road surface to the curb, in
    // both its number and its name. The curb's number 23 is therefore what part 0 answers, and
    // clearing it leads to default 7 and not 34.
    median.setRoadFlag(Road::kMedian, true);
    median.getCurb().setMaterial(23);
    EXPECT_EQ(median.getMaterialNumber(0), 23) << "a median's part 0 is its curb";
    EXPECT_EQ(median.getMaterialPartName(0), "Curb");
    median.getCurb().setMaterial(Curb::kMaterialNotSet);
    EXPECT_EQ(median.getMaterialNumber(0), info->getDefaultMaterialNumber(7));

    Road path(info, true, false, false);
    EXPECT_EQ(path.getMaterialPartName(0), "Terrain Path");
    EXPECT_EQ(path.getMaterialNumber(0), info->getDefaultMaterialNumber(7));
}

TEST(Roads, OffsetsKindsCopiesAndWidths)
{
    UnitsInUse units(false);
    Road road(nullptr, false, false, true);
    // The fourth constructor argument marks the road as a template for the plan's defaults. It is
    // checked up front because the copy made further down has to lose this mark while keeping the
    // other settings.
    ASSERT_TRUE(road.hasRoadFlag(Road::kDefaultsTemplate));
    road.setElevation(4.0);
    EXPECT_EQ(road.getSurfaceOffset(), 4.0);
    EXPECT_EQ(road.getBaseOffset(), 4.0);
    road.setElevation(-2.0);
    EXPECT_EQ(road.getSurfaceOffset(), -2.0);
    EXPECT_EQ(road.getBaseOffset(), 0.0) << "a negative top height gives base 0";
    // With the curb on, its height is taken off the top height: 10 - 6 = 4 for both offsets.
    // Without a curb the surface offset is the top height itself, and the base offset is the same
    // value but not below 0.
    road.getCurb().setEnabled(true);
    road.setElevation(10.0);
    EXPECT_EQ(road.getSurfaceOffset(), 4.0) << "less the curb's 6";
    EXPECT_EQ(road.getBaseOffset(), 4.0);

    road.setCornerRadius(1, 33.0);
    // This is stored inverted, as the flag kKeepCurb: turning cutting off sets the flag, which the
    // copy below is checked for.
    road.setCutsCurb(false);
    polyLineS wedge;
    // Three points with the closing argument set give three edges, the last one running back to
    // the first point. The default profile has four, so the edge count alone tells whether the
    // copy took this profile.
    wedge.setFromPoints({{0, 0}, {0, 4}, {3, 0}}, false, true);
    MoldingProfile kerb(wedge);
    kerb.setProfileName("Kerb");
    road.getCurb().setProfile(kerb);
    const Road copy(road);
    EXPECT_FALSE(copy.hasRoadFlag(Road::kDefaultsTemplate)) << "a copy of a template is none";
    EXPECT_TRUE(copy.hasRoadFlag(Road::kKeepCurb));
    EXPECT_TRUE(copy.getCurb().isEnabled());
    EXPECT_EQ(copy.getCornerRadius(1), 33.0);
    EXPECT_EQ(copy.getCurb().getProfile().getProfileName(), "Kerb");
    EXPECT_EQ(copy.getCurb().getProfile().getEdges().size(), 3u);
    EXPECT_NE(&copy.getCurb().getProfile(), &road.getCurb().getProfile()) << "the profile is copied";

    // Widths are clamped to at least 1, so that 0 and -3 both come back as 1.0. The outline is
    // built from half the width on either side and would collapse to a line at 0.
    for (double width : {0.0, -3.0}) {
        road.setWidth(width);
        EXPECT_EQ(road.getWidth(), 1.0) << width;
    }

    const Road path(nullptr, true, false, false);
    const Road driveway(nullptr, false, true, false);
    Road median(nullptr, false, false, false);
    median.setRoadFlag(Road::kMedian, true);
    // The kind comparison ignores the median flag but tells paths from roads and from driveways. A
    // polyline of a class that is no road is never of the same kind, which makes the call usable
    // on arbitrary neighbours.
    EXPECT_TRUE(road.isSameRoadKind(median));
    EXPECT_FALSE(road.isSameRoadKind(path));
    EXPECT_FALSE(path.isSameRoadKind(driveway));
    EXPECT_TRUE(driveway.isSameRoadKind(Road(nullptr, false, true, false)));
    polyLineS2 other;
    EXPECT_FALSE(road.isSameRoadKind(other));
}

TEST(Curbs, DefaultsClampsAndTheMedianChain)
{
    for (bool metric : {true, false}) {
        UnitsInUse units(metric);
        const Curb curb(nullptr);
        const double size = metric ? 15.0 : 6.0;
        EXPECT_TRUE(curb.isEnabled());
        EXPECT_EQ(curb.getHeight(), size);
        EXPECT_EQ(curb.getWidth(), size);
        EXPECT_EQ(curb.getMaterial(), Curb::kMaterialNotSet);
        const MoldingProfile& profile = curb.getProfile();
        EXPECT_EQ(profile.getProfileName(), "Default");
        ASSERT_EQ(profile.getEdges().size(), 4u);
        EXPECT_TRUE(profile.isClosed());
        // The default profile is a square of the curb's size, clockwise from the origin. Comparing
        // the four edge starts is enough to fix the shape, since the closed check covers the edge
        // back to (0, 0).
        const Location2 corners[] = {{0, 0}, {0, size}, {size, size}, {size, 0}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(profile.getEdges()[i]->getStart().x, corners[i].x) << i;
            EXPECT_EQ(profile.getEdges()[i]->getStart().y, corners[i].y) << i;
        }
    }
    Curb curb(nullptr);
    // Width and height have different lower limits. A width of 0 becomes 1, while a height of -2
    // becomes 0, so a curb may be flat but not without breadth.
    curb.setWidth(0);
    EXPECT_EQ(curb.getWidth(), 1.0);
    curb.setHeight(-2);
    EXPECT_EQ(curb.getOwnHeight(), 0.0);

    UnitsInUse units(false);
    Road* outer = new Road(nullptr, false, false, false);
    outer->setFromPoints({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, true);
    outer->getCurb().setEnabled(true);
    outer->getCurb().setHeight(9);
    auto* median = new Road(nullptr, false, false, false);
    median->setFromPoints({{40, 40}, {60, 40}, {60, 60}, {40, 60}}, false, true);
    median->setRoadFlag(Road::kMedian, true);
    median->getCurb().setEnabled(false);
    // Once linked, the median belongs to the outer road's chain: its curb questions are answered
    // through that road, and only the outer road is deleted at the end of the test.
    ASSERT_TRUE(outer->addContained(median, true));
    EXPECT_TRUE(median->getCurb().hasCurb()) << "the outer road's curb";
    // getHeight follows the chain to the outer curb and gives 9, while getOwnHeight stays with the
    // median's own imperial default of 6. Code that wants to edit or store the median's setting
    // needs the second one.
    EXPECT_EQ(median->getCurb().getHeight(), 9.0);
    EXPECT_EQ(median->getCurb().getOwnHeight(), 6.0);
    outer->getCurb().setEnabled(false);
    // The reverse case: the median's own switch is on and the outer road's is off, and the answer
    // is no curb. A contained median's own switch has no say in either direction.
    median->getCurb().setEnabled(true);
    EXPECT_FALSE(median->getCurb().hasCurb());
    delete outer;
}

TEST(Curbs, RunsAreFloatsUntil1413AndDoublesFrom1414)
{
    Curb curb(nullptr);
    CurbRun run;
    run.points = {{1.25, 2.5, 3.75}, {4, 5, 0.1}};
    run.startFree = true;
    run.heightAdjust = {0.5, -0.5};
    // The outer list has one entry per outline edge and each entry holds that edge's runs. One,
    // none and two runs are used so that an edge without runs has to keep its place; if it were
    // dropped, the pair would come back at index 1.
    curb.getRuns() = {{run}, {}, {run, run}};
    const std::vector<uint8_t> newest = bytesOf([&](baseIOStream& out) { curb.write(out); });

    Curb back(nullptr);
    EXPECT_EQ(readAt(newest, kVersionNewest, [&](baseIOStream& in) { back.read(in); }), 0u);
    ASSERT_EQ(back.getRuns().size(), 3u);
    ASSERT_EQ(back.getRuns()[2].size(), 2u);
    EXPECT_TRUE(sameRunPoints(back.getRuns()[0][0].points, run.points));
    EXPECT_TRUE(back.getRuns()[0][0].startFree);
    EXPECT_FALSE(back.getRuns()[0][0].endFree);
    EXPECT_EQ(back.getRuns()[2][1].heightAdjust, run.heightAdjust);
    // The profile comes back as a profile object (its outline and name are
    // the moldings' own stored form).
    EXPECT_TRUE(back.hasOwnProfile());

    // The same runs with float points, as version 1413 stores them (the
    // profile as a tagged object, as from 1280 on).
    const std::vector<uint8_t> floats = bytesOf([&](baseIOStream& out) {
        // The settings up to the profile's presence flag take 1 + 8 + 8 + 2 + 1 = 20 bytes. The
        // three counts follow at offsets 20, 24 and 28: edges, runs of the edge, points of the
        // run. The damaged copies further down rely on these offsets, so a change here must be
        // carried over there.
        out.writeBool(true);
        out.writeDouble(6);
        out.writeDouble(6);
        out.writeInt16(-32768);
        out.writeBool(false);
        out.writeInt32(1);
        out.writeInt32(1);
        out.writeInt32(2);
        for (const Location3& p : run.points) {
            out.writeFloat(float(p.x));
            out.writeFloat(float(p.y));
            out.writeFloat(float(p.z));
        }
        out.writeBool(false);
        out.writeBool(true);
        out.writeInt32(0);
        out.writeBool(false);
    });
    Curb old(nullptr);
    EXPECT_EQ(readAt(floats, 1413, [&](baseIOStream& in) { old.read(in); }), 0u);
    ASSERT_EQ(old.getRuns().size(), 1u);
    // The expected value is the float 0.1 widened to a double, about 0.1000000015, and not the
    // double 0.1. The widening must not try to restore the lost digits.
    EXPECT_EQ(old.getRuns()[0][0].points[1].z, double(0.1f));
    EXPECT_TRUE(old.getRuns()[0][0].endFree);
    // Read as doubles the same bytes run out.
    Curb wrong(nullptr);
    // Two points of three doubles need 48 bytes. After the counts only 31 are left: 24 of float
    // coordinates, two flags, a four-byte count and one more flag. The read therefore runs off the
    // end and throws instead of returning wrong points.
    EXPECT_THROW(readAt(floats, 1414, [&](baseIOStream& in) { wrong.read(in); }), baseIOStream::exception);

    // Counts beyond the data are refused before anything is made.
    for (size_t at : {size_t(20), size_t(24), size_t(28)}) {
        std::vector<uint8_t> damaged = floats;
        // The numbers are stored low byte first, so the fourth byte is the highest. A count of 1
        // turns into 0x40000001, over a billion entries, which must be refused by comparing it
        // with the bytes left and not by trying to allocate them.
        damaged[at + 3] = 0x40;
        Curb refused(nullptr);
        try {
            readAt(damaged, 1413, [&](baseIOStream& in) { refused.read(in); });
            ADD_FAILURE() << "count at " << at << " accepted";
        } catch (const baseIOStream::exception& e) {
            // The code is checked as well as the type, because a read that simply runs out throws
            // the same exception class.
            EXPECT_EQ(e.getCode(), baseIOStream::kBadData) << at;
        }
    }
}

// A curb's profile comes back with its outline and name; a profile record
// of an earlier build, which held no data, leaves the curb its own profile.
TEST(Curbs, TheProfileComesBackAndAnEmptyRecordKeepsTheCurbsOwn)
{
    Curb curb(nullptr);
    const std::vector<uint8_t> newest = bytesOf([&](baseIOStream& out) { curb.write(out); });
    Curb back(nullptr);
    EXPECT_EQ(readAt(newest, kVersionNewest, [&](baseIOStream& in) { back.read(in); }), 0u);
    EXPECT_EQ(back.getProfile().getEdges().size(), curb.getProfile().getEdges().size());
    EXPECT_EQ(back.getProfile().getProfileName(), curb.getProfile().getProfileName());
    EXPECT_EQ(back.getProfile().getWidth(), curb.getProfile().getWidth());

    // In a file: enabled, height, width, material, presence, then the
    // profile's record, here one without data.
    object_test::FileLikeStream out;
    curb.write(out);
    // The profile is written once by itself only to learn how many bytes its record takes. That
    // length is needed to cut the real record out of the curb's bytes and to put the empty one in
    // its place.
    object_test::FileLikeStream profileOut;
    const_cast<MoldingProfile&>(curb.getProfile()).writeObject(profileOut);
    constexpr size_t kBeforeProfile = 1 + 8 + 8 + 2 + 1;
    std::vector<uint8_t> bytes(out.bytes().begin(), out.bytes().begin() + kBeforeProfile);
    const std::vector<uint8_t> emptyRecord = {0xCD, 0xAB, 122, 0, 4, 0, 0, 0};
    bytes.insert(bytes.end(), emptyRecord.begin(), emptyRecord.end());
    // The result is the 20 bytes of settings, the empty record and then whatever followed the real
    // record. If the reader lost its place at the exchanged record, the counts after it would be
    // misread, so the check that nothing remains tests the step over the record too.
    bytes.insert(bytes.end(), out.bytes().begin() + long(kBeforeProfile + profileOut.bytes().size()), out.bytes().end());
    object_test::FileLikeStream in(bytes);
    Curb older(nullptr);
    older.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(older.getProfile().getEdges().size(), 4u) << "the curb's own square";
}

TEST(RoadEdges, OlderLayoutsCopiesAndCentreLines)
{
    // The number of 16-bit words stored for an edge, which fell from three to two to one over the
    // versions. The edge kind is the last word in each layout.
    struct Case {
        int32_t version;
        int words;
    };
    for (const Case c : {Case{500, 3}, Case{600, 2}, Case{687, 1}, Case{kVersionNewest, 1}}) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> bytes = bytesOf([&](baseIOStream& out) {
            // The words ahead of the kind are given the recognisable values 10 + i, counting down.
            // Version 500 gets 13, 12 and the kind; version 600 gets 12 and the kind; the later
            // ones get the kind alone.
            for (int i = c.words; i > 1; --i) {
                out.writeInt16(int16_t(10 + i));
            }
            out.writeInt16(RoadEdge::kLeftSide);
        });
        RoadEdge edge;
        EXPECT_EQ(readAt(bytes, c.version, [&](baseIOStream& in) { edge.read(in); }), 0u);
        EXPECT_EQ(edge.getEdgeKind(), RoadEdge::kLeftSide);
        // Only layouts before 508 keep their first word, the 13, as the legacy index. The 12 at
        // version 600 is read and dropped, so the index stays -1. A copy also starts at -1: the
        // index belongs to the file the edge came from, not to the edge.
        EXPECT_EQ(edge.getLegacyIndex(), c.version < 508 ? 13 : -1);
        const std::unique_ptr<lobject> copy(edge.clone());
        const auto* copied = dynamic_cast<const RoadEdge*>(copy.get());
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(copied->getEdgeKind(), RoadEdge::kLeftSide);
        EXPECT_EQ(copied->getLegacyIndex(), -1);
    }
    RoadEdge edge;
    EXPECT_EQ(edge.getEdgeKind(), RoadEdge::kOrdinary);
    EXPECT_EQ(edge.getUtilityType(), utility::kRoadEdge);
    EXPECT_EQ(edge.getRecordType(), 250);
    EXPECT_EQ(bytesOf([&](baseIOStream& out) { edge.write(out); }).size(), 2u);
    RoadEdge other(RoadEdge::kCornerArc);
    edge.copyFrom(other);
    EXPECT_EQ(edge.getEdgeKind(), RoadEdge::kCornerArc);

    Road road(nullptr, false, false, false);
    // A centre line made by itself starts with one edge, whereas the one inside a new marking or
    // road polyline is empty until edges are appended. Code that fills a line of its own has to
    // allow for that first edge.
    const RoadCenterLine centre(&road);
    EXPECT_EQ(centre.getEdges().size(), 1u);
    EXPECT_FALSE(centre.isClosed());
    EXPECT_EQ(centre.which(), 254);
    EXPECT_EQ(centre.getOwnerRoad(), &road);
}

TEST(Roads, OwnFieldsOfTheNewestAndTheVersion480Layout)
{
    UnitsInUse units(false);
    Road road(nullptr, false, true, false);
    road.setWidth(77);
    road.setRoundCorners(1, true);
    road.setCornerRadius(0, 11);
    road.getCurb().setEnabled(true);
    road.getCurb().setWidth(3);
    const std::vector<uint8_t> newest = bytesOf([&](baseIOStream& out) { road.write(out); });
    // The receiving road is made as an ordinary one, so the driveway answer below can only come
    // from the stored flag word.
    Road back(nullptr, false, false, false);
    EXPECT_EQ(readAt(newest, kVersionNewest, [&](baseIOStream& in) { back.read(in); }), 0u);
    EXPECT_EQ(back.getWidth(), 77.0);
    EXPECT_TRUE(back.isDriveway());
    EXPECT_TRUE(back.getRoundCorners(1));
    EXPECT_EQ(back.getCornerRadius(0), 11.0);
    EXPECT_TRUE(back.getCurb().isEnabled());
    EXPECT_EQ(back.getCurb().getWidth(), 3.0);

    // Version 430: the curb (its four settings only), the width, the flag
    // word and the two joined ids; no corner radii yet.
    const std::vector<uint8_t> old = bytesOf([&](baseIOStream& out) {
        out.writeBool(true);
        out.writeDouble(5);
        out.writeDouble(4);
        out.writeInt16(9);
        out.writeDouble(-8);
        // Two flags in one word: the path flag is read back by isPath, and the keep-curb flag
        // makes getCutsCurb answer false. A reader that replaced the word by a default would fail
        // both checks.
        out.writeUInt32(Road::kTerrainPath | Road::kKeepCurb);
        out.writeInt32(701);
        out.writeInt32(702);
    });
    Road read(nullptr, false, false, false);
    // readRoadFields covers only what a road adds to its polyline, so the bytes hold no outline or
    // centre line. Fields that this version does not store keep the values of the constructor,
    // here the imperial radius of 24 and the four-edged default profile.
    EXPECT_EQ(readAt(old, 430, [&](baseIOStream& in) { read.readRoadFields(in); }), 0u);
    EXPECT_EQ(read.getCurb().getOwnHeight(), 5.0);
    EXPECT_EQ(read.getCurb().getMaterial(), 9);
    EXPECT_EQ(read.getCurb().getProfile().getEdges().size(), 4u) << "the default profile stays";
    EXPECT_EQ(read.getWidth(), 1.0) << "a stored width of -8 becomes 1";
    EXPECT_EQ(read.getCornerRadius(0), 24.0) << "no radii before 472";
    EXPECT_TRUE(read.isPath());
    EXPECT_FALSE(read.getCutsCurb());
    EXPECT_EQ(read.getStoredJoin(0), 701);
    EXPECT_EQ(read.getStoredJoin(1), 702);

    // Version 480: the curb with its profile (a library element's header
    // and the outline then), the width, the corner radii, the flag word and
    // the two joined ids.
    poly_bytes::Bytes v480;
    v480.u8(1).f64(5).f64(4).i16(9);
    v480.i32(4).u8('S').u8('l').u8('a').u8('b').u8(0).u8(1).u8(0).i32(0).u8(0);
    v480.append(poly_bytes::polyRecordHead(480, {.flags = 0x01, .boxWord = 0x0001}).get());
    v480.i32(0).zeros(4).u8(0);
    // Width, the two radii and the two ids all have different values, so that a pair read in the
    // wrong order would be noticed. The round-start flag must reach end 0 only by way of the
    // stored flag word.
    v480.f64(50).f64(7).f64(8).i32(int64_t(Road::kRoundStart)).i32(801).i32(802);
    Road at480(nullptr, false, false, false);
    EXPECT_EQ(readAt(v480.get(), 480, [&](baseIOStream& in) { at480.readRoadFields(in); }), 0u);
    EXPECT_EQ(at480.getCurb().getWidth(), 4.0);
    EXPECT_EQ(at480.getCurb().getProfile().getProfileName(), "Slab");
    EXPECT_EQ(at480.getWidth(), 50.0);
    EXPECT_EQ(at480.getCornerRadius(0), 7.0);
    EXPECT_EQ(at480.getCornerRadius(1), 8.0);
    EXPECT_TRUE(at480.getRoundCorners(0));
    EXPECT_EQ(at480.getStoredJoin(0), 801);
    EXPECT_EQ(at480.getStoredJoin(1), 802);
}

TEST(RoadOutlines, EdgeKindsCapsAndADrawnRoad)
{
    // Looks at the edge's record without touching it and answers -1 where there is none.
    // RoadPolyLine::edgeKindOf would give the edge a record instead, which would hide a rebuild
    // that forgot to set one.
    const auto kindsOf = [](const polyLine& outline) {
        std::vector<int16_t> kinds;
        for (const Line* edge : outline.getEdges()) {
            const auto* record = dynamic_cast<const RoadEdge*>(edge->getUtility());
            kinds.push_back(record != nullptr ? record->getEdgeKind() : int16_t(-1));
        }
        return kinds;
    };
    TerrainSpace::RoadPolyLine bend;
    bend.setWidth(4);
    bend.getCentreLine().appendEdge(new Line(pvector(Location2(0, 0), Location2(20, 0))));
    bend.getCentreLine().appendEdge(new Line(pvector(Location2(20, 0), Location2(20, 20))));
    bend.rebuildEdges();
    // The outline runs round the road: start cap (3), the left sides in the centre line's
    // direction (6), end cap (2), then the right sides on the way back (7). Two centre-line edges
    // give 1 + 2 + 1 + 2 = 6. Many tests below address edges by index and depend on this order.
    EXPECT_EQ(kindsOf(bend), (std::vector<int16_t>{3, 6, 6, 2, 7, 7}));
    const Line* start = bend.getEndEdge(0);
    const Line* end = bend.getEndEdge(1);
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(start->getStart().x, 0.0);
    // The first centre-line edge runs along +x, so its left is +y and half the width of 4 puts the
    // right side at y = -2. The second runs along +y with its left toward -x, which puts the left
    // side at x = 20 - 2 = 18.
    EXPECT_EQ(start->getStart().y, -2.0) << "the start cap runs from the right side to the left";
    EXPECT_EQ(end->getStart().x, 18.0);
    EXPECT_EQ(end->getStart().y, 20.0) << "the end cap runs from the left side to the right";

    // A road drawn by its two ends: its centre line and its outline 144 wide.
    UnitsInUse units(false);
    Road road(nullptr, false, false, false);
    // Given both points, a road without a centre line gets its single edge and its outline in one
    // call; no rebuild has to follow.
    road.setEndEdge(0, Location2(10, 50), Location2(250, 50));
    ASSERT_EQ(road.getCentreLine().getEdges().size(), 1u);
    EXPECT_EQ(road.getCentreLine().getEdges()[0]->getEndPoint(ENDV).x, 250.0);
    EXPECT_EQ(kindsOf(road), (std::vector<int16_t>{3, 6, 2, 7}));
    EXPECT_TRUE(road.isClosed());
    // Scanning only the edge starts covers all the corners, since each corner of a closed outline
    // is the start of one edge. The span must be the default width of 144, centred on y = 50, so
    // it reaches from -22 to 122.
    double low = 1e9;
    double high = -1e9;
    for (const Line* edge : road.getEdges()) {
        low = std::min(low, edge->getStart().y);
        high = std::max(high, edge->getStart().y);
    }
    EXPECT_EQ(high - low, 144.0);
    EXPECT_EQ(low, 50.0 - 72.0);
}

TEST(RoadOutlines, AStraightRoadIsItsRectangleARingRoadTwoLoopsAndAFreeOutlineOrdinaryEdges)
{
    const auto kindsOf = [](const polyLineS& outline) {
        std::vector<int16_t> kinds;
        for (Line* edge : outline.getEdges()) {
            kinds.push_back(TerrainSpace::RoadPolyLine::edgeKindOf(*edge));
        }
        return kinds;
    };
    // Length 30, width 6: a 30 × 6 rectangle of four edges.
    TerrainSpace::RoadPolyLine straight;
    straight.setWidth(6);
    straight.getCentreLine().appendEdge(new Line(pvector(Location2(10, 10), Location2(40, 10))));
    straight.rebuildEdges();
    std::vector<int16_t> kinds = kindsOf(straight);
    // Sorted because only the set of kinds matters at this point: one of each cap and one of each
    // side.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int16_t>{2, 3, 6, 7}));
    EXPECT_TRUE(straight.isClosed());
    // The sign of the area depends on the sense in which the outline runs, so only its size is
    // compared: 30 x 6 = 180.
    EXPECT_NEAR(std::fabs(straight.getSignedArea()), 180.0, 1e-9);

    // A closed square centre line 40 on a side, width 4: the outer loop 44
    // on a side of left-side edges, the inner one 36 of right-side edges,
    // no caps.
    TerrainSpace::RoadPolyLine ring;
    ring.setWidth(4);
    const Location2 corners[] = {{0, 0}, {0, 40}, {40, 40}, {40, 0}}; // clockwise: the left side is outside
    for (int i = 0; i < 4; ++i) {
        ring.getCentreLine().appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    // The closed mark has to be set before the rebuild, which then makes two loops in place of one
    // outline with caps. The sides lie 2 off the centre line, so the outer square measures 40 + 4
    // = 44 and the inner one 40 - 4 = 36.
    ring.getCentreLine().setClosed(true);
    ring.rebuildEdges();
    ASSERT_TRUE(ring.isClosed());
    EXPECT_EQ(kindsOf(ring), (std::vector<int16_t>{6, 6, 6, 6}));
    auto* inner = dynamic_cast<polyLineS*>(ring.getNextLoop());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(kindsOf(*inner), (std::vector<int16_t>{7, 7, 7, 7}));
    EXPECT_EQ(inner->getNextLoop(), nullptr);
    EXPECT_NEAR(std::fabs(ring.getSignedArea()), 44.0 * 44.0, 1e-9);
    EXPECT_NEAR(std::fabs(inner->getSignedArea()), 36.0 * 36.0, 1e-9);
    // A second rebuild on purpose: the inner loop of the first must be replaced. If it were added
    // to the chain, each rebuild would leave one loop more behind it.
    ring.rebuildEdges();
    ASSERT_NE(ring.getNextLoop(), nullptr);
    EXPECT_EQ(ring.getNextLoop()->getNextLoop(), nullptr) << "a rebuild replaces the inner loop";

    // Free: every edge of every loop ordinary; an edge without a record
    // reads as ordinary too.
    ring.makeFreeOutline();
    EXPECT_TRUE(ring.isEditedByOutline());
    EXPECT_EQ(kindsOf(ring), (std::vector<int16_t>{4, 4, 4, 4}));
    EXPECT_EQ(kindsOf(*dynamic_cast<polyLineS*>(ring.getNextLoop())), (std::vector<int16_t>{4, 4, 4, 4}));
    // edgeKindOf is not a pure query. An edge without a road record is given one of ordinary kind,
    // so the call needs a changeable edge and later reads find the record in place.
    Line bare(pvector(Location2(0, 0), Location2(1, 0)));
    EXPECT_EQ(TerrainSpace::RoadPolyLine::edgeKindOf(bare), RoadEdge::kOrdinary);
    EXPECT_NE(dynamic_cast<RoadEdge*>(bare.getUtility()), nullptr) << "the record is installed";
}

} // namespace

namespace {

// Kinds in outline order. An edge without a record reads as ordinary and carries one afterwards,
// so this also counts for outlines that were set from plain points.
std::vector<int16_t> edgeKindsOf(const polyLineS& outline)
{
    std::vector<int16_t> kinds;
    for (Line* edge : outline.getEdges()) {
        kinds.push_back(TerrainSpace::RoadPolyLine::edgeKindOf(*edge));
    }
    return kinds;
}

// Compares the end points exactly and nothing else. Two edges with the same ends count as equal
// even if one is an arc or their kinds differ, so tests that care about kinds or arcs check those
// separately.
bool sameEdges(const polyLine& a, const polyLine& b)
{
    const std::vector<Line*> ea = a.getEdges();
    const std::vector<Line*> eb = b.getEdges();
    if (ea.size() != eb.size()) {
        return false;
    }
    for (size_t i = 0; i < ea.size(); ++i) {
        if (ea[i]->getStart() != eb[i]->getStart() || ea[i]->getEndPoint(ENDV) != eb[i]->getEndPoint(ENDV)) {
            return false;
        }
    }
    return true;
}

// A bent road 6 wide: (0,0) to (30,0) to (30,20).
void drawBend(TerrainSpace::RoadPolyLine& road)
{
    // Setting the width and appending edges leave the outline as it is; rebuildEdges then makes it
    // from both. With half a width of 3 the first side runs at y = 3 and the second at x = 27.
    road.setWidth(6);
    road.getCentreLine().appendEdge(new Line(pvector(Location2(0, 0), Location2(30, 0))));
    road.getCentreLine().appendEdge(new Line(pvector(Location2(30, 0), Location2(30, 20))));
    road.rebuildEdges();
}

} // namespace

TEST(RoadStreams, ARoadComesBackWholeAndDamagedOrShortInputIsRefused)
{
    UnitsInUse units(false);
    Road road(nullptr, false, false, false);
    drawBend(road);
    road.setRoadFlag(Road::kRoundEnd, true);
    road.setCornerRadius(1, 17);
    road.getCurb().setEnabled(true);
    road.setElevation(3);
    memoryBufferIOStream out;
    road.write(out);
    const std::vector<uint8_t> bytes = out.bytes();

    // The receiving road starts as a path, with other flags than the written one. After the read
    // it must be an ordinary road, so the stored flag word has to replace the old one and not be
    // added to it.
    Road back(nullptr, true, false, false);
    EXPECT_EQ(readAt(bytes, kVersionNewest, [&](baseIOStream& in) { back.read(in); }), 0u);
    EXPECT_TRUE(sameEdges(back.getCentreLine(), road.getCentreLine())) << "the centre line";
    EXPECT_FALSE(back.getCentreLine().isClosed());
    EXPECT_EQ(back.getCentreLine().getOwnerRoad(), &back);
    EXPECT_TRUE(sameEdges(back, road)) << "the outline";
    EXPECT_EQ(edgeKindsOf(back), (std::vector<int16_t>{3, 6, 6, 2, 7, 7}));
    EXPECT_EQ(back.getWidth(), 6.0);
    EXPECT_EQ(back.getRoadFlags(), road.getRoadFlags());
    EXPECT_FALSE(back.isPath());
    EXPECT_EQ(back.getCornerRadius(1), 17.0);
    EXPECT_TRUE(back.getCurb().isEnabled());
    EXPECT_EQ(back.getElevation(), 3.0);
    EXPECT_TRUE(back.getStoredJoints().empty());
    // A new road, and a drawn one, write the same bytes every time.
    Road fresh(nullptr, false, false, true);
    // Writing the same road twice must give equal bytes, which would fail if a field were written
    // that had not been set. The road is also read into a new one and written from there, which
    // shows that the read restores whatever the writer uses.
    const std::vector<uint8_t> first = bytesOf([&](baseIOStream& o) { fresh.write(o); });
    EXPECT_EQ(bytesOf([&](baseIOStream& o) { fresh.write(o); }), first);
    Road freshBack(nullptr, false, false, false);
    EXPECT_EQ(readAt(first, kVersionNewest, [&](baseIOStream& in) { freshBack.read(in); }), 0u);
    EXPECT_EQ(bytesOf([&](baseIOStream& o) { freshBack.write(o); }), first) << "a new road read back";

    // Written again and read once more: the same bytes.
    const std::vector<uint8_t> again = bytesOf([&](baseIOStream& out2) { back.write(out2); });
    Road third(nullptr, false, false, false);
    EXPECT_EQ(readAt(again, kVersionNewest, [&](baseIOStream& in) { third.read(in); }), 0u);
    EXPECT_EQ(bytesOf([&](baseIOStream& out3) { third.write(out3); }), again);

    // Cut anywhere: a stream error.
    for (size_t keep = 0; keep < bytes.size(); keep += 7) {
        Road cut(nullptr, false, false, false);
        EXPECT_THROW(readAt(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep)),
                            kVersionNewest, [&](baseIOStream& in) { cut.read(in); }),
                     baseIOStream::exception)
            << "cut at " << keep;
    }
}

TEST(RoadStreams, StoredJointsAndTheJoinedIdsOfOldFiles)
{
    TerrainSpace::RoadPolyLine road;
    // Two joints; then a count beyond the bytes and a joint at end 2.
    const std::vector<uint8_t> joints = bytesOf([](baseIOStream& out) {
        out.writeInt32(2);
        for (const int32_t slot : {4, 9}) {
            out.writeInt32(slot);
            out.writeInt16(int16_t(slot == 4 ? 1 : 0));
            out.writeInt32(12);
            out.writeInt32(3);
        }
    });
    EXPECT_EQ(readAt(joints, kVersionNewest, [&](baseIOStream& in) { road.readJoints(in); }), 0u);
    ASSERT_EQ(road.getStoredJoints().size(), 2u);
    EXPECT_EQ(road.getStoredJoints()[0].joined, 4);
    EXPECT_EQ(road.getStoredJoints()[0].end, 1);
    EXPECT_EQ(road.getStoredJoints()[1].target, 12);
    EXPECT_EQ(road.getStoredJoints()[1].edge, 3);

    // Gives the error code of a refused read, or -1 when the bytes were accepted. A new road
    // polyline is used for each call, so the joints read above play no part.
    const auto refusal = [&](const std::vector<uint8_t>& bytes) {
        TerrainSpace::RoadPolyLine other;
        try {
            readAt(bytes, kVersionNewest, [&](baseIOStream& in) { other.readJoints(in); });
        } catch (const baseIOStream::exception& e) {
            return e.getCode();
        }
        return -1;
    };
    std::vector<uint8_t> huge = joints;
    // The highest byte of the count: 2 becomes 0x10000002 joints, far more than the 28 bytes that
    // follow can hold.
    huge[3] = 0x10;
    EXPECT_EQ(refusal(huge), baseIOStream::kBadData);
    std::vector<uint8_t> noEnd = joints;
    // Offset 8 lies behind the four-byte count and the four-byte slot and is the low byte of the
    // first joint's end. A road has the ends 0 and 1, so 2 is bad data and must be refused before
    // it is used as an index.
    noEnd[8] = 2;
    EXPECT_EQ(refusal(noEnd), baseIOStream::kBadData);

    // Before 508: the roads joined at the start and at the end.
    const std::vector<uint8_t> ids = bytesOf([](baseIOStream& out) {
        out.writeInt32(21);
        out.writeInt32(-1);
    });
    // The same road is read a second time, so the two joints of the first read must be gone
    // afterwards. Files this old hold just one id for each end, kept apart as legacy ids, with -1
    // for an end that is not joined.
    EXPECT_EQ(readAt(ids, 500, [&](baseIOStream& in) { road.readJoints(in); }), 0u);
    EXPECT_TRUE(road.getStoredJoints().empty());
    EXPECT_EQ(road.getLegacyJoinedId(0), 21);
    EXPECT_EQ(road.getLegacyJoinedId(1), -1);

    // An area road of a file before 1369 has its outline made free again.
    TerrainSpace::RoadPolyLine area;
    drawBend(area);
    // This only marks the road as edited by its outline; the edge kinds stay until the conversion.
    // At kVersionAreaRoadEdges itself nothing is converted, and one version below it the six edges
    // become ordinary.
    area.setEditedByOutline(true);
    area.convertAreaRoad(kVersionAreaRoadEdges);
    EXPECT_EQ(edgeKindsOf(area), (std::vector<int16_t>{3, 6, 6, 2, 7, 7})) << "stored kinds stay";
    area.convertAreaRoad(kVersionAreaRoadEdges - 1);
    EXPECT_EQ(edgeKindsOf(area), (std::vector<int16_t>(6, RoadEdge::kOrdinary)));
}

TEST(RoadEdits, ADrawnRoadMovesByItsCentreLineAnAreaRoadByItsOutline)
{
    TerrainSpace::RoadPolyLine road;
    drawBend(road);
    const auto expectAt = [](const Location2& point, double x, double y) {
        EXPECT_NEAR(point.x, x, 1e-6);
        EXPECT_NEAR(point.y, y, 1e-6);
    };
    // Moving a drawn road moves the centre line and rebuilds the outline round it. The centre line
    // then starts at (5, -2), and the start cap begins on the right side, half the width of 6
    // below: y = -2 - 3 = -5.
    road.moveBy(Vector2(5, -2));
    expectAt(road.getCentreLine().getEdges()[0]->getStart(), 5, -2);
    expectAt(road.getEdges()[0]->getStart(), 5, -5); // the outline rebuilt round it
    EXPECT_EQ(edgeKindsOf(road), (std::vector<int16_t>{3, 6, 6, 2, 7, 7}));

    road.makeFreeOutline();
    // Once the outline is free the roles change. The move shifts the outline from (5, -5) to (6,
    // -5) and leaves the centre line at (5, -2), so from here on the centre line no longer tells
    // where the road lies.
    road.moveBy(Vector2(1, 0));
    expectAt(road.getCentreLine().getEdges()[0]->getStart(), 5, -2); // the centre line stays
    expectAt(road.getEdges()[0]->getStart(), 6, -5);
    EXPECT_EQ(&road.getGeometryPolyLine(), static_cast<polyLine*>(&road));
}

TEST(RoadEdits, TheLargerSizesScaleTheRoadAndItsWidthAndTheSmallerBringThemBack)
{
    TerrainSpace::RoadPolyLine road;
    road.setWidth(10);
    road.getCentreLine().appendEdge(new Line(pvector(Location2(4, 0), Location2(44, 0))));
    road.rebuildEdges();
    // Size index 1 scales by 2.5: the width from 10 to 25 and the length from 40 to 100. Going
    // back to index 0 must divide by the same factor, or switching to and fro would let the road
    // grow or shrink.
    road.setSizeIndex(1);
    EXPECT_DOUBLE_EQ(road.getWidth(), 25.0);
    // Lengths are compared and not positions, so nothing is said about the point the scaling is
    // done about. The edge is fetched again after the return to index 0 instead of using this
    // reference.
    const Line& centre = *road.getCentreLine().getEdges()[0];
    EXPECT_NEAR(centre.getLength(), 100.0, 1e-9);
    // The outline is rebuilt at the new width round the scaled line.
    ASSERT_EQ(road.getEdges().size(), 4u);
    EXPECT_NEAR(road.getEdges()[0]->getLength(), 25.0, 1e-9);
    EXPECT_NEAR(road.getEdges()[1]->getLength(), 100.0, 1e-9);
    road.setSizeIndex(0);
    EXPECT_DOUBLE_EQ(road.getWidth(), 10.0);
    EXPECT_NEAR(road.getCentreLine().getEdges()[0]->getLength(), 40.0, 1e-9);
    EXPECT_NEAR(road.getEdges()[0]->getLength(), 10.0, 1e-9);
}

TEST(RoadEdits, ADrawnRoadSnapsToItsCentreLineFirstAFreeOutlineToItsOwnEdges)
{
    TerrainSpace::RoadPolyLine road;
    road.setWidth(10);
    road.getCentreLine().appendEdge(new Line(pvector(Location2(0, 0), Location2(100, 0))));
    road.rebuildEdges();
    struct Case {
        int32_t kind;
        Location2 near;
        Location2 drawn;
        Location2 free;
    };
    // The middle of the centre line is farther from the point than the
    // middle of the side, and still wins while the road is drawn.
    const Case cases[] = {{kSnapMidPoint, {50, 3}, {50, 0}, {50, 5}}, {kSnapEndPoint, {2, 1}, {0, 0}, {0, 5}}};
    // The drawn state has to come first, because nothing here turns a free outline back into a
    // drawn road.
    for (const bool free : {false, true}) {
        if (free) {
            road.makeFreeOutline();
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.kind << (free ? " free" : " drawn"));
            SnapExtensionList extensions;
            Location2 found;
            ASSERT_TRUE(road.getSnapGeometry(c.kind, c.near, 6.0, extensions, found));
            EXPECT_NEAR(found.distanceTo(free ? c.free : c.drawn), 0.0, 1e-9);
        }
    }
}

TEST(RoadEdits, NearAnEndIsWithinHalfTheWidthOfItExactlyHalfIncluded)
{
    TerrainSpace::RoadPolyLine road;
    drawBend(road); // 6 wide: half a width is 3
    struct Case {
        Location2 point;
        bool nearStart;
        bool nearEnd;
    };
    // Half a width away along a slant: 3 give or take the rounding.
    const Location2 slant(3.0 * std::cos(1.0), 3.0 * std::sin(1.0));
    const Case cases[] = {
        {{0, 2.9}, true, false},   {{0, 3}, true, false},   {slant, true, false},
        {{-3.001, 0}, false, false}, {{30, 23}, false, true}, {{30, 23.01}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        // The edge is an output of isNearStart: the first centre-line edge on success and null
        // otherwise. It is set to null for each case so that an answer of the previous round
        // cannot pass for a new one.
        Line* edge = nullptr;
        EXPECT_EQ(road.isNearStart(c.point, &edge), c.nearStart);
        EXPECT_EQ(edge, c.nearStart ? road.getCentreLine().getEdges().front() : nullptr);
        EXPECT_EQ(road.isNearEnd(c.point), c.nearEnd);
    }
    road.makeFreeOutline();
    EXPECT_FALSE(road.isNearStart(Location2(0, 0))) << "an outline road has no ends";
}

TEST(RoadEdits, PicksByMode)
{
    TerrainSpace::RoadPolyLine road;
    drawBend(road);
    // Inside, near the first centre-line edge.
    const auto pick = [&](int32_t mode, const Location2& at) {
        FindInfo info(0.5);
        info.mMode = mode;
        info.mPoint = at;
        FindInfoResult result(&road);
        road.findHit(info, result);
        return result;
    };
    // Mode 1 answers with the centre line itself and the index of its edge. The distance is given
    // as 0 although the point is 0.2 off the line, so that this hit wins against others within the
    // tolerance.
    const FindInfoResult byCentre = pick(1, Location2(10, 0.2));
    EXPECT_EQ(byCentre.mObject, static_cast<lobject*>(&road.getCentreLine()));
    EXPECT_EQ(byCentre.mDistance, 0.0);
    EXPECT_EQ(byCentre.mIndex, 0);
    EXPECT_EQ(pick(1, Location2(30.1, 10)).mIndex, 1);

    // Mode 2 answers for the whole area of the road. The distance lies just under the tolerance,
    // so that an object that is really near the point is preferred to the road beneath it.
    const FindInfoResult inside = pick(2, Location2(29.8, 10));
    EXPECT_EQ(inside.mObject, static_cast<lobject*>(&road));
    EXPECT_LT(inside.mDistance, 0.5) << "anywhere inside: just within the tolerance";
    EXPECT_EQ(inside.mIndex, 1) << "the centre-line edge under the point";
    EXPECT_EQ(inside.mSubObject, nullptr);

    // Mode 3 measures to the outline: the left side lies at y = 3, so y = 2.8 is 0.2 away. On the
    // centre line, 3 from either side, nothing is within reach.
    const FindInfoResult outline = pick(3, Location2(10, 2.8));
    EXPECT_NEAR(std::fabs(outline.mDistance), 0.2, 1e-9);
    EXPECT_EQ(outline.mSubObject, static_cast<void*>(road.getEdges()[1])) << "the left side";
    EXPECT_GT(std::fabs(pick(3, Location2(10, 0)).mDistance), 0.5) << "mode 3: the outline alone";

    // A road outside, picked from afar: no hit in any mode.
    for (const int32_t mode : {1, 2, 3, 5}) {
        EXPECT_GT(std::fabs(pick(mode, Location2(100, 100)).mDistance), 0.5) << mode;
    }
}

namespace {

// A straight road along the centre line from one point to another.
TerrainSpace::RoadPolyLine* straightRoad(const Location2& from, const Location2& to, double width)
{
    // The caller receives a new road that is in no picture yet. The tests hand it to a picture or
    // plan, or hold it in a unique_ptr.
    auto* road = new TerrainSpace::RoadPolyLine();
    road->setWidth(width);
    road->getCentreLine().appendEdge(new Line(pvector(from, to)));
    road->rebuildEdges();
    return road;
}

void expectSegment(const Line& edge, const Location2& from, const Location2& to)
{
    EXPECT_NEAR(edge.getStart().x, from.x, 1e-9);
    EXPECT_NEAR(edge.getStart().y, from.y, 1e-9);
    EXPECT_NEAR(edge.getEndPoint(ENDV).x, to.x, 1e-9);
    EXPECT_NEAR(edge.getEndPoint(ENDV).y, to.y, 1e-9);
}

// Both bits together mark an edge that takes part in an accepted joint. The checks compare the
// masked flags with the whole value or with 0, so an edge that carries only one of the bits fails
// either way.
constexpr uint8_t kJointBits = TerrainSpace::RoadJoint::kOnJoint | TerrainSpace::RoadJoint::kAccepted;

} // namespace

TEST(RoadJoints, AnEndOnASideSplitsItIntoThreeFollowsItsRebuildsAndLeavesItWhole)
{
    using namespace TerrainSpace;
    picture plan;
    // B along x, 10 wide; A coming down onto it, 6 wide, its end inside B.
    RoadPolyLine* b = straightRoad(Location2(0, 0), Location2(100, 0), 10);
    RoadPolyLine* a = straightRoad(Location2(50, 30), Location2(50, 2), 6);
    plan.addObject(b, -1, 1);
    plan.addObject(a, -1, 1);
    // The end need not lie on the side beforehand. A's centre line ends at (50, 2) inside B and is
    // cut back to (50, 5), where it meets B's left side half a width off B's centre line.
    ASSERT_TRUE(snapEndToSide(*a, 1, *b));
    expectSegment(*a->getCentreLine().getEdges()[0], Location2(50, 30), Location2(50, 5));
    // B's left side is cut into three pieces, so its outline grows from 4 to 6 edges. The middle
    // piece spans A's width about the meeting point, 50 - 3 = 47 to 50 + 3 = 53. Indexes behind
    // the cut move by two: B's end cap is now edge 4.
    ASSERT_EQ(b->getEdges().size(), 6u);
    EXPECT_EQ(edgeKindsOf(*b), (std::vector<int16_t>{3, 6, 6, 6, 2, 7}));
    const Line* middle = b->getEdges()[2];
    expectSegment(*middle, Location2(47, 5), Location2(53, 5));
    EXPECT_EQ(middle->getLength(), 6.0) << "exactly the joined road's width";
    EXPECT_EQ(middle->getLineFlags() & kJointBits, kJointBits);
    EXPECT_EQ(b->getEdges()[1]->getLineFlags() & kJointBits, 0);
    const Line* cap = a->getEndEdge(1);
    ASSERT_NE(cap, nullptr);
    // A's cap covers the same stretch as B's middle piece but runs the other way, because the two
    // outlines lie on opposite sides of it.
    expectSegment(*cap, Location2(53, 5), Location2(47, 5));
    EXPECT_EQ(cap->getLineFlags() & kJointBits, kJointBits);
    EXPECT_EQ(findJointAtEnd(*a, 1), b);
    EXPECT_EQ(findJointAtEnd(*a, 0), nullptr);
    EXPECT_EQ(findJointOnEdge(*b, middle), a);

    // A second road onto the same piece is left where it was dropped.
    RoadPolyLine* c = straightRoad(Location2(50, -30), Location2(50, 4.5), 6);
    plan.addObject(c, -1, 1);
    // The piece between the cuts already belongs to A, so the attempt gives null and must leave C
    // as it was. The next line is the other limit: A's end 1 is taken and cannot be joined a
    // second time, not even onto a free piece.
    EXPECT_EQ(makeRoadJoint(*c, 1, *b, b->getEdges()[2], false), nullptr);
    EXPECT_EQ(makeRoadJoint(*a, 1, *b, b->getEdges()[4], false), nullptr) << "one joint per end";

    // B moved a little: the joint follows its rebuilt outline.
    b->moveBy(Vector2(0, -2));
    ASSERT_EQ(a->getJoints().size(), 1u);
    ASSERT_EQ(b->getEdges().size(), 6u);
    expectSegment(*b->getEdges()[2], Location2(47, 3), Location2(53, 3));
    expectSegment(*a->getEndEdge(1), Location2(53, 3), Location2(47, 3));
    // A rebuilt: its cap is fitted again, B's pieces stay three.
    a->rebuildEdges();
    ASSERT_EQ(b->getEdges().size(), 6u);
    expectSegment(*a->getEndEdge(1), Location2(53, 3), Location2(47, 3));
    EXPECT_EQ(a->getEndEdge(1)->getLineFlags() & kJointBits, kJointBits);

    // The end moved off: the joint goes; joined again.
    a->setEndPoint(ENDV, Location2(50, 10), 0);
    EXPECT_TRUE(a->getJoints().empty());
    EXPECT_EQ(b->getEdges().size(), 4u);
    expectSegment(*a->getCentreLine().getEdges()[0], Location2(50, 30), Location2(50, 10));
    // This time the end lies outside B and has to be lengthened, from y = 10 to y = 3. Joining
    // thus works from either side of the edge.
    ASSERT_TRUE(snapEndToSide(*a, 1, *b));
    ASSERT_EQ(b->getEdges().size(), 6u);

    // Deleting A merges B's pieces back into one edge.
    plan.deleteObjectAt(a->getPictureIndex());
    EXPECT_TRUE(b->getJoints().empty());
    ASSERT_EQ(b->getEdges().size(), 4u);
    expectSegment(*b->getEdges()[1], Location2(0, 3), Location2(100, 3));
    EXPECT_EQ(b->getEdges()[1]->getLineFlags() & kJointBits, 0);

    // C joined, then B moved so far that C's end edge no longer meets it:
    // the next rebuild deletes the joint.
    ASSERT_TRUE(snapEndToSide(*c, 1, *b));
    EXPECT_EQ(findJointAtEnd(*c, 1), b);
    ASSERT_EQ(b->getEdges().size(), 6u);
    b->moveBy(Vector2(0, -100));
    EXPECT_TRUE(c->getJoints().empty());
    EXPECT_TRUE(b->getJoints().empty());
    EXPECT_EQ(b->getEdges().size(), 4u);
    EXPECT_EQ(c->getEndEdge(1)->getLineFlags() & kJointBits, 0);
}

TEST(RoadJoints, AJointStoredWithItsRoadsIsMadeWhenTheSecondIsRead)
{
    using namespace TerrainSpace;
    std::vector<uint8_t> joinedBytes;
    std::vector<uint8_t> targetBytes;
    {
        picture plan;
        RoadPolyLine* b = straightRoad(Location2(0, 0), Location2(100, 0), 10);
        RoadPolyLine* a = straightRoad(Location2(50, 30), Location2(50, 2), 6);
        // The slots 4 and 7 are given explicitly, because a stored joint names its roads by slot.
        // Both roads have to be put back at the same slots after reading, or the joint would refer
        // to something else.
        plan.addObject(b, 4, 1);
        plan.addObject(a, 7, 1);
        ASSERT_TRUE(snapEndToSide(*a, 1, *b));
        // Both roads are written while they are joined, so B's bytes already hold the side cut
        // into three pieces. The picture goes out of scope after this, and only the bytes carry
        // the joint on.
        joinedBytes = bytesOf([&](baseIOStream& out) { a->write(out); });
        targetBytes = bytesOf([&](baseIOStream& out) { b->write(out); });
    }
    // The joined road first, then the road it is joined into.
    picture plan;
    auto* a = new RoadPolyLine();
    EXPECT_EQ(readAt(joinedBytes, kVersionNewest, [&](baseIOStream& in) { a->read(in); }), 0u);
    ASSERT_EQ(a->getStoredJoints().size(), 1u);
    plan.addObject(a, 7, 1);
    EXPECT_TRUE(a->getJoints().empty()) << "its other road is not read yet";
    auto* b = new RoadPolyLine();
    EXPECT_EQ(readAt(targetBytes, kVersionNewest, [&](baseIOStream& in) { b->read(in); }), 0u);
    // The joint waits in the stored list while slot 4 is empty and is made when B arrives there.
    // The order in which the roads of a file are read therefore does not matter. B still has six
    // edges: the stored pieces are used and not cut a second time.
    plan.addObject(b, 4, 1);
    ASSERT_EQ(a->getJoints().size(), 1u);
    ASSERT_EQ(b->getJoints().size(), 1u);
    EXPECT_EQ(findJointAtEnd(*a, 1), b);
    ASSERT_EQ(b->getEdges().size(), 6u);
    EXPECT_EQ(findJointOnEdge(*b, b->getEdges()[2]), a);
    expectSegment(*b->getEdges()[2], Location2(47, 5), Location2(53, 5));

    // A stored edge beyond the target's outline makes no joint.
    std::vector<uint8_t> outside = joinedBytes;
    // The joint record is the last 14 bytes; its edge index the last 4.
    outside[outside.size() - 4] = 40;
    picture other;
    auto* target = new RoadPolyLine();
    readAt(targetBytes, kVersionNewest, [&](baseIOStream& in) { target->read(in); });
    other.addObject(target, 4, 1);
    auto* joined = new RoadPolyLine();
    readAt(outside, kVersionNewest, [&](baseIOStream& in) { joined->read(in); });
    other.addObject(joined, 7, 1);
    EXPECT_TRUE(joined->getJoints().empty());
}

namespace {

// A road of the kind along the centre line from one point to another.
Road* straightPaving(const Location2& from, const Location2& to, double width)
{
    // Made without plan info, so defaults such as the corner radii come from the unit setting in
    // force. Tests that look at these sizes set a UnitsInUse guard first.
    auto* road = new Road(nullptr, false, false, false);
    road->setWidth(width);
    road->getCentreLine().appendEdge(new Line(pvector(from, to)));
    road->rebuildEdges();
    return road;
}

// A document with plan defaults and a first floor that roads are laid in.
struct PavedFloor {
    // The comma expression is there for its side effect: members are initialised in the order of
    // their declaration, so standing ahead of the document makes the GUI support run before the
    // document is constructed. Moving this line below the document would turn that round.
    bool gui = (testing_support::ensureGui(), true);
    Document document;
    PavedFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
    }
    plan& floor() { return *document.getFloorPlan(1); }
    // A straight road laid in the floor.
    Road* paving(const Location2& from, const Location2& to, double width)
    {
        // The road is handed to the floor and a plain pointer is returned. A test must not delete
        // it, and must not use it once another road has taken it over.
        Road* road = straightPaving(from, to, width);
        floor().addObject(road);
        return road;
    }
};

// A road along the centre line through the points.
TerrainSpace::RoadPolyLine* roadThrough(const std::vector<Location2>& points, double width)
{
    auto* road = new TerrainSpace::RoadPolyLine();
    road->setWidth(width);
    // Written as i + 1 < size so that an empty list does not wrap round to a huge count. Three
    // points give two edges; one point or none gives an empty centre line.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        road->getCentreLine().appendEdge(new Line(pvector(points[i], points[i + 1])));
    }
    road->rebuildEdges();
    return road;
}

std::vector<Location2> centrePoints(const TerrainSpace::RoadPolyLine& road)
{
    std::vector<Location2> points;
    // Takes the start of each edge and then the end of the last, so that n edges give n + 1
    // points. The check below keeps back() from being called on an empty line. On a closed line
    // the first point comes again at the end.
    for (const Line* edge : road.getCentreLine().getEdges()) {
        points.push_back(edge->getStart());
    }
    if (!road.getCentreLine().getEdges().empty()) {
        points.push_back(road.getCentreLine().getEdges().back()->getEndPoint(ENDV));
    }
    return points;
}

// The order counts: the same line walked the other way does not match. That matters for the joins
// end to end, where edges are turned round.
bool sameCentrePoints(const std::vector<Location2>& a, const std::vector<Location2>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].distanceTo(b[i]) > 1e-9) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(RoadJoints, ASplitRoadLeavesEachJointWithThePieceThatStillMeetsIt)
{
    using namespace TerrainSpace;
    picture plan;
    // B runs from inside P to inside Q; A and C come down onto B's side.
    RoadPolyLine* p = straightRoad(Location2(0, -50), Location2(0, 50), 10);
    RoadPolyLine* q = straightRoad(Location2(100, -50), Location2(100, 50), 10);
    RoadPolyLine* b = straightRoad(Location2(2, 0), Location2(98, 0), 10);
    RoadPolyLine* a = straightRoad(Location2(20, 40), Location2(20, 2), 6);
    RoadPolyLine* c = straightRoad(Location2(80, 40), Location2(80, 2), 6);
    for (RoadPolyLine* road : {p, q, b, a, c}) {
        plan.addObject(road, -1, 1);
    }
    ASSERT_TRUE(snapEndToSide(*b, 0, *p));
    ASSERT_TRUE(snapEndToSide(*b, 1, *q));
    ASSERT_TRUE(snapEndToSide(*a, 1, *b));
    ASSERT_TRUE(snapEndToSide(*c, 1, *b));
    // B carries four joints of two sorts: its own two ends in P and Q, and the ends of A and C on
    // its side. Joining its ends has also shortened its centre line to run from x = 5 to x = 95.
    ASSERT_EQ(b->getJoints().size(), 4u);

    // The road passed in keeps the part up to the point, and the part behind it comes back as a
    // new road in the same picture. The joints are shared out by place: P and A stay with B, C and
    // Q go to the new piece. The cut itself leaves two free ends.
    RoadPolyLine* rest = splitAtPoint(*b, Location2(50, 0));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->getPicture(), &plan);
    EXPECT_TRUE(sameCentrePoints(centrePoints(*b), {{5, 0}, {50, 0}}));
    EXPECT_TRUE(sameCentrePoints(centrePoints(*rest), {{50, 0}, {95, 0}}));
    EXPECT_EQ(findJointAtEnd(*b, 0), p);
    EXPECT_EQ(findJointAtEnd(*b, 1), nullptr);
    EXPECT_EQ(findJointAtEnd(*rest, 0), nullptr);
    EXPECT_EQ(findJointAtEnd(*rest, 1), q);
    EXPECT_EQ(findJointAtEnd(*a, 1), b);
    EXPECT_EQ(findJointAtEnd(*c, 1), rest);
    EXPECT_EQ(b->getJoints().size(), 2u);
    EXPECT_EQ(rest->getJoints().size(), 2u);
    // Joints are suspended while the pieces are being cut, so that rebuilds in between do not drop
    // them as no longer fitting. The flag must be off again on both pieces afterwards, or they
    // would stop following their neighbours.
    EXPECT_EQ((rest->getRoadFlags() | b->getRoadFlags()) & RoadPolyLine::kJointsSuspendedFlag, 0u);
    // Each piece's side is cut where its joined road meets it.
    EXPECT_EQ(b->getEdges().size(), 6u);
    EXPECT_EQ(rest->getEdges().size(), 6u);
    EXPECT_EQ(findJointOnEdge(*rest, rest->getEdges()[2]), c);

    // At a vertex inside the centre line, or at its ends, or off the line:
    // a vertex splits there, the others split nothing.
    RoadPolyLine* bend = roadThrough({{0, 200}, {50, 200}, {50, 260}}, 8);
    plan.addObject(bend, -1, 1);
    RoadPolyLine* leg = splitAtPoint(*bend, Location2(50, 200));
    ASSERT_NE(leg, nullptr);
    EXPECT_TRUE(sameCentrePoints(centrePoints(*bend), {{0, 200}, {50, 200}}));
    EXPECT_TRUE(sameCentrePoints(centrePoints(*leg), {{50, 200}, {50, 260}}));
    // The two splits below are refused, one at the line's own end and one 10 off the line. Both
    // answer null and leave a report, hence the count of 2, and the leg must stay as it was.
    testing_support::ReportWatch watch(true);
    EXPECT_EQ(splitAtPoint(*leg, Location2(50, 260)), nullptr);
    EXPECT_EQ(splitAtPoint(*leg, Location2(60, 230)), nullptr);
    EXPECT_EQ(watch.count("314010036"), 2);
    EXPECT_TRUE(sameCentrePoints(centrePoints(*leg), {{50, 200}, {50, 260}}));
}

TEST(RoadJoints, AnEndDroppedAtAnotherRoadsEndJoinsItsCentreLineAndHandsOverItsJoints)
{
    using namespace TerrainSpace;
    picture plan;
    // A's far end is 2 from B's end; A's start lies on R's side.
    RoadPolyLine* b = straightRoad(Location2(0, 0), Location2(100, 0), 10);
    RoadPolyLine* a = straightRoad(Location2(198, 0), Location2(102, 0), 10);
    RoadPolyLine* r = straightRoad(Location2(200, -50), Location2(200, 50), 10);
    for (RoadPolyLine* road : {b, a, r}) {
        plan.addObject(road, -1, 1);
    }
    ASSERT_TRUE(snapEndToSide(*a, 0, *r));
    RoadPolyLine* c = straightRoad(Location2(30, 60), Location2(30, 2), 6);
    plan.addObject(c, -1, 1);
    ASSERT_TRUE(snapEndToSide(*c, 1, *b));
    // The slot is noted beforehand because B is removed by the join; asking B for it afterwards
    // would read a road that has gone.
    const int32_t slotOfB = b->getPictureIndex();
    RoadPolyLine* result = nullptr;
    // The edge passed in is on B's left side and far from A's end, and still the roads are joined
    // end to end. A's end at x = 102 is 2 from B's end at x = 100 and the widths match, which goes
    // before a joint on the side.
    EXPECT_EQ(attachEndToRoad(*a, 1, *b->getEdges()[1], result), EndAttachment::JoinedEndToEnd);
    EXPECT_EQ(result, a) << "the road being edited stays";
    EXPECT_EQ(plan.getObjectList().getAt(slotOfB), nullptr) << "the road joined went";
    // One centre line, B's edges turned round after A's, meeting exactly at
    // B's end.
    EXPECT_TRUE(sameCentrePoints(centrePoints(*a), {{195, 0}, {100, 0}, {0, 0}}));
    EXPECT_EQ(findJointAtEnd(*a, 0), r) << "A's start stays joined";
    EXPECT_EQ(findJointAtEnd(*c, 1), a) << "the road joined onto B's side is joined onto A's";
    ASSERT_EQ(a->getJoints().size(), 2u);
    EXPECT_EQ(r->getJoints().size(), 1u);
    // The old pointer refers to the road that went, so it is set to the road that took over its
    // place before it is used again.
    b = a;

    // Not of one width, or not of one kind: no join end to end.
    RoadPolyLine* narrow = straightRoad(Location2(0, 100), Location2(0, 5), 6);
    plan.addObject(narrow, -1, 1);
    // A width of 6 against 10 rules out one common centre line, so attachEndToRoad makes a joint
    // on the side instead. The Road after it has the right width but is of another kind than the
    // plain polyline, and for it neither sort of joint is made; the result is then null.
    EXPECT_EQ(joinEndToEnd(*narrow, 1, *b), nullptr);
    EXPECT_EQ(attachEndToRoad(*narrow, 1, *b->getEdges()[0], result), EndAttachment::JoinedToSide);
    EXPECT_EQ(findJointAtEnd(*narrow, 1), b);
    EXPECT_EQ(b->getCentreLine().getEdges().size(), 2u);
    Road* paving = straightPaving(Location2(300, 0), Location2(201, 0), 10);
    plan.addObject(paving, -1, 1);
    EXPECT_EQ(attachEndToRoad(*paving, 1, *b->getEdges()[2], result), EndAttachment::None);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(attachEndToRoad(*narrow, 1, *b->getEdges()[2], result), EndAttachment::Unchanged)
        << "its end is joined already";
}

TEST(RoadJoints, TakingOverAnotherCentreLinesEdgesTakesOverItsRoadsJoints)
{
    using namespace TerrainSpace;
    struct Case {
        int16_t dirA, dirB;
        int16_t end;
    };
    // With dirB 0 the edge is copied as it runs, and R stays at end 1 of the receiving road. With
    // dirB 1 it is turned round, so what was its end becomes its start and the joint has to move
    // to end 0.
    for (const Case c : {Case{1, 0, 1}, Case{1, 1, 0}}) {
        SCOPED_TRACE(c.dirB);
        picture plan;
        RoadPolyLine* r = straightRoad(Location2(100, -50), Location2(100, 50), 10);
        RoadPolyLine* b = straightRoad(Location2(40, 0), Location2(98, 0), 10);
        auto* a = new RoadPolyLine();
        a->setWidth(10);
        for (RoadPolyLine* road : {r, b, a}) {
            plan.addObject(road, -1, 1);
        }
        ASSERT_TRUE(snapEndToSide(*b, 1, *r));
        // The receiving centre line is empty, so it ends up with just the one copied edge. B's
        // joint is handed over and not doubled: B has none left and R still has exactly one.
        a->getCentreLine().copyEdgeRange(&b->getCentreLine(), b->getCentreLine().getEdges().front(), c.dirA, c.dirB);
        EXPECT_EQ(a->getCentreLine().getEdges().size(), 1u);
        EXPECT_TRUE(b->getJoints().empty());
        ASSERT_EQ(a->getJoints().size(), 1u);
        EXPECT_EQ(findJointAtEnd(*a, c.end), r);
        EXPECT_EQ(r->getJoints().size(), 1u);
    }
}

TEST(RoadJoints, AnEndDroppedInAPlanJoinsTheRoadUnderItAtItsSideOrItsEnd)
{
    using namespace TerrainSpace;
    PavedFloor paved;
    plan& floor = paved.floor();
    Road* b = paved.paving(Location2(0, 0), Location2(100, 0), 10);
    Road* a = paved.paving(Location2(50, 80), Location2(50, 2), 6);
    Road* away = paved.paving(Location2(300, 80), Location2(300, 20), 6);
    Road* c = paved.paving(Location2(198, 0), Location2(102, 0), 10);
    // Inside B's side: the end is joined there.
    EXPECT_EQ(a->getCentreLine().onEndDropped(floor, 1, 1.0), a);
    EXPECT_EQ(findJointAtEnd(*a, 1), b);
    EXPECT_TRUE(sameCentrePoints(centrePoints(*a), {{50, 80}, {50, 5}}));
    // On no road: nothing.
    EXPECT_EQ(away->getCentreLine().onEndDropped(floor, 1, 1.0), nullptr);
    EXPECT_TRUE(away->getJoints().empty());
    // Near B's end, of B's width: one centre line, and B leaves the plan.
    EXPECT_EQ(c->getCentreLine().onEndDropped(floor, 1, 3.0), c);
    EXPECT_TRUE(sameCentrePoints(centrePoints(*c), {{198, 0}, {100, 0}, {0, 0}}));
    const std::vector<lobject*>& objects = floor.getAnnotationList();
    // Only the address of B is compared, without looking into the object, because C has taken the
    // road over and the pointer must not be followed any more.
    EXPECT_EQ(std::count(objects.begin(), objects.end(), static_cast<lobject*>(b)), 0);
    EXPECT_EQ(findJointAtEnd(*a, 1), c) << "the joint onto B's side moved to the road that took B over";
}

TEST(RoadJoints, ADraggedEndFindsRoadsOfItsKindAtTheirEndsOrWhereItEntersNeverItsOwnRoadNorAMarking)
{
    using namespace TerrainSpace;
    PavedFloor paved;
    plan& floor = paved.floor();
    // A comes down onto B (wider); C is as wide as A, its end joined into D;
    // a thin marking is painted along B, just where A's end lies.
    Road* b = paved.paving(Location2(0, 0), Location2(100, 0), 10);
    Road* a = paved.paving(Location2(50, 80), Location2(50, 2), 6);
    Road* c = paved.paving(Location2(0, -40), Location2(100, -40), 6);
    Road* d = paved.paving(Location2(103, -80), Location2(103, 0), 10);
    // The joint moves C's end back to x = 98, half of D's width short of its centre line. It has
    // to exist before the cases run, since one of them relies on this end being taken.
    ASSERT_TRUE(snapEndToSide(*c, 1, *d));
    auto* marking = new RoadMarking(false);
    marking->setWidth(0.2);
    marking->getCentreLine().appendEdge(new Line(pvector(Location2(0, 2), Location2(100, 2))));
    marking->rebuildEdges();
    floor.addObject(marking);
    Line* dragged = a->getCentreLine().getEdges().back();

    // The dragged edge makes this another search than the plain pick: with it, findHit answers
    // whether the dragged end could be joined to the road, and where.
    const auto pick = [dragged](RoadPolyLine& road, const Location2& at) {
        FindInfo info(0.5);
        info.mPoint = at;
        info.mDragged = dragged;
        FindInfoResult result(&road);
        road.findHit(info, result);
        return result;
    };
    // The largest double stands for no hit, so any real distance is smaller. It is compared
    // exactly below, because a rejected road must not offer any distance at all.
    constexpr double kNone = std::numeric_limits<double>::max();
    struct Case {
        const char* what;
        RoadPolyLine* road;
        Location2 at;
        double distance;
        int16_t part; // -1: the plain pick's own
        const void* edge;
    };
    // What decides is kind, width and reach. (1, -40) is near C's free start and C is as wide as
    // A, so the end is offered. (97, -40) is near the end joined into D and is rejected. B is
    // wider, so it is met where A's edge crosses its left side. In the last case A's edge stops at
    // y = 2, well above C, and the plain inside pick is left.
    const Case cases[] = {
        {"a marking, on its own side", marking, {50, 2.1}, kNone, 0, nullptr},
        {"the dragged road, on its own side", a, {53, 40}, kNone, 0, nullptr},
        {"a road of its width, near its start", c, {1, -40}, 0.0, 0, c->getCentreLine().getEdges().front()},
        {"near an end joined already", c, {97, -40}, kNone, 3, nullptr},
        {"a wider road, where the dragged end enters it", b, {50, 2}, 0.0, 0, b->getEdges()[1]},
        {"a road only the dragged edge's line runs into: the plain pick inside", c, {50, -38},
         FindInfo(0.5).getToleranceBelow(2), -1, c->getEdges()[1]},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const FindInfoResult hit = pick(*k.road, k.at);
        EXPECT_EQ(hit.mDistance, k.distance);
        if (k.part >= 0) {
            EXPECT_EQ(hit.mPart, k.part);
        }
        EXPECT_EQ(hit.mSubObject, k.edge);
    }
    // Without a dragged object the plain pick: just within the tolerance
    // inside B, on the marking's side.
    FindInfo plain(0.5);
    plain.mPoint = Location2(50, 2.1);
    FindInfoResult onMarking(marking);
    marking->findHit(plain, onMarking);
    EXPECT_LT(std::fabs(onMarking.mDistance), 0.5);

    // Dropped there in the plan: the marking over B is passed by, A is
    // joined into B's side.
    EXPECT_EQ(a->getCentreLine().onEndDropped(floor, 1, 0.5), a);
    EXPECT_EQ(findJointAtEnd(*a, 1), b);
}

TEST(RoadJoints, AnEndDroppedAtABendSplitsTheRoadJoinsTheEdgeItRunsOnAndTheRestMeetsItsSide)
{
    using namespace TerrainSpace;
    struct Case {
        std::vector<Location2> bend;
        Location2 from, to;
        bool joins;
    };
    // In the first case A comes along the x axis from the right and carries on the edge that
    // arrives at the corner. In the second the vertex at (50, 0) lies on a straight run and A
    // arrives across it, so neither edge is a continuation to choose.
    for (const Case& c : {Case{{{0, 0}, {100, 0}, {100, 100}}, {200, 0}, {101, 0}, true},
                          Case{{{0, 0}, {50, 0}, {100, 0}}, {50, 100}, {50, 1}, false}}) {
        SCOPED_TRACE(c.joins);
        picture plan;
        RoadPolyLine* b = roadThrough(c.bend, 10);
        RoadPolyLine* a = straightRoad(c.from, c.to, 10);
        plan.addObject(b, -1, 1);
        plan.addObject(a, -1, 1);
        // B is split at the bend first; the part in line with A is joined to it, and the other leg
        // has to find a new hold on the joined road's side. Its start therefore moves up by half
        // the width, from (100, 0) to (100, 5).
        RoadPolyLine* into = joinEndToEnd(*a, 1, *b);
        if (!c.joins) {
            // Two edges running on along each other: no join, no split.
            EXPECT_EQ(into, nullptr);
            EXPECT_EQ(b->getCentreLine().getEdges().size(), 2u);
            continue;
        }
        ASSERT_EQ(into, a);
        EXPECT_TRUE(sameCentrePoints(centrePoints(*a), {{200, 0}, {100, 0}, {0, 0}}));
        // The leg that was split off ends on the joined road's side.
        RoadPolyLine* leg = nullptr;
        int roads = 0;
        for (int32_t i = 0; i < plan.getObjectList().size(); ++i) {
            // The leg is not returned by the join, so it is looked for in the picture. Slots of
            // roads that went hold null, and dynamic_cast turns a null pointer into null, so they
            // are simply not counted.
            auto* road = dynamic_cast<RoadPolyLine*>(plan.getObjectList().getAt(i));
            roads += road != nullptr ? 1 : 0;
            leg = road != nullptr && road != a ? road : leg;
        }
        EXPECT_EQ(roads, 2);
        ASSERT_NE(leg, nullptr);
        EXPECT_TRUE(sameCentrePoints(centrePoints(*leg), {{100, 5}, {100, 100}}));
        EXPECT_EQ(findJointAtEnd(*leg, 0), a);
    }
}

TEST(RoadStreams, ARingRoadKeepsItsInnerLoopAsARoadOfItsKind)
{
    UnitsInUse units(false);
    // The path flag is set on the ring only, so the inner loop can be a path only by taking it
    // from the ring. On reading, both loops must get it from the bytes, as the receiving road is
    // no path.
    Road ring(nullptr, true, false, false);
    ring.setWidth(4);
    const Location2 corners[] = {{0, 0}, {0, 40}, {40, 40}, {40, 0}};
    for (int i = 0; i < 4; ++i) {
        ring.getCentreLine().appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    ring.getCentreLine().setClosed(true);
    ring.rebuildEdges();
    const auto* inner = dynamic_cast<const Road*>(ring.getNextLoop());
    ASSERT_NE(inner, nullptr) << "the inner loop is a road";
    EXPECT_TRUE(inner->isPath());
    const std::vector<uint8_t> bytes = bytesOf([&](baseIOStream& out) { ring.write(out); });
    Road back(nullptr, false, false, false);
    EXPECT_EQ(readAt(bytes, kVersionNewest, [&](baseIOStream& in) { back.read(in); }), 0u);
    EXPECT_TRUE(back.getCentreLine().isClosed());
    EXPECT_EQ(edgeKindsOf(back), (std::vector<int16_t>{6, 6, 6, 6}));
    const auto* readInner = dynamic_cast<const Road*>(back.getNextLoop());
    ASSERT_NE(readInner, nullptr);
    EXPECT_EQ(edgeKindsOf(*readInner), (std::vector<int16_t>{7, 7, 7, 7}));
    // The inner loop has no centre line of its own to be rebuilt from, so it counts as edited by
    // its outline.
    EXPECT_TRUE(readInner->isEditedByOutline());
}

namespace {

// Each edge ends where the next begins.
bool joinedUp(const polyLine& outline)
{
    const std::vector<Line*> edges = outline.getEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        // The index wraps round, so the last edge is compared with the first and the outline has
        // to be closed as well. An empty outline passes, because the loop body with its remainder
        // by the edge count is not reached.
        if (edges[i]->getEndPoint(ENDV).distanceTo(edges[(i + 1) % edges.size()]->getStart()) > 1e-9) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(RoadCorners, AJoinedEndWithRoundingOnFlaresWithArcsThatComeAndGoWithTheFit)
{
    using namespace TerrainSpace;
    UnitsInUse units(false);
    picture plan;
    // B along x, 10 wide; A coming down onto it, 6 wide, its end corners
    // rounded at radius 2.
    Road* b = straightPaving(Location2(0, 0), Location2(100, 0), 10);
    Road* a = straightPaving(Location2(50, 30), Location2(50, 2), 6);
    // Switch and radius are set before the joint is made, so that the fit itself makes the arcs.
    // Both are kept for each end separately; end 0 stays square here.
    a->setRoundCorners(1, true);
    a->setCornerRadius(1, 2);
    plan.addObject(b, -1, 1);
    plan.addObject(a, -1, 1);
    ASSERT_TRUE(snapEndToSide(*a, 1, *b));

    // Left side, arc, the cap widened by the radius either way, arc, right
    // side: each arc touches the side 2 back from the old corner and the cap
    // 2 beyond it.
    ASSERT_EQ(edgeKindsOf(*a), (std::vector<int16_t>{3, 6, 5, 2, 5, 7}));
    const std::vector<Line*> edges = a->getEdges();
    expectSegment(*edges[1], Location2(53, 30), Location2(53, 7));
    expectSegment(*edges[2], Location2(53, 7), Location2(55, 5));
    expectSegment(*edges[3], Location2(55, 5), Location2(45, 5));
    expectSegment(*edges[4], Location2(45, 5), Location2(47, 7));
    expectSegment(*edges[5], Location2(47, 7), Location2(47, 30));
    for (const size_t i : {size_t(2), size_t(4)}) {
        // An arc between the right points could still bulge the wrong way. The centre at (55, 7)
        // or (45, 7) and a sweep of a quarter circle pin down the curve that opens outward onto B;
        // the long way round would sweep three quarters.
        const auto* arc = dynamic_cast<const cirArc*>(edges[i]);
        ASSERT_NE(arc, nullptr) << "edge " << i;
        EXPECT_NEAR(arc->getRadius(), 2.0, 1e-9);
        EXPECT_NEAR(arc->getCenter().y, 7.0, 1e-9);
        EXPECT_NEAR(arc->getCenter().x, i == 2 ? 55.0 : 45.0, 1e-9);
        EXPECT_NEAR(std::fabs(arc->getSweep()), M_PI / 2.0, 1e-9) << "the short way round";
    }
    EXPECT_TRUE(joinedUp(*a));

    // B moved: the fit is made again, with fresh arcs and no old ones left.
    b->moveBy(Vector2(0, -2));
    ASSERT_EQ(edgeKindsOf(*a), (std::vector<int16_t>{3, 6, 5, 2, 5, 7}));
    expectSegment(*a->getEndEdge(1), Location2(55, 3), Location2(45, 3));
    EXPECT_TRUE(joinedUp(*a));

    // Taken away: the straight cap across the centre line's end (which
    // followed B's side), its neighbours meeting it; a second time changes
    // nothing.
    ASSERT_TRUE(a->removeCornerRounding(1));
    ASSERT_EQ(edgeKindsOf(*a), (std::vector<int16_t>{3, 6, 2, 7}));
    expectSegment(*a->getCentreLine().getEdges()[0], Location2(50, 30), Location2(50, 3));
    expectSegment(*a->getEndEdge(1), Location2(53, 3), Location2(47, 3));
    expectSegment(*a->getEdges()[1], Location2(53, 30), Location2(53, 3));
    expectSegment(*a->getEdges()[3], Location2(47, 3), Location2(47, 30));
    const std::unique_ptr<Road> straight(static_cast<Road*>(a->clone()));
    ASSERT_TRUE(sameEdges(*a, *straight));
    EXPECT_TRUE(a->removeCornerRounding(1));
    EXPECT_TRUE(sameEdges(*a, *straight));

    // Joined again and the joint deleted with its road: the rounding goes.
    a->rebuildEdges();
    ASSERT_EQ(edgeKindsOf(*a).size(), 6u);
    plan.deleteObjectAt(b->getPictureIndex());
    EXPECT_EQ(edgeKindsOf(*a), (std::vector<int16_t>{3, 6, 2, 7}));
    EXPECT_TRUE(joinedUp(*a));
}

TEST(RoadCorners, NoRoundingWithTheSwitchOffNorBetweenParallelLinesNorWithoutACap)
{
    using namespace TerrainSpace;
    UnitsInUse units(false);
    std::unique_ptr<Road> road(straightPaving(Location2(0, 0), Location2(40, 0), 6));
    // An untouched twin to compare with. The radii cover one smaller than half the width, one
    // equal to it and one far larger than the road, and none may move a corner while the switch is
    // off.
    std::unique_ptr<Road> before(straightPaving(Location2(0, 0), Location2(40, 0), 6));
    for (const double radius : {0.5, 3.0, 100.0}) {
        road->setCornerRadius(1, radius);
        road->roundCorners(1, *road->getEndEdge(1));
        EXPECT_TRUE(sameEdges(*road, *before)) << "switch off, radius " << radius;
    }
    // The two sides run parallel: their moved lines never cross.
    road->setRoundCorners(0, true);
    const std::vector<Line*> edges = road->getEdges();
    // A fillet is found by moving both lines inward by the radius and crossing them. Edges 1 and 3
    // are the two parallel sides, so there is no crossing; the answer is false, and the edges must
    // not have been changed on the way.
    EXPECT_FALSE(road->filletCorner(*edges[1], *edges[3], 1, 2.0));
    EXPECT_TRUE(sameEdges(*road, *before));
    // With the switch on the free end's corners round inside the road.
    road->setCornerRadius(0, 1);
    // A free end has no other road to flare onto, so the arcs cut its corners instead. The arc
    // ahead of the start cap becomes edge 0, which moves the cap to index 1. Code that takes edge
    // 0 for the cap would go wrong here.
    road->roundCorners(0, *road->getEndEdge(0));
    EXPECT_EQ(edgeKindsOf(*road), (std::vector<int16_t>{5, 3, 5, 6, 2, 7}));
    EXPECT_TRUE(joinedUp(*road));
    EXPECT_TRUE(road->removeCornerRounding(0));
    EXPECT_TRUE(sameEdges(*road, *before));

    // A ring road has no cap to take rounding from.
    Road ring(nullptr, false, false, false);
    ring.setWidth(4);
    const Location2 corners[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    for (int i = 0; i < 4; ++i) {
        ring.getCentreLine().appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    ring.getCentreLine().setClosed(true);
    ring.rebuildEdges();
    EXPECT_FALSE(ring.removeCornerRounding(0));
}

TEST(RoadMarkings, WidthsNamesLayerMaterialAndTheStream)
{
    using TerrainSpace::RoadMarking;
    for (const bool metric : {true, false}) {
        UnitsInUse units(metric);
        RoadMarking marking(true);
        EXPECT_EQ(marking.getWidth(), metric ? 15.0 : 6.0);
        EXPECT_NE(marking.getRoadFlags() & 0x20, 0u) << "the plan's default marking";
        // The mark as the plan's default must not pass to a copy, since a marking cloned from the
        // default is an ordinary one in the plan. The width does pass.
        const std::unique_ptr<lobject> copy(marking.clone());
        EXPECT_EQ(static_cast<RoadMarking&>(*copy).getRoadFlags() & 0x20, 0u) << "no copy keeps bit 5";
        EXPECT_EQ(static_cast<RoadMarking&>(*copy).getWidth(), marking.getWidth());
    }
    UnitsInUse units(false);
    RoadMarking marking(false);
    EXPECT_EQ(marking.getTypeNameStringId(), 6392);
    EXPECT_EQ(marking.getEffectiveLayerId(), LayerID(29));
    EXPECT_EQ(marking.which(), 255);

    // Its paint is the plan's "Road Marking" default on any road.
    testing_support::ensureGui();
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo* info = document.getGenInfo();
    // Two different numbers for the defaults 34 and 35, the first being what an ordinary road
    // falls back to. Getting 42 shows that a marking uses its own default and not the road's.
    info->setDefaultMaterialNumber(34, 41);
    info->setDefaultMaterialNumber(35, 42);
    auto* painted = new RoadMarking(false);
    painted->setWidth(6);
    painted->getCentreLine().appendEdge(new Line(pvector(Location2(0, 0), Location2(50, 0))));
    painted->rebuildEdges();
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    // The marking was made without plan info, so it can find the defaults only through the plan it
    // lies in. It has to be added before its material is asked for.
    document.getFloorPlan(1)->addObject(painted);
    EXPECT_EQ(painted->getMaterialNumber(0), 42);
    // The plan's own default marking lies in no plan and still answers the
    // default, without a report (the material chooser asks every default),
    // whether made or read with the plan's settings.
    {
        constexpr int kRoadMarkingDefaultKind = 14;
        testing_support::ReportWatch reports;
        info->ensureDefaultObjects();
        auto* kept = dynamic_cast<RoadMarking*>(info->getDefaultObject(kRoadMarkingDefaultKind));
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->getMaterialNumber(0), 42);
        EXPECT_EQ(reports.count("gInfo"), 0);
    }
    // A number of its own goes before the plan's default from now on.
    painted->setMaterialNumber(0, 9);
    EXPECT_EQ(painted->getMaterialNumber(0), 9);

    // Written and read back: centre line, outline, width and flags.
    const std::vector<uint8_t> bytes = bytesOf([&](baseIOStream& out) { painted->write(out); });
    RoadMarking back(false);
    EXPECT_EQ(readAt(bytes, kVersionNewest, [&](baseIOStream& in) { back.read(in); }), 0u);
    EXPECT_TRUE(sameEdges(back.getCentreLine(), painted->getCentreLine()));
    EXPECT_TRUE(sameEdges(back, *painted));
    EXPECT_EQ(back.getWidth(), 6.0);
    EXPECT_FALSE(back.isEditedByOutline());
    // A file's record that holds no data (earlier builds wrote markings and
    // roads so) leaves a new one and reads nothing.
    {
        memoryBufferIOStream in(bytes);
        in.setVersion(kVersionNewest);
        // Puts the end of the record at the very start, so there is nothing for the object to
        // read. The reader has to notice this before its first field; otherwise it would take
        // bytes that belong to whatever follows.
        in.pushRecordEnd(0);
        RoadMarking empty(false);
        empty.read(in);
        EXPECT_EQ(in.remaining(), bytes.size());
        EXPECT_EQ(empty.getWidth(), 6.0);
        EXPECT_TRUE(empty.getCentreLine().getEdges().empty());
        // The same stream is used again, as its position has not moved. The road keeps what its
        // constructor gave it, here a path of the imperial default width 36.
        Road road(nullptr, true, false, false);
        road.read(in);
        EXPECT_EQ(in.remaining(), bytes.size());
        EXPECT_TRUE(road.isPath());
        EXPECT_EQ(road.getWidth(), 36.0);
    }
    for (size_t keep = 0; keep < bytes.size(); keep += 11) {
        RoadMarking cut(false);
        EXPECT_THROW(readAt(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep)),
                            kVersionNewest, [&](baseIOStream& in) { cut.read(in); }),
                     baseIOStream::exception)
            << "cut at " << keep;
    }
}

TEST(RoadOutlines, ARebuildKeepsTheRoadsMediansAndDropsItsOtherLoops)
{
    UnitsInUse units(false);
    std::unique_ptr<Road> road(straightPaving(Location2(0, 0), Location2(100, 0), 40));
    // Makes a closed 10 by 10 loop that is defined by its outline. Without that mark it would be
    // taken for a road drawn by a centre line, which it does not have.
    const auto loopAt = [](double x, bool median) {
        auto* loop = new Road(nullptr, false, false, false);
        loop->setRoadFlag(Road::kMedian, median);
        loop->setEditedByOutline(true);
        loop->setFromPoints({{x, -5}, {x + 10, -5}, {x + 10, 5}, {x, 5}}, false, true);
        return loop;
    };
    Road* median = loopAt(20, true);
    Road* other = loopAt(60, false);
    // The road takes over both loops, in this order. After the rebuild the second is gone, so its
    // pointer is not used below, while the median must be the same object and not a copy.
    ASSERT_TRUE(road->linkAsLoop(median));
    ASSERT_TRUE(road->linkAsLoop(other));
    road->setWidth(30);
    road->rebuildEdges();
    EXPECT_EQ(road->getNextLoop(), median) << "the median stays";
    EXPECT_EQ(median->getNextLoop(), nullptr) << "any other loop goes";
    EXPECT_EQ(median->getEdges().size(), 4u);
    EXPECT_EQ(road->getEdges().size(), 4u);
}

TEST(RoadOutlines, WhatReferredToAnOutlineEdgeRefersToTheEdgeOfItsIndexAfterEachRebuild)
{
    PavedFloor paved;
    Document& document = paved.document;
    plan& floor = paved.floor();
    // A bend: start cap, two left sides, end cap, two right sides.
    TerrainSpace::RoadPolyLine* road = roadThrough({{0, 0}, {100, 0}, {100, 80}}, 10);
    floor.addObject(road);
    ASSERT_EQ(road->getEdges().size(), 6u);
    // Being added to the floor registers the outline's edges with the document. References by
    // dimensions and attached lines depend on that, so the test stops here if it did not happen.
    ASSERT_TRUE(road->getEdges()[1]->hasManager());
    // A ring road: its inner loop is rebuilt too.
    auto* ring = new TerrainSpace::RoadPolyLine();
    ring->setWidth(4);
    ring->getCentreLine().setFromPoints({{200, 0}, {260, 0}, {260, 60}, {200, 60}}, false, true);
    ring->rebuildEdges();
    floor.addObject(ring);
    auto* inner = dynamic_cast<polyLine*>(ring->getNextLoop());
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->getEdges().size(), 4u);

    // A dimension from the first left side to the last right side, another
    // on the ring's inner loop, and a line whose arrow end is tied to the
    // first left side.
    // It follows its end objects as they are made anew, keeping its marks
    // in their order.
    auto* dimension = new dimenLine(&document, nullptr);
    dimension->setDimensionKind(dimenLine::kDimenTemporary);
    dimension->setBaseSegment(pvector(Location2(50, -20), Location2(120, -20)));
    // Marks hold plain pointers to edges, and a rebuild replaces those edges. The marks use the
    // indexes 1 and 5 of the road and 2 of the inner loop, so that a mix-up of edges or of loops
    // would be seen.
    dimension->getMarks().push_back(dimenLine::makeMark(road->getEdges()[1], dimenLine::kStartMark));
    dimension->getMarks().push_back(dimenLine::makeMark(road->getEdges()[5], dimenLine::kEndMark));
    dimension->getMarks().push_back(dimenLine::makeMark(inner->getEdges()[2], dimenLine::kEndMark));
    floor.getDimensionList().push_back(dimension);
    Line holder(pvector(Location2(50, 40), Location2(50, 5)));
    holder.setDocument(document);
    holder.makeEndRecord();
    // The line's end is tied to the road's first left side at (50, 5). Unlike a dimension mark
    // this is recorded in the document as well, under the edge's id, so that a replaced edge needs
    // both records changed.
    holder.getEndRecord()->getEnd().attach(*road->getEdges()[1], holder, Location2(50, 5), false);
    // Asks the document which objects are tied to an edge. It is called before and after the move,
    // because the end record alone could be right while the document still lists the old edge.
    const auto holdersOf = [&document](const Line& edge) {
        std::vector<int> owners;
        document.getRelativeReferences().getOwners(edge.getID(), owners);
        return owners;
    };
    ASSERT_EQ(holdersOf(*road->getEdges()[1]), std::vector<int>{int(holder.getID().withoutFlag().value())});

    // Moved: the outline is made anew, each reference on the edge of its
    // index.
    road->moveBy(Vector2(0, -2));
    ring->moveBy(Vector2(1, 0));
    const std::vector<dimenMark>& marks = dimension->getMarks();
    ASSERT_EQ(road->getEdges().size(), 6u);
    EXPECT_EQ(marks[0].object, road->getEdges()[1]);
    EXPECT_EQ(marks[1].object, road->getEdges()[5]);
    // The inner loop itself is made anew when the ring moves, so the old pointer is dead and has
    // to be fetched again.
    inner = dynamic_cast<polyLine*>(ring->getNextLoop());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(marks[2].object, inner->getEdges()[2]);
    const RelativeReference& end = holder.getEndRecord()->getEnd();
    EXPECT_TRUE(end.refersTo(*road->getEdges()[1]));
    EXPECT_EQ(holdersOf(*road->getEdges()[1]), std::vector<int>{int(holder.getID().withoutFlag().value())});
    EXPECT_NEAR(end.getPosition().distanceTo(Location2(50, 3)), 0.0, 1e-9) << "on the moved side";

    // The bend straightened: four edges, so the reference to the sixth
    // refers to nothing; the second is still there.
    road->getCentreLine().deleteEdge(road->getCentreLine().getEdges().back());
    road->rebuildEdges();
    ASSERT_EQ(road->getEdges().size(), 4u);
    EXPECT_EQ(marks[0].object, road->getEdges()[1]);
    EXPECT_EQ(marks[1].object, nullptr);
    EXPECT_TRUE(end.refersTo(*road->getEdges()[1]));
    // The floor's list is emptied before the dimension is deleted, so that the floor is not left
    // with a pointer to it when it is destroyed.
    floor.getDimensionList().clear();
    delete dimension;
}

namespace {

// The distance from the point to the nearest of the segments.
double distanceToPath(const std::vector<Line*>& path, const Location2& p)
{
    // Starts at the largest double, so an empty path is infinitely far for any comparison. Each
    // edge is taken as the straight line between its ends; arcs are not followed.
    double nearest = std::numeric_limits<double>::max();
    for (const Line* edge : path) {
        const Location2 a = edge->getStart();
        const Location2 b = edge->getEndPoint(ENDV);
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        // The foot of the perpendicular as a fraction of the edge, cut to 0..1 so that points
        // beyond an end measure to that end. For (0,0) to (10,0) and the point (13, 4), t = 1.3
        // becomes 1 and the distance is 5. An edge of no length uses t = 0, which avoids dividing
        // by zero.
        double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        nearest = std::min(nearest, p.distanceTo(Location2(a.x + dx * t, a.y + dy * t)));
    }
    return nearest;
}

} // namespace

TEST(RoadOutlines, ASplineCentreLineIsFollowedByTheOutlineAndAFreeOutlineTurnsSplineWithoutItsEndsJoints)
{
    using namespace TerrainSpace;
    UnitsInUse units(false);
    // A bend of two edges; as a spline its curve rounds the corner.
    std::unique_ptr<RoadPolyLine> road(roadThrough({{0, 0}, {100, 0}, {100, 100}}, 10));
    ASSERT_EQ(road->getEdges().size(), 6u);
    lobject* leftover = nullptr;
    // The road is converted in place, so both the result and the output argument are the road
    // itself and there is no second object to delete.
    EXPECT_EQ(road->convertToSpline(leftover), road.get());
    EXPECT_EQ(leftover, road.get());
    ASSERT_TRUE(road->getCentreLine().isSpline());
    EXPECT_FALSE(road->isSpline()) << "the outline stays a plain polyline";
    EXPECT_EQ(road->getCentreLine().getEdges().size(), 2u) << "the centre line keeps its vertices";
    // Checks the outline against the curve as it is at the moment of the call. It fetches curve
    // and edges afresh through the road, which lets it be used again after the move, when both
    // have been made anew.
    const auto expectAlongTheCurve = [&road]() {
        const spline* curve = road->getCentreLine().getCurrentSpline();
        ASSERT_NE(curve, nullptr);
        const std::vector<Line*> path = curve->getEdges();
        ASSERT_GT(path.size(), 2u);
        const std::vector<Line*> outline = road->getEdges();
        ASSERT_GT(outline.size(), 6u) << "the sides follow the curve's segments";
        EXPECT_EQ(RoadPolyLine::edgeKindOf(*outline.front()), RoadEdge::kEndCapAtStart);
        size_t sides = 0;
        // Caps are left out, since their ends are corners but their middle lies on the curve. The
        // two ends of each side edge must be 5, half the width, from the curve; 0.05 allows for
        // the chords that stand in for it.
        for (Line* edge : outline) {
            const int16_t kind = RoadPolyLine::edgeKindOf(*edge);
            if (kind != RoadEdge::kLeftSide && kind != RoadEdge::kRightSide) {
                continue;
            }
            ++sides;
            // Half the width from the curve, within the sampling's chords.
            EXPECT_NEAR(distanceToPath(path, edge->getStart()), 5.0, 0.05);
            EXPECT_NEAR(distanceToPath(path, edge->getEndPoint(ENDV)), 5.0, 0.05);
        }
        EXPECT_EQ(sides, outline.size() - 2);
        // The curve passes the corner vertex: the outline no longer has the
        // plain inner corner.
        for (Line* edge : outline) {
            // (95, 5) is the inner corner of the outline drawn round the two straight edges. If
            // the outline followed the vertices and not the curve, one edge would start exactly
            // there.
            EXPECT_GT(edge->getStart().distanceTo(Location2(95, 5)), 0.5);
        }
    };
    expectAlongTheCurve();
    // Moved, it still follows the curve.
    road->moveBy(Vector2(20, -10));
    expectAlongTheCurve();
    // Stored and read back, its centre line is a spline still.
    const std::vector<uint8_t> bytes = bytesOf([&road](baseIOStream& out) { road->write(out); });
    RoadPolyLine back;
    EXPECT_EQ(readAt(bytes, kVersionNewest, [&back](baseIOStream& in) { back.read(in); }), 0u);
    EXPECT_TRUE(back.getCentreLine().isSpline());
    EXPECT_TRUE(sameEdges(back, *road));
    EXPECT_EQ(bytesOf([&back](baseIOStream& out) { back.write(out); }), bytes) << "its outline measured anew";

    // A free outline becomes a spline itself: a joint of its end goes, a
    // joint onto it stays.
    std::unique_ptr<RoadPolyLine> free(straightRoad(Location2(0, 0), Location2(100, 0), 10));
    std::unique_ptr<RoadPolyLine> target(straightRoad(Location2(50, -100), Location2(50, 100), 10));
    std::unique_ptr<RoadPolyLine> onto(straightRoad(Location2(50, 80), Location2(50, 2), 6));
    // Two joints of opposite sense: here the road's own end is joined into the target, and below
    // another road's end is joined onto its side. Both are made while it is still drawn by its
    // centre line, because a free outline has no ends to join.
    ASSERT_NE(makeRoadJoint(*free, 1, *target, target->getEdges()[1], true), nullptr);
    ASSERT_TRUE(snapEndToSide(*onto, 1, *free));
    free->makeFreeOutline();
    leftover = nullptr;
    EXPECT_EQ(free->convertToSpline(leftover), free.get());
    // For a free outline the outline is what becomes the spline, and the centre line is left
    // alone, the reverse of the first half. The road's own end loses its joint on both roads,
    // while its side can still be met.
    EXPECT_TRUE(free->isSpline());
    EXPECT_FALSE(free->getCentreLine().isSpline());
    EXPECT_EQ(findJointAtEnd(*free, 1), nullptr);
    EXPECT_TRUE(target->getJoints().empty());
    EXPECT_EQ(findJointAtEnd(*onto, 1), free.get());
}

TEST(RoadOutlines, TheCentreLinesEdgesJoinTheDocumentWithTheOutlinesForDimensions)
{
    PavedFloor paved;
    Road* road = paved.paving(Location2(0, 0), Location2(100, 0), 10);
    // The outline's edges are registered along with those of the centre line. They must all end up
    // with the same document as their manager, or an id looked up there would not lead to them.
    road->addRelativeReferences(&paved.floor());
    for (const Line* edge : road->getEdges()) {
        EXPECT_TRUE(edge->hasManager());
    }
    for (const Line* edge : road->getCentreLine().getEdges()) {
        ASSERT_TRUE(edge->hasManager()) << "a dimension can name the centre line's edge";
        EXPECT_EQ(&edge->getManager(), &paved.document);
    }
}

TEST(RoadOutlines, AnUpdateRebuildsADrawnOutlineAndRefitsAFreeOnesJoints)
{
    using namespace TerrainSpace;
    // The centre line changed behind the road's back: the road's update, or
    // the centre line's, rebuilds the outline round it.
    std::unique_ptr<RoadPolyLine> road(straightRoad(Location2(0, 0), Location2(100, 0), 10));
    // Changing the edge directly tells the road nothing, so its outline is out of date until the
    // update. The line now runs along +y, which puts the left side at x = -5.
    road->getCentreLine().getEdges()[0]->setFromPoints(Location2(0, 0), Location2(0, 60));
    road->update(0);
    ASSERT_EQ(road->getEdges().size(), 4u);
    expectSegment(*road->getEdges()[1], Location2(-5, 0), Location2(-5, 60));
    road->getCentreLine().getEdges()[0]->setFromPoints(Location2(0, 0), Location2(30, 0));
    road->getCentreLine().update(0);
    ASSERT_EQ(road->getEdges().size(), 4u);
    expectSegment(*road->getEdges()[1], Location2(0, 5), Location2(30, 5));

    // A free outline moved by itself: its update fits the joined road's end
    // to its side again.
    std::unique_ptr<RoadPolyLine> b(straightRoad(Location2(0, 0), Location2(100, 0), 10));
    std::unique_ptr<RoadPolyLine> a(straightRoad(Location2(50, 30), Location2(50, 2), 6));
    ASSERT_TRUE(snapEndToSide(*a, 1, *b));
    b->makeFreeOutline();
    // Moving a free outline does not rebuild it, so nothing refits the joint on the way. A's cap
    // stays at y = 5 until B's update brings it to the moved side at y = 3.
    b->moveBy(Vector2(0, -2));
    expectSegment(*a->getEndEdge(1), Location2(53, 5), Location2(47, 5)); // not yet
    b->update(0);
    ASSERT_EQ(findJointAtEnd(*a, 1), b.get());
    expectSegment(*a->getEndEdge(1), Location2(53, 3), Location2(47, 3));

    // Joined roads in a plan updated: the joint stays fitted.
    PavedFloor paved;
    Road* target = paved.paving(Location2(0, 0), Location2(100, 0), 10);
    Road* joined = paved.paving(Location2(50, 30), Location2(50, 2), 6);
    ASSERT_TRUE(snapEndToSide(*joined, 1, *target));
    // Updates without a change in between must leave the joint alone. The move that follows shows
    // that it is still live and that B's side was not cut a second time: 6 edges, not 8.
    target->update(0);
    joined->update(0);
    target->moveBy(Vector2(0, -2));
    EXPECT_EQ(findJointAtEnd(*joined, 1), target);
    ASSERT_EQ(target->getEdges().size(), 6u);
    expectSegment(*target->getEdges()[2], Location2(47, 3), Location2(53, 3));
    expectSegment(*joined->getEndEdge(1), Location2(53, 3), Location2(47, 3));
}

TEST(RoadDrawing, OutlineCentreLineAndCurbLineEachShowOnTheirOwnLayer)
{
    UnitsInUse units(false);
    // A road along y = 50 from x 20 to 180, 40 wide, one pixel per unit.
    std::unique_ptr<Road> road(straightPaving(Location2(20, 50), Location2(180, 50), 40));
    // Draws the road into a new white scene of 200 by 100 pixels with the given layers hidden, and
    // answers the rows in which something runs along the road.
    const auto drawn = [&](const std::set<int32_t>& hidden) {
        auto scene = std::make_unique<draw_test::Scene>(200, 100);
        for (const int32_t layer : hidden) {
            scene->layers.layer(layer)->setDisplayed(false);
        }
        scene->context.setVisibleRect(ContextRect{0, 0, 200, 100});
        road->drawObject(scene->context);
        // Which rows are drawn along the road (the centre line's layer
        // draws it dashed): the sides at 30 and 70, the centre line at 50.
        std::vector<int> rows;
        for (int y = 0; y < 100; ++y) {
            int drawnPixels = 0;
            // Columns 40 to 160 leave out the end caps at 20 and 180, which would put a pixel into
            // each row between the sides. More than 10 of the 121 pixels must be drawn, few enough
            // for a dashed line to count.
            for (int x = 40; x <= 160; ++x) {
                drawnPixels += scene->target.at(x, y) != draw_test::kWhite ? 1 : 0;
            }
            if (drawnPixels > 10) {
                rows.push_back(y);
            }
        }
        return rows;
    };
    EXPECT_EQ(drawn({}), (std::vector<int>{30, 50, 70}));
    EXPECT_EQ(drawn({Road::kCenterLinesLayer}), (std::vector<int>{30, 70}));
    EXPECT_EQ(drawn({Road::kRoadsLayer}), (std::vector<int>{50}));
    EXPECT_EQ(road->getEffectiveLayerId(), LayerID(Road::kRoadsLayer));
    std::set<LayerID> layers;
    road->addToLayerList(layers);
    EXPECT_EQ(layers, (std::set<LayerID>{Road::kRoadsLayer, Road::kCenterLinesLayer}));

    // A path lies on "Roads, Sidewalks" and shows no centre line.
    road->setRoadFlag(Road::kTerrainPath, true);
    EXPECT_EQ(road->getEffectiveLayerId(), LayerID(Road::kSidewalksLayer));
    EXPECT_EQ(drawn({}), (std::vector<int>{30, 70}));

    // With a curb its line shows on "Roads, Curbs", and only there.
    road->setRoadFlag(Road::kTerrainPath, false);
    road->getCurb().setEnabled(true);
    // The curb line is set by hand at y = 40, where neither a side nor the centre line runs, so
    // its row can be told apart from the others.
    auto curbLine = std::make_unique<TerrainSpace::RoadCurbLine>(&road->getCurb());
    curbLine->setFromPoints({{20, 40}, {180, 40}}, false, false);
    road->getCurb().setCurbLine(std::move(curbLine));
    EXPECT_EQ(drawn({}), (std::vector<int>{30, 40, 50, 70}));
    EXPECT_EQ(drawn({Road::kCurbsLayer}), (std::vector<int>{30, 50, 70}));
    // addToLayerList only adds to the set, so the layers of the earlier call are removed first.
    layers.clear();
    road->addToLayerList(layers);
    EXPECT_EQ(layers, (std::set<LayerID>{Road::kRoadsLayer, Road::kCurbsLayer, Road::kCenterLinesLayer}));
}

TEST(Curbs, TheCurbLineIsTheOutlineMovedInByTheCurbWidthAndStopsAtAJoinedDriveway)
{
    using namespace TerrainSpace;
    UnitsInUse units(false);
    std::unique_ptr<Road> road(straightPaving(Location2(0, 0), Location2(100, 0), 20));
    EXPECT_EQ(road->getCurb().getCurbLine(), nullptr) << "no curb, no curb line";
    road->getCurb().setEnabled(true);
    road->getCurb().setWidth(2);
    // The rebuild also makes the curb line. The outline reaches from (0, -10) to (100, 10), and
    // with a curb width of 2 the line runs from (2, -8) to (98, 8), edge for edge in the outline's
    // order.
    road->rebuildEdges();
    const RoadCurbLine* line = road->getCurb().getCurbLine();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->getEdges().size(), 4u);
    // The outline runs from the start cap, round: each curb-line edge lies 2
    // inside it and meets its neighbours.
    expectSegment(*line->getEdges()[0], Location2(2, -8), Location2(2, 8));
    expectSegment(*line->getEdges()[1], Location2(2, 8), Location2(98, 8));
    expectSegment(*line->getEdges()[2], Location2(98, 8), Location2(98, -8));
    expectSegment(*line->getEdges()[3], Location2(98, -8), Location2(2, -8));

    // A walk round the road's own edges comes back to where it began.
    CurbWalker walker(road.get(), 1);
    int steps = 0;
    // Starting at edge 1, the steps go to the edges 2, 3 and 0; the fourth would return to the
    // start, so it answers false and sets loopedBack. The limit of 10 keeps a walker that misses
    // its start from running for ever.
    while (walker.step(false) && steps < 10) {
        ++steps;
    }
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(walker.loopedBack);

    // A driveway joined onto the road's side: the walk stops at its edge
    // (the road cuts its curb there) unless the road keeps its curb.
    picture plan;
    // The road passes from the unique_ptr to the picture. Keeping it in both would delete it
    // twice.
    Road* main = road.release();
    auto* driveway = new Road(nullptr, false, true, false);
    driveway->setWidth(10);
    driveway->getCentreLine().appendEdge(new Line(pvector(Location2(50, 40), Location2(50, 5))));
    driveway->rebuildEdges();
    plan.addObject(main, -1, 1);
    plan.addObject(driveway, -1, 1);
    ASSERT_TRUE(snapEndToSide(*driveway, 1, *main));
    ASSERT_EQ(main->getEdges().size(), 6u);
    const Line* middle = main->getEdges()[2];
    int32_t other = -1;
    // getJoinedRoad works from either partner: it names the road on the other side of the edge
    // and, in the last argument, the index of that road's matching edge. Both indexes happen to be
    // 2 here, the driveway's end cap and the middle piece of the side.
    EXPECT_EQ(getJoinedRoad(*main, middle, other), driveway);
    EXPECT_EQ(other, 2) << "the driveway's end cap";
    EXPECT_EQ(getJoinedRoad(*driveway, driveway->getEndEdge(1), other), main);
    EXPECT_EQ(other, 2) << "the piece of the road's side under it";
    CurbWalker cut(main, 1);
    // False has two meanings for a step. Here loopedBack stays false, so the walk ended at an
    // opening; after a full round it is true. A caller has to look at both to know whether the
    // curb closes on itself.
    EXPECT_FALSE(cut.step(false)) << "the curb stops at the driveway";
    EXPECT_FALSE(cut.loopedBack);
    // With the curb kept, the piece in front of the driveway counts as part of the road's own
    // curb. The walker goes on to edge 2 of the same road and does not turn off into the driveway.
    main->setCutsCurb(false);
    CurbWalker kept(main, 1);
    EXPECT_TRUE(kept.step(false)) << "a kept curb goes on along the road";
    EXPECT_EQ(kept.road, main);
    EXPECT_EQ(kept.edge, 2);
}

namespace {

// Of the points a road offers a dimension line, how many are the outline's,
// the curb line's and the centre line's.
struct OfferedPoints {
    int outline = 0;
    int curbLine = 0;
    int centreLine = 0;
};

OfferedPoints offeredBy(Road& road, TovelView& view)
{
    dimenLine line(road.getBasePlanPtr()->getDocument(), nullptr);
    line.setBaseSegment(pvector(Location2(-10, -10), Location2(210, 10)));
    road.addDimensionPoints(line, view);
    OfferedPoints counts;
    for (int32_t i = 0; i < line.getPointCount(); ++i) {
        const lobject* owner = line.getPoint(i).owner;
        counts.outline += owner == &road ? 1 : 0;
        // The null test is needed because a road without a curb has no curb line. A point without
        // an owner would otherwise compare equal to it and be counted.
        counts.curbLine += owner != nullptr && owner == road.getCurb().getCurbLine() ? 1 : 0;
        counts.centreLine += owner == &road.getCentreLine() ? 1 : 0;
    }
    return counts;
}

} // namespace

// A plan view that offers dimension points finds them on a road's outline,
// on its curb line while "Roads, Curbs" shows and on a road's centre line
// while "Roads, Center Lines" shows; a driveway's centre line offers none.
TEST(RoadDimensions, TheOutlineCurbLineAndCentreLineOfferPointsAsTheirLayersShow)
{
    UnitsInUse units(false);
    PavedFloor paved;
    plan& floor = paved.floor();
    Road* road = paved.paving(Location2(0, 0), Location2(200, 0), 40);
    road->getCurb().setEnabled(true);
    // The curb was enabled after the road had been built, so its line has to be made by an
    // explicit call. The offered points are taken from that line and not worked out from the
    // curb's width.
    ASSERT_TRUE(road->getCurb().rebuildCurbLine());
    genPlanInfo& info = *paved.document.getGenInfo();
    TovelView view;
    view.setDocument(&paved.document);
    view.setBasePlanPtr(&floor);
    view.setPickTolerance(500);
    floor.setLayerDisplayed(Road::kCurbsLayer, true);
    floor.setLayerDisplayed(Road::kCenterLinesLayer, true);

    // Both options are turned off and later on together, so the test says that they govern the
    // points as a pair and not what either does alone.
    info.setDisplayOption(13, false);
    info.setDisplayOption(14, false);
    OfferedPoints none = offeredBy(*road, view);
    EXPECT_EQ(none.outline + none.curbLine + none.centreLine, 0) << "the view offers no dimension points";

    info.setDisplayOption(13, true);
    info.setDisplayOption(14, true);
    OfferedPoints all = offeredBy(*road, view);
    EXPECT_GT(all.outline, 0);
    EXPECT_GT(all.curbLine, 0);
    EXPECT_GT(all.centreLine, 0);

    floor.setLayerDisplayed(Road::kCurbsLayer, false);
    floor.setLayerDisplayed(Road::kCenterLinesLayer, false);
    OfferedPoints hidden = offeredBy(*road, view);
    // The outline's count must equal the earlier one exactly: hiding the two other layers may take
    // away only their own points.
    EXPECT_EQ(hidden.outline, all.outline);
    EXPECT_EQ(hidden.curbLine, 0) << "the curb line's layer is hidden";
    EXPECT_EQ(hidden.centreLine, 0) << "the centre line's layer is hidden";

    floor.setLayerDisplayed(Road::kCurbsLayer, true);
    floor.setLayerDisplayed(Road::kCenterLinesLayer, true);
    road->setRoadFlag(Road::kDriveway, true);
    OfferedPoints driveway = offeredBy(*road, view);
    EXPECT_GT(driveway.curbLine, 0);
    EXPECT_EQ(driveway.centreLine, 0) << "a driveway shows no centre line";
    road->getCurb().setEnabled(false);
    EXPECT_EQ(offeredBy(*road, view).curbLine, 0) << "without a curb";
}

// A copy of a road takes its loops along, each a road copied with its own
// settings; the copy's loops are its own, and a loop copied alone comes
// without the others.
TEST(RoadOutlines, ACopyOfARoadTakesItsLoopsAsRoadsOfTheirOwn)
{
    UnitsInUse units(false);
    std::unique_ptr<Road> road(straightPaving(Location2(0, 0), Location2(100, 0), 40));
    const auto loopAt = [](double x, bool median) {
        auto* loop = new Road(nullptr, false, false, false);
        loop->setRoadFlag(Road::kMedian, median);
        loop->setEditedByOutline(true);
        loop->setFromPoints({{x, -5}, {x + 10, -5}, {x + 10, 5}, {x, 5}}, false, true);
        // A width that is not the metric or imperial default, so that the copied loop can have it
        // only from the source's loop and not from a new curb.
        loop->getCurb().setWidth(2.5);
        return loop;
    };
    Road* median = loopAt(20, true);
    Road* other = loopAt(60, false);
    ASSERT_TRUE(road->linkAsLoop(median));
    ASSERT_TRUE(road->linkAsLoop(other));

    std::unique_ptr<lobject> copied(road->clone());
    auto* copy = dynamic_cast<Road*>(copied.get());
    ASSERT_NE(copy, nullptr);
    auto* first = dynamic_cast<Road*>(copy->getNextLoop());
    ASSERT_NE(first, nullptr) << "the copy has its loops";
    auto* second = dynamic_cast<Road*>(first->getNextLoop());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getNextLoop(), nullptr);
    EXPECT_NE(first, median);
    EXPECT_NE(second, other);
    EXPECT_TRUE(first->isMedian());
    EXPECT_FALSE(second->isMedian());
    EXPECT_EQ(first->getCurb().getWidth(), 2.5);
    EXPECT_EQ(first->getEdges().size(), 4u);
    EXPECT_EQ(first->getContainer(), copy);

    // The source's loops stay with the source.
    road.reset();
    EXPECT_EQ(copy->getNextLoop(), first);
    EXPECT_EQ(first->getEdges()[0]->getStart().x, 20.0);

    // A loop copied by itself is an outline of its own.
    std::unique_ptr<lobject> alone(first->clone());
    auto* loopCopy = dynamic_cast<Road*>(alone.get());
    ASSERT_NE(loopCopy, nullptr);
    EXPECT_EQ(loopCopy->getNextLoop(), nullptr);
    EXPECT_FALSE(loopCopy->isContained());
}

// A road's bounds hold its curb line, which reaches past the outline where
// the road's end is joined into another road.
TEST(Curbs, ARoadsBoundsHoldItsCurbLine)
{
    using namespace TerrainSpace;
    UnitsInUse units(false);
    picture plan;
    Road* main = straightPaving(Location2(0, 0), Location2(100, 0), 20);
    auto* driveway = new Road(nullptr, false, true, false);
    driveway->setWidth(10);
    driveway->getCentreLine().appendEdge(new Line(pvector(Location2(50, 40), Location2(50, 5))));
    driveway->rebuildEdges();
    plan.addObject(main, -1, 1);
    plan.addObject(driveway, -1, 1);
    ASSERT_TRUE(snapEndToSide(*driveway, 1, *main));
    BoundingBox outline;
    driveway->addToBounds(nullptr, outline);
    // The cap moved from y = 5 to y = 10 when it was joined onto the main road's side. This is the
    // lower bound of the outline alone and the base for the comparison below.
    ASSERT_NEAR(outline.minY, 10.0, 1e-9) << "the driveway ends on the road's side";

    driveway->getCurb().setEnabled(true);
    driveway->getCurb().setWidth(2);
    ASSERT_TRUE(driveway->getCurb().rebuildCurbLine());
    BoundingBox withCurb;
    driveway->addToBounds(nullptr, withCurb);
    // At a joined end the curb line is carried on by the curb width: 10 - 2 = 8. At the free end
    // it lies inside the outline, so the upper bound stays, and being flat it leaves the heights
    // alone.
    EXPECT_NEAR(withCurb.minY, 8.0, 1e-9) << "the joined end's curb line lies the curb width past it";
    EXPECT_NEAR(withCurb.maxY, outline.maxY, 1e-9);
    EXPECT_EQ(withCurb.minZ, outline.minZ);
    EXPECT_EQ(withCurb.maxZ, outline.maxZ);
}

TEST(Roads, EveryKindButAnAreaRoadIsAManagedObject)
{
    PavedFloor paved;
    Road* other = paved.paving(Location2(0, 50), Location2(100, 50), 10);
    struct Case {
        const char* name;
        uint32_t flags;
        bool managed;
    };
    for (const Case& c : {Case{"road", 0, true}, Case{"path", Road::kTerrainPath, true},
                          Case{"driveway", Road::kDriveway, true}, Case{"median", Road::kMedian, true},
                          Case{"area road", Road::kAreaRoad, false},
                          Case{"area path", Road::kAreaRoad | Road::kTerrainPath, false}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Road> road(straightPaving(Location2(0, 0), Location2(100, 0), 10));
        // Replaces the whole flag word, so each case has exactly the flags listed. The area flag
        // outweighs the path flag: a path is managed, an area path is not.
        road->setRoadFlags(c.flags);
        EXPECT_EQ(road->isManagedObject(), c.managed);
        EXPECT_EQ(road->isManagedIn(paved.document), c.managed);
        EXPECT_EQ(road->canAttachTo(*other), c.managed);
    }
}

TEST(Curbs, TheDirectionWhereAWalkArrivesIsTheFirstRunThatReachesThatEnd)
{
    using namespace TerrainSpace;
    std::unique_ptr<Road> road(straightPaving(Location2(0, 0), Location2(100, 0), 20));
    // startFree and endFree say that the run does not reach that end of its edge. The height list
    // is given one entry per point, to keep the two lists of a run in step.
    const auto run = [](std::vector<Location3> points, bool startFree, bool endFree) {
        CurbRun r;
        r.points = std::move(points);
        r.startFree = startFree;
        r.endFree = endFree;
        r.heightAdjust.assign(r.points.size(), 0.0);
        return r;
    };
    auto& runs = road->getCurb().getRuns();
    // The runs are indexed by outline edge, so there has to be an entry for each edge, empty ones
    // included. Edge 3 stays empty and is a plain miss, while index 7 lies outside the list and is
    // reported.
    runs.assign(road->getEdges().size(), {});
    // Edge 1: a run short of both ends, one that reaches the end, then one
    // from the start.
    runs[1] = {run({{10, 10, 0}, {20, 10, 0}}, true, true), run({{30, 10, 0}, {40, 10, 1}, {60, 12, 2}}, true, false),
               run({{0, 10, 0}, {5, 13, 0}}, false, true)};
    // Edge 2: a run of one point ahead of a good one.
    runs[2] = {run({{100, 10, 0}}, false, false), run({{100, 10, 0}, {100, -10, 0}}, false, false)};

    struct Case {
        const char* name;
        Road* at;
        int32_t edge;
        int which;
        bool found;
        Location3 direction;
        const char* trace;
    };
    const Location3 none(0, 0, 0);
    for (const Case& c : {Case{"the end of the second run", road.get(), 1, 1, true, {20, 2, 1}, nullptr},
                          Case{"the start of the third", road.get(), 1, 0, true, {5, 3, 0}, nullptr},
                          Case{"no run reaches the start", road.get(), 3, 0, false, none, nullptr},
                          Case{"a one-point run ends the search", road.get(), 2, 1, false, none, "314010044"},
                          Case{"an edge beyond the runs", road.get(), 7, 1, false, none, "314010056"},
                          Case{"no road", nullptr, 1, 1, false, none, "314010004"}}) {
        SCOPED_TRACE(c.name);
        testing_support::ReportWatch watch(true);
        CurbWalker walker(c.at, c.edge);
        // Filled with 9s so that a failed search has to set the direction to zero itself; leaving
        // the argument alone would be noticed.
        Location3 direction(9, 9, 9);
        EXPECT_EQ(walker.endDirection(c.which, direction), c.found);
        EXPECT_EQ(direction.x, c.direction.x);
        EXPECT_EQ(direction.y, c.direction.y);
        EXPECT_EQ(direction.z, c.direction.z);
        // The prefix is common to the expected reports, so this count makes sure that there is no
        // second report of another sort besides the expected one. A plain miss must leave none.
        EXPECT_EQ(watch.count("3140100"), c.trace != nullptr ? 1 : 0);
        if (c.trace != nullptr) {
            EXPECT_EQ(watch.count(c.trace), 1);
        }
    }
}

namespace {

// A closed square centre line 40 on a side, clockwise so that the left side
// lies outside.
void drawRing(TerrainSpace::RoadPolyLine& ring, double width)
{
    ring.setWidth(width);
    const Location2 corners[] = {{0, 0}, {0, 40}, {40, 40}, {40, 0}};
    for (int i = 0; i < 4; ++i) {
        ring.getCentreLine().appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    ring.getCentreLine().setClosed(true);
    ring.rebuildEdges();
}

} // namespace

// The inner side of a ring road is a road of the ring's own settings: its
// curb line lies the ring's curb width inside it, not a new curb's.
TEST(RoadOutlines, TheInnerSideOfARingRoadTakesTheRingsSettings)
{
    UnitsInUse units(true);
    Road ring(nullptr, false, false, false);
    ring.getCurb().setEnabled(true);
    ring.getCurb().setWidth(3);
    ring.getCurb().setMaterial(17);
    ring.setCornerRadius(1, 11);
    ring.setCutsCurb(false);
    // The settings come first, because the rebuild inside drawRing makes the inner loop and copies
    // them at that moment. The curb width of 3 differs from the metric default of 15, which a
    // newly made curb would have.
    drawRing(ring, 4);
    Road* inner = ring.getNextRoadLoop();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getCurb().getWidth(), 3.0);
    EXPECT_EQ(inner->getRoadMaterial(1, false), 17);
    EXPECT_EQ(inner->getCornerRadius(1), 11.0);
    EXPECT_FALSE(inner->getCutsCurb());
    EXPECT_EQ(inner->getFillStyleNumber(), 0);
    EXPECT_TRUE(inner->getCentreLine().getEdges().empty()) << "it follows the ring's centre line";
    EXPECT_EQ(inner->getNextLoop(), nullptr);
    EXPECT_EQ(edgeKindsOf(*inner), (std::vector<int16_t>{7, 7, 7, 7}));

    ASSERT_TRUE(inner->getCurb().rebuildCurbLine());
    const TerrainSpace::RoadCurbLine* curbLine = inner->getCurb().getCurbLine();
    ASSERT_NE(curbLine, nullptr);
    const std::vector<Line*> sides = inner->getEdges();
    const std::vector<Line*> curb = curbLine->getEdges();
    ASSERT_EQ(curb.size(), sides.size());
    for (size_t i = 0; i < curb.size(); ++i) {
        // Takes the middle of each curb-line edge, as the corners are shifted along the side too
        // and say less about the distance. sideOf is signed by the side the point lies on, so its
        // size is compared with the curb width of 3.
        const Location2 middle = curb[i]->getStart() + (curb[i]->getEndPoint(ENDV) - curb[i]->getStart()) * 0.5;
        EXPECT_NEAR(std::fabs(sides[i]->sideOf(middle)), 3.0, 1e-9) << "edge " << i;
    }
}

// The shaped copy takes the shape as its outline, the source's settings
// and loops; the road without loops that the ring's inner side is made of
// takes neither the loops nor a fill. A road is defined by its centre line,
// an area road by its outline.
TEST(RoadOutlines, AShapedCopyTakesTheShapeTheSettingsAndTheLoops)
{
    UnitsInUse units(true);
    std::unique_ptr<Road> road(straightPaving(Location2(0, 0), Location2(100, 0), 40));
    // A template with a fill and an unusual curb width: the copies must drop the first, keep the
    // last, and differ from each other in the fill and the loops.
    road->setRoadFlag(Road::kDefaultsTemplate, true);
    road->getCurb().setWidth(2.5);
    road->setFillStyleNumber(3);
    auto* median = new Road(nullptr, false, false, false);
    median->setRoadFlag(Road::kMedian, true);
    median->setEditedByOutline(true);
    median->setFromPoints({{20, -5}, {30, -5}, {30, 5}, {20, 5}}, false, true);
    ASSERT_TRUE(road->linkAsLoop(median));
    EXPECT_EQ(&road->getDefiningLine(), static_cast<polyLineS2*>(&road->getCentreLine()));

    polyLineS2 shape;
    // Makes sure that the shape consists of nothing but the four edges set next.
    shape.deleteAllEdges();
    shape.setFromPoints({{0, 0}, {0, 70}, {50, 70}, {50, 0}}, false, true);
    // The outline comes from the shape and the rest from the source road, including its centre
    // line of one edge. That line does not fit the new outline, so a rebuild of this copy would
    // replace the shape.
    Road copy(*road, shape);
    ASSERT_EQ(copy.getEdges().size(), 4u);
    EXPECT_EQ(copy.getEdges()[1]->getStart(), Location2(0, 70));
    EXPECT_TRUE(copy.isClosed());
    EXPECT_EQ(copy.getCurb().getWidth(), 2.5);
    EXPECT_FALSE(copy.hasRoadFlag(Road::kDefaultsTemplate));
    EXPECT_EQ(copy.getCentreLine().getEdges().size(), 1u);
    Road* copiedMedian = copy.getNextRoadLoop();
    ASSERT_NE(copiedMedian, nullptr) << "the shaped copy takes the loops";
    EXPECT_NE(copiedMedian, median);
    EXPECT_TRUE(copiedMedian->isMedian());

    // Virtual counterpart of the constructor above: it makes an object of the source's own class,
    // a Road here and a RoadMarking below, and the caller owns it. Loops and fill are left out.
    std::unique_ptr<TerrainSpace::RoadPolyLine> plain(road->cloneWithShape(shape));
    auto* plainRoad = dynamic_cast<Road*>(plain.get());
    ASSERT_NE(plainRoad, nullptr) << "a road of the road's class";
    EXPECT_EQ(plainRoad->getEdges()[1]->getStart(), Location2(0, 70));
    EXPECT_EQ(plainRoad->getNextLoop(), nullptr);
    EXPECT_EQ(plainRoad->getFillStyleNumber(), 0);
    EXPECT_EQ(plainRoad->getCurb().getWidth(), 2.5);

    // The mark alone changes the answer: with it the outline is the defining line, without it the
    // centre line. Code that edits a road should go through getDefiningLine and not pick one of
    // them.
    plainRoad->setEditedByOutline(true);
    EXPECT_EQ(&plainRoad->getDefiningLine(), static_cast<polyLineS2*>(plainRoad));

    TerrainSpace::RoadMarking marking(false);
    marking.setWidth(6);
    std::unique_ptr<TerrainSpace::RoadPolyLine> paint(marking.cloneWithShape(shape));
    ASSERT_NE(dynamic_cast<TerrainSpace::RoadMarking*>(paint.get()), nullptr);
    EXPECT_EQ(paint->getWidth(), 6.0);
    EXPECT_EQ(paint->getEdges().size(), 4u);
}

// A search for the edge under the pointer for dimensions (mode 3) finds
// the curb line where it lies nearer than the outline, and the centre line
// of a road only where its plan shows "Roads, Center Lines".
TEST(RoadEdits, AModeThreeSearchFindsTheNearerCurbLineAndAShownCentreLine)
{
    UnitsInUse units(true);
    PavedFloor paved;
    plan& floor = paved.floor();
    Road* road = paved.paving(Location2(0, 0), Location2(200, 0), 40);
    road->getCurb().setEnabled(true);
    road->getCurb().setWidth(5);
    ASSERT_TRUE(road->getCurb().rebuildCurbLine());
    // A mode 3 pick with a tolerance of 1. Both points of the search are set to the same place,
    // which makes it a pick at a point.
    const auto pick = [&](const Location2& at) {
        FindInfo info(1.0);
        info.mMode = 3;
        info.mPoint = at;
        info.mPoint2 = at;
        FindInfoResult result(road);
        road->findHit(info, result);
        return result;
    };
    const FindInfoResult byCurb = pick(Location2(100, 14.8));
    EXPECT_EQ(byCurb.mObject, static_cast<lobject*>(road->getCurb().getCurbLine()));
    EXPECT_NEAR(std::fabs(byCurb.mDistance), 0.2, 1e-9);
    const FindInfoResult byOutline = pick(Location2(100, 19.7));
    EXPECT_EQ(byOutline.mObject, static_cast<lobject*>(road));
    EXPECT_NEAR(std::fabs(byOutline.mDistance), 0.3, 1e-9);

    floor.setLayerDisplayed(Road::kCenterLinesLayer, true);
    // The centre line is offered only while its layer is displayed in the plan and the road is no
    // driveway. The checks turn off one condition at a time, with the same point and the other
    // condition met.
    const FindInfoResult byCentre = pick(Location2(100, 0.1));
    EXPECT_EQ(byCentre.mObject, static_cast<lobject*>(&road->getCentreLine()));
    EXPECT_NEAR(std::fabs(byCentre.mDistance), 0.1, 1e-9);
    floor.setLayerDisplayed(Road::kCenterLinesLayer, false);
    EXPECT_NE(pick(Location2(100, 0.1)).mObject, static_cast<lobject*>(&road->getCentreLine()));
    floor.setLayerDisplayed(Road::kCenterLinesLayer, true);
    road->setRoadFlag(Road::kDriveway, true);
    EXPECT_NE(pick(Location2(100, 0.1)).mObject, static_cast<lobject*>(&road->getCentreLine())) << "a driveway";
    road->setRoadFlag(Road::kDriveway, false);

    // Other searches keep the road polyline's answer.
    FindInfo other(1.0);
    other.mMode = 0;
    other.mPoint = Location2(100, 14.8);
    FindInfoResult plain(road);
    road->findHit(other, plain);
    EXPECT_NE(plain.mObject, static_cast<lobject*>(road->getCurb().getCurbLine()));
}

// A road's centre line moves to the layer the road is put on.
TEST(RoadEdits, ARoadsCentreLineTakesTheLayerOfTheRoad)
{
    TerrainSpace::RoadPolyLine road;
    // The layer is set on the road and read back from both objects. The centre line is an object
    // with a layer of its own, which would keep its old value if the road did not pass the new one
    // on.
    road.setLayerId(LayerID(41));
    LayerID centre;
    road.getCentreLine().getLayerId(centre);
    EXPECT_EQ(centre.value(), 41);
    LayerID own;
    road.getLayerId(own);
    EXPECT_EQ(own.value(), 41);
}

// The typed steps along a chain of loops: null at the end, null with a
// report where the loop is of another class.
TEST(RoadOutlines, TheTypedLoopStepsReportALoopOfAnotherClass)
{
    UnitsInUse units(true);
    std::unique_ptr<Road> road(straightPaving(Location2(0, 0), Location2(100, 0), 40));
    // The counts below add up over the whole test, so each check states the total so far: 0 while
    // there is no loop, then 1, 2 and finally 4.
    testing_support::ReportWatch watch;
    EXPECT_EQ(road->getNextRoadLoop(), nullptr);
    EXPECT_EQ(road->getOuterRoad(), nullptr);
    EXPECT_EQ(road->getOuterRoadPolyLine(), nullptr);
    EXPECT_EQ(watch.count("temp != NULL"), 0) << "no loop is no fault";

    auto* plainLoop = new polyLineS2();
    plainLoop->setFromPoints({{20, -5}, {30, -5}, {30, 5}, {20, 5}}, false, true);
    // An ordinary polyline is accepted as a loop, so the chain may hold objects that are no roads.
    // The typed step then answers null just as at the end of the chain, and only the report tells
    // the two cases apart.
    ASSERT_TRUE(road->linkAsLoop(plainLoop));
    EXPECT_EQ(road->getNextRoadLoop(), nullptr);
    EXPECT_EQ(watch.count("temp != NULL"), 1);
    std::unique_ptr<lobject> copy(road->clone());
    // Cloning walks the chain with the same typed step. It therefore leaves out the plain loop and
    // adds one more report.
    EXPECT_EQ(static_cast<Road*>(copy.get())->getNextLoop(), nullptr) << "only road loops are copied";
    EXPECT_EQ(watch.count("temp != NULL"), 2) << "the copy met the loop too";

    TerrainSpace::RoadMarking marking(false);
    auto* roadLoop = new Road(nullptr, false, false, false);
    roadLoop->setEditedByOutline(true);
    roadLoop->setFromPoints({{20, -5}, {30, -5}, {30, 5}, {20, 5}}, false, true);
    ASSERT_TRUE(marking.linkAsLoop(roadLoop));
    // Each direction fails once: the marking's next loop is no marking, and the loop's outer
    // object is no Road. Asked for the more general RoadPolyLine, the outer step succeeds without
    // a report, so two are added and not three.
    EXPECT_EQ(marking.getNextMarkingLoop(), nullptr);
    EXPECT_EQ(roadLoop->getOuterRoad(), nullptr);
    EXPECT_EQ(roadLoop->getOuterRoadPolyLine(), &marking);
    EXPECT_EQ(watch.count("temp != NULL"), 4);
}
