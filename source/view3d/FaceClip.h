#pragma once
// Planes that clip faces, and turning a face whose outline crosses itself
// into simple faces of the same model.
#include "foundation/Location3.h"

class Face;
class plan3D;

// A plane: its unit normal and a point on it.
struct FacePlane {
    Location3 normal;
    Location3 point;
};

// Replaces a face whose outline crosses itself by the simple faces its
// crossings cut it into (filed in the model with the face's object number,
// kind, part, owner and attributes, keeping its orientation); the face is
// taken out of the model's lists and destroyed. False, with the face left as
// it is, when it does not cross itself.
bool decomposeSelfIntersectingFace(plan3D& model, Face* face);
