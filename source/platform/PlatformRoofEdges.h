#pragma once
// Platform edges under the roof planes that come down through a platform:
// how deep a plane cuts in along an edge, the flat run of roof on an edge,
// and the splits where that depth steps.
#include <cstdint>

class Document;
class Line;
class WallHeightSegment;
class platForm;

// How far the segment's roof plane lies below the top of the edge's
// platform, in length steps (sixteenths of an inch), half a step up rounded,
// at a point of the segment: where 0 at min(distance, half the segment) from
// its start, 1 as far back from its end, any other value its middle. 0 when
// the plane lies above, for a segment without plane or an edge of no
// platform; a depth beyond the 16-bit range is reported and clamped.
int16_t roofCutDepth(const Line& edge, const WallHeightSegment& segment, int where, double distance);

// Whether the edge's roof segments hold a flat run over more than a fifth of
// the edge's length; index takes the run's middle segment (without a run, the
// last flat segment, or -1).
bool findRoofRunOnEdge(const Line& edge, double length, int32_t& index);

// Every edge of the platform and its holes is split where the depth of the
// roof cutting into it steps by an inch or more (more than 4 in from the
// edge's ends).
void splitPlatformEdgesAtRoofSteps(platForm& platform, Document& document);
