// The built-in fill textures: each kind's line families generated from two
// sizes and an angle, and the textures of the material pattern types.
#include <cmath>
#include <vector>

#include "draw/pattern.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"

namespace {

constexpr double kPatternGeneratorsPi = 3.14159265358979323846;
// Serves both as the tolerance for angles compared with pi or 2 pi and as the size a material's
// dimensions must exceed before a texture is generated.
constexpr double kPatternGeneratorsDelta = 2.220446e-15;
const double kSqrt2 = std::sqrt(2.0);
const double kSqrt3 = std::sqrt(3.0);

// One family before rotation: its angle as an offset from the base angle.
struct Family {
    // An offset in radians, which store adds to the base angle.
    double angle;
    double dash;
    double gap;
    double spacing;
    // Holds the line kinds of pattern: 0 continuous, 1 dashed, 2 dotted.
    int16_t kind;
    // The origin is given for a base angle of zero; store turns it about (0, 0) so that the
    // families keep their places relative to each other.
    double originX;
    double originY;
    // Lies in the family's own frame, so store passes it on without rotating it.
    double shift;
    // Positions as fractions of dash; left empty for families that are not dotted, and at most
    // patternDots::kMaxDots long.
    std::vector<double> dots;
};

// One turn is added to a negative angle, so -45 becomes 315 degrees. Angles below -360 stay
// negative here and are brought into range by the reduction in store.
double radiansOf(int32_t degrees)
{
    if (degrees < 0) {
        degrees += 360;
    }
    return double(degrees) * kPatternGeneratorsPi / 180.0;
}

// Rotates the families by the base angle, brings each angle into [0, pi)
// keeping its dashes in place, and stores them. The hook may adjust the
// angles before they are reduced.
template <class Hook>
void store(pattern& target, double base, std::vector<Family> families, Hook hook)
{
    const double c = std::cos(base);
    const double s = std::sin(base);
    const size_t n = families.size();
    std::vector<double> angle(n), dash(n), gap(n), spacing(n), originX(n), originY(n), shift(n);
    std::vector<int16_t> kind(n);
    for (size_t i = 0; i < n; ++i) {
        const Family& f = families[i];
        angle[i] = base + f.angle;
        dash[i] = f.dash;
        gap[i] = f.gap;
        spacing[i] = f.spacing;
        kind[i] = f.kind;
        // A turn about (0, 0): with a base of 90 degrees the origin (1, 0) becomes (0, 1). This
        // must use the base angle alone, not the family's own angle, or the families would drift
        // apart.
        originX[i] = f.originX * c - f.originY * s;
        originY[i] = f.originX * s + f.originY * c;
        shift[i] = f.shift;
    }
    // The hook sees base plus offset, not yet reduced, so a value near pi or 2 pi can still be
    // caught before it decides whether an origin moves.
    hook(angle);
    for (size_t i = 0; i < n; ++i) {
        // fmod keeps the sign of its first operand, so a negative angle stays negative and needs a
        // full turn added.
        double a = std::fmod(angle[i], 2.0 * kPatternGeneratorsPi);
        if (a < 0.0) {
            a += 2.0 * kPatternGeneratorsPi;
        }
        // Taking off pi reverses the direction in which the dashes run. With a dash of 3 and a gap
        // of 1, the old pieces cover -3 to 0 and 1 to 4 when measured the new way, so the origin
        // moves forward by the gap, 1, to stand at the start of a dash again.
        if (a >= kPatternGeneratorsPi) {
            a -= kPatternGeneratorsPi;
            originX[i] += std::cos(a) * gap[i];
            originY[i] += std::sin(a) * gap[i];
        }
        angle[i] = a;
    }
    // setFamilies may store fewer families than it is given, so the loop below runs to its answer
    // and not to n. It leaves dots as they were, which is why dotted families need their own call.
    const int32_t stored = target.setFamilies(int32_t(n), angle.data(), dash.data(), gap.data(), spacing.data(),
                                              kind.data(), originX.data(), originY.data(), shift.data());
    for (int32_t i = 0; i < stored; ++i) {
        const std::vector<double>& dots = families[size_t(i)].dots;
        if (!dots.empty()) {
            target.setDots(i, int16_t(dots.size()), dots.data());
        }
    }
}

void store(pattern& target, double base, std::vector<Family> families)
{
    store(target, base, std::move(families), [](std::vector<double>&) {});
}

// A single continuous family. Its dash and gap do not break the line, but the dash repeats the
// spacing a.
void parallel(pattern& p, double a, int32_t degrees)
{
    store(p, radiansOf(degrees), {{0.0, a, a, a, 0, 0.0, 0.0, 0.0, {}}});
}

// Cells a wide and b high before rotation: the level lines are b apart and the upright ones a
// apart. Each family's dash equals the other's spacing, so it gives the cell size along its own
// lines.
void grid(pattern& p, double a, double b, int32_t degrees)
{
    store(p, radiansOf(degrees), {{0.0, a, a, b, 0, 0.0, 0.0, 0.0, {}}, {kPatternGeneratorsPi / 2.0, b, b, a, 0, 0.0, 0.0, 0.0, {}}});
}

// With a = 8 and b = 3 the joint lines stand 4 apart, each 3 drawn and 3 blank. The shift of 3 is
// half that cycle, so neighbouring lines cover alternate courses and the joints within one course
// are 8 apart.
void brick(pattern& p, double a, double b, int32_t degrees)
{
    // Courses b high; the joints are dashed lines every a / 2, covering one
    // course and skipping the next, so the bricks lie in running bond.
    store(p, radiansOf(degrees),
          {{0.0, a, a, b, 0, 0.0, 0.0, 0.0, {}}, {kPatternGeneratorsPi / 2.0, b, b, a / 2.0, 1, 0.0, 0.0, b, {}}},
          [](std::vector<double>& angle) {
              // At a base of 180 degrees the courses land on pi, give or take rounding; this makes
              // them exactly level.
              if (std::fabs(angle[0] - kPatternGeneratorsPi) < kPatternGeneratorsDelta) {
                  angle[0] = 0.0;
              }
              // At bases of 90 and 270 degrees the joints land on pi and 2 pi. Setting them to
              // exactly 0 here keeps store from moving their origin by a gap, so the joints start
              // from the same course whichever way the sum was rounded.
              if (std::fabs(angle[1] - kPatternGeneratorsPi) < kPatternGeneratorsDelta || std::fabs(angle[1] - 2.0 * kPatternGeneratorsPi) < kPatternGeneratorsDelta) {
                  angle[1] = 0.0;
              }
          });
}

// The herringbone's angle folded into 0 to 90 degrees.
int32_t foldHerringbone(int32_t degrees)
{
    if (degrees == 90 || degrees == 180 || degrees == 270 || degrees == 360) {
        return 0;
    }
    if (degrees < 0) {
        // The remainder takes the sign of the dividend, so 90 is added and the remainder taken
        // again: -30 gives 60, and -90 gives 0 rather than 90.
        return ((degrees % 90) + 90) % 90;
    }
    if (degrees > 90) {
        // Integer division rounded up, giving the quarter turns to take off: 200 degrees gives 199
        // / 90 = 2 steps and leaves 20.
        const int32_t steps = (degrees - 90 + 89) / 90;
        return degrees - steps * 90;
    }
    return degrees;
}

void herringbone(pattern& p, double a, int32_t degrees)
{
    store(p, radiansOf(foldHerringbone(degrees)),
          {{0.0, 1.5 * a, 0.5 * a, 0.5 * a, 1, 0.0, 0.0, 0.5 * a, {}},
           {kPatternGeneratorsPi / 2.0, 1.5 * a, 0.5 * a, 0.5 * a, 1, 0.5 * a, 0.0, 0.5 * a, {}}});
}

// Three directions 60 degrees apart; the spacing 0.866 a is the height of an equilateral triangle
// of side a. The third family starts at (0.25 a, 0.433 a), the point where the first dash of the
// 60 degree family ends.
void stars(pattern& p, double a, int32_t degrees)
{
    store(p, radiansOf(degrees),
          {{0.0, 0.5 * a, 0.5 * a, 0.866 * a, 1, 0.0, 0.0, 0.0, {}},
           {kPatternGeneratorsPi / 3.0, 0.5 * a, 0.5 * a, 0.866 * a, 1, 0.0, 0.0, 0.0, {}},
           {2.0 * kPatternGeneratorsPi / 3.0, 0.5 * a, 0.5 * a, 0.866 * a, 1, 0.25 * a, 0.433 * a, 0.0, {}}});
}

// Two uprights b apart, joined at their feet by a bar. With a = 10 and b = 5 the uprights at 0 and
// 5 run from height 1 to 11 and the bar lies at height 1; the next row starts at 12, moved 15
// along. Both shifts are half their cycles, which keeps bars and uprights together.
void us(pattern& p, double a, double b, int32_t degrees)
{
    store(p, radiansOf(degrees),
          {{kPatternGeneratorsPi / 2.0, a, 1.2 * a, a + b, 1, 0.0, 0.1 * a, 1.1 * a, {}},
           {0.0, b, b + 2.0 * a, 1.1 * a, 1, 0.0, 0.1 * a, a + b, {}},
           {kPatternGeneratorsPi / 2.0, a, 1.2 * a, a + b, 1, b, 0.1 * a, 1.1 * a, {}}});
}

// Each tuft is three strokes of 0.1875 a from one point, at 45, 90 and 135 degrees. The diagonals
// meet on a square grid of side a turned by 45 degrees; the uprights need a cycle of 1.414 a, with
// spacing and shift half of that, to start at the same points.
void grass(pattern& p, double a, int32_t degrees)
{
    store(p, radiansOf(degrees),
          {{kPatternGeneratorsPi / 2.0, 0.1875 * a, 1.226713563 * a, 0.707106781 * a, 1, 0.0, 0.0, 0.707106781 * a, {}},
           {kPatternGeneratorsPi / 4.0, 0.1875 * a, 0.8125 * a, a, 1, 0.0, 0.0, 0.0, {}},
           {3.0 * kPatternGeneratorsPi / 4.0, 0.1875 * a, 0.8125 * a, a, 1, 0.0, 0.0, 0.0, {}}});
}

// Each cycle has three dots: at both ends of the dash and at one point between. In the first
// family they lie at 0, 1.52 a and 3.22 a, followed by a gap of 1.625 a; dividing by the dash
// length gives the fractions setDots takes.
void sand(pattern& p, double a, int32_t degrees)
{
    const double d = kPatternGeneratorsPi / 180.0;
    store(p, radiansOf(degrees),
          {{80.0 * d, 3.22 * a, 1.625 * a, 1.567 * a, 2, 1.23 * a, 0.0, 1.123 * a, {0.0, 1.52 / 3.22, 1.0}},
           {50.0 * d, 2.19 * a, 0.525 * a, 2.567 * a, 2, 1.23 * a, 0.0, 2.123 * a, {0.0, 0.82 / 2.19, 1.0}},
           {10.0 * d, 2.3 * a, 2.35 * a, 1.678 * a, 2, 0.0, 0.0, 2.6234 * a, {0.0, 0.5 / 2.3, 1.0}},
           {0.0, 1.43 * a, 1.35 * a, 2.678 * a, 2, 0.0, 0.0, 1.6234 * a, {0.0, 0.25 / 1.43, 1.0}}});
}

// Groups of three level and three upright strokes alternate like a chessboard. With a = 32, q is
// 8: level strokes at heights 0, 3 and 6 run from 0 to 8, and uprights at 1, 4 and 7 run from
// height 7 to 15. The shift q, half the cycle, moves each next group into the other squares.
void earth(pattern& p, double a, int32_t degrees)
{
    const double q = 0.25 * a;
    store(p, radiansOf(degrees),
          {{0.0, q, q, q, 1, 0.0, 0.0, q, {}},
           {0.0, q, q, q, 1, 0.0, 0.09375 * a, q, {}},
           {0.0, q, q, q, 1, 0.0, 0.1875 * a, q, {}},
           {kPatternGeneratorsPi / 2.0, q, q, q, 1, 0.03125 * a, 0.21875 * a, q, {}},
           {kPatternGeneratorsPi / 2.0, q, q, q, 1, 0.125 * a, 0.21875 * a, q, {}},
           {kPatternGeneratorsPi / 2.0, q, q, q, 1, 0.21875 * a, 0.21875 * a, q, {}}});
}

void hexagons(pattern& p, double a, int32_t degrees)
{
    // For hexagons of side a, s is the distance between opposite sides and h is half of it.
    const double s = kSqrt3 * a;
    const double h = kSqrt3 / 2.0 * a;
    // Every family draws one side in each cycle of 3 a. A cell 3 a by s holds two sides of each
    // direction, so each of the three directions needs two families, differing only in origin.
    auto family = [&](double angle, double x, double y) { return Family{angle, a, 2.0 * a, s, 1, x, y, 0.0, {}}; };
    store(p, radiansOf(degrees),
          {family(kPatternGeneratorsPi / 3.0, 0.0, 0.0), family(0.0, 0.5 * a, h), family(2.0 * kPatternGeneratorsPi / 3.0, 0.5 * a, h),
           family(0.0, -a, s), family(kPatternGeneratorsPi / 3.0, 0.0, s), family(2.0 * kPatternGeneratorsPi / 3.0, 0.5 * a, 1.5 * s)});
}

void octostone(pattern& p, double a, int32_t degrees)
{
    const double r = kSqrt2;
    // The width of an octagon of side a between opposite sides.
    const double pp = (1.0 + r) * a;
    // Half the cycle a + pp of the level and upright families. Used as both spacing and shift, it
    // puts every second line half a cycle along.
    const double h = (1.0 + r / 2.0) * a;
    store(p, radiansOf(degrees),
          {{0.0, a, pp, h, 1, 0.0, 0.0, h, {}},
           {3.0 * kPatternGeneratorsPi / 4.0, a, r * a, pp, 1, 0.0, 0.0, 0.0, {}},
           {kPatternGeneratorsPi / 2.0, a, pp, h, 1, -(r / 2.0) * a, (r / 2.0) * a, h, {}},
           {kPatternGeneratorsPi / 4.0, a, r * a, pp, 1, a, 0.0, 0.0, {}},
           {0.0, a, pp, h, 1, 0.0, pp, h, {}},
           {kPatternGeneratorsPi / 2.0, a, pp, h, 1, h, (r / 2.0) * a, h, {}}});
    // Cleared here as well as in generate, because generateForMaterial calls this function
    // directly.
    p.setDashSpacingOnAxes(false);
}

void parquet(pattern& p, double a, int32_t degrees)
{
    // Basket weave: seven strips across, seven along, each block a square.
    const double s = a / 6.0;
    std::vector<Family> families;
    // Seven lines bound six strips, so k runs through 6 to draw both edges of a block. With a = 6
    // the uprights stand at 0 to 6 and reach from height 0 to 6.
    for (int k = 0; k <= 6; ++k) {
        families.push_back({kPatternGeneratorsPi / 2.0, a, a, a, 1, k * s, 0.0, a, {}});
    }
    for (int k = 0; k <= 6; ++k) {
        // The level strips start one block higher, at a, and so fill the gaps the upright ones
        // leave.
        families.push_back({0.0, a, a, a, 1, 0.0, a + k * s, a, {}});
    }
    store(p, radiansOf(degrees), std::move(families));
}

// The angles are absolute radians. Nine dashed families draw short strokes with gaps eleven times
// as long, and four dotted ones add the grains. Angles of pi or more, or below zero, are brought
// into range by store, which moves their origins to match.
void concrete(pattern& p, double a)
{
    // Never rotated.
    store(p, 0.0,
          {{0.8726646259971648, 0.75 * a, 8.25 * a, 5.89789472 * a, 1, 0.0, 0.0, -4.12975034 * a, {}},
           {6.19591884457987, 0.6 * a, 6.6 * a, 7.3723684 * a, 1, 0.0, 0.0, 2.03781207 * a, {}},
           {1.7532076682378321, 0.6374019 * a, 7.01142112 * a, 6.9397673 * a, 1, 0.5977168 * a, -0.0522934 * a,
            5.7305871 * a, {}},
           {0.8060663523995651, 1.125 * a, 12.375 * a, 8.84684208 * a, 1, 0.0, 2.0 * a, -6.19462551 * a, {}},
           {1.6866093946402323, 0.95610288 * a, 10.517129999999999 * a, 10.40965104 * a, 1, 0.88936745 * a,
            1.86206693 * a, 8.59588071 * a, {}},
           {6.12932057098227, 0.9 * a, 9.9 * a, 11.0585526 * a, 1, 0.0, 2.0 * a, -7.74328189 * a, {}},
           {0.3665191429188092, 0.75 * a, 8.25 * a, 5.89789472 * a, 1, a, 1.5 * a, -4.12975034 * a, {}},
           {5.689773361501514, 0.6 * a, 6.6 * a, 7.3723684 * a, 1, a, 1.5 * a, 2.03781207 * a, {}},
           {1.2470621851594765, 0.6374019 * a, 7.01142112 * a, 6.9397673 * a, 1, 1.49742233 * a, 1.16448394 * a,
            -5.7305871 * a, {}},
           {0.6544984694978736, 13.22 * a, 6.625 * a, 2.567 * a, 2, 0.0, 0.0, 2.123 * a, {0.0, 6.52 / 13.22, 1.0}},
           {0.1308996938995747, 10.19 * a, 2.525 * a, 3.567 * a, 2, 0.0, 0.0, 3.123 * a, {0.0, 3.82 / 10.19, 1.0}},
           {-0.5672320068981571, 10.3 * a, 10.35 * a, 2.678 * a, 2, -2.23 * a, 0.0, 4.6234 * a,
            {0.0, 2.5 / 10.3, 1.0}},
           {-0.7417649320975901, 8.43 * a, 7.35 * a, 4.678 * a, 2, -3.23 * a, 0.0, 3.6234 * a,
            {0.0, 3.25 / 8.43, 1.0}}});
}

// Four courses, each with six joint and six butt families, 48 in all. Each course is v higher than
// the last and starts a quarter of t further left; the whole repeats every t across and every 4 v
// up.
void shingles(pattern& p, double a, double b, int32_t degrees)
{
    const double t = 6.0 * a;
    const double g = 0.1 * b;
    const double v = b + 1.5 * g;
    // Chosen so that b + jointGap = 4 v, which brings a joint back once in four courses. With b =
    // 10, g is 1, v is 11.5 and the gap is 36, and 10 + 36 = 46 = 4 * 11.5.
    const double jointGap = 3.0 * v + 1.5 * g;
    // The widths of the six shingles as parts of t. They add up to 1, and their running sums give
    // the x positions in origins, so the two must be changed together.
    const double fractions[6] = {14.0 / 55.0, 6.0 / 55.0, 2.0 / 11.0, 8.0 / 55.0, 12.0 / 55.0, 1.0 / 11.0};
    std::vector<Family> families;
    for (int k = 0; k < 4; ++k) {
        const double D = -(k / 4.0) * t;
        const double H = g + k * v;
        const double V = k * v;
        const double Z = k * v + 2.0 * g;
        // Entries 0 to 5 start the joints and 6 to 11 the butts. Butts lie at three heights, V, H
        // and Z, and each joint starts at the lower of the two butts it separates.
        const double origins[12][2] = {{D + 14.0 * t / 55.0, H}, {D + 4.0 * t / 11.0, H}, {D + 6.0 * t / 11.0, H},
                                       {D + 38.0 * t / 55.0, H}, {D + 10.0 * t / 11.0, V}, {D + t, V},
                                       {D, H},                   {D + 14.0 * t / 55.0, Z}, {D + 4.0 * t / 11.0, H},
                                       {D + 6.0 * t / 11.0, Z},  {D + 38.0 * t / 55.0, H}, {D + 10.0 * t / 11.0, V}};
        for (int j = 0; j < 12; ++j) {
            Family f{0.0, 0.0, 0.0, 0.0, 1, origins[j][0], origins[j][1], 0.0, {}};
            if (j < 6) {
                // The joints between shingles.
                f.angle = kPatternGeneratorsPi / 2.0;
                f.spacing = t;
                f.dash = b;
                f.gap = jointGap;
                // Whatever the dash gains or loses is taken from or given to the gap, so the cycle
                // stays 4 v and the joints keep in step with their courses.
                if (j == 1 || j == 4 || j == 5) {
                    f.dash = b + g;
                    f.gap = jointGap - g;
                } else if (j == 3) {
                    f.dash = b - g;
                    f.gap = jointGap + g;
                }
            } else {
                // The butts.
                const double s = fractions[j - 6];
                // Each butt family serves one course in four, hence this spacing; its dash and gap
                // add up to t.
                f.spacing = 4.0 * v;
                f.dash = t * s;
                f.gap = t * (1.0 - s);
            }
            families.push_back(std::move(f));
        }
    }
    store(p, radiansOf(degrees), std::move(families));
}

} // namespace

// Replaces the families with those of a built-in kind. Parallel lines look the same after half a
// turn, so kinds 3 to 5 take 180 degrees off a sum above 180: kind 3 at 120 degrees draws at 30.
void pattern::generate(int16_t kind, double a, double b, int32_t angle)
{
    switch (kind) {
    case 2:
        parallel(*this, a, angle);
        break;
    case 3:
        parallel(*this, a, angle + 90 > 180 ? angle - 90 : angle + 90);
        break;
    case 4:
        parallel(*this, a, angle + 135 >= 181 ? angle + 135 - 180 : angle + 135);
        break;
    case 5:
        parallel(*this, a, angle + 45 >= 181 ? angle + 45 - 180 : angle + 45);
        break;
    case 6:
        grid(*this, a, b, angle);
        break;
    case 7:
        // Subtracting 135 is adding 45 and taking off half a turn, which leaves a grid unchanged:
        // 150 gives 15.
        grid(*this, a, b, angle + 45 > 180 ? angle - 135 : angle + 45);
        break;
    case 8:
        concrete(*this, a);
        break;
    case 9:
        sand(*this, a, angle);
        break;
    case 10:
        earth(*this, 2.0 * a, angle);
        break;
    case 11:
        grass(*this, 4.0 * a, angle);
        break;
    case 12:
        parquet(*this, 4.0 * a, angle);
        break;
    case 13:
        stars(*this, a, angle);
        break;
    case 14:
        us(*this, a, b, angle);
        break;
    case 15:
        // brick spaces its joint lines at half the length it is given, so doubling makes them a
        // apart.
        brick(*this, 2.0 * a, b, angle);
        break;
    case 16:
        shingles(*this, 2.0 * a, 2.0 * b, angle);
        break;
    case 17:
        herringbone(*this, 2.0 * a, angle);
        break;
    case 18:
        octostone(*this, a, angle);
        break;
    case 19:
        hexagons(*this, a, angle);
        break;
    default:
        // An unknown kind is reported and the families stay as they were.
        reportInternalError("pattern", 484, 314009123);
        break;
    }
    // Only the simple hatches take their dash length as spacing on the axes.
    if (kind >= 8) {
        mDashSpacingOnAxes = 0;
    }
}

// Sizes are tested before a builder runs, so a false answer leaves the existing families
// untouched. As an example, at a unit of 1/16, height 36, length 128 and joint 6 give type 1
// bricks 8.375 long in courses of 2.625.
bool pattern::generateForMaterial(const matDesc& material, double scale, int32_t angle)
{
    // Dimensions are in fine units: sixteenths of an inch, or 0.1 metric.
    const double unit = scale * gFineIncrement;
    const double A = material.getUnitHeight() * unit;
    const double B = material.getStoredUnitLength() * unit;
    const double C = material.getJoint() * unit;
    const int N = material.getGrouping();
    switch (material.getMaterialType()) {
    case 1:
        if (C + B > kPatternGeneratorsDelta && A + C > kPatternGeneratorsDelta) {
            brick(*this, C + B, A + C, angle);
            return true;
        }
        return false;
    case 2:
        if (N != 0 && (A + C) / N > kPatternGeneratorsDelta) {
            parallel(*this, (A + C) / N, angle);
            return true;
        }
        return false;
    case 8:
        if (C + B > kPatternGeneratorsDelta || A + C > kPatternGeneratorsDelta) {
            grid(*this, C + B, A + C, angle);
            return true;
        }
        return false;
    case 9:
        // Unlike type 1, the length is used without the joint.
        if (B > kPatternGeneratorsDelta && A + C > kPatternGeneratorsDelta) {
            brick(*this, B, A + C, angle);
            return true;
        }
        return false;
    case 11:
        if (B > kPatternGeneratorsDelta && A + C > kPatternGeneratorsDelta) {
            shingles(*this, B, A + C, angle);
            return true;
        }
        return false;
    case 12:
        if (C + B > kPatternGeneratorsDelta && A + C > kPatternGeneratorsDelta) {
            herringbone(*this, C + B, angle);
            return true;
        }
        return false;
    case 13: {
        // An octagon's width is (1 + sqrt 2) times its side, so widening it by the joint C
        // lengthens the side by C / (1 + sqrt 2). With A = 4 and C = 1 the side becomes about
        // 4.414.
        const double size = C / (kSqrt2 + 1.0) + A;
        if (size > kPatternGeneratorsDelta) {
            octostone(*this, size, angle);
            return true;
        }
        return false;
    }
    case 14: {
        // The same for a hexagon, whose width is sqrt 3 times its side: A = 4 and C = 1 give about
        // 4.577, and the width grows from 6.928 to 7.928.
        const double size = C * 0.5 / 0.866025403 + A;
        if (size > kPatternGeneratorsDelta) {
            hexagons(*this, size, angle);
            return true;
        }
        return false;
    }
    case 15:
        if (A > kPatternGeneratorsDelta) {
            parquet(*this, A, angle);
            return true;
        }
        return false;
    case 16:
        if (A + C > kPatternGeneratorsDelta) {
            sand(*this, A + C, angle);
            return true;
        }
        return false;
    case 17:
        if (A > kPatternGeneratorsDelta) {
            earth(*this, A, angle);
            return true;
        }
        return false;
    case 18:
        if (A > kPatternGeneratorsDelta) {
            stars(*this, A, angle);
            return true;
        }
        return false;
    default:
        // Framing, sheet, gap, area, volume, concrete and flooring have no
        // texture of their own.
        return false;
    }
}
