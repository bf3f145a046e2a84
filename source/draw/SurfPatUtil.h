#pragma once
// The pattern space of a 3D face: which two coordinates serve as u and v,
// the rotation that lays an oblique face flat, and the per-vertex pattern
// coordinates, carried from face to face across shared vertices so that
// neighbouring faces of one material continue each other's pattern (brick
// courses and siding lines meet across an edge and around a corner).
#include <cstdint>

class Face;
class FaceContext;
class transform3;

// A connected group of faces is mapped at most this deep from the face
// drawn; the faces beyond are mapped when they are drawn themselves.
constexpr int kMaxFacePatternDepth = 200;

// The axes and projection of a face from its normal, and its back-facing
// flag. Faces parallel to a coordinate plane keep the projection and the
// use-projection flag they were given; an oblique face gets a projection
// that turns it upright, facing along y, with axes x and z.
void chooseFaceAxes(Face& face, int16_t& uAxis, int16_t& vAxis, transform3& projection, int16_t& useProjection);

// The face's axes, projection, use-projection and mirrored flag; a face
// whose pattern is not yet calculated is calculated, and through its
// neighbours those of the faces joined to it. callingFace is the neighbour
// the call comes from, or null.
void mapFacePattern(const FaceContext* faceContext, Face* face, int16_t& uAxis, int16_t& vAxis,
                    transform3& projection, int16_t& useProjection, bool& mirrored, Face* callingFace);

// Coordinate axis (0, 1, 2) of vertex index, the vertex first transformed
// as a point when useProjection is set; 0 without a face.
double faceVertexCoordinate(const Face* face, const transform3& transform, int16_t useProjection, int32_t index,
                            int16_t axis);
// Coordinate axis of a point, transformed as a direction when useProjection
// is set.
double pointCoordinate(double x, double y, double z, const transform3& transform, int16_t useProjection,
                       int16_t axis);

// The largest and smallest vertex z; 0 without a face.
double faceMaxZ(const Face* face);
double faceMinZ(const Face* face);

// The depth of the propagation in progress; every pattern fill of a face
// starts it again at 0.
void resetFacePatternDepth();
int getFacePatternDepth();
