#pragma once
// Sections made one per super room rarely meet exactly: before they are
// built, edges of different sections along one line are moved onto it,
// zero-length edges are turned the right way, and facing edges of
// different roof groups are closed up.
#include <cstdint>

class pvector;
class roofMaster;
class roofSec;

// Both ends of edge i of the section move onto the line along the edges
// before and after it, each by at most the tolerance: false when one
// cannot (no neighbour, parallel, too far). With apply the edge and its
// neighbours' touching ends are moved.
bool moveSectionEdgeOntoLine(roofSec& section, int32_t i, const pvector& line, double tolerance, bool apply);
// Parallel edges of the two sections running the same way and overlapping
// by a fifth of the shorter one, no more than the tolerance apart, move onto
// one line: the longer one's when it is much longer and covers the shorter,
// else the line midway. A short edge of the lower section lying along such
// an edge becomes vertical.
void matchEdgePair(roofSec& a, roofSec& b, double tolerance);
// matchEdgePair over every pair of the master's sections, earlier first.
void matchSectionEdges(roofMaster& master, double tolerance);
// A zero-length edge between a bearing and a non-bearing neighbour that
// point the same way points away from the bearing side.
void fixZeroLengthEdges(roofMaster& master);
// Bearing edges of sections of different roof groups that face each other
// across a gap of up to 24 units: the shorter moves onto the longer's line
// and no longer bears.
void alignFacingEdgesOfGroups(roofMaster& master);
