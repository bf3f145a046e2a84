#pragma once
// The rules the stair handrails follow: how far a sloped molding reaches
// below its top, how many balusters stand along one tread, how the rail
// points of consecutive treads join into one rail, and which points of a
// rail lie on a straight line through their neighbours.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"

class drawingContext;
class stairSection;

// The vertical thickness of a molding of the thickness on a slope (rise
// per unit of run): the thickness over the slope's cosine, the cosine taken
// as at least 0.4 so that steep rails stay within two and a half times it.
double stairRailDrop(double thickness, double slope);

// The balusters along a rail segment of the horizontal length: one more
// than the times 4.5 nominal inches plus a baluster's width fits into it,
// evenly spaced (the spacing written). None for a segment under 0.00001.
int32_t stairBalusterCount(double length, double balusterWidth, double& spacing);

// Appends a tread's rail points to the rail: a chunk whose first point lies
// under 1.1 units from the rail's end (or under 8 nominal inches where the
// two turn) replaces the rail's last point by the midpoint of the two.
void joinStairRailChunk(std::vector<Location3>& rail, const std::vector<Location3>& chunk);

// Drops the interior points that lie on the line from the last point kept
// to the point after them (within 0.001 nominal inch, or 1 % of that line).
void removeCollinearPoints(std::vector<Location3>& points);

// Where a rising rail turns sharply (its segments meet closer to square
// than 0.707, both longer than 8 nominal inches and rising, neither steeper
// than 0.8), it runs level round the turn: the turn point moves 2 nominal
// inches back along the incoming segment and a point 4 nominal inches along
// the outgoing one follows the corner, both at the turn's height. Only
// points from first to last (indices, grown as points come in) turn so, and
// none once the rail would pass its 424 points.
void levelRailTurns(std::vector<Location3>& points, size_t first, size_t last);

// A rail as the plan shows it: a band of the rail's width along the run from
// one point to the other, drawn as its outline with the context's line.
void drawPlanRail(drawingContext& context, const Location2& from, const Location2& to, double halfWidth);

// The rail of one side of a flight over its tread next to a landing at the
// flight's end (0 start, 1 end): its end at the landing and its other end.
// Invalid for a side without a rail there.
struct LandingRailEnd {
    bool valid = false;
    int16_t side = 0;
    Location3 atLanding;
    Location3 away;
};
// The rail of the flight's side whose rail line reaches the landing nearer
// the point; invalid when that side has no rail.
LandingRailEnd nearerLandingRailEnd(const stairSection& section, int16_t sectionEnd, const Location2& point);
// Where the lines through a and b, with the unit directions u and v, cross;
// false when they run within 0.01 of parallel.
bool crossStairRailLines(const Location2& a, const Location2& u, const Location2& b, const Location2& v, Location2& at);
