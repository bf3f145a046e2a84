#pragma once
// The allowed drawing directions and the compact angle codes that name them,
// cached sine and cosine, and a few angle helpers of the drawing tools.
//
// The angle table holds cosine, sine and tangent of every allowed angle, so
// that drawing and snapping work on codes instead of trigonometry. An angle
// code c (never 0) names a direction: its entry is (|c| - 1) / 2; an odd |c|
// is the entry's angle a, an even |c| is a + 90 degrees, and a negative c
// adds 180 degrees. Codes 1 and 2 are 0 and 90 degrees, 3 and 4 are 315 and
// 45 degrees, and so on.
//
// The table and the counts are process-wide and belong to the GUI thread.
#include <array>
#include <cstdint>
#include <vector>

class Location2;
class Vector2;

struct AngleTableEntry {
    double tangent = 0.0; // sine / cosine
    double cosine = 0.0;
    double sine = 0.0;
    int16_t angle = 0; // tenths of a degree; -1 marks an entry the searches skip
};

constexpr int kAngleTableSize = 22;
// Entries 0 to 12 are the standard angles, 13 to 20 the extra angles.
constexpr int kStandardAngleEntries = 13;
constexpr int kFirstExtraAngleEntry = 13;
constexpr int kExtraAngleSlots = 8;
// The standard entry of 45 degrees: entry 1 (315 degrees) turned by 90 is the
// same direction, so it takes no part in the searches.
constexpr int kDisabledAngleEntry = 2;

extern std::array<AngleTableEntry, kAngleTableSize> gAngleTable;

// The number of codes currently allowed for snapping: 14 (the 15-degree
// directions), 26 (the 7.5-degree directions) or 28 + 2k (those and k + 1
// extra angles).
extern int16_t gActiveAngleCodes;
// The codes of the 13 standard entries.
inline constexpr int16_t gStandardAngleCodes = 26;

// --- The table ----------------------------------------------------------------

// Fills the standard entries and allows all their codes. Run once at start-up.
void initStandardAngles();

// Entry 13 + k takes the angle (k from 0 to 7) and the active codes become
// 28 + 2k. Other slots are refused with an internal-error report.
void setExtraAngle(int16_t k, double radians);

// The allowed angles: the 15-degree directions, or with fine the 7.5-degree
// directions and, when extraAngles is given, each of its slots whose
// magnitude exceeds 0.0174 radians as the next extra angle. Extra entries set
// earlier stay in the table; only the active count shrinks.
void configureAngleCodes(bool fine, const std::array<double, kExtraAngleSlots>* extraAngles = nullptr);

// --- Codes --------------------------------------------------------------------
//
// A code whose entry lies beyond the table is reported as an internal error
// and stands for entry 0.

// (|c| - 1) / 2, truncated toward zero, lies in the table (so 0 is valid).
bool isValidAngleCode(int c);

// The slope of the code's direction: dy / dx for an odd |c|, dx / dy for an
// even |c| (minus the entry's tangent). The sign of c does not matter.
double angleCodeRatio(int c);
double angleCodeCos(int c);
double angleCodeSin(int c);
// Degrees in [0, 360).
double angleCodeDegrees(int c);
double angleCodeToRadians(int c);
// The angle in tenths of a degree. Not directed, a line keeps its angle in
// the half turn from -90 to 90 degrees.
int16_t angleCodeTenths(int c, bool directed);

// The code of a unit direction within the tolerance, 0 when none matches.
// With a tolerance above 0.1 the closest code wins; otherwise the first found.
int16_t findAngleCode(const Vector2& direction, double tolerance);

// The direction's angle in tenths of a degree: that of its code when it has
// one, else from atan2 (0 for a direction with both components below 0.01).
int16_t directionTenths(const Vector2& direction, bool directed);

// The exact angle of the direction's code when it has one within the
// tolerance, else its own angle; degrees in [0, 360).
double snappedAngleDegrees(const Vector2& direction, double tolerance);

// Moves point so that the line from origin follows the nearest active code;
// returns that code, 0 when point is origin or no code is active.
int16_t snapToAngleCode(const Location2& origin, Location2& point);

// Appends every active angle (the disabled entry left out) folded into
// [0, 90) degrees, followed by the same plus 90, 180 and 270.
void collectAngleDirections(std::vector<double>& directions);

// --- Angle helpers --------------------------------------------------------------

// 1 to 4: the quadrant of the angle brought into [0, 2 pi] by whole turns.
int quadrantOf(double radians);

// The angle brought into [0, 2 pi], mirrored in the x axis (axis 0) or the y
// axis (axis 1); other axes give the brought angle.
double mirrorAngle(double radians, int axis);

// Degrees from the first vector to the second in (-180, 180]; 0 when either
// is shorter than 0.0001 in both components.
double signedAngleBetween(const Vector2& first, const Vector2& second);
// The same in [0, 360).
double angleBetween(const Vector2& first, const Vector2& second);

// The central angle of a circular arc of the given length over the chord; 0
// for an arc shorter than 0.0001 or one too close to straight to solve.
double arcAngleFromChord(double arcLength, double chordLength);

// Sine and cosine that keep the last value of each hundredth of a radian in
// [0, 2 pi]; other angles are computed directly.
double cachedSin(double radians);
double cachedCos(double radians);
