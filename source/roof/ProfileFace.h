#pragma once
// A 3D face stood up from a height profile along a plan line: the gable
// walls under a curved roof take their tops from the roof's profile.
class Face;
class polyLine;
class pvector;

// Vertex i becomes the point the distance x of the start of the profile's
// edge i along the line, at its height y (with reversed, the edges from the
// last backwards). The face must have one vertex per profile edge: else a
// failed check is reported and false answered, the face unchanged.
bool setFaceFromProfile(Face& face, const polyLine& profile, const pvector& line, bool reversed);
