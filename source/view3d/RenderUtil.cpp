/*
 * Prepares fixed-function OpenGL state and matrices, and lays a face out in its own plane. The
 * axis matrix in loadModelView undoes toGlAxes, so the view transform receives model coordinates
 * again. loadViewProjection supplies the part of the composite mapping that follows the view, so
 * both matrices must come from the same view to give the full mapping. projectionDepthRange has to
 * run first, since its result sets the near and far values of that projection. The OpenGL calls
 * act on whichever context is current.
 */
#include "view3d/RenderUtil.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include <GL/gl.h>

#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/Vector3.h"
#include "foundation/devTrans3.h"
#include "foundation/transform3.h"
#include "view3d/Face.h"

OpenGLVersion::OpenGLVersion(const std::string& text)
{
    std::istringstream stream(text);
    // Only a broken stream throws; text without a number just fails the read. "4.6.0" gives 4 and
    // 6, while "4" leaves minor at 0.
    stream.exceptions(std::ios::badbit);
    unsigned int first = 0;
    unsigned int second = 0;
    if (stream >> first) {
        major = first;
        stream.get();
        if (stream >> second) {
            minor = second;
        }
    }
}

OpenGLVersion currentOpenGLVersion()
{
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return text != nullptr ? OpenGLVersion(std::string(text)) : OpenGLVersion(1, 1);
}

void setBaseDrawState()
{
    glEnable(GL_DEPTH_TEST);
    glClearDepth(1.0);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glFrontFace(GL_CW);
}

void toGlAxes(float* vector)
{
    // y is saved because the next line overwrites it: (1, 2, 3) becomes (1, 3, -2).
    const float y = vector[1];
    vector[1] = vector[2];
    vector[2] = -y;
}

std::array<double, 16> glMatrixOf(const transform3& transform)
{
    std::array<double, 16> values{};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Row 0, column 3 lands at index 12, in the fourth column as OpenGL stores it.
            values[static_cast<size_t>(column * 4 + row)] = transform.get(row, column);
        }
    }
    return values;
}

void loadModelView(const transform3& view)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const std::array<double, 16> values = glMatrixOf(view);
    // OpenGL multiplies on the right, so the matrix loaded last, the axis matrix, acts on a vertex
    // first and the view after it.
    glMultMatrixd(values.data());
    // OpenGL's (x, y, z) is the model's (x, -z, y).
    const double axes[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
    glMultMatrixd(axes);
}

ProjectionDepthRange projectionDepthRange(const devTrans3& transform, const BoundingBox* scene)
{
    ProjectionDepthRange range;
    if (transform.isPerspective() || scene == nullptr || !scene->isValid()) {
        return range;
    }
    // Nearer points have the higher device depth.
    double nearest = -std::numeric_limits<double>::infinity();
    double farthest = std::numeric_limits<double>::infinity();
    for (int corner = 0; corner < 8; ++corner) {
        const Location3 p((corner & 1) != 0 ? scene->maxX : scene->minX, (corner & 2) != 0 ? scene->maxY : scene->minY,
                          (corner & 4) != 0 ? scene->maxZ : scene->minZ);
        const double depth = transform.planToDevice3(p).z;
        nearest = std::max(nearest, depth);
        farthest = std::min(farthest, depth);
    }
    // Without finite depths at both ends the default range is kept.
    if (!std::isfinite(nearest) || !std::isfinite(farthest)) {
        return range;
    }
    // A margin keeps the faces on the box's own corners off the clip planes.
    const double margin = std::max(1.0, (nearest - farthest) / 100.0);
    // OpenGL's near and far are negated depths. Depths from -700 to 500 give a margin of 12, a
    // near value of -512 and a far value of 712. The min and max let the box widen the default
    // range but not narrow it.
    range.nearValue = std::min(range.nearValue, -nearest - margin);
    range.farValue = std::max(range.farValue, -farthest + margin);
    return range;
}

void loadViewProjection(const devTrans3& transform, int32_t width, int32_t height, const ProjectionDepthRange& depth)
{
    loadViewProjection(transform, 0, 0, width, height, depth);
}

void loadViewProjection(const devTrans3& transform, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        const ProjectionDepthRange& depth, float jitterX, float jitterY)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is the larger y, which turns the picture to y down. Lowering both x bounds by a
    // jitter of 0.5 shows device x 10 at 10.5.
    glOrtho(left - jitterX, right - jitterX, bottom + jitterY, top + jitterY, depth.nearValue, depth.farValue);
    // The composite mapping without the view is the screen after the projection.
    const transform3 screenProjection = transform.getComposite() * transform.getView().makeInverse();
    const std::array<double, 16> values = glMatrixOf(screenProjection);
    glMultMatrixd(values.data());
    glMatrixMode(GL_MODELVIEW);
}

std::vector<std::array<float, 2>> facePlaneCoordinates(const Face& face, const Vector3& unitNormal, double tile)
{
    const double nx = unitNormal.dx;
    const double ny = unitNormal.dy;
    const double nz = unitNormal.dz;
    // First axis: horizontal in the face where it can be, else along x.
    double ax = -ny;
    double ay = nx;
    double az = 0.0;
    double length = std::hypot(ax, ay);
    // A horizontal face has a vertical normal, which leaves no direction to normalize here.
    if (length < 1e-9) {
        ax = 1.0;
        ay = 0.0;
        length = 1.0;
    }
    ax /= length;
    ay /= length;
    // Second axis: the first across the normal. The vertices run clockwise
    // seen from the normal's side, so in these coordinates they run
    // counter-clockwise, as the triangulation wants them.
    const double bx = ay * nz - az * ny;
    const double by = az * nx - ax * nz;
    const double bz = ax * ny - ay * nx;
    std::vector<std::array<float, 2>> coordinates;
    coordinates.reserve(face.getVertices().size());
    const double scale = tile > 0.0 ? tile : 1.0;
    for (const Location3& p : face.getVertices()) {
        // Distances are measured from the model's origin, not from a vertex, so faces with the
        // same normal share one tiling. With normal (0, 0, 1) and tile 12, the point (24, 36, 0)
        // gives (2, -3).
        const double u = (p.x * ax + p.y * ay + p.z * az) / scale;
        const double v = (p.x * bx + p.y * by + p.z * bz) / scale;
        coordinates.push_back({static_cast<float>(u), static_cast<float>(v)});
    }
    return coordinates;
}

