// GPX files read into way points, routes and tracks; what is refused; the
// rows' kinds; and GPS positions turned into plan coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/TestPaths.h"
#include "common/TestSupport.h"
#include "foundation/Units.h"
#include "terrain/GPSImport.h"

namespace {

std::string fixture(const std::string& name)
{
    return std::string(OLVARO_TEST_SOURCE_DIR) + "/terrain/gpx/" + name;
}

std::string schema()
{
    return std::string(OLVARO_SOURCE_DATA_DIR) + "/gpx.xsd";
}

TEST(GPXFiles, WayPointsRoutesAndTracksComeInFileOrderAndEmptyOnesAreDropped)
{
    GPXFileContents contents;
    ASSERT_EQ(readGPXFile(fixture("points.gpx"), schema(), contents), GPXReadResult::kRead);
    ASSERT_EQ(contents.units.size(), 5u) << "three way points, one route, one track";
    EXPECT_FALSE(contents.extensionsSkipped);
    auto* well = dynamic_cast<WayPoint*>(contents.units[0].get());
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->getDescription(), "Well: (47.5,-122.25)");
    EXPECT_DOUBLE_EQ(well->getElevation(), 12.5);
    auto* gate = dynamic_cast<WayPoint*>(contents.units[1].get());
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->hasElevation());
    EXPECT_EQ(gate->getElevation(), 0.0) << "a point without a height stands at 0";

    auto* route = dynamic_cast<Route*>(contents.units[3].get());
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->getName(), "");
    EXPECT_EQ(route->getDescription(), ": First Point is: : (47.5,-122.25)");
    auto* track = dynamic_cast<Track*>(contents.units[4].get());
    ASSERT_NE(track, nullptr);
    const WayPointList points = track->getPoints();
    ASSERT_EQ(points.size(), 5u) << "segments of 3 and 2 points";
    EXPECT_DOUBLE_EQ(points[2]->getLatitude(), 47.501);
    EXPECT_DOUBLE_EQ(points[3]->getLongitude(), -122.25);
    EXPECT_DOUBLE_EQ(points[4]->getLatitude(), 47.5005);
    EXPECT_EQ(track->getDescription(), "Fence: First Point is: : (47.5,-122.25)");

    // The way-points unit of the import is a point of its own with a name.
    WayPoint allPoints(0, 0);
    allPoints.setName("Way Points");
    EXPECT_EQ(allPoints.getName(), "Way Points");
    EXPECT_EQ(allPoints.getDescription(), "Way Points: (0,0)");
}

TEST(GPXFiles, OldVersionsDamagedFilesAndFilesWithoutPointsAreRefusedAndKeepWhatWasRead)
{
    GPXFileContents contents;
    ASSERT_EQ(readGPXFile(fixture("points.gpx"), schema(), contents), GPXReadResult::kRead);
    const struct {
        std::string path;
        GPXReadResult result;
    } cases[] = {
        {fixture("version10.gpx"), GPXReadResult::kOldVersion},
        {fixture("version10attr.gpx"), GPXReadResult::kOldVersion},
        {fixture("empty.gpx"), GPXReadResult::kUnreadable},
        // A document type with an outside entity is never read.
        {fixture("entity.gpx"), GPXReadResult::kUnreadable},
        {fixture("missing.gpx"), GPXReadResult::kUnreadable},
        {"", GPXReadResult::kUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(readGPXFile(c.path, schema(), contents), c.result);
        EXPECT_EQ(contents.units.size(), 5u) << "what was read stays";
    }
    // Cut off anywhere, the file is refused.
    const std::string whole = testing_support::readFile(fixture("points.gpx"));
    ASSERT_GT(whole.size(), 200u);
    const auto folder = testing_support::makeTempFolder("gpx-cut");
    for (size_t length : {size_t(0), size_t(40), size_t(120), whole.size() / 2, whole.size() - 8}) {
        const std::string path = (folder / ("cut" + std::to_string(length) + ".gpx")).string();
        testing_support::writeFile(path, whole.substr(0, length));
        EXPECT_EQ(readGPXFile(path, schema(), contents), GPXReadResult::kUnreadable) << length;
    }
    // A schema that cannot be read reads nothing.
    EXPECT_EQ(readGPXFile(fixture("points.gpx"), fixture("none.xsd"), contents), GPXReadResult::kUnreadable);
}

TEST(GPXFiles, ExtensionsInNamespacesOfTheirOwnArePassedOverUnfetched)
{
    GPXFileContents contents;
    ASSERT_EQ(readGPXFile(fixture("extensions.gpx"), schema(), contents), GPXReadResult::kRead);
    EXPECT_TRUE(contents.extensionsSkipped);
    ASSERT_EQ(contents.units.size(), 1u);
    EXPECT_EQ(contents.units[0]->getName(), "Well");
}

TEST(GPSImportRows, KindsAreNamedAndOthersHaveNoName)
{
    EXPECT_EQ(getGPSImportKindName(kGPSElevationPoint), "Elevation Point");
    EXPECT_EQ(getGPSImportKindName(kGPSMarker), "Marker");
    EXPECT_EQ(getGPSImportKindName(kGPSPolyline), "Polyline");
    EXPECT_EQ(getGPSImportKindName(kGPSTerrainPerimeter), "Terrain Perimeter");
    EXPECT_EQ(getGPSImportKindName(4), "");
    EXPECT_EQ(getGPSImportKindName(-1), "");
}

constexpr double kInchesPerMetre = 1.0 / 0.0254;

TEST(GPSPositions, TheOriginIsThePlansZeroAndATurnMovesEastOntoNorth)
{
    getUnitConv().addBuiltInUnits();
    const Location3 origin = gpsToPlanPoint(47.5, -122.25, 0, 47.5, -122.25, 0);
    EXPECT_NEAR(origin.x, 0, 1e-9);
    EXPECT_NEAR(origin.y, 0, 1e-9);
    EXPECT_NEAR(origin.z, 0, 1e-9);
    // 10 m east of an origin on the equator, in inches.
    const double step = 10.0 / 6378137.0 * 180.0 / 3.14159265358979323846;
    const Location3 east = gpsToPlanPoint(0, step, 0, 0, 0, 0);
    EXPECT_NEAR(east.x, 10 * kInchesPerMetre, 1e-3);
    EXPECT_NEAR(east.y, 0, 1e-6);
    const Location3 turned = gpsToPlanPoint(0, step, 0, 0, 0, 90);
    EXPECT_NEAR(turned.x, 0, 1e-6);
    EXPECT_NEAR(turned.y, 10 * kInchesPerMetre, 1e-3);
}

// East and north along the ellipsoid's parallel and meridian, and up along
// the ellipsoid's normal at the origin: a point a kilometre north at
// latitude 45 lies only its curvature drop (about 8 cm) below the plane,
// not metres (as an up taken from the geocentric latitude would put it).
TEST(GPSPositions, EastNorthAndUpFollowTheEllipsoidAtTheOrigin)
{
    getUnitConv().addBuiltInUnits();
    constexpr double kA = 6378137.0;
    constexpr double kF = 0.0033528106647474805;
    const double e2 = 2 * kF - kF * kF;
    const double phi = 45.0 * 3.14159265358979323846 / 180.0;
    const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
    const double meridian = kA * (1 - e2) / std::pow(w, 1.5);
    const double prime = kA / std::sqrt(w);
    const double dPhi = 1000.0 / meridian;
    const double dLambda = 1000.0 / (prime * std::cos(phi));
    const double degrees = 180.0 / 3.14159265358979323846;

    const Location3 north = gpsToPlanPoint(45.0 + dPhi * degrees, 10.0, 0, 45.0, 10.0, 0);
    EXPECT_NEAR(north.x / kInchesPerMetre, 0, 1e-3);
    EXPECT_NEAR(north.y / kInchesPerMetre, 1000, 5e-3);
    EXPECT_NEAR(north.z / kInchesPerMetre, -1000.0 * 1000.0 / (2 * meridian), 5e-3);

    const Location3 east = gpsToPlanPoint(45.0, 10.0 + dLambda * degrees, 0, 45.0, 10.0, 0);
    EXPECT_NEAR(east.x / kInchesPerMetre, 1000, 5e-3);
    EXPECT_LT(std::abs(east.z / kInchesPerMetre), 0.2);

    // A height goes straight up.
    const Location3 raised = gpsToPlanPoint(45.0, 10.0, 25.0, 45.0, 10.0, 0);
    EXPECT_NEAR(raised.z / kInchesPerMetre, 25.0, 1e-6);
    EXPECT_NEAR(raised.y, 0, 1e-6);
}

} // namespace
