#pragma once
// The value rules of the staircase dialog: how many risers reach the next
// floor, the tread that suits a riser, the status line, the limits of the
// row fields, "Make Reach", the rail width buttons and the runner width.
// Lengths are fine units (sixteenths of an inch, or millimetres) unless
// said to be base units (inches, or centimetres); they follow the current
// unit system.
#include <cstdint>
#include <string>

namespace stairDialogRules {

// The status of the staircase's risers against the height to reach.
enum Status : int16_t { kDoesNotReach = 0, kSteep = 1, kReaches = 2, kShallow = 3 };

// Risers of 7.25 inches over the height to reach (base units), one more
// than the treads.
int16_t bestRiserCount(double heightToReach);
// The height of each of that many risers.
int32_t bestRiserHeight(double heightToReach, int16_t count);
// The tread that suits a riser: riser times tread is 73 square inches.
int32_t bestTread(int32_t riser);
// The riser of the staircase (base units): the height over the risers, at
// most 9 inches.
double stairRiser(double heightToReach, int16_t totalRisers);
// The rise angle of a row in degrees: its risers over its length.
double rowRiseAngle(double heightToReach, int16_t totalRisers, int16_t treads, int32_t length);
Status stairStatus(int16_t totalRisers, int16_t bestCount, double heightToReach);
// The status line's text.
std::string statusText(Status status);
// "Make Reach": the treads of the first row that bring the total to the
// best riser count, at least one.
int16_t makeReachTreads(int16_t bestCount, int16_t firstRowTreads, int16_t totalRisers);

// The limits of the row fields: tread counts 1 to 400, lengths 100 fine
// units to 60 ft, tread widths 1 to 48 in, section widths 1 to 100 ft, rise
// angles 8 to 42 degrees (above 180 taken as negative first).
int16_t clampTreadCount(int32_t typed);
int32_t clampRowLength(int32_t typed);
int16_t clampTreadWidth(int32_t typed);
int32_t clampSectionWidth(int32_t typed);
double clampRiseAngle(double degrees);

// The rail width of button n (0 or 1): 2 or 4 in, 50 or 100 mm.
int32_t railWidthOfButton(int n);
// The caption of button n: "2\"" / "4\"", or "50" / "100" and the metric
// unit name.
std::string railButtonCaption(int n);
// The button showing a rail width once it is rounded to a multiple of the
// first button's width (halves to even) and held within 2 to 12 in (50 to
// 300 mm); -1 when neither shows it.
int checkedRailButton(int32_t railWidth);
// The runner width held within 0 and the section width plus two style
// lengths.
int32_t clampRunnerWidth(int32_t typed, int32_t sectionWidth, int32_t styleLength);

} // namespace stairDialogRules
