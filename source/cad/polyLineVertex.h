#pragma once
// Corner fillets of polyline edges: where a fillet of a radius touches the
// two edges of a corner, how far it sets back from the corner, and putting
// the fillet (an arc, or a straight chamfer) into the outline.
#include <cstdint>

#include "foundation/Location2.h"

class Line;
class picture;
class polyLine;

// The kinds filletGeometry answers: the centre on cline's left or right
// (the outline turns left or right there), or no fillet possible.
constexpr int16_t kFilletCentreLeft = 0;
constexpr int16_t kFilletCentreRight = 1;
constexpr int16_t kNoFillet = 4;

// The fillet of the radius at the end of cline, between it and its next
// edge: the tangent points q (on cline) and r (on the next edge) and the
// centre. Both edges must be straight lines that are not parallel and the
// radius non-zero, else the kind is kNoFillet with q at cline's end and r at
// the next edge's start. The radius is not changed.
void filletGeometry(Line* cline, Location2& q, Location2& r, Location2& centre, double& radius, int16_t& kind);

// The setback of a fillet of the radius at the corner where the edge
// begins (between its previous edge and it), and the radius that can be
// used there: with limit set, a fillet whose setback exceeds half the
// shorter edge (an edge running on straight into a seam edge counting that
// edge as well) is shrunk to fit. A fold-back corner sets back 999 times
// the radius.
double cornerSetback(Line* edge, double& setback, double radius, bool limit);

// Replaces the corner at the edge's start by an arc of the radius (radius
// > 0) or by a straight chamfer (radius <= 0) put in before the edge, the
// two edges ending at the tangent points. False, with nothing changed,
// when the corner cannot be filleted.
bool filletCorner(Line& edge, double radius);

// Files up to version 1424 keep a corner radius for the vertex at an edge's
// start in the edge's joist spacing, in fine length units (negative for a
// chamfer). Every edge's value becomes a fillet there, shrunk where the
// edges beside it are too short, and the stored value 0. Answers whether a
// corner changed.
bool applyLegacyCorners(polyLine& poly);
// The same for the polyline and every further loop of its chain.
bool applyLegacyCornersInChain(polyLine& poly);
// Every outer polyline of a picture read from a file of the version.
void applyLegacyCornersInPicture(picture& pict, int32_t version);
