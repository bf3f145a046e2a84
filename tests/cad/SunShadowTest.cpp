// Sun angle objects: the sun's position for a place, date and time (checked
// against the NOAA solar-position formulas), the object's defaults, its
// stored form in old and new files, its aim and its label.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/northPoint.h"
#include "cad/picture.h"
#include "cad/sunShadow.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "shell/PrefMgr.h"
#include "CadStreamBytes.h"
#include "PictureTestSupport.h"
#include "RecordingContext.h"

using cad_test::Bytes;
using cad_test::CadPart;
using cad_test::cadPart;

namespace {

constexpr double kPiSun = 3.141592653589793;
// Multiplying by this turns degrees into radians and dividing turns radians back into degrees;
// both uses appear below.
constexpr double kSunDeg = kPiSun / 180.0;

// The sun as the NOAA general solar-position formulas give it: altitude and
// an azimuth measured from south, positive towards the east (the object's
// convention).
struct NoaaSun {
    double altitude;
    double azimuth;
};

// Wants standard time, so callers take off the daylight-saving hour first. Days count from 1,
// longitude is positive to the east, and zoneHours are hours ahead of Greenwich, -5 for Detroit.
NoaaSun noaaSun(int dayOfYear, double standardHours, double latitude, double eastLongitude, double zoneHours)
{
    // The year as an angle in radians: noon on day 1 gives 0, and the hour adds its fraction of a
    // day.
    const double g = 2.0 * kPiSun / 365.0 * (dayOfYear - 1 + (standardHours - 12.0) / 24.0);
    // The equation of time, in minutes.
    const double eqtime = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                                    0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
    // The sun's declination, already in radians, so it goes into the sines below without
    // conversion.
    const double decl = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g) +
                        0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
    // Minutes from zone time to solar time, at 4 minutes a degree. For Detroit that is 4 * -83 +
    // 300 = -32, plus the equation of time.
    const double offset = eqtime + 4.0 * eastLongitude - 60.0 * zoneHours;
    const double trueSolarMinutes = standardHours * 60.0 + offset;
    // The hour angle is 0 at solar noon (720 / 4 - 180), negative before it and positive after.
    const double ha = (trueSolarMinutes / 4.0 - 180.0) * kSunDeg;
    const double lat = latitude * kSunDeg;
    const double cosZenith = std::sin(lat) * std::sin(decl) + std::cos(lat) * std::cos(decl) * std::cos(ha);
    const double zenith = std::acos(cosZenith);
    // The cosine of the angle from north. It divides by cos(latitude) and sin(zenith), so a pole
    // or a sun straight overhead has no answer here.
    const double x = -(std::sin(lat) * cosZenith - std::sin(decl)) / (std::cos(lat) * std::sin(zenith));
    // The formula's angle is measured from north: the object's from south.
    const double fromSouth = 180.0 - std::acos(std::max(-1.0, std::min(1.0, x))) / kSunDeg;
    // The arc cosine cannot tell morning from afternoon, so the hour angle picks the sign: after
    // solar noon the sun is in the west, which is negative.
    return {90.0 - zenith / kSunDeg, ha > 0.0 ? -fromSouth : fromSouth};
}

// Builds the input fields only; the results need computePosition() afterwards. Month and day count
// from 0, so month 5, day 20 is 21 June, and zone is an index in which 11 is Greenwich.
SunData sunAt(double latitude, double eastLongitude, int zone, int month, int day, int hour, int minute, bool dst)
{
    SunData sun;
    sun.mLatitude = std::fabs(latitude);
    // The sign moves into a flag because the object holds the latitude as a magnitude: -33.9
    // becomes 33.9 with flag 0. Exactly 0 also gives flag 0, and longitude works the same way.
    sun.mNorth = latitude > 0 ? 1 : 0;
    sun.mLongitude = std::fabs(eastLongitude);
    sun.mEast = eastLongitude > 0 ? 1 : 0;
    sun.mTimeZone = zone;
    sun.mMonth = month;
    sun.mDay = day;
    sun.mYear = 2027;
    sun.mHour = hour;
    sun.mMinute = minute;
    sun.mDaylightSaving = dst ? 1 : 0;
    return sun;
}

// Restores TZ and the C library's idea of it.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone)
    {
        // The old value is copied into a string before setenv, because the pointer from getenv may
        // not survive a change to the environment.
        if (const char* old = std::getenv("TZ")) {
            mOld = old;
            mHad = true;
        }
        setenv("TZ", zone, 1);
        // Has the C library take up the new zone now, so that local times worked out afterwards
        // use it.
        tzset();
    }
    ~ZoneGuard()
    {
        if (mHad) {
            setenv("TZ", mOld.c_str(), 1);
        } else {
            // A variable that was not there before is removed instead of being set to some value,
            // since an unset TZ selects the system's own zone.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::string mOld;
    // Tells a TZ that was absent from one that was present but empty.
    bool mHad = false;
};

} // namespace

TEST(SunPosition, DayClockAndMeridian)
{
    struct Case {
        int month, day, hour, minute;
        bool dst;
        int zone;
        int dayOfYear;
        // Standard time in hours, with minutes cut down to whole quarters: 14:45 under daylight
        // saving is 13.75, and 1:59 is 1.75.
        double clock;
        double meridian;
    };
    // The meridian expected is 15 * (zone - 11), so zone 6 gives -75 and zone 23 gives 180. Day
    // 172 is the 151 days of January to May plus 21.
    const Case cases[] = {
        {2, 0, 13, 0, false, 11, 60, 13.0, 0.0},     // 1 March: February has 28 days
        {0, 0, 0, 0, true, 6, 1, 23.0, -75.0},       // hour 0 under daylight saving is 23
        {11, 30, 10, 29, false, 12, 365, 10.25, 15.0}, // minute 29 is one quarter
        {5, 20, 14, 45, true, 23, 172, 13.75, 180.0},
        {-1, 4, 1, 59, false, 0, 5, 1.75, -165.0},   // a month below 0 counts no days before
    };
    for (const Case& c : cases) {
        const SunData sun = sunAt(42.0, -83.0, c.zone, c.month, c.day, c.hour, c.minute, c.dst);
        EXPECT_EQ(sun.dayOfYear(), c.dayOfYear) << c.month << "/" << c.day;
        EXPECT_DOUBLE_EQ(sun.clockHours(), c.clock) << c.hour << ":" << c.minute;
        EXPECT_DOUBLE_EQ(sun.standardMeridian(), c.meridian) << "zone " << c.zone;
    }
}

TEST(SunPosition, DeclinationCorrectionWrapsTheDayIntoTheYear)
{
    struct Case {
        int day;
        double degrees;
    };
    // Days 366, 731 and -364 each lie a whole number of 365-day years from day 1, so they expect
    // its 8/45.
    const Case cases[] = {
        {1, 8.0 / 45.0}, {45, 0.8}, {366, 8.0 / 45.0}, {0, 9.0 / 45.0}, {-364, 8.0 / 45.0},
        {81, 0.0},       {100, 19.0 / 45.0}, {200, 28.0 / 45.0}, {300, 37.0 / 45.0}, {731, 8.0 / 45.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(declinationCorrection(c.day), c.degrees, 1e-12) << "day " << c.day;
    }
}

TEST(SunPosition, TheAzimuthIsPositiveBeforeSolarNoonAndNegativeAfter)
{
    // On its standard meridian, mid-April (where the equation of time is
    // near zero), the clock is solar time.
    for (const bool east : {false, true}) {
        // Zones 16 and 6 have their meridians at 75 degrees east and west, the very longitudes
        // used, so the longitude correction must come out as 0.
        SunData morning = sunAt(40.0, east ? 75.0 : -75.0, east ? 16 : 6, 3, 15, 10, 0, false);
        SunData afternoon = morning;
        // 10:00 and 14:00 lie two hours either side of noon, which is why the two altitudes should
        // nearly match. The hour is changed before computePosition() because the results are
        // stored in the object.
        afternoon.mHour = 14;
        morning.computePosition();
        afternoon.computePosition();
        EXPECT_GT(morning.mAzimuth, 0.0) << (east ? "east" : "west");
        EXPECT_LT(afternoon.mAzimuth, 0.0) << (east ? "east" : "west");
        EXPECT_NEAR(morning.mAltitude, afternoon.mAltitude, 1.0);
        EXPECT_NEAR(morning.mTimeCorrection, 0.0, 1e-9);
    }
}

// The tolerance: the declination series alone differs from NOAA's
// by up to about 1.2 degrees.
TEST(SunPosition, AgreesWithTheNoaaFormulasOnBothSidesOfGreenwich)
{
    struct Place {
        const char* name;
        double latitude, eastLongitude;
        int zone; // index: 11 is GMT
    };
    const Place places[] = {{"Detroit", 42.3, -83.0, 6}, {"Berlin", 52.5, 13.4, 12}};
    struct When {
        int month, day, hour;
        bool dst;
    };
    // Months and days count from 0: these are 21 June, 21 December, 15 March and 23 September. The
    // hours are clock hours, with daylight saving where flagged.
    const When times[] = {{5, 20, 9, true},  {5, 20, 13, true}, {5, 20, 17, true}, {11, 20, 10, false},
                          {11, 20, 12, false}, {11, 20, 14, false}, {2, 14, 11, false}, {8, 22, 15, true}};
    for (const Place& place : places) {
        for (const When& when : times) {
            SunData sun = sunAt(place.latitude, place.eastLongitude, place.zone, when.month, when.day, when.hour, 0,
                                when.dst);
            sun.computePosition();
            // The day number comes from the object under test, so this comparison relies on
            // DayClockAndMeridian having checked dayOfYear(). The hour loses its daylight-saving
            // hour and the zone index becomes hours from Greenwich, 6 - 11 = -5.
            const NoaaSun noaa = noaaSun(sun.dayOfYear(), when.hour - (when.dst ? 1 : 0), place.latitude,
                                         place.eastLongitude, place.zone - 11);
            // Keeps the table to times when the sun is clearly up; a new row with the sun at or
            // below the horizon stops here.
            ASSERT_GT(noaa.altitude, 3.0) << place.name << " " << when.month << "/" << when.hour;
            EXPECT_NEAR(sun.mAltitude, noaa.altitude, 1.5) << place.name << " " << when.month + 1 << "/"
                                                             << when.day + 1 << " " << when.hour << ":00";
            EXPECT_NEAR(sun.mAzimuth, noaa.azimuth, 1.5) << place.name << " " << when.month + 1 << "/"
                                                           << when.day + 1 << " " << when.hour << ":00";
        }
    }
}

TEST(SunPosition, ResultsAndTheLightsTiltFollowTheComputation)
{
    sunShadow object;
    object.setSun(sunAt(42.3, -83.0, 6, 5, 20, 13, 0, true));
    // Called on the object and not on its SunData, because the light's tilt must follow the new
    // altitude too.
    object.computeSunPosition();
    const SunData& sun = object.getSun();
    // 21 June is day 172, and (172 + 284) * 360 / 365 is about 449.75 degrees, whose sine is
    // almost 1, so the first term is close to its peak of 23.45.
    EXPECT_NEAR(sun.mDeclination, 23.45 * std::sin((172 + 284) * 360.0 / 365.0 * kSunDeg) + declinationCorrection(172),
                1e-12);
    // West of the zone's meridian the sun runs late: 4 minutes a degree.
    EXPECT_DOUBLE_EQ(sun.mTimeCorrection, 4.0 * (-75.0 + 83.0));
    // Tilt is measured from straight down, so it is the complement of the altitude: a sun at 70
    // degrees gives 20.
    EXPECT_FLOAT_EQ(object.getSunLight().getSettings().tiltFromNadir, float(90.0 - sun.mAltitude));
}

TEST(SunAngle, DefaultsComeFromThePreferencesAndTheLocalClock)
{
    testing_support::PreferencesGuard preferences;
    // The preferences hold signed degrees, while the object is expected to split them into
    // magnitude and flag. They must be set before the object is constructed, as its defaults are
    // read then.
    getPrefMgr().setDouble(67, -33.9);
    getPrefMgr().setDouble(68, 151.2);
    getPrefMgr().setInt(69, 21);
    // A zone twelve hours west of Greenwich before noon there, fourteen
    // east after it: the local date is never Greenwich's.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // Before 11:00 UTC, twelve hours back lands between 12:00 and 22:59 the day before; from 11:00
    // on, fourteen hours ahead lands between 01:00 and 13:59 the day after. Local midnight is
    // therefore at least an hour away, and the date cannot change while the test runs.
    const bool west = utc.tm_hour < 11;
    // The sign in a POSIX TZ string is reversed: +12 means twelve hours west of Greenwich. The
    // guard has to come before the object, which reads the local date as it is made.
    ZoneGuard zone(west ? "XYZ+12" : "XYZ-14");
    sunShadow object;
    // The expected date is found by shifting the time and reading it as UTC, so it does not depend
    // on the TZ setting being tested.
    const std::time_t later = now + (west ? -12 : 14) * 3600;
    std::tm ahead{};
    gmtime_r(&later, &ahead);
    const SunData& sun = object.getSun();
    EXPECT_DOUBLE_EQ(sun.mLatitude, 33.9);
    EXPECT_EQ(sun.mNorth, 0);
    EXPECT_DOUBLE_EQ(sun.mLongitude, 151.2);
    EXPECT_EQ(sun.mEast, 1);
    EXPECT_EQ(sun.mTimeZone, 21);
    EXPECT_EQ(sun.mYear, ahead.tm_year + 1900);
    EXPECT_EQ(sun.mMonth, ahead.tm_mon);
    EXPECT_EQ(sun.mDay, ahead.tm_mday - 1);
    EXPECT_EQ(sun.mHour, 13);
    EXPECT_EQ(sun.mMinute, 0);
    EXPECT_EQ(sun.mDaylightSaving, 1);
    // The four results hold 1.0 until a position is computed.
    for (const double result : {sun.mDeclination, sun.mAltitude, sun.mAzimuth, sun.mTimeCorrection}) {
        EXPECT_EQ(result, 1.0);
    }
    EXPECT_NE(object.getSunLight().getFlags() & plight::kLightIsSun, 0);
    EXPECT_EQ(object.getFill().getPattern(), 2);
    EXPECT_EQ(object.getFill().getSpacing(), 12 * gLengthSubdivisions);
    EXPECT_EQ(object.getFill().getFlags(), fillStyle::kFlag0);
    EXPECT_EQ(object.which(), 74);
    EXPECT_EQ(object.getTypeNameStringId(), 6074);
    LayerID layer;
    object.getTypeLayerId(layer);
    EXPECT_EQ(layer.value(), 20);
}

TEST(SunAngle, TheNewestStoredFormKeepsEveryField)
{
    sunShadow original;
    original.setPvector(pvector(Location2(3, 4), Vector2(0.6, 0.8, 50)));
    // Daylight saving off and a time of 6:45 differ from the constructor's defaults, so a field
    // the reader skipped would show up in the copy.
    SunData sun = sunAt(-12.5, 44.25, 15, 7, 9, 6, 45, false);
    sun.mYear = 1999;
    // Replaces the default 1.0 in the results, which a fresh copy would hold even if they were
    // never read.
    sun.computePosition();
    original.setSun(sun);
    plight::Settings settings = original.getSunLight().getSettings();
    settings.intensity = 42.0f;
    original.getSunLight().setSettings(settings);
    fillStyle fill = original.getFill();
    fill.setPattern(7);
    fill.setSpacing(33);
    original.setFill(fill);

    memoryBufferIOStream out;
    original.write(out);
    memoryBufferIOStream in(out.bytes());
    sunShadow copy;
    copy.read(in);
    // Nothing left over means the reader took exactly as many bytes as the writer produced.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(copy.getSun(), sun);
    EXPECT_EQ(copy.getFill(), original.getFill());
    EXPECT_EQ(copy.getSunLight().getSettings().intensity, 42.0f);
    EXPECT_EQ(copy.getPvector().getStart(), Location2(3, 4));
    EXPECT_TRUE(copy.isEqualTo(original));
}

TEST(SunAngle, OldFilesHoldShortValuesAndNeitherLightNorFill)
{
    // A record of 186: the line, two doubles, nine int16s, four doubles.
    CadPart part;
    part.leadingGeometry = Bytes().segment(186, 1, 2, 1, 0, 30).get();
    Bytes bytes;
    bytes.append(cadPart(186, part)).i32(0).zeros(2).u8(0).i16(0).i16(0);
    bytes.f64(42.3).f64(83.0);
    // In order: east flag, north flag, month, day, year, hour, minute, zone, daylight saving. The
    // north flag is stored as 5 and must read back as 1.
    bytes.i16(0).i16(5).i16(6).i16(20).i16(1998).i16(15).i16(30).i16(6).i16(1);
    bytes.f64(23.0).f64(60.0).f64(-10.0).f64(32.0);
    memoryBufferIOStream stream(bytes.get());
    // The version selects the layout the reader expects, so it must be set before read() and match
    // the bytes built above.
    stream.setVersion(186);
    sunShadow object;
    // Taken before reading, since the old record has neither part and read() must leave both at
    // their defaults.
    const plight::Settings lightBefore = object.getSunLight().getSettings();
    const fillStyle fillBefore = object.getFill();
    object.read(stream);
    EXPECT_EQ(stream.remaining(), 0u);
    const SunData& sun = object.getSun();
    EXPECT_EQ(sun.mEast, 0);
    EXPECT_EQ(sun.mNorth, 1);
    EXPECT_EQ(sun.mMonth, 6);
    EXPECT_EQ(sun.mDay, 20);
    EXPECT_EQ(sun.mYear, 1998);
    EXPECT_EQ(sun.mHour, 15);
    EXPECT_EQ(sun.mMinute, 30);
    EXPECT_EQ(sun.mTimeZone, 6);
    EXPECT_EQ(sun.mDaylightSaving, 1);
    EXPECT_EQ(sun.mAzimuth, -10.0);
    EXPECT_EQ(object.getSunLight().getSettings(), lightBefore);
    EXPECT_EQ(object.getFill(), fillBefore);
    EXPECT_DOUBLE_EQ(object.getLength(), 30.0);

    // 929: bytes and int32s, the light in its form of the time, no fill.
    CadPart middle;
    middle.leadingGeometry = Bytes().segment(929, 1, 2, 1, 0, 30).get();
    Bytes newer;
    newer.append(cadPart(929, middle)).zeros(2).u8(0).i16(0).i16(0);
    newer.f64(42.3).f64(83.0).u8(1).u8(0);
    // Month, day, year, hour, minute and zone, now 32 bits each; the flags around them have shrunk
    // to single bytes.
    for (const int value : {6, 20, 1998, 15, 30, 6}) {
        newer.i32(value);
    }
    newer.u8(0).f64(23.0).f64(60.0).f64(-10.0).f64(32.0);
    // The light: place and aim, kind, flags, floor, height, cut-off, six
    // settings, colour with its pad byte, fixture values.
    newer.f64(5).f64(6).f64(1).f64(0).f64(40).u8(3).u8(0x21).i16(-1).f64(0).f32(30);
    for (const float value : {7.5f, 12.0f, 80.0f, 0.6f, 0.0001f, 0.00001f}) {
        newer.f32(value);
    }
    newer.u8(255).u8(250).u8(240).u8(0).i32(0).f32(1).f64(0).f64(0).f64(0).f64(1).f64(0).f64(0);
    memoryBufferIOStream second(newer.get());
    second.setVersion(929);
    sunShadow read929;
    read929.read(second);
    EXPECT_EQ(second.remaining(), 0u);
    EXPECT_EQ(read929.getSun().mEast, 1);
    EXPECT_EQ(read929.getSun().mNorth, 0);
    EXPECT_EQ(read929.getSun().mYear, 1998);
    EXPECT_EQ(read929.getSun().mDaylightSaving, 0);
    // The stored tilt of 12 is kept. Working it out again from the stored altitude of 60 would
    // give 30.
    EXPECT_FLOAT_EQ(read929.getSunLight().getSettings().tiltFromNadir, 12.0f);
    EXPECT_EQ(read929.getFill(), fillBefore);
}

TEST(SunAngle, TheLineTurnsToTheSunAndTheDocumentsNorth)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan* floor = document.getFloorPlan(1);
    auto* object = new sunShadow();
    object->setPvector(pvector(Location2(10, 10), Vector2(1, 0, 100)));
    object->setSun(sunAt(42.3, -83.0, 6, 5, 20, 10, 0, true));
    poly_test::placed(floor->getPicture(), object);
    // Computes the sun's position and turns the line about its start, keeping its length; the
    // light takes the same place and direction.
    object->update();
    const double azimuth = object->getSun().mAzimuth;
    // 10:00 under daylight saving is before solar noon, so the azimuth is positive. This also
    // keeps the sums with 90 and 180 below free of wrapping.
    ASSERT_GT(azimuth, 0.0);
    // Without a north pointer north is up the plan: the line's angle is the
    // azimuth plus 90 degrees.
    EXPECT_NEAR(object->getPvector().getVector().getAngleDegrees(), azimuth + 90.0, 1e-9);
    EXPECT_DOUBLE_EQ(object->getLength(), 100.0);
    EXPECT_EQ(object->getStart(), Location2(10, 10));
    EXPECT_EQ(object->getSunLight().getPosition(), Location2(10, 10));
    EXPECT_NEAR(object->getSunLight().getDirection().getAngleDegrees(), azimuth + 90.0, 1e-9);

    // A pointer along -x sets the north at 180 degrees.
    auto* pointer = new northPoint(pvector(Location2(0, 0), Vector2(-1, 0, 20)), nullptr);
    poly_test::placed(floor->getPicture(), pointer);
    northPoint::setNorthFromPointer(document, *pointer);
    // The sun's inputs are unchanged, so the azimuth stays the same and only the north moves, from
    // 90 to 180 degrees.
    object->update();
    EXPECT_NEAR(object->getPvector().getVector().getAngleDegrees(), azimuth + 180.0, 1e-9);
}

TEST(SunAngle, TheLabelShowsTheClockHourAndTheDate)
{
    struct Case {
        int hour, minute;
        const char* label;
    };
    // Hours 0 and 12 both show as 12, and minutes keep two digits. The hour is shown as set,
    // without taking off daylight saving, and month 2, day 0 prints as 3/1.
    const Case cases[] = {{0, 0, "12:00 AM 3/1/2027"}, {11, 45, "11:45 AM 3/1/2027"}, {12, 0, "12:00 PM 3/1/2027"},
                          {13, 5, "1:05 PM 3/1/2027"},  {23, 30, "11:30 PM 3/1/2027"}};
    for (const Case& c : cases) {
        sunShadow object;
        object.setSun(sunAt(40, -75, 6, 2, 0, c.hour, c.minute, true));
        EXPECT_EQ(object.getLabelText(), c.label);
    }
}

TEST(SunAngle, DrawsTheLineAndItsHeadAndBoundsThem)
{
    sunShadow object;
    object.setPvector(pvector(Location2(0, 0), Vector2(1, 0, 100)));
    cad_test::RecordingContext context;
    object.drawObject(context);
    // One line for the shaft and two for the head; the assertion stops the test before the
    // indexing below could run past the end.
    ASSERT_EQ(context.lines.size(), 3u);
    EXPECT_EQ(context.lines[0].from, Location2(0, 0));
    EXPECT_EQ(context.lines[0].to, Location2(100, 0));
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(context.lines[i].from, Location2(100, 0));
        // Each head stroke goes 15 back from the tip and 5 to the side, from (100, 0) to (85, 5)
        // or (85, -5).
        EXPECT_NEAR(context.lines[i].to.x, 85.0, 1e-12);
        EXPECT_NEAR(std::fabs(context.lines[i].to.y), 5.0, 1e-12);
    }
    // The check on absolute values accepts either order of the strokes, so this one makes sure
    // they lie on opposite sides.
    EXPECT_NE(context.lines[1].to.y, context.lines[2].to.y);
    // Up the plan, the head lies back down the line.
    sunShadow upright;
    upright.setPvector(pvector(Location2(0, 0), Vector2(0, 1, 100)));
    cad_test::RecordingContext up;
    upright.drawObject(up);
    ASSERT_EQ(up.lines.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_NEAR(up.lines[i].to.y, 85.0, 1e-12);
        EXPECT_NEAR(std::fabs(up.lines[i].to.x), 5.0, 1e-12);
    }
    BoundingBox box(1);
    object.addToBounds(nullptr, box);
    // The line itself lies at y = 0, so the 5 on either side comes from the head alone.
    EXPECT_DOUBLE_EQ(box.minY, -5.0);
    EXPECT_DOUBLE_EQ(box.maxY, 5.0);
    // Nothing in 3D bounds.
    BoundingBox none(BoundingBox::kAllAxes);
    object.addToBounds(nullptr, none);
    // The box must still match a freshly made one, meaning that addToBounds left it untouched.
    EXPECT_EQ(none.minX, BoundingBox().minX);
}
