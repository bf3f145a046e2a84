#pragma once
// What a person reads off the screen, read off a screenshot: texts drawn by
// the toolkit in the desktop's font, lines of a colour along a segment, and
// pixels that differ from the window's background.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "road/RoadSession.h"

namespace road {

// A box of screen pixels, left and top inclusive, right and bottom exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct TextMatch {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Mean difference of the coverage from the expected glyphs, 0 for a
    // perfect match.
    double mismatch = 1;
    // The darkest pixel of the glyphs, 0x00RRGGBB.
    uint32_t ink = 0;
};

// Where the text is shown inside the box, drawn as the toolkit draws labels
// ("Sans 10"); "&" marks a mnemonic, which may be shown underlined or not.
// Only a whole label is found: nothing else is drawn right beside it.
std::optional<TextMatch> findText(const Screenshot& shot, const std::string& text, const Rect& area,
                                  double tolerance = 0.03);
// The same for text drawn in the font the pango description names ("Liberation
// Sans 14px"), with something drawn just left of it as findMarkedLabel
// allows: the text of a cell of the program's own grids.
std::optional<TextMatch> findTextInFont(const Screenshot& shot, const std::string& text, const std::string& font,
                                        const Rect& area, double tolerance = 0.03);
// The same for the program's own small texts (a library thumbnail's label),
// drawn neither antialiased nor hinted in the font described ("Liberation
// Sans 15px").
std::optional<TextMatch> findPlainText(const Screenshot& shot, const std::string& text, const std::string& font,
                                       const Rect& area, double tolerance = 0.03);
// A label with something drawn just left of it (a check box's or radio
// button's mark, the border of a list): the text as findText finds it.
std::optional<TextMatch> findMarkedLabel(const Screenshot& shot, const std::string& text, const Rect& area,
                                         double tolerance = 0.03);
// A label with anything right beside it on either side (a tree's branch
// line, a group box's border or the line its title interrupts, a field),
// where findText asks five clear pixels: the text may also be part of a
// longer one.
std::optional<TextMatch> findCloseLabel(const Screenshot& shot, const std::string& text, const Rect& area,
                                        double tolerance = 0.03);

struct Point {
    double x = 0;
    double y = 0;
};

struct Segment {
    Point from;
    Point to;
};

// What the screen shows of edit feedback drawn by not-xor in the colour
// (rubber bands, marquees, the selection) over a pixel of the plan: the edit
// overlay over a plan of the background colour, at its default transparency.
uint32_t feedbackColour(uint32_t drawn, uint32_t under, uint32_t background = 0xFFFFFF);
// What the screen shows of a pixel drawn in the colour itself (the
// cross-hair) in the edit overlay over a pixel of the plan.
uint32_t overlayColour(uint32_t drawn, uint32_t under, uint32_t background = 0xFFFFFF);

// Whether the pixel is within a small distance of the colour.
bool nearColour(uint32_t pixel, uint32_t colour, int tolerance = 90);

// The share of points along the segment, its ends left out by trim pixels,
// that have a pixel of the colour within reach pixels.
double coverage(const Screenshot& shot, const Segment& segment, uint32_t colour, int reach = 2, double trim = 14);

// A part of the screen where something may be drawn: the pixels within
// reach of the segment (a point when both ends are the same).
struct Allowed {
    Segment segment;
    double reach = 2;
};

// The pixels of the box that are not the background and lie in none of the
// allowed parts.
int strayPixels(const Screenshot& shot, const Rect& area, uint32_t background, const std::vector<Allowed>& allowed);

// The pixels of the colour within radius of the point.
int pixelsNear(const Screenshot& shot, Point centre, double radius, uint32_t colour);

// The smallest box holding every pixel of the colour inside the area; nullopt
// when there is none.
std::optional<Rect> inkBox(const Screenshot& shot, const Rect& area, uint32_t colour);

// The line that pixels of the colour shown in after and not in before form
// inside the area: its ends are the farthest of those pixels along their
// main direction. nullopt when fewer than count such pixels exist. A pixel
// is of the colour within the tolerance (as nearColour takes it).
std::optional<Segment> newLine(const Screenshot& before, const Screenshot& after, const Rect& area, uint32_t colour,
                               int count = 30, int tolerance = 90);

// The line that the pixels of the colour within reach of an expected
// segment form (ends as newLine finds them); nullopt when fewer than 30.
std::optional<Segment> lineNear(const Screenshot& shot, const Segment& expected, const Rect& area, uint32_t colour,
                                double reach);

// Whether two segments have the same ends within the tolerance, in either direction.
bool sameSegment(const Segment& a, const Segment& b, double tolerance);

// The largest box around the point whose rows and columns through the point
// have the point's colour: the plan window's canvas around a point inside it.
Rect uniformAreaAround(const Screenshot& shot, int x, int y);

// Whether a label of the tab strip just above the plan canvas reads the text.
bool tabShows(const Screenshot& shot, const Box& canvas, const std::string& text);

} // namespace road
