#include "foundation/Angles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/VixUtil.h"

std::array<AngleTableEntry, kAngleTableSize> gAngleTable{};
int16_t gActiveAngleCodes = 14;

namespace {

constexpr double kAnglesPi = 3.141592653589793;
constexpr double kAnglesTwoPi = 2.0 * kAnglesPi;

// A code whose entry lies beyond the table.
constexpr long long kTraceAngleEntryOutOfRange = 314003228;
constexpr const char* kTraceSource = "AngleX";
constexpr int kTraceLine = 101;

// The standard angles in tenths of a degree, in table order.
constexpr std::array<int16_t, kStandardAngleEntries> kStandardTenths = {
    0, 3150, 450, 3300, 3450, 150, 300, 3225, 3375, 3525, 75, 225, 375};

// Codes of 15-degree snapping, and the smallest extra angle that counts.
constexpr int16_t kCoarseAngleCodes = 14;
constexpr double kSmallestExtraAngle = 0.0174;

int entryIndexOf(int c)
{
    const long long magnitude = std::llabs(static_cast<long long>(c));
    const long long entry = (magnitude - 1) / 2; // truncated toward zero: code 0 is entry 0
    if (entry >= kAngleTableSize) {
        reportInternalError(kTraceSource, kTraceLine, kTraceAngleEntryOutOfRange);
        return 0;
    }
    return static_cast<int>(entry);
}

const AngleTableEntry& entryOf(int c)
{
    return gAngleTable[static_cast<size_t>(entryIndexOf(c))];
}

bool isTurnedCode(int c)
{
    return std::llabs(static_cast<long long>(c)) % 2 == 0;
}

void fillEntry(AngleTableEntry& entry, double radians, int16_t tenths)
{
    entry.cosine = std::cos(radians);
    entry.sine = std::sin(radians);
    entry.tangent = entry.sine / entry.cosine;
    entry.angle = tenths;
}

// The number of entries that the active codes reach, within the table.
int activeEntryCount(int codes)
{
    return std::clamp(codes / 2, 0, kAngleTableSize);
}

// The angle brought into [0, 2 pi] by whole turns.
double intoOneTurn(double radians)
{
    if ((radians >= 0.0 && radians <= kAnglesTwoPi) || !std::isfinite(radians)) {
        return radians;
    }
    double reduced = std::fmod(radians, kAnglesTwoPi);
    if (reduced < 0.0) {
        reduced += kAnglesTwoPi;
    }
    return reduced;
}

struct TrigSlot {
    double angle;
    double value;
};

// Slot i serves the angles that round to i / 100 radians.
constexpr size_t kTrigSlots = 629;
using TrigCache = std::array<TrigSlot, kTrigSlots>;

TrigCache makeEmptyCache()
{
    TrigCache cache;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    cache.fill(TrigSlot{nan, nan});
    return cache;
}

template <class Function>
double cachedValue(TrigCache& cache, double radians, Function function)
{
    if (!(radians >= 0.0 && radians <= kAnglesTwoPi)) {
        return function(radians);
    }
    constexpr double kSameAngle = 2.220446049250313e-16; // 2^-52
    TrigSlot& slot = cache[static_cast<size_t>(std::lround(radians * 100.0))];
    if (std::fabs(slot.angle - radians) <= kSameAngle) {
        return slot.value;
    }
    slot = TrigSlot{radians, function(radians)};
    return slot.value;
}

} // namespace

// --- The table ----------------------------------------------------------------

void initStandardAngles()
{
    for (int i = 0; i < kStandardAngleEntries; ++i) {
        const int16_t tenths = kStandardTenths[static_cast<size_t>(i)];
        fillEntry(gAngleTable[static_cast<size_t>(i)], tenths * kAnglesPi / 1800.0, tenths);
    }
    gAngleTable[kDisabledAngleEntry].angle = -1;
    gActiveAngleCodes = gStandardAngleCodes;
}

void setExtraAngle(int16_t k, double radians)
{
    if (k < 0 || k >= kExtraAngleSlots) {
        reportInternalError(kTraceSource, kTraceLine, kTraceAngleEntryOutOfRange);
        return;
    }
    fillEntry(gAngleTable[static_cast<size_t>(kFirstExtraAngleEntry + k)], radians,
              toShort(radians * 1800.0 / kAnglesPi));
    gActiveAngleCodes = static_cast<int16_t>(28 + 2 * k);
}

void configureAngleCodes(bool fine, const std::array<double, kExtraAngleSlots>* extraAngles)
{
    if (!fine) {
        gActiveAngleCodes = kCoarseAngleCodes;
        return;
    }
    gActiveAngleCodes = gStandardAngleCodes;
    if (extraAngles == nullptr) {
        return;
    }
    int16_t next = 0;
    for (const double radians : *extraAngles) {
        if (std::fabs(radians) > kSmallestExtraAngle) {
            setExtraAngle(next++, radians);
        }
    }
}

// --- Codes --------------------------------------------------------------------

bool isValidAngleCode(int c)
{
    const long long magnitude = std::llabs(static_cast<long long>(c));
    return (magnitude - 1) / 2 < kAngleTableSize;
}

double angleCodeRatio(int c)
{
    const AngleTableEntry& entry = entryOf(c);
    return isTurnedCode(c) ? -entry.tangent : entry.tangent;
}

double angleCodeCos(int c)
{
    const AngleTableEntry& entry = entryOf(c);
    const double value = isTurnedCode(c) ? -entry.sine : entry.cosine;
    return c < 0 ? -value : value;
}

double angleCodeSin(int c)
{
    const AngleTableEntry& entry = entryOf(c);
    const double value = isTurnedCode(c) ? entry.cosine : entry.sine;
    return c < 0 ? -value : value;
}

double angleCodeDegrees(int c)
{
    double degrees = entryOf(c).angle / 10.0;
    if (isTurnedCode(c)) {
        degrees += 90.0;
    }
    if (c < 0) {
        degrees += 180.0;
    }
    if (degrees >= 360.0) {
        degrees -= 360.0;
    }
    return degrees;
}

double angleCodeToRadians(int c)
{
    return angleCodeDegrees(c) * kAnglesPi / 180.0;
}

int16_t angleCodeTenths(int c, bool directed)
{
    const int tenths = entryOf(c).angle;
    if (isTurnedCode(c)) {
        int turned = tenths + 900;
        if (turned > 3600) {
            turned -= 3600;
        }
        if (directed) {
            if (c < 0) {
                turned += 1800;
            }
        } else if (turned >= 901 && turned <= 2699) {
            turned += 1800;
        }
        return toShort(turned);
    }
    if (directed && c < 0) {
        int reversed = tenths + 1800;
        if (reversed > 3600) {
            reversed -= 3600;
        }
        return toShort(reversed);
    }
    return static_cast<int16_t>(tenths);
}

int16_t findAngleCode(const Vector2& direction, double tolerance)
{
    const double x = direction.dx;
    const double y = direction.dy;
    const bool firstMatchWins = tolerance <= 0.1;
    double allowed = tolerance;
    int16_t candidate = 0;
    const int entries = activeEntryCount(std::max(gActiveAngleCodes, gStandardAngleCodes));
    for (int i = 0; i < entries; ++i) {
        if (i == kDisabledAngleEntry) {
            continue;
        }
        const AngleTableEntry& entry = gAngleTable[static_cast<size_t>(i)];
        // The entry's direction, then the same turned a quarter.
        const double directions[2][2] = {{entry.cosine, entry.sine}, {-entry.sine, entry.cosine}};
        for (int turned = 0; turned < 2; ++turned) {
            const double cx = directions[turned][0];
            const double cy = directions[turned][1];
            const double xDeviation = std::fabs(std::fabs(x) - std::fabs(cx));
            if (!(xDeviation < allowed)) {
                continue;
            }
            const bool reversed =
                std::fabs(x - cx) > allowed || (std::fabs(x) < allowed && std::fabs(y - cy) > allowed);
            const double deviation = std::fabs((reversed ? -y : y) - cy);
            if (deviation < allowed) {
                const int code = 2 * i + 1 + turned;
                candidate = static_cast<int16_t>(reversed ? -code : code);
                if (firstMatchWins) {
                    return candidate;
                }
                allowed = std::max(deviation, xDeviation);
            }
        }
    }
    return candidate;
}

int16_t directionTenths(const Vector2& direction, bool directed)
{
    const int16_t code = findAngleCode(direction, 0.0001);
    if (code != 0) {
        return angleCodeTenths(code, directed);
    }
    if (std::fabs(direction.dx) < 0.01 && std::fabs(direction.dy) < 0.01) {
        return 0;
    }
    double tenths = std::atan2(direction.dy, direction.dx) * 1800.0 / kAnglesPi;
    if (directed) {
        if (tenths < 0.0) {
            tenths += 3600.0;
        }
    } else if (tenths > 900.01 || tenths < -899.99) {
        tenths += 1800.0;
    }
    return toShort(tenths);
}

double snappedAngleDegrees(const Vector2& direction, double tolerance)
{
    const int16_t code = findAngleCode(direction, tolerance);
    return code != 0 ? angleCodeDegrees(code) : direction.getAngleDegrees();
}

int16_t snapToAngleCode(const Location2& origin, Location2& point)
{
    const double dx = point.x - origin.x;
    const double dy = point.y - origin.y;
    if (dx == 0.0 && dy == 0.0) {
        return 0;
    }
    // Mostly horizontal lines are matched by dy / dx on the odd codes, the
    // others by dx / dy on the even (turned) codes.
    const bool horizontal = std::fabs(dx) > std::fabs(dy);
    const double wanted = horizontal ? dy / dx : dx / dy;
    int code = 0;
    double closest = 10000.0;
    for (int c = horizontal ? 1 : 2; c <= gActiveAngleCodes; c += 2) {
        const double distance = std::fabs(angleCodeRatio(c) - wanted);
        if (distance < closest) {
            closest = distance;
            code = c;
        }
    }
    const double ratio = code != 0 ? angleCodeRatio(code) : angleCodeRatio(horizontal ? 1 : 2);
    if (horizontal) {
        point.y = origin.y + dx * ratio;
        if (code != 0 && (angleCodeCos(code) < 0.0) != (dx < 0.0)) {
            code = -code;
        }
    } else {
        point.x = origin.x + dy * ratio;
        if (code != 0 && (angleCodeSin(code) < 0.0) != (dy < 0.0)) {
            code = -code;
        }
    }
    // The disabled entry's directions are named by the codes of entry 1.
    switch (code) {
    case 5:
        code = 4;
        break;
    case -5:
        code = -4;
        break;
    case 6:
        code = -3;
        break;
    case -6:
        code = 3;
        break;
    default:
        break;
    }
    return static_cast<int16_t>(code);
}

void collectAngleDirections(std::vector<double>& directions)
{
    const int entries = activeEntryCount(gActiveAngleCodes);
    for (int i = 0; i < entries; ++i) {
        if (i == kDisabledAngleEntry) {
            continue;
        }
        const double degrees = std::asin(gAngleTable[static_cast<size_t>(i)].sine) * 180.0 / kAnglesPi;
        const double folded = std::fmod(degrees + 360.0, 90.0);
        for (int quarter = 0; quarter < 4; ++quarter) {
            directions.push_back(folded + 90.0 * quarter);
        }
    }
}

// --- Angle helpers --------------------------------------------------------------

int quadrantOf(double radians)
{
    const double angle = intoOneTurn(radians);
    if (angle < kAnglesPi / 2.0) {
        return 1;
    }
    if (angle < kAnglesPi) {
        return 2;
    }
    if (angle < 3.0 * kAnglesPi / 2.0) {
        return 3;
    }
    return 4;
}

double mirrorAngle(double radians, int axis)
{
    const double angle = intoOneTurn(radians);
    if (axis == 0) {
        return kAnglesTwoPi - angle;
    }
    if (axis == 1) {
        return quadrantOf(angle) <= 2 ? kAnglesPi - angle : 3.0 * kAnglesPi - angle;
    }
    return angle;
}

double signedAngleBetween(const Vector2& first, const Vector2& second)
{
    const double x1 = first.dx * first.length;
    const double y1 = first.dy * first.length;
    const double x2 = second.dx * second.length;
    const double y2 = second.dy * second.length;
    constexpr double kShortest = 0.0001;
    if ((std::fabs(x1) < kShortest && std::fabs(y1) < kShortest) ||
        (std::fabs(x2) < kShortest && std::fabs(y2) < kShortest)) {
        return 0.0;
    }
    double degrees = std::atan2(x1 * y2 - y1 * x2, x1 * x2 + y1 * y2) * 180.0 / kAnglesPi;
    if (degrees <= -180.0) {
        degrees += 360.0;
    }
    return degrees;
}

double angleBetween(const Vector2& first, const Vector2& second)
{
    return normalizeAngleDegrees(signedAngleBetween(first, second));
}

double arcAngleFromChord(double arcLength, double chordLength)
{
    if (!(arcLength >= 0.0001)) {
        return 0.0;
    }
    // Newton's method on sin t / t = chord / arc, t being half the central angle.
    const double ratio = chordLength / arcLength;
    double t = 1.7453292519943295; // 100 degrees
    for (int step = 0; step < 32; ++step) {
        double slope = t * std::cos(t) - std::sin(t);
        if (std::fabs(slope) < 0.0001) {
            t += 0.20943951023931953; // 12 degrees, off the flat spot
            slope = t * std::cos(t) - std::sin(t);
            if (slope < 0.0001) {
                return 0.0; // too close to a straight line
            }
        }
        const double next = t - (t * std::sin(t) - ratio * t * t) / slope;
        const bool settled = std::fabs(next - t) < 0.00001;
        t = next;
        if (settled) {
            break;
        }
    }
    return 2.0 * t;
}

double cachedSin(double radians)
{
    static TrigCache cache = makeEmptyCache();
    return cachedValue(cache, radians, [](double a) { return std::sin(a); });
}

double cachedCos(double radians)
{
    static TrigCache cache = makeEmptyCache();
    return cachedValue(cache, radians, [](double a) { return std::cos(a); });
}
