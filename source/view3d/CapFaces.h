#pragma once
// The clean-up of the end caps that sweeps close their runs with: a cap is
// one polygon of a profile's outline, and a concave or self-crossing outline
// makes no proper face, so it is cut into simple pieces.
#include <vector>

class Face;
class plan3D;

// Maps the cap face into its own plane (axes from its first edge and from
// the first edge at least 45 degrees away from it) and, when the outline
// falls apart into several simple pieces, replaces the face by one face per
// piece: the first piece takes the face's place and list slot, the others
// are copies of its attributes filed after the model's last face. Edges
// along the cuts are hidden; every other edge keeps the visibility of the
// cap edge it lies on; each piece faces the way the cap did. Answers the
// faces that now stand for the cap: the face alone when it stays whole (a
// convex outline, or one without two independent edge directions).
std::vector<Face*> splitCapFace(plan3D& model, Face& face);
