#pragma once
// Roof faces of the roof build that lie in one plane.
#include <cstdint>
#include <vector>

class roofSurf;

// Whether the two faces' planes are one plane: normals within 1e-9 of each
// other (as unit vectors) and plane offsets within 0.01 units.
bool roofFacesInOnePlane(const roofSurf& one, const roofSurf& other);
// Faces of one plane that meet along an edge (the plane a wing's roof runs
// into, left and right of the wing) become one face: the later face's
// outline goes into the earlier one's in place of the edges they share and
// the later face is left without edges. Only sloped faces of one floor with
// the same surface flags, materials, style and skylight frame join; faces
// meeting along two separate stretches (the join would hold a hole) or only
// at a corner stay apart. Where an edge of one face runs on in line with an
// edge of the other of the same kind, the two become one edge (the ridge
// across the join). Answers the number of joins made.
int32_t joinFacesInOnePlane(const std::vector<roofSurf*>& faces);
// Edges of a face running on in line, one after the other, of one kind
// (both joined to neighbouring faces, or of the same other kind) become one
// edge: a hip that two levels of the build gave in two pieces is one hip.
// Answers the number of edges that went.
int32_t joinInLineEdges(const std::vector<roofSurf*>& faces);
