/*
 * Builds size labels in a caller's buffer and draws regular polygons and circles through a
 * drawingContext. The label helpers share a running position that counts the characters written so
 * far. Both polygon routines check the number of sides first and then take their corners from
 * regularPolygonCorners, so a filled polygon and its outline match.
 */
#include "foundation/Drafting.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/drawingContext.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"

namespace {

// Also the size of the corner arrays on the stack, so the side checks must keep using it.
constexpr int kMaxPolygonSides = 64;
constexpr int kMaxCrossings = 10;

// Cuts text that does not fit and leaves room for the NUL: "12345" in an empty buffer of 4 becomes
// "123", with position 3.
void appendText(const char* text, std::span<char> buffer, int16_t& position)
{
    while (*text != '\0' && position + 1 < static_cast<int16_t>(buffer.size())) {
        buffer[position++] = *text++;
    }
    if (!buffer.empty()) {
        buffer[std::min<size_t>(size_t(position), buffer.size() - 1)] = '\0';
    }
}

// Whole feet and the inches left, as plain numbers run together.
void appendFeetInches(int inches, std::span<char> buffer, int16_t& position)
{
    // 80 inches give "6" and "8", so a door of 36 by 80 reads "3068" in mode 1 and "6830" in mode
    // 2.
    appendDecimal(inches / 12, buffer, position);
    appendDecimal(inches % 12, buffer, position);
}

} // namespace

int16_t formatSizeLabel(double width, double height, int mode, std::span<char> buffer, int16_t& length)
{
    if (mode < 1 || mode > 3) {
        mode = 1;
    }
    int16_t position = 0;
    if (!buffer.empty()) {
        buffer[0] = '\0';
    }
    if (gUseMetric != 0) {
        // formatLength is given whole subdivisions, so the size is scaled before it is rounded.
        const int w = static_cast<int>(std::lround(width * gLengthSubdivisions));
        const int h = static_cast<int>(std::lround(height * gLengthSubdivisions));
        const int first = mode == 2 ? h : w;
        const int second = mode == 2 ? w : h;
        appendText(formatLength(first), buffer, position);
        if (mode != 3) {
            appendText("x", buffer, position);
            appendText(formatLength(second), buffer, position);
        }
    } else {
        const int w = static_cast<int>(std::lround(width));
        const int h = static_cast<int>(std::lround(height));
        appendFeetInches(mode == 2 ? h : w, buffer, position);
        if (mode != 3) {
            appendFeetInches(mode == 2 ? w : h, buffer, position);
        }
    }
    length = position;
    return position;
}

std::string formatSizeLabel(double width, double height, int mode)
{
    char buffer[64];
    int16_t length = 0;
    formatSizeLabel(width, height, mode, buffer, length);
    return std::string(buffer, size_t(length));
}

// Needs at least 3 sides and room for that many corners in out; the callers check this. The frame
// points at the middle of the first side. With centre (0, 0), direction (1, 0), length 10 and 4
// sides, the corner radius is 14.14 and the corners are (10, 10), (10, -10), (-10, -10) and (-10,
// 10).
void regularPolygonCorners(const Location2& centre, const pvector& frame, int sides, Location2* out)
{
    const double r = frame.getLength();
    const Vector2& d = frame.getVector();
    const double step = 2.0 * M_PI / sides;
    // The corners lie on the circle through the ends of the sides.
    const double cornerRadius = r / std::cos(M_PI / sides);
    const double start = std::atan2(d.dy, d.dx) + M_PI / sides;
    for (int i = 0; i < sides; ++i) {
        const double a = start - step * i;
        out[i] = Location2(centre.x + cornerRadius * std::cos(a), centre.y + cornerRadius * std::sin(a));
    }
}

void fillRegularPolygon(drawingContext& context, const Location2& centre, const pvector& frame, int sides)
{
    host::Device* device = context.getHDC();
    if (device == nullptr || sides < 3 || sides > kMaxPolygonSides) {
        return;
    }
    Location2 corners[kMaxPolygonSides];
    regularPolygonCorners(centre, frame, sides, corners);
    std::vector<host::DevPoint> points(static_cast<size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        const Location2 p = context.planToDevice(corners[i]);
        points[size_t(i)] = {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))};
    }
    // A named object, so that it lasts until after the polygon call; a temporary would end before
    // it.
    const drawingContext::nullPenSelector pen(context);
    device->polygon(points.data(), sides);
}

void drawRegularPolygon(drawingContext& context, const Location2& centre, const pvector& frame, int sides,
                        const pvector* line)
{
    if (sides < 3 || sides > kMaxPolygonSides) {
        return;
    }
    Location2 corners[kMaxPolygonSides];
    regularPolygonCorners(centre, frame, sides, corners);
    const double halfSide = frame.getLength() * std::tan(M_PI / sides);
    std::vector<Location2> kept;
    for (int i = 0; i < sides; ++i) {
        const Location2& a = corners[i];
        const Location2& b = corners[(i + 1) % sides];
        context.drawLine(a, b);
        // The side is already drawn here, so this and the later skips only drop a crossing.
        if (line == nullptr || kept.size() >= size_t(kMaxCrossings)) {
            continue;
        }
        // Where the side's carrier crosses the line.
        const Vector2& ld = line->getVector();
        const Location2& lp = line->getStart();
        const double sx = b.x - a.x;
        const double sy = b.y - a.y;
        const double denominator = sx * ld.dy - sy * ld.dx;
        // A side parallel to the line, or one of no length, has no single crossing and would
        // divide by about zero.
        if (std::fabs(denominator) < 1e-12) {
            continue;
        }
        // The fraction of the way from a to b. For the square above and a horizontal line through
        // its centre, the first side gives 0.5 and the hit (10, 0), the third gives (-10, 0), and
        // the other two are parallel. Only the line's start and direction count, not its length.
        const double t = ((lp.x - a.x) * ld.dy - (lp.y - a.y) * ld.dx) / denominator;
        const Location2 hit(a.x + sx * t, a.y + sy * t);
        const double sideLength = std::hypot(sx, sy);
        const double along = t * sideLength;
        // The small tolerance keeps a hit on a corner from being lost to rounding on both of its
        // sides.
        if (along < -0.001 || along > sideLength + 0.001) {
            continue;
        }
        // A line through a corner hits both sides that meet there. The second hit is dropped, or
        // kept[0] and kept[1] could be the same corner and the segment would vanish.
        if (!kept.empty() &&
            std::fabs(hit.x - kept.back().x) + std::fabs(hit.y - kept.back().y) <= 0.1 * halfSide) {
            continue;
        }
        kept.push_back(hit);
    }
    if (kept.size() >= 2) {
        context.drawLine(kept[0], kept[1]);
    }
}

void drawLabelCircle(drawingContext& context, const Location2& centre, double radius)
{
    // Takes over the context's layer and line weight but sets black, and must live until the
    // circle is drawn.
    const drawingContext::layerSelector pen(context, context.getCurrentLayer(), context.getLineWeight(), 0,
                                            rgbColor(0, 0, 0));
    circleRecord circle;
    circle.centre = centre;
    circle.radius = radius;
    circle.fillStyle = 0;
    circle.fillColor = rgbColor(0, 0, 0);
    circle.spacing = 40;
    circle.angle = 0;
    context.drawCircle(circle);
}
