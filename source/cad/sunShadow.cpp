/*
 * Works out where the sun stands for a place, date and clock time, and keeps an arrow, a light and
 * shadow polylines in step with it. Settings and results share one SunData: computePosition reads
 * the place and time and stores the angles beside them. update runs the chain in a fixed order:
 * position and light tilt, then the direction of arrow and light, and last the shadows if there
 * are any. Drawing and bounds work from the arrow's geometry, the label from the settings.
 */
#include "cad/sunShadow.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "cad/northPoint.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/drawTextAlongLine.h"
#include "shell/AppServices.h"
#include "shell/PrefMgr.h"

namespace {

constexpr double kSunPi = 3.141592653589793;
constexpr double kSunRadians = kSunPi / 180.0;

constexpr int kPrefLatitude = 67;
constexpr int kPrefLongitude = 68;
constexpr int kPrefTimeZone = 69;

double sinDegrees(double degrees) { return std::sin(degrees * kSunRadians); }
double cosDegrees(double degrees) { return std::cos(degrees * kSunRadians); }

void failedCheckInSunShadow(int line, const char* expression)
{
    getMessagingSystem().assertionFailed("source/sunshad", line, -1, expression);
}

// A value of the sun data: a byte or int32 from 900 on, an int16 before.
int32_t readSunInt(baseIOStream& stream, bool wide)
{
    return wide ? stream.readInt32() : stream.readInt16();
}

uint8_t readSunFlag(baseIOStream& stream, bool wide)
{
    return wide ? stream.readUInt8() : uint8_t(stream.readInt16() != 0 ? 1 : 0);
}

} // namespace

// --- Sun position -------------------------------------------------------------

int32_t SunData::dayOfYear() const
{
    // Month and day both count from 0, so month 2 with day 0 gives 59 + 0 + 1 = 60. The year plays
    // no part, as the table holds a year of 365 days.
    static constexpr int32_t kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int32_t before = mMonth < 0 ? 0 : kDaysBefore[mMonth > 11 ? 11 : mMonth];
    return before + mDay + 1;
}

double SunData::clockHours() const
{
    // Daylight saving takes an hour off, wrapping past midnight without changing the date. Integer
    // division cuts the minutes to whole quarters: 13:50 with daylight saving gives 12 + 3 * 0.25
    // = 12.75.
    double t = mDaylightSaving != 0 ? mHour - 1 : mHour;
    if (t < 0.0) {
        t += 24.0;
    }
    return t + (mMinute / 15) * 0.25;
}

double SunData::standardMeridian() const
{
    // Zone 11 lies on the zero meridian and a step is 15 degrees, east positive: zone 5 gives -90.
    return double(mTimeZone - 11) * 15.0;
}

double declinationCorrection(int32_t day)
{
    int32_t n = day;
    if (n < 0) {
        n = n + 365 + 365 * ((-1 - n) / 365);
    } else if (n > 365) {
        n = n - 365 * ((n - 366) / 365 + 1);
    }
    n += n < 10 ? 355 : 10;
    if (n >= 91) {
        n -= n < 182 ? 91 : n < 273 ? 182 : 273;
    }
    // Within a quarter the value rises up to 45 and falls after it. Day 200 arrives here as 28 and
    // gives 28 / 45 = 0.62; day 250 arrives as 78, is turned to 13 and gives 0.29.
    if (n > 45) {
        n = 91 - n;
    }
    return double(n) / 45.0;
}

void SunData::computePosition()
{
    const int32_t n = dayOfYear();
    const double phi = mNorth != 0 ? mLatitude : -mLatitude;
    const double t = clockHours();
    const double b = double(n - 81) * 360.0 / 365.0;
    const double e = 9.87 * sinDegrees(2.0 * b) - 7.53 * cosDegrees(b) - 1.5 * sinDegrees(b);
    // Longitude and meridian both signed (east positive), so that solar time
    // follows the clock the same way on either side of Greenwich.
    const double c = 4.0 * (standardMeridian() - signedLongitude());
    // The hour angle in degrees, 15 to the hour: positive before solar noon and negative after it.
    // A corrected time of 10:00 gives 30.
    const double h = 15.0 * (12.0 - (t + (e - c) / 60.0));
    const double d = 23.45 * sinDegrees(double(n + 284) * 360.0 / 365.0) + declinationCorrection(n);

    const double s = cosDegrees(d) * cosDegrees(phi) * cosDegrees(h) + sinDegrees(d) * sinDegrees(phi);
    // s is the sine of the altitude, and the max keeps the root real when rounding takes s just
    // past 1. At solar noon with latitude 40 and declination 23.45, s is cos 16.55 and the
    // altitude 73.45.
    const double altitude = std::atan2(s, std::sqrt(std::max(0.0, 1.0 - s * s))) / kSunRadians;
    const double x = sinDegrees(h) * cosDegrees(d);
    const double y = sinDegrees(d) * cosDegrees(phi) - cosDegrees(d) * cosDegrees(h) * sinDegrees(phi);
    if (y == 0.0) {
        failedCheckInSunShadow(__LINE__, "y_azm != 0.0");
    }
    double a = -std::atan(x / y) / kSunRadians;
    // The arctangent reaches from 0 at south to 90 at east or west, so a sun north of that line is
    // carried past 90. For x = 1 and y = 1, a goes from -45 to -135; the sign is then set afresh
    // from h, giving 135 in the morning.
    if (y > 0.0) {
        if (a >= 0.0 && a < 90.0) {
            a = 180.0 - a;
        } else if (a > -90.0 && a < 0.0) {
            a = -180.0 - a;
        }
    }
    mAzimuth = h > 0.0 ? std::fabs(a) : -std::fabs(a);
    mDeclination = d;
    mAltitude = altitude;
    mTimeCorrection = c;
}

// --- The object -----------------------------------------------------------------

sunShadow::sunShadow()
{
    PrefMgr& prefs = getPrefMgr();
    const double latitude = prefs.getDouble(kPrefLatitude);
    const double longitude = prefs.getDouble(kPrefLongitude);
    mSun.mLatitude = std::fabs(latitude);
    mSun.mLongitude = std::fabs(longitude);
    mSun.mNorth = latitude > 0.0 ? 1 : 0;
    mSun.mEast = longitude > 0.0 ? 1 : 0;
    mSun.mTimeZone = prefs.getInt(kPrefTimeZone);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) {
        mSun.mYear = local.tm_year + 1900;
        mSun.mMonth = local.tm_mon;
        mSun.mDay = local.tm_mday - 1;
    }
    // With daylight saving on, 13:00 is 12.0 in clockHours, noon by standard time.
    mSun.mHour = 13;
    mSun.mMinute = 0;
    mSun.mDaylightSaving = 1;
    mShadowFill.setSpacing(int16_t(12 * gLengthSubdivisions));
    mShadowFill.setPattern(2);
    mShadowFill.setFlags(fillStyle::kFlag0);
}

sunShadow::sunShadow(const sunShadow& other)
    : Line(other), FillInterface(other), mSun(other.mSun), mSunLight(other.mSunLight),
      mShadowFill(other.mShadowFill)
{
}

sunShadow::~sunShadow()
{
    // The shadows are tagged polylines of the picture; they go with the
    // object that cast them.
    if (getPicture() != nullptr) {
        deleteShadows(false);
    }
}

bool sunShadow::isEqualTo(const lobject& other) const
{
    const auto* sun = dynamic_cast<const sunShadow*>(&other);
    return sun != nullptr && isSameLinePart(*sun) && mSun == sun->mSun && mShadowFill == sun->mShadowFill;
}

baseIOStream& sunShadow::read(baseIOStream& stream)
{
    // Earlier builds wrote sun angle objects as records without data: the
    // object keeps its defaults.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    Line::read(stream);
    const int32_t v = stream.getVersion();
    const bool wide = v >= kVersionSunDataWide;
    // The fields are read in the order write puts them out, so the two must change together. They
    // go into a copy that replaces mSun at the end; light and fill keep their values when the
    // version does not hold them.
    SunData sun = mSun;
    sun.mLatitude = stream.readDouble();
    sun.mLongitude = stream.readDouble();
    sun.mEast = readSunFlag(stream, wide);
    sun.mNorth = readSunFlag(stream, wide);
    sun.mMonth = readSunInt(stream, wide);
    sun.mDay = readSunInt(stream, wide);
    sun.mYear = readSunInt(stream, wide);
    sun.mHour = readSunInt(stream, wide);
    sun.mMinute = readSunInt(stream, wide);
    sun.mTimeZone = readSunInt(stream, wide);
    sun.mDaylightSaving = readSunFlag(stream, wide);
    sun.mDeclination = stream.readDouble();
    sun.mAltitude = stream.readDouble();
    sun.mAzimuth = stream.readDouble();
    sun.mTimeCorrection = stream.readDouble();
    if (v > kVersionSunLightLast) {
        plight light(mSunLight);
        light.read(stream);
        mSunLight = light;
    }
    if (v >= kVersionSunShadowFill) {
        fillStyle fill;
        fill.read(stream);
        mShadowFill = fill;
    }
    mSun = sun;
    return stream;
}

baseIOStream& sunShadow::write(baseIOStream& stream)
{
    Line::write(stream);
    stream.writeDouble(mSun.mLatitude);
    stream.writeDouble(mSun.mLongitude);
    stream.writeUInt8(mSun.mEast);
    stream.writeUInt8(mSun.mNorth);
    for (const int32_t value : {mSun.mMonth, mSun.mDay, mSun.mYear, mSun.mHour, mSun.mMinute, mSun.mTimeZone}) {
        stream.writeInt32(value);
    }
    stream.writeUInt8(mSun.mDaylightSaving);
    for (const double value : {mSun.mDeclination, mSun.mAltitude, mSun.mAzimuth, mSun.mTimeCorrection}) {
        stream.writeDouble(value);
    }
    mSunLight.write(stream);
    mShadowFill.write(stream);
    return stream;
}

void sunShadow::computeSunPosition()
{
    mSun.computePosition();
    plight::Settings settings = mSunLight.getSettings();
    // A sun overhead at 90 gives a tilt of 0, one on the horizon 90, and one below it more than
    // 90.
    settings.tiltFromNadir = static_cast<float>(90.0 - mSun.mAltitude);
    mSunLight.setSettings(settings);
}

double sunShadow::getNorthDegrees() const
{
    const picture* holder = getPicture();
    Document* document = holder != nullptr && holder->getOwner() != nullptr ? holder->getOwner()->getDocument()
                                                                            : nullptr;
    if (document == nullptr) {
        return 90.0;
    }
    const northPoint* pointer = northPoint::findNorthPointer(*document);
    if (pointer == nullptr || pointer->getPicture() == nullptr) {
        return 90.0;
    }
    return pointer->getPicture()->getNorthAngle() / 3600.0;
}

void sunShadow::orientToSun()
{
    Vector2 direction = mGeometry.getVector();
    // The copied vector keeps its length, so the arrow stays as long as before. The azimuth is 0
    // with the sun due south, which leaves the arrow on the north direction, the way shadows fall
    // then.
    direction.dx = 1.0;
    direction.dy = 0.0;
    direction.rotate((mSun.mAzimuth + getNorthDegrees()) * kSunRadians);
    mGeometry = pvector(mGeometry.getStart(), direction);
    mSunLight.setPosition(mGeometry.getStart());
    mSunLight.setDirection(mGeometry.getVector());
}

void sunShadow::update()
{
    Line::update();
    // orientToSun uses the azimuth computed here, so the order matters. Shadows are rebuilt only
    // where some exist already, and a non-zero mBusy holds that back.
    computeSunPosition();
    orientToSun();
    if (mBusy == 0 && hasShadows()) {
        rebuildShadows();
    }
}

std::string sunShadow::getLabelText() const
{
    // Hours 0 and 12 both show as 12, and 13 shows as 1. PM begins with hour 12, since mHour + 1
    // exceeds 12 from there on.
    const int32_t hour = mSun.mHour % 12 == 0 ? 12 : mSun.mHour % 12;
    char text[96];
    std::snprintf(text, sizeof text, "%d:%.2d %s %d/%d/%d", hour, mSun.mMinute, mSun.mHour + 1 > 12 ? "PM" : "AM",
                  mSun.mMonth + 1, mSun.mDay + 1, mSun.mYear);
    return text;
}

void sunShadow::drawObject(drawingContext& context)
{
    const Location2 p = mGeometry.getStart();
    const Vector2& v = mGeometry.getVector();
    const double length = v.length;
    const Location2 q(p.x + v.dx * length, p.y + v.dy * length);
    const double nx = v.dy;
    const double ny = -v.dx;
    context.drawStyledLine(p, q);
    // A barb ends 15% of the length back from the tip and 5% to one side: 15 and 5 for an arrow of
    // 100. addToBounds repeats these numbers and must change with them.
    for (const double side : {1.0, -1.0}) {
        const Location2 head(q.x + side * nx * 0.05 * length - v.dx * 0.15 * length,
                             q.y + side * ny * 0.05 * length - v.dy * 0.15 * length);
        context.drawStyledLine(q, head);
    }
    if ((getFlags2() & 0x01) == 0 || context.isSingleColorMode()) {
        return;
    }
    const double angle = v.getAngleDegrees();
    const pvector along = angle > 90.0 && angle < 270.0 ? pvector(q, Vector2(-v.dx, -v.dy, length)) : mGeometry;
    drawTextAlongLine(context, along, 0.4 * length, 0.02 * length, getLabelText(), 0.04 * length,
                      getStandardColor(3, false));
}

void sunShadow::addToBounds(TovelView* view, BoundingBox& box) const
{
    if (box.kind == 2) {
        return;
    }
    Line::addToBounds(view, box);
    const Location2 p = mGeometry.getStart();
    const Vector2& v = mGeometry.getVector();
    const double length = v.length;
    const Location2 q(p.x + v.dx * length, p.y + v.dy * length);
    for (const double side : {1.0, -1.0}) {
        box.extendPoint(Location3(q.x + side * v.dy * 0.05 * length - v.dx * 0.15 * length,
                                  q.y - side * v.dx * 0.05 * length - v.dy * 0.15 * length, 0.0));
    }
    // The shadows are polylines of their own, so the arrow's bounds do not cover them.
    for (const polyLineS2* shadow : collectShadows()) {
        shadow->addToBounds(view, box);
    }
}
