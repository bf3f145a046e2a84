/*
 * Draws model-space edges through OpenGL client vertex arrays, either as plain segments gathered
 * in a buffer or as hand-drawn strokes sent one at a time. A hand-drawn line is cut to the view
 * volume, tested with occlusion queries, projected to window coordinates, extended and wobbled
 * there, then projected back and drawn as a strip. If queries are unavailable, or overshoot and
 * jitter are both negligible, it joins the plain buffer instead. Buffered segments reach OpenGL at
 * a full batch, an explicit flush or destruction, so the context must be current at construction,
 * while drawing and at destruction.
 */
#include "view3d/LineRenderStrategy.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

#include <GL/glu.h>

#include "view3d/GLEntryPoints.h"

#include "view3d/OpenGLInfo.h"

// While set, drawLine also keeps a copy of each stroke it draws as a strip; segments that go to
// the buffer are not kept.
bool gRecordStrokes = false;
std::list<std::vector<Location3>> gRecordedStrokes;

namespace {

// One segment of 6 doubles more than a batch, so filling the buffer to the flush threshold does
// not reallocate it.
constexpr size_t kReservedDoubles = 30006;
// Fewer samples than this passing the depth test leave a line out.
constexpr GLint kVisibleLineSamples = 10;
// Strokes shorter than this (pixels) never overshoot.
constexpr double kShortestOvershot = 10.0;
// At or below this, overshoot, jitter and density count as switched off.
constexpr double kSmallest = 0.001;
constexpr uint32_t kSeed = 5489;

// Turns the model's z-up axes into OpenGL's y-up ones: (1, 2, 3) becomes (1, 3, -2). Whatever
// reads points back from OpenGL axes must apply the inverse, (x, -z, y).
void appendGl(std::vector<double>& out, const Location3& p)
{
    out.push_back(p.x);
    out.push_back(p.z);
    out.push_back(-p.y);
}

// The plane is not normalised, so the result is no true distance; its sign and the ratio between
// two results are what count.
double planeAt(const std::array<double, 4>& plane, double x, double y, double z)
{
    return plane[0] * x + plane[1] * y + plane[2] * z + plane[3];
}

// Failure to obtain the OpenGL information counts as having no queries, which sends lines to the
// plain buffer instead of ending the drawing.
bool hasOcclusionQueries()
{
    try {
        return getOpenGLInfo().extensions.find("GL_ARB_occlusion_query") != std::string::npos;
    } catch (const std::exception&) {
        return false;
    }
}

void drawLineStrip(const std::vector<Location3>& points)
{
    std::vector<double> array;
    array.reserve(points.size() * 3);
    for (const Location3& p : points) {
        appendGl(array, p);
    }
    // OpenGL reads the client array during the draw call, so the local vector has to live until
    // that returns. The vertex array state must already be enabled.
    glVertexPointer(3, GL_DOUBLE, 0, array.data());
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(points.size()));
}

} // namespace

// --- Plain segments -----------------------------------------------------------------------------

LineRenderStrategy::LineRenderStrategy()
{
    glEnableClientState(GL_VERTEX_ARRAY);
    mVertices.reserve(kReservedDoubles);
}

// The derived part is gone by now; flush works here because it is not virtual and needs only this
// class's buffer.
LineRenderStrategy::~LineRenderStrategy()
{
    flush();
    glFinish();
}

void LineRenderStrategy::bufferLine(const Location3& first, const Location3& second)
{
    appendGl(mVertices, first);
    appendGl(mVertices, second);
    // Each call adds 6 doubles, so the batch goes out with the 5000th segment and never splits a
    // segment.
    if (mVertices.size() >= kBatchDoubles) {
        flush();
    }
}

void LineRenderStrategy::flush()
{
    if (mVertices.empty()) {
        return;
    }
    // Exact zeros go as the smallest float step.
    for (double& value : mVertices) {
        // Negative zero compares equal too, so a y of 0 negated by appendGl is also replaced.
        if (value == 0.0) {
            value = static_cast<double>(FLT_EPSILON);
        }
    }
    glVertexPointer(3, GL_DOUBLE, 0, mVertices.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(mVertices.size() / 3));
    mVertices.clear();
}

std::unique_ptr<LineRenderStrategy> NormalLines::clone() const
{
    return std::make_unique<NormalLines>(*this);
}

// --- The view volume ----------------------------------------------------------------------------

ViewFrustum::ViewFrustum(const double* modelView, const double* projection)
{
    // clip = projection x model-view, column-major.
    for (int column = 0; column < 4; ++column) {
        // Element (row, column) lies at column * 4 + row; rowOf below gathers a row by stepping 4
        // places.
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += projection[k * 4 + row] * modelView[column * 4 + k];
            }
            clip[static_cast<size_t>(column * 4 + row)] = sum;
        }
    }
    const auto rowOf = [this](int row) {
        return std::array<double, 4>{clip[static_cast<size_t>(row)], clip[static_cast<size_t>(4 + row)],
                                     clip[static_cast<size_t>(8 + row)], clip[static_cast<size_t>(12 + row)]};
    };
    const std::array<double, 4> r1 = rowOf(0);
    const std::array<double, 4> r2 = rowOf(1);
    const std::array<double, 4> r3 = rowOf(2);
    const std::array<double, 4> r4 = rowOf(3);
    const auto combine = [](const std::array<double, 4>& a, const std::array<double, 4>& b, double sign) {
        return std::array<double, 4>{a[0] + sign * b[0], a[1] + sign * b[1], a[2] + sign * b[2], a[3] + sign * b[3]};
    };
    // A point is inside when -w <= x, y, z <= w in clip space. Fourth row minus first gives w - x
    // >= 0, the right plane; the sum gives w + x >= 0, the left one. Inside is therefore the
    // non-negative side of all six.
    planes = {combine(r4, r1, -1.0), combine(r4, r1, 1.0), combine(r4, r2, 1.0),
              combine(r4, r2, -1.0), combine(r4, r3, 1.0), combine(r4, r3, -1.0)};
}

// Cuts the segment by one plane after another, each working on what the previous ones left. An end
// exactly on a plane counts as inside. The arguments are written only on success, so a rejected
// segment leaves them untouched.
bool ViewFrustum::clipSegment(Location3& first, Location3& second) const
{
    // In OpenGL axes.
    double p[3] = {first.x, first.z, -first.y};
    double q[3] = {second.x, second.z, -second.y};
    for (const std::array<double, 4>& plane : planes) {
        const double atP = planeAt(plane, p[0], p[1], p[2]);
        const double atQ = planeAt(plane, q[0], q[1], q[2]);
        if (atP < 0.0 && atQ < 0.0) {
            return false;
        }
        if (atP >= 0.0 && atQ >= 0.0) {
            continue;
        }
        // Exactly one end is outside from here on. w is the change of the plane value from p to q,
        // so the crossing lies at s = -atP / w: with -1 at p and 3 at q, w is 4 and p moves a
        // quarter of the way to q.
        const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
        const double w = plane[0] * d[0] + plane[1] * d[1] + plane[2] * d[2];
        const double scale = std::max({std::fabs(plane[0] * d[0]), std::fabs(plane[1] * d[1]),
                                       std::fabs(plane[2] * d[2]), 1.0});
        // Guards the division: a change this small against its own terms gives no usable crossing.
        if (std::fabs(w) <= 0.001 * DBL_EPSILON * scale) {
            return false;
        }
        const double s = -atP / w;
        double* outside = atP < 0.0 ? p : q;
        const double from[3] = {p[0], p[1], p[2]};
        for (int i = 0; i < 3; ++i) {
            outside[i] = from[i] + s * d[i];
        }
    }
    first = Location3(p[0], -p[2], p[1]);
    second = Location3(q[0], -q[2], q[1]);
    return true;
}

// --- Hand-drawn strokes -------------------------------------------------------------------------

HandDrawnLines::HandDrawnLines(double overshoot, double jitter, double density, const int32_t viewport[4],
                               const double* modelView, const double* projection)
    : mJitter(jitter), mOvershoot(overshoot), mFrustum(modelView, projection), mEngine(kSeed)
{
    // The fixed seed makes every new instance repeat the same random sequence, so the same lines
    // drawn in the same order wobble alike.
    std::copy(viewport, viewport + 4, mViewport.begin());
    std::copy(modelView, modelView + 16, mModelView.begin());
    std::copy(projection, projection + 16, mProjection.begin());
    // Density is points per pixel: 0.2 puts them 5 pixels apart. A negligible density would make
    // the spacing huge or infinite, so it falls back to 10 and turns the wobble off.
    if (density > kSmallest) {
        mPointSpacing = 1.0 / density;
    } else {
        mPointSpacing = 10.0;
        mJitter = 0.0;
    }
}

std::unique_ptr<LineRenderStrategy> HandDrawnLines::clone() const
{
    return std::make_unique<HandDrawnLines>(*this);
}

double HandDrawnLines::nextRandom()
{
    double u = 1.0;
    while (u >= 1.0) {
        u = static_cast<double>(mEngine()) / 4294967296.0;
    }
    // The largest draw, 4294967295, still gives u below 1, so 1 is never returned; u = 0.25 gives
    // -0.5.
    return -1.0 + 2.0 * u;
}

void HandDrawnLines::extendEnds(Location3& first, Location3& second, bool firstVisible, bool secondVisible) const
{
    if (mOvershoot <= kSmallest) {
        return;
    }
    const Location3 d(first.x - second.x, first.y - second.y, first.z - second.z);
    const double length = std::hypot(d.x, d.y);
    if (length < kShortestOvershot) {
        return;
    }
    // h is the extension as a fraction of the length, capped so that strokes over 100 pixels gain
    // a constant amount. With an overshoot of 0.1, 200 pixels give h = 0.05, or 10 pixels per end;
    // 50 pixels give 0.1, or 5.
    const double h = std::min(100.0 * mOvershoot / length, mOvershoot);
    // Both new ends are measured from the original second point, and d runs from it to the first.
    // Depth is extended along with x and y, keeping the stroke on its line.
    const Location3 q = second;
    if (firstVisible) {
        first = Location3(q.x + (1.0 + h) * d.x, q.y + (1.0 + h) * d.y, q.z + (1.0 + h) * d.z);
    }
    if (secondVisible) {
        second = Location3(q.x - h * d.x, q.y - h * d.y, q.z - h * d.z);
    }
}

std::vector<Location3> HandDrawnLines::subdivide(const Location3& first, const Location3& second)
{
    if (mJitter <= kSmallest) {
        return {first, second};
    }
    const double length = std::hypot(first.x - second.x, first.y - second.y);
    // Half-way lengths round to the even count.
    const auto n = static_cast<long>(std::nearbyint(length / mPointSpacing));
    // Two points have nothing between them to displace. With a spacing of 10, a length of 25
    // rounds to 2 and stays straight, while 50 gives 5 points.
    if (n <= 2) {
        return {first, second};
    }
    std::vector<Location3> points(static_cast<size_t>(n));
    points.front() = first;
    points.back() = second;
    displaceMidpoints(points, 0, points.size() - 1);
    return points;
}

// Fills the points strictly between a and b, whose own positions must be set already; a must be
// less than b. The left half is finished before the right, and that order decides which random
// number each point gets.
void HandDrawnLines::displaceMidpoints(std::vector<Location3>& points, size_t a, size_t b)
{
    if (a + 1 == b) {
        return;
    }
    const double span = static_cast<double>(b - a + 1) * mPointSpacing;
    const Location3 d(points[b].x - points[a].x, points[b].y - points[a].y, points[b].z - points[a].z);
    const double across = std::hypot(d.x, d.y);
    // Unit vector across the stroke on the screen. Ends that coincide there give zero, and so no
    // displacement.
    const double px = across > 0.0 ? d.y / across : 0.0;
    const double py = across > 0.0 ? -d.x / across : 0.0;
    const double r = nextRandom();
    // The power makes the wobble grow more slowly than the span, so halving a span shrinks the
    // offset only to about 0.78 and the finer levels stay noticeable.
    const double offset = std::pow(span, 0.35) * mJitter * r;
    const size_t m = (a + b) / 2;
    points[m] = Location3(points[a].x + 0.5 * d.x + offset * px, points[a].y + 0.5 * d.y + offset * py,
                          points[a].z + 0.5 * d.z);
    displaceMidpoints(points, a, m);
    displaceMidpoints(points, m, b);
}

void HandDrawnLines::drawLine(const Location3& from, const Location3& to)
{
    Location3 first = from;
    Location3 second = to;
    if (!mFrustum.clipSegment(first, second)) {
        return;
    }
    // Judging visibility needs queries, and without overshoot or jitter a stroke would be just the
    // straight segment.
    if (!hasOcclusionQueries() || (mOvershoot < kSmallest && mJitter < kSmallest)) {
        bufferLine(first, second);
        return;
    }
    GLuint queries[3] = {0, 0, 0};
    glGenQueries(3, queries);
    // Frees the query names on every way out, including the exception thrown further down.
    struct QueryNames {
        GLuint* names;
        ~QueryNames() { glDeleteQueries(3, names); }
    } release{queries};
    bool lineVisible = false;
    bool firstVisible = false;
    bool secondVisible = false;
    {
        // The tests must leave no trace: with colour and depth writes off, neither the end points
        // nor the final stroke is tested against depth left by the trial line. The pushed
        // attributes bring both masks back.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_FALSE);
        std::vector<double> ends;
        appendGl(ends, first);
        appendGl(ends, second);
        glVertexPointer(3, GL_DOUBLE, 0, ends.data());
        lineVisible = countPassingSamples(queries[0], [] { glDrawArrays(GL_LINES, 0, 2); }) > kVisibleLineSamples;
        if (lineVisible) {
            // An end hidden behind something gets no overshoot, so the stroke stops where it is
            // covered. One passing sample is enough for an end.
            firstVisible = countPassingSamples(queries[1], [] { glDrawArrays(GL_POINTS, 0, 1); }) > 0;
            secondVisible = countPassingSamples(queries[2], [] { glDrawArrays(GL_POINTS, 1, 1); }) > 0;
        }
        glPopAttrib();
    }
    if (!lineVisible) {
        return;
    }
    const auto project = [this](const Location3& p) {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        gluProject(p.x, p.z, -p.y, mModelView.data(), mProjection.data(), mViewport.data(), &x, &y, &z);
        return Location3(x, y, z);
    };
    // From here to the way back, x and y are pixels and z is window depth, so overshoot and wobble
    // look the same at any distance from the viewer.
    Location3 a = project(first);
    Location3 b = project(second);
    extendEnds(a, b, firstVisible, secondVisible);
    std::vector<Location3> stroke = subdivide(a, b);
    for (Location3& point : stroke) {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        if (gluUnProject(point.x, point.y, point.z, mModelView.data(), mProjection.data(), mViewport.data(), &x, &y,
                         &z) == GL_FALSE) {
            throw std::runtime_error("Noninvertable matrix?");
        }
        // Back from OpenGL axes to model points, the form that both the recording and
        // drawLineStrip expect.
        point = Location3(x, -z, y);
    }
    if (gRecordStrokes) {
        gRecordedStrokes.push_back(stroke);
    }
    drawLineStrip(stroke);
}

// Leaves the list as it is, so repeated calls draw the same strokes.
void drawRecordedStrokes()
{
    for (const std::vector<Location3>& stroke : gRecordedStrokes) {
        drawLineStrip(stroke);
    }
}

int32_t countPassingSamples(uint32_t query, const std::function<void()>& draw)
{
    glBeginQuery(GL_SAMPLES_PASSED, query);
    draw();
    glEndQuery(GL_SAMPLES_PASSED);
    GLint available = 0;
    // Waits until OpenGL has finished counting, so each call stalls the caller; a visible
    // hand-drawn line costs three such waits, a hidden one only one.
    while (available == 0) {
        glGetQueryObjectiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
    }
    GLint samples = 0;
    glGetQueryObjectiv(query, GL_QUERY_RESULT, &samples);
    return samples;
}
