#pragma once
// Roof plane edges fitted to the walls under them: where a straight wall
// set to fit the roof edges has roof planes over both its sides, the
// edges of the plane on its first side that run along it move from the
// face they lie on to the wall's other face, cut at the far faces of the
// walls meeting it square.
#include <cstdint>

class Document;
class Line;
class Roof;
class Wall;

namespace roof_wall_fit {

// Every wall of every floor from the first up is fitted. Answers how many
// walls changed an edge.
int32_t fitRoofEdgesToWalls(Document& document);
// The wall's step: nothing for a wall without the fit setting, a curved
// one, or one without roof planes over both sides (3 units out from its
// faces). Only the plane over side 0 is worked on, and only when it slopes
// along the wall: each of its edges that runs along a face (against the
// wall for side 0, with it for side 1, its end within a unit of that face)
// and overlaps the wall over more than half its length is fitted. Answers
// whether any edge changed.
bool fitRoofEdgesOver(Wall& wall, Document& document);
// One edge of the plane (its index, which may move when edges go in):
// cut where the far face of a wall meeting this one square crosses it more
// than 3 units inside its ends, the part towards the wall kept; when it
// then covers more than 0.7 of the shorter of itself and the wall, moved
// onto the face of the other side code (0 and 1 swap, so do 2 and 3; 4
// stays) with its neighbours following, and joined by a new edge where it
// was cut. Answers whether anything changed.
bool fitRoofEdge(const Wall& wall, Roof& plane, int32_t& edge, int32_t code);

} // namespace roof_wall_fit
