#pragma once
// The faces that make one surface of a plan object with a body, for the
// tools that act on a whole surface at once.
#include <set>

class Face;
class FaceObject;

// Adds the owner's faces in its floor's 3D model that have the face's kind
// and surface index: one surface of a wall or a roof. Pieces and copies a
// view made of them are left out.
void addFacesOfSameSurface(FaceObject& owner, const Face& face, std::set<Face*>& related);
