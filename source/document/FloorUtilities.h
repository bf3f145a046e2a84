#pragma once
// Small services of floors that other modules rely on: the stretches of a
// wall inside a polygon, the regular-polygon makers of walls and decks, and
// the crossings of a line with a polygon.
#include <vector>

#include "cad/PolygonInfo.h"
#include "foundation/Location2.h"

class Document;
class TovelView;
class Wall;
class plan;
class polyLine;
class pvector;

// The positions along the line where it crosses the polygon's edges, in
// order along the line; at most maxCrossings.
int polygonCrossings(const pvector& line, const polyLine& polygon, std::vector<double>& positions,
                     int maxCrossings = 12);

// Steps of findWallStretchesInPolygon after the crossings are known: ends
// near the wall's ends snap to them, gaps shorter than a foot (or half the
// wall) close, and the wall's own ends are dropped. False when less than a
// length unit of the wall lies inside.
bool trimWallStretches(std::vector<double>& positions, double wallLength, bool& startTrimmed);
// The positions along the wall that bound its stretches inside the polygon.
bool findWallStretchesInPolygon(const Wall& wall, const polyLine& polygon, std::vector<double>& positions,
                                bool& startTrimmed);

// The wall one, process-wide; the deck one is held by preference 192.
PolygonInfo*& wallPolygonInfo();
PolygonInfo*& deckPolygonInfo();
// The deck or the wall object; null (after a failed check) when none is set.
PolygonInfo* getWallPolygonInfo(bool decks);

// A new empty floor above the highest floor that is not the attic (the attic
// moves up to make room), or floor 1 when the document has none; the view,
// when given, shows it. Answers the new floor, null when none was made.
plan* addTopFloor(Document& document, TovelView* view);
