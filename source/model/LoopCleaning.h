#pragma once
// Cleaning of closed polylines with holes (their chain of loops): every
// outline simple and of positive signed area, every hole simple and of
// negative signed area, and holes that overlap each other or the outline
// subtracted from it. Roof building runs these on the outlines it derives.
#include <memory>
#include <vector>

class polyLine;

using PolyLinePtrList = std::vector<std::shared_ptr<polyLine>>;

// Splits every loop of the polyline at its self-crossings and pinches. Pieces
// of negative signed area stay as loops (a loop that was split gives way to
// its pieces); loops and pieces of signed area 0 or more are deleted.
void cleanHoles(polyLine& polyline);

// For each polyline: cleanHoles, then it is split into simple pieces. Pieces
// of positive signed area form the new list: the polyline itself keeps its
// pointer, a new piece gets a clone of every loop of the polyline it came
// from. Pieces of signed area 0 or less are dropped.
void cleanPolylines(PolyLinePtrList& list);

// Deletes the loops whose bounds (widened by 2^-23) miss the polyline's, and
// answers whether the bounds of two remaining loops meet, or those of a
// remaining loop meet the widened bounds of an edge of the polyline: then the
// loops may overlap each other or the outline.
bool holesOverlap(polyLine& polyline);

// cleanPolylines, then every polyline with loops that may overlap is replaced
// by the polyline minus its loops. True when that changed the shape: a
// polyline gave other than one piece, or a piece with another number of
// loops than were subtracted.
bool cleanOutlines(PolyLinePtrList& list);
