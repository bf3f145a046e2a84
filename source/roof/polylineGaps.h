#pragma once
// Separating a closed polyline at two gaps in its outline, and joining a
// hole into its outline through two gaps: the edges named are the ones
// before each gap.
class Line;
class polyLine;

// The edges after gap1 up to gap2 move into a new polyline of the same
// class; both are closed across the gaps, and the holes the new one contains
// move to it. Null when the edges are not of one closed polyline, or when one
// of the two would be left without area (the old one then keeps all).
polyLine* splitPolylineAtGaps(Line* gap1, Line* gap2);

// gap1 and gap2 belong to an outline and one of its holes (either way
// round): the hole's edges go into the outline through the gaps, with
// connecting lines where the ends do not meet, and the emptied hole is
// deleted.
void joinHoleThroughGaps(Line* gap1, Line* gap2);

// Where the end of an edge and the start of the next lie more than 1e-10
// apart, both edges are trimmed or extended to the crossing of their lines
// or circles (arcs move along their circles) when it lies near both ends
// (within three times the gap). Answers whether anything changed.
bool joinEdgeGaps(polyLine& polyline);

// Where the end of a straight edge and the start of the next lie more than
// 1e-10 apart and the crossing of their lines lies within three gaps of
// both ends, inside both edges, both ends move to the crossing. Answers
// whether anything moved.
bool closeCornerGaps(polyLine& polyline);
