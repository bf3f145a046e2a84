/*
 * Finds expected things in a screenshot by comparing pixels, without any state kept between calls.
 * The text finders render the label with Pango and Cairo into a small coverage map, then slide
 * that map over the search area in bestMatch; they differ in font, rendering mode and the clear
 * margins asked beside the text. The line finders collect pixels that pass nearColour and reduce
 * them to a segment through fitSegment, while the others count such pixels or box them. The loops
 * over a given area first clip it to the screenshot, so an area may reach past the screen or be
 * empty.
 */
#include "road/ScreenChecks.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/OverlayWindow.h"
#include "draw/doubleBufferContext.h"

namespace road {

namespace {

// Brightness as the plain mean of the three channels, 0 to 255, rounded down; the top byte is
// ignored. For example 0xFF8000 gives (255 + 128 + 0) / 3 = 127.
int grey(uint32_t pixel)
{
    return static_cast<int>(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
}

// The coverage of each pixel of a text, 0..1, with a free pixel around it.
struct Glyphs {
    int width = 0;
    int height = 0;
    // Stored row by row, so pixel (x, y) is at y * width + x. The entries of solid are the same
    // indices; bestMatch gets the column back with % width and the row with / width.
    std::vector<float> alpha;
    // The pixels that the glyphs cover fully: the first ones compared.
    std::vector<int> solid;
};

// Renders the label as the toolkit does: the desktop's sans font at 10
// points (or the font described) on 96 dots per inch, grey antialiasing,
// full hinting; or, plain, as the program's own small texts are drawn:
// neither antialiased nor hinted.
Glyphs renderLabel(const std::string& text, bool underlineMnemonic, const char* fontDescription = "Sans 10",
                   bool plainText = false)
{
    // Both forms are built in one pass: plain without the mnemonic marks, markup with '_' before
    // the mnemonic letter and the markup characters escaped. "&Save_as" gives "Save_as" and
    // "_Save__as".
    std::string plain;
    std::string markup;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A single "&" before another character only marks the mnemonic and is not drawn itself. A
        // "&" that ends the text fails this test and is drawn as a literal one.
        if (c == '&' && i + 1 < text.size() && text[i + 1] != '&') {
            markup += '_';
            continue;
        }
        // Steps over the second half of "&&", so that "A && B" shows one ampersand.
        if (c == '&') {
            ++i;
        }
        plain += c;
        switch (c) {
        case '<':
            markup += "&lt;";
            break;
        case '>':
            markup += "&gt;";
            break;
        case '&':
            markup += "&amp;";
            break;
        // '_' is the accelerator marker given to Pango below, and a doubled marker is how a
        // literal underscore gets through.
        case '_':
            markup += "__";
            break;
        default:
            markup += c;
        }
    }
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, plainText ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, plainText ? CAIRO_HINT_STYLE_NONE : CAIRO_HINT_STYLE_FULL);
    if (plainText) {
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    }
    PangoFontDescription* font = pango_font_description_from_string(fontDescription);
    // Used once to measure and once to draw: both layouts must be set up alike, or the measured
    // box would not fit the drawn glyphs. The caller owns the returned layout and has to unref it.
    auto layoutOn = [&](cairo_t* cr) {
        cairo_set_font_options(cr, options);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        // Sizes in points depend on this: 10 points become 10 * 96 / 72 = 13.3 pixels. Sizes given
        // in px in the font description do not.
        pango_cairo_context_set_resolution(pango_layout_get_context(layout), 96);
        pango_layout_set_font_description(layout, font);
        if (underlineMnemonic) {
            pango_layout_set_markup_with_accel(layout, markup.c_str(), -1, '_', nullptr);
        } else {
            pango_layout_set_text(layout, plain.c_str(), -1);
        }
        if (plainText) {
            // The program sets its texts a glyph at a time: no pair kerning.
            PangoAttrList* attributes = pango_attr_list_new();
            // The list takes over the attribute, and the layout keeps its own reference to the
            // list, so only the list is released here.
            pango_attr_list_insert(attributes, pango_attr_font_features_new("kern 0"));
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
        }
        return layout;
    };
    // The size of the real surface is known only after the text is laid out, so a one-pixel
    // surface serves for measuring.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* probeContext = cairo_create(probe);
    PangoLayout* measured = layoutOn(probeContext);
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_pixel_extents(measured, &ink, &logical);
    g_object_unref(measured);
    cairo_destroy(probeContext);
    cairo_surface_destroy(probe);

    Glyphs glyphs;
    // One free pixel on each side of the ink: ink of 40 by 10 gives a map of 42 by 12. An empty
    // text gives 2 by 2 with no solid pixel, which bestMatch answers with no match.
    glyphs.width = std::max(ink.width, 0) + 2;
    glyphs.height = std::max(ink.height, 0) + 2;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, glyphs.width, glyphs.height);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = layoutOn(cr);
    // The ink seldom starts at the layout's origin, so the origin is shifted to put the ink's top
    // left pixel at (1, 1). With ink.x = 1 and ink.y = 4 the text is drawn from (0, -3).
    cairo_move_to(cr, 1 - ink.x, 1 - ink.y);
    pango_cairo_show_layout(cr, layout);
    // Cairo requires the flush before the surface's memory is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows in the surface may be padded, so they are stepped by stride, while alpha is packed by
    // width.
    const int stride = cairo_image_surface_get_stride(surface);
    glyphs.alpha.resize(static_cast<size_t>(glyphs.width) * glyphs.height);
    for (int y = 0; y < glyphs.height; ++y) {
        for (int x = 0; x < glyphs.width; ++x) {
            const float a = data[y * stride + x] / 255.0f;
            glyphs.alpha[static_cast<size_t>(y) * glyphs.width + x] = a;
            // Keeps bytes from 230 up, as 229 / 255 is just below 0.9.
            if (a > 0.9f) {
                glyphs.solid.push_back(y * glyphs.width + x);
            }
        }
    }
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    pango_font_description_free(font);
    cairo_font_options_destroy(options);
    return glyphs;
}

// The clear background a whole label needs on its left and on its right.
struct LabelMargins {
    // A margin of 0 switches the check off for that side.
    int left = 5;
    int right = 5;
};

// Tries each position of the glyph map inside the area, cheapest test first: the two corners, the
// solid pixels, the full difference, then the margins. The text must be darker than its
// background; light text on dark is not found. An accepted match lowers the limit for later
// positions, and since an equal mismatch is also accepted, the last of several equal matches in
// reading order is returned.
std::optional<TextMatch> bestMatch(const Screenshot& shot, const Glyphs& glyphs, const Rect& area, double tolerance,
                                   LabelMargins margins = {})
{
    std::optional<TextMatch> best;
    if (glyphs.solid.empty()) {
        return best;
    }
    // The summed coverage scales the allowed difference to the amount of ink: with a total of 200
    // and a tolerance of 0.03 the differences may add up to 6. It is above zero here, because a
    // solid pixel exists.
    double total = 0;
    for (float a : glyphs.alpha) {
        total += a;
    }
    // The last positions at which the map still fits, inclusive: an area ending at 300 and a map
    // 42 wide give 258, which covers 258 to 299. If the map does not fit, the loops do not run.
    const int right = std::min(area.right, shot.width) - glyphs.width;
    const int bottom = std::min(area.bottom, shot.height) - glyphs.height;
    for (int y = std::max(area.top, 0); y <= bottom; ++y) {
        for (int x = std::max(area.left, 0); x <= right; ++x) {
            // The free corner pixels are the background of the label.
            const int background = grey(shot.at(x, y));
            // (Buttons shade their face a little from top to bottom.)
            if (std::abs(grey(shot.at(x + glyphs.width - 1, y + glyphs.height - 1)) - background) > 8) {
                continue;
            }
            int darkest = background;
            uint32_t ink = shot.at(x, y);
            bool solid = true;
            for (int index : glyphs.solid) {
                const uint32_t pixel = shot.at(x + index % glyphs.width, y + index / glyphs.width);
                const int g = grey(pixel);
                // On a background of 240 each solid pixel must be 200 or darker. This rejects most
                // places early and also keeps range at 40 or more, so the division below never has
                // a zero divisor.
                if (g > background - 40) {
                    solid = false;
                    break;
                }
                if (g < darkest) {
                    darkest = g;
                    ink = pixel;
                }
            }
            if (!solid) {
                continue;
            }
            // Until something is found the caller's tolerance applies, afterwards the mismatch of
            // the best match so far.
            const double limit = (best ? best->mismatch : tolerance) * total;
            const double range = background - darkest;
            double difference = 0;
            for (int j = 0; j < glyphs.height && difference <= limit; ++j) {
                for (int i = 0; i < glyphs.width; ++i) {
                    // Turns brightness back into coverage, so the text's own colour does not
                    // matter: with background 240 and darkest 40, a pixel of 140 counts as 100 /
                    // 200 = 0.5. Pixels lighter than the background are clamped to 0.
                    const double seen = std::clamp((background - grey(shot.at(x + i, y + j))) / range, 0.0, 1.0);
                    difference += std::fabs(seen - glyphs.alpha[static_cast<size_t>(j) * glyphs.width + i]);
                }
            }
            if (difference > limit) {
                continue;
            }
            // A whole label: the background goes on for a few pixels on either
            // side (as far as the margins ask).
            bool alone = true;
            // Columns beyond the screen's edge count as clear, so a label at the very edge can
            // still be found. The row needs no check, as the map lies inside the shot.
            const auto clear = [&](int side, int row) {
                return side < 0 || side >= shot.width || std::abs(grey(shot.at(side, row)) - background) <= 30;
            };
            // Counting starts one pixel outside the map, whose own free border was already
            // compared as part of the difference.
            for (int j = 0; j < glyphs.height && alone; ++j) {
                for (int i = 1; i <= margins.left && alone; ++i) {
                    alone = clear(x - i, y + j);
                }
                for (int i = 1; i <= margins.right && alone; ++i) {
                    alone = clear(x + glyphs.width - 1 + i, y + j);
                }
            }
            if (!alone) {
                continue;
            }
            // The position and size are those of the map with its free border, so the ink itself
            // starts at (x + 1, y + 1).
            best = TextMatch{x, y, glyphs.width, glyphs.height, difference / total, ink};
        }
    }
    return best;
}

// Projects the point onto the line and clamps the foot to the segment's ends. For the segment (0,
// 0) to (10, 0) and the point (13, 4), t is 1.3, clamped to 1, and the distance is 5. A segment of
// no length is measured as a point.
double distanceToSegment(Point p, const Segment& s)
{
    const double dx = s.to.x - s.from.x;
    const double dy = s.to.y - s.from.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - s.from.x) * dx + (p.y - s.from.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (s.from.x + t * dx), p.y - (s.from.y + t * dy));
}

} // namespace

// "&" is still read as a mnemonic mark here, though never shown underlined, so a literal ampersand
// in a cell has to be passed as "&&".
std::optional<TextMatch> findTextInFont(const Screenshot& shot, const std::string& text, const std::string& font,
                                        const Rect& area, double tolerance)
{
    // A cell's text starts just right of the grid's line.
    return bestMatch(shot, renderLabel(text, false, font.c_str()), area, tolerance, {0, 5});
}

std::optional<TextMatch> findPlainText(const Screenshot& shot, const std::string& text, const std::string& font,
                                       const Rect& area, double tolerance)
{
    // The label of a thumbnail may fill its cell: one clear pixel is asked
    // on either side.
    return bestMatch(shot, renderLabel(text, false, font.c_str(), true), area, tolerance, {1, 1});
}

// Searches with the plain rendering and, if the text holds a "&", again with the underlined one.
// The smaller mismatch wins, the plain one on a tie.
std::optional<TextMatch> findText(const Screenshot& shot, const std::string& text, const Rect& area, double tolerance)
{
    std::optional<TextMatch> found = bestMatch(shot, renderLabel(text, false), area, tolerance);
    if (text.find('&') != std::string::npos) {
        std::optional<TextMatch> underlined = bestMatch(shot, renderLabel(text, true), area, tolerance);
        if (underlined && (!found || underlined->mismatch < found->mismatch)) {
            found = underlined;
        }
    }
    return found;
}

std::optional<TextMatch> findMarkedLabel(const Screenshot& shot, const std::string& text, const Rect& area,
                                         double tolerance)
{
    return bestMatch(shot, renderLabel(text, false), area, tolerance, {0, 5});
}

// With both margins 0 only the one-pixel border of the rendered map still asks for background
// around the text, and only as part of the mismatch.
std::optional<TextMatch> findCloseLabel(const Screenshot& shot, const std::string& text, const Rect& area,
                                        double tolerance)
{
    std::optional<TextMatch> found = bestMatch(shot, renderLabel(text, false), area, tolerance, {0, 0});
    if (text.find('&') != std::string::npos) {
        std::optional<TextMatch> underlined = bestMatch(shot, renderLabel(text, true), area, tolerance, {0, 0});
        if (underlined && (!found || underlined->mismatch < found->mismatch)) {
            found = underlined;
        }
    }
    return found;
}

// The opacity is computed in whole numbers: 80 * 255 / 100 = 204.
uint32_t overlayColour(uint32_t drawn, uint32_t under, uint32_t background)
{
    // "Overlay Transparency" is 20 % unless it is changed.
    constexpr uint32_t kOpacity = (100 - 20) * 255 / 100;
    return blendLayeredPixel(layeredPixel(drawn, overlayKeyColour(background), background, kOpacity), under);
}

// Not-xor with white leaves the key colour as it is, and with black inverts it. The mask drops the
// top byte, which the complement would otherwise set.
uint32_t feedbackColour(uint32_t drawn, uint32_t under, uint32_t background)
{
    // Drawn by not-xor into the overlay, whose empty pixels hold its key colour.
    return overlayColour(~(drawn ^ overlayKeyColour(background)) & 0xFFFFFFu, under, background);
}

// The tolerance covers the three channels together and is inclusive: against black, 0x1E1E1E
// differs by 3 * 30 = 90 and passes the default, 0x1F1F1F with 93 does not. The channels are cast
// to int before subtracting, since an unsigned difference would wrap around.
bool nearColour(uint32_t pixel, uint32_t colour, int tolerance)
{
    int sum = 0;
    for (int shift : {16, 8, 0}) {
        sum += std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF));
    }
    return sum <= tolerance;
}

// Walks the segment in steps of one pixel and looks for the colour in a square around each sample,
// 5 by 5 for a reach of 2. A length of 100 with a trim of 14 gives the samples 14 to 86, which is
// 73. Samples off the screen count as misses.
double coverage(const Screenshot& shot, const Segment& segment, uint32_t colour, int reach, double trim)
{
    const double length = std::hypot(segment.to.x - segment.from.x, segment.to.y - segment.from.y);
    // A segment with nothing left between its trimmed ends counts as not covered. This also stops
    // a zero length before the divisions below.
    if (length <= 2 * trim) {
        return 0;
    }
    int samples = 0;
    int hits = 0;
    for (double d = trim; d <= length - trim; d += 1.0) {
        const double x = segment.from.x + (segment.to.x - segment.from.x) * d / length;
        const double y = segment.from.y + (segment.to.y - segment.from.y) * d / length;
        ++samples;
        bool hit = false;
        for (int j = -reach; j <= reach && !hit; ++j) {
            for (int i = -reach; i <= reach && !hit; ++i) {
                const int px = static_cast<int>(std::lround(x)) + i;
                const int py = static_cast<int>(std::lround(y)) + j;
                hit = shot.contains(px, py) && nearColour(shot.at(px, py), colour);
            }
        }
        hits += hit ? 1 : 0;
    }
    return samples > 0 ? static_cast<double>(hits) / samples : 0;
}

int strayPixels(const Screenshot& shot, const Rect& area, uint32_t background, const std::vector<Allowed>& allowed)
{
    int count = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, shot.height); ++y) {
        for (int x = std::max(area.left, 0); x < std::min(area.right, shot.width); ++x) {
            // The comparison is exact, unlike nearColour: even a slightly different shade, such as
            // the soft edge of a line, has to lie in an allowed part.
            if (shot.at(x, y) == background) {
                continue;
            }
            const Point p{static_cast<double>(x), static_cast<double>(y)};
            const bool explained = std::any_of(allowed.begin(), allowed.end(),
                                               [&](const Allowed& a) { return distanceToSegment(p, a.segment) <= a.reach; });
            count += explained ? 0 : 1;
        }
    }
    return count;
}

// The centre is rounded to a pixel first, then a square of the rounded-up radius is scanned and
// cut to the circle. A radius of 1.5 scans 5 by 5 pixels and keeps 9, as 1 + 1 <= 2.25 but 4 is
// not.
int pixelsNear(const Screenshot& shot, Point centre, double radius, uint32_t colour)
{
    int count = 0;
    const int r = static_cast<int>(std::ceil(radius));
    for (int j = -r; j <= r; ++j) {
        for (int i = -r; i <= r; ++i) {
            const int x = static_cast<int>(std::lround(centre.x)) + i;
            const int y = static_cast<int>(std::lround(centre.y)) + j;
            if (i * i + j * j <= radius * radius && shot.contains(x, y) && nearColour(shot.at(x, y), colour)) {
                ++count;
            }
        }
    }
    return count;
}

std::optional<Rect> inkBox(const Screenshot& shot, const Rect& area, uint32_t colour)
{
    std::optional<Rect> box;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, shot.height); ++y) {
        for (int x = std::max(area.left, 0); x < std::min(area.right, shot.width); ++x) {
            if (!nearColour(shot.at(x, y), colour)) {
                continue;
            }
            // The first pixel found starts the box, with right and bottom one past it: a lone
            // pixel at (5, 7) gives 5, 7, 6, 8.
            if (!box) {
                box = Rect{x, y, x + 1, y + 1};
            }
            box->left = std::min(box->left, x);
            box->top = std::min(box->top, y);
            box->right = std::max(box->right, x + 1);
            box->bottom = std::max(box->bottom, y + 1);
        }
    }
    return box;
}

namespace {

// The segment along the main direction of the points, ends at the extremes.
Segment fitSegment(const std::vector<Point>& points)
{
    // The points must not be empty, because the mean divides by their number. lineNear ensures
    // this with its minimum of 30, newLine only if its count is at least 1.
    Point mean;
    for (const Point& p : points) {
        mean.x += p.x;
        mean.y += p.y;
    }
    mean.x /= static_cast<double>(points.size());
    mean.y /= static_cast<double>(points.size());
    double xx = 0;
    double xy = 0;
    double yy = 0;
    for (const Point& p : points) {
        xx += (p.x - mean.x) * (p.x - mean.x);
        xy += (p.x - mean.x) * (p.y - mean.y);
        yy += (p.y - mean.y) * (p.y - mean.y);
    }
    // The direction of greatest spread, which works for upright lines too, where a fitted slope
    // would fail. For (0, 0) and (10, 10) the sums are all 50, so the angle is half of atan2(100,
    // 0), that is 45 degrees.
    const double angle = 0.5 * std::atan2(2 * xy, xx - yy);
    const double ux = std::cos(angle);
    const double uy = std::sin(angle);
    // Starting at 0 is right because 0 is the mean's own place along the direction, and the
    // extremes lie on either side of it.
    double low = 0;
    double high = 0;
    for (const Point& p : points) {
        const double t = (p.x - mean.x) * ux + (p.y - mean.y) * uy;
        low = std::min(low, t);
        high = std::max(high, t);
    }
    return Segment{{mean.x + low * ux, mean.y + low * uy}, {mean.x + high * ux, mean.y + high * uy}};
}

} // namespace

// A pixel outside the before shot counts as not having had the colour. Every new pixel of the
// colour in the area enters the fit, so another new mark there would shift the ends; the area
// should hold only the line.
std::optional<Segment> newLine(const Screenshot& before, const Screenshot& after, const Rect& area, uint32_t colour,
                               int count, int tolerance)
{
    std::vector<Point> points;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, after.height); ++y) {
        for (int x = std::max(area.left, 0); x < std::min(area.right, after.width); ++x) {
            if (nearColour(after.at(x, y), colour, tolerance) &&
                !(before.contains(x, y) && nearColour(before.at(x, y), colour, tolerance))) {
                points.push_back({static_cast<double>(x), static_cast<double>(y)});
            }
        }
    }
    if (static_cast<int>(points.size()) < count) {
        return std::nullopt;
    }
    return fitSegment(points);
}

// Scans only the expected segment's bounding box grown by reach, then keeps the pixels truly
// within reach of the segment. The ends come from the pixels found, not from the expected segment,
// but cannot lie much more than reach beyond it.
std::optional<Segment> lineNear(const Screenshot& shot, const Segment& expected, const Rect& area, uint32_t colour,
                                double reach)
{
    std::vector<Point> points;
    const int left = static_cast<int>(std::floor(std::min(expected.from.x, expected.to.x) - reach));
    const int right = static_cast<int>(std::ceil(std::max(expected.from.x, expected.to.x) + reach));
    const int top = static_cast<int>(std::floor(std::min(expected.from.y, expected.to.y) - reach));
    const int bottom = static_cast<int>(std::ceil(std::max(expected.from.y, expected.to.y) + reach));
    // The bounds are inclusive here, hence the - 1 on the exclusive right and bottom of the area
    // and on the shot's size.
    for (int y = std::max({top, area.top, 0}); y <= std::min({bottom, area.bottom - 1, shot.height - 1}); ++y) {
        for (int x = std::max({left, area.left, 0}); x <= std::min({right, area.right - 1, shot.width - 1}); ++x) {
            const Point p{static_cast<double>(x), static_cast<double>(y)};
            if (nearColour(shot.at(x, y), colour) && distanceToSegment(p, expected) <= reach) {
                points.push_back(p);
            }
        }
    }
    if (points.size() < 30) {
        return std::nullopt;
    }
    return fitSegment(points);
}

// The order of the ends must not matter, since fitSegment orders them by its angle and not by how
// the line was drawn. Each end needs its own partner, so two ends near the same point do not pass.
bool sameSegment(const Segment& a, const Segment& b, double tolerance)
{
    auto near = [&](Point p, Point q) { return std::hypot(p.x - q.x, p.y - q.y) <= tolerance; };
    return (near(a.from, b.from) && near(a.to, b.to)) || (near(a.from, b.to) && near(a.to, b.from));
}

// The point must lie inside the shot, as its colour is read unchecked. The four scans run only
// along its row and column and stop at the first pixel of another colour, so a mark on either line
// shortens the box, while marks elsewhere inside go unnoticed.
Rect uniformAreaAround(const Screenshot& shot, int x, int y)
{
    const uint32_t colour = shot.at(x, y);
    Rect box{x, y, x + 1, y + 1};
    while (box.left > 0 && shot.at(box.left - 1, y) == colour) {
        --box.left;
    }
    while (box.right < shot.width && shot.at(box.right, y) == colour) {
        ++box.right;
    }
    while (box.top > 0 && shot.at(x, box.top - 1) == colour) {
        --box.top;
    }
    while (box.bottom < shot.height && shot.at(x, box.bottom) == colour) {
        ++box.bottom;
    }
    return box;
}

bool tabShows(const Screenshot& shot, const Box& canvas, const std::string& text)
{
    // The strip is the 45 rows above the canvas across the whole screen: a canvas top of 100 gives
    // rows 55 to 99. Nearer the screen's top it is cut at row 0.
    const Rect strip{0, std::max(canvas.top - 45, 0), shot.width, canvas.top};
    return findText(shot, text, strip).has_value();
}

} // namespace road
