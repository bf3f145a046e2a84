// The staircase dialog's value rules.
#include "dialogs/StairDialogRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/Units.h"
#include "shell/StringTable.h"

namespace stairDialogRules {

namespace {

// The dialog's texts: the status lines first.
constexpr int kStairStringFirst = 2045;
// Number of texts requested from kStairStringFirst on; statusText indexes the list they are split
// into.
constexpr int kStairStringCount = 15;

// Fine units per base unit (16 or 10).
double finePerBase()
{
    return double(gLengthSubdivisions);
}

// Fine units per rounded inch (16 or 25).
int32_t finePerInch()
{
    return gStepsPerInch;
}

} // namespace

// Divides the height by 7.25 inches, adds one and rounds to the nearest whole number. For 108
// inches that is 14.90 + 1 = 15.90, so 16.
int16_t bestRiserCount(double heightToReach)
{
    return static_cast<int16_t>(std::lround(heightToReach / (7.25 * gUnitsPerInch) + 1.0));
}

// 108 inches over 15 risers is 7.2 inches, or 115.2 sixteenths, which rounds to 115. A count of 0
// or less gives 0, for which bestTread answers 0 in turn.
int32_t bestRiserHeight(double heightToReach, int16_t count)
{
    return count > 0 ? static_cast<int32_t>(std::lround(heightToReach / count * finePerBase())) : 0;
}

int32_t bestTread(int32_t riser)
{
    if (riser <= 0) {
        return 0;
    }
    const double k = gUseMetric != 0 ? 1.5875 : 1.0;
    // 18688 is 73 times 16 squared, the product in sixteenths of an inch. A sixteenth is 1.5875
    // mm, so the square of k turns it into square millimetres. An imperial riser of 116 gives 161.
    return static_cast<int32_t>(std::lround(k * k * 18688.0 / riser));
}

// With no risers the 9 inch limit itself is returned, which also avoids a division by zero.
double stairRiser(double heightToReach, int16_t totalRisers)
{
    const double most = 9.0 * gRoundUnitsPerInch;
    return totalRisers > 0 ? std::min(heightToReach / totalRisers, most) : most;
}

double rowRiseAngle(double heightToReach, int16_t totalRisers, int16_t treads, int32_t length)
{
    // A row without length counts as vertical and is never divided by.
    if (length <= 0) {
        return 90.0;
    }
    const double riser = stairRiser(heightToReach, totalRisers);
    // The length is brought to base units to match the riser. A 7.2 inch riser, 10 treads and 1600
    // sixteenths give atan(72 / 100), about 35.8 degrees.
    return std::atan(riser * treads / (length / finePerBase())) * 180.0 / std::numbers::pi;
}

// Reach is tested first, with every riser at its 9 inch limit. For 108 inches and a best count of
// 16, 11 risers do not reach, 12 to 15 are steep, 16 reaches and 17 is shallow.
Status stairStatus(int16_t totalRisers, int16_t bestCount, double heightToReach)
{
    if (totalRisers * 9.0 * gRoundUnitsPerInch < heightToReach) {
        return kDoesNotReach;
    }
    if (totalRisers < bestCount) {
        return kSteep;
    }
    return totalRisers == bestCount ? kReaches : kShallow;
}

std::string statusText(Status status)
{
    std::vector<std::string> texts;
    loadStringList(kStairStringFirst, kStairStringCount, ',', texts);
    // The Status values double as positions in the list, so their order must match the resource's.
    // A list that is too short gives an empty text.
    const size_t index = size_t(status);
    return index < texts.size() ? texts[index] : std::string();
}

int16_t makeReachTreads(int16_t bestCount, int16_t firstRowTreads, int16_t totalRisers)
{
    // The first row absorbs the whole difference: best 16, row 10 and total 14 give 12 treads.
    return static_cast<int16_t>(std::max(1, bestCount + firstRowTreads - totalRisers));
}

int16_t clampTreadCount(int32_t typed)
{
    return static_cast<int16_t>(std::clamp(typed, 1, 400));
}

int32_t clampRowLength(int32_t typed)
{
    const int32_t most = static_cast<int32_t>(std::lround(finePerBase() * gUnitsPerFoot * 60));
    // The lower limit is applied last, so the result is at least 100 in any case.
    return std::max(std::min(typed, most), 100);
}

int16_t clampTreadWidth(int32_t typed)
{
    return static_cast<int16_t>(std::clamp(typed, finePerInch(), 48 * finePerInch()));
}

int32_t clampSectionWidth(int32_t typed)
{
    const int32_t foot = static_cast<int32_t>(std::lround(finePerBase() * gUnitsPerFoot));
    return std::clamp(typed, foot, 100 * foot);
}

double clampRiseAngle(double degrees)
{
    // An angle of 350 becomes -10 and is then raised to 8.
    if (degrees > 180.0) {
        degrees -= 360.0;
    }
    return std::clamp(degrees, 8.0, 42.0);
}

int32_t railWidthOfButton(int n)
{
    return (n + 1) * 2 * finePerInch();
}

std::string railButtonCaption(int n)
{
    if (gUseMetric != 0) {
        return std::to_string((n + 1) * 50) + getUnitConv().getUnitName(1);
    }
    return std::to_string((n + 1) * 2) + "\"";
}

// With a step of 32, a width of 48 is 1.5 steps, rounds to 2 and shows button 1; 80 is 2.5 steps
// and also rounds to 2. A width of 100 rounds to 96, which neither button stands for, so -1 is
// returned.
int checkedRailButton(int32_t railWidth)
{
    const int32_t step = railWidthOfButton(0);
    // Rounded to a multiple of the step, halves to even.
    const double steps = std::nearbyint(double(railWidth) / step);
    const int32_t rounded = std::clamp(static_cast<int32_t>(steps) * step, step, 6 * step);
    for (int n = 0; n < 2; ++n) {
        if (rounded == railWidthOfButton(n)) {
            return n;
        }
    }
    return -1;
}

int32_t clampRunnerWidth(int32_t typed, int32_t sectionWidth, int32_t styleLength)
{
    // The inner maximum keeps the upper limit from falling below 0, since std::clamp needs its
    // limits in order.
    return std::clamp(typed, 0, std::max(0, sectionWidth + 2 * styleLength));
}

} // namespace stairDialogRules
