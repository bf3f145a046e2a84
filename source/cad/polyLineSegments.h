#pragma once
// Arcs turned into straight pieces on a fixed angle grid, and the edge marks
// that code working on straight-edged outlines relies on: the turn mark (the
// outline turns left at the edge's start) and the smooth join (line flag 0:
// the edge runs on from the previous one without a corner).
#include <cstdint>

#include "foundation/Location2.h"
#include "model/CADObject.h"

class cirArc;
class Line;
class polyLine;

// The CAD flag bit of the turn mark.
constexpr uint8_t kTurnMarker = CADObject::kFlagA6;

// The cross product of the two edges' directions exceeds 0.0001: the
// outline turns left from previous into edge.
bool turnsLeft(const Line& previous, const Line& edge);
// The polyline has an arc edge.
bool hasArcs(const polyLine& poly);
// Clears both marks of edge, then sets them against previous (nothing more
// without one): the turn mark when the cross product of their directions
// exceeds 0.0001, the smooth join when they run the same way within 0.15.
void markMarkers(const Line* previous, Line& edge);
// Appends to target the straight pieces that replace the arc, their inner
// vertices on multiples of step degrees; last is the edge appended before
// (for the marks) and becomes the last piece appended.
void tessellateArc(Line*& last, polyLine& target, double step, const cirArc& arc);

// The step of the points that stand for an arc where an outline is drawn or
// filled as a polygon, and the room its callers give.
constexpr double kArcPointStep = 7.5;
constexpr int32_t kArcPointRoom = 48;
// The points of an edge from its start: a straight edge its start and end,
// an arc its start and the ends of its pieces at the 7.5 degree grid, the
// last exactly at its end. Never more than capacity points: an arc that
// needs more keeps its end in the last slot. Answers the number written.
int32_t arcPoints(const Line& edge, Location2* points, int32_t capacity);
