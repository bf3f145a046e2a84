#pragma once
// Small pieces the OpenGL renderer shares: the driver's version, the axis
// convention (model z up; OpenGL gets (x, z, -y)), loading the view's
// matrices, and the plane coordinates of a face.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class BoundingBox;
class Face;
class Vector3;
class devTrans3;
class transform3;

// A version "major.minor" as the driver reports it, ordered by number.
struct OpenGLVersion {
    uint32_t major = 0;
    uint32_t minor = 0;

    OpenGLVersion() = default;
    OpenGLVersion(uint32_t majorNumber, uint32_t minorNumber) : major(majorNumber), minor(minorNumber) {}
    // Reads a number, skips one character and reads another; what cannot be
    // read stays 0.
    explicit OpenGLVersion(const std::string& text);
    auto operator<=>(const OpenGLVersion&) const = default;
};

// The version of the current context; 1.1 when the driver tells none.
OpenGLVersion currentOpenGLVersion();

// In place: (x, y, z) becomes (x, z, -y).
void toGlAxes(float* vector);

// What every frame of the renderer and of the material preview starts from:
// depth test on, a clear depth of 1, black clear colour, no point, line or
// polygon smoothing, front faces clockwise.
void setBaseDrawState();

// The model-view matrix: the view transform after the axis matrix that
// takes OpenGL's axes back to the model's.
void loadModelView(const transform3& view);
// The depth range a frame keeps, as OpenGL's near and far values over
// device depth (device depth 0 on the view's near plane, -2 on its far one):
// from 1 before the near plane to 1 beyond the far one. A parallel view
// holds everything, whatever its near and far distances: the range then
// also takes in every corner of the scene's box (when it is valid).
struct ProjectionDepthRange {
    double nearValue = -1.0;
    double farValue = 3.0;
};
ProjectionDepthRange projectionDepthRange(const devTrans3& transform, const BoundingBox* scene);

// The projection: the view's projection and screen mapping into device
// pixels of a width x height viewport, y down, over the depth range.
void loadViewProjection(const devTrans3& transform, int32_t width, int32_t height, const ProjectionDepthRange& depth);
// The same for the part of the device from left to right and top to bottom
// (pixels, y down) that the viewport covers.
// A jitter moves the picture by that many pixels (x right, y up).
void loadViewProjection(const devTrans3& transform, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        const ProjectionDepthRange& depth, float jitterX = 0.0f, float jitterY = 0.0f);
// The 16 values OpenGL takes (column after column) for the transform.
std::array<double, 16> glMatrixOf(const transform3& transform);

// The coordinates of a face's vertices in its own plane in tiles of the
// size; the vertices, clockwise seen from the normal's side, run
// counter-clockwise in them.
std::vector<std::array<float, 2>> facePlaneCoordinates(const Face& face, const Vector3& unitNormal, double tile);
