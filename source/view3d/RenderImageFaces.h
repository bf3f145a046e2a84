#pragma once
// The order in which a rendered frame draws its picture faces (plants,
// people and other images): farthest along the camera's plan viewing
// direction first, so that their see-through parts blend over what lies
// behind them.
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class Face;

// How far the face's centroid lies from the eye against the plan viewing
// direction (smaller is farther along it); without a direction, the
// centroid's x less the eye's.
double imageFaceKey(const Location2& eye, const Vector2& direction, const Face& face);

// The turned copies and the faces already facing the eye, each sorted by
// key and merged into one sequence; at equal keys a turned copy comes first.
std::vector<Face*> orderImageFaces(std::vector<Face*> turned, std::vector<Face*> facing, const Location2& eye,
                                   const Vector2& direction);
