#pragma once
// How a rendered view draws its edges: plain segments batched into vertex
// arrays, or strokes that look drawn by hand (overshooting at their visible
// ends and wobbling), with the hidden ones left out by occlusion queries.
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <random>
#include <vector>

#include "foundation/Location3.h"

class LineRenderStrategy {
public:
    // Segments wait in the buffer until it holds this many doubles.
    static constexpr size_t kBatchDoubles = 30000;

    LineRenderStrategy();
    LineRenderStrategy(const LineRenderStrategy&) = default;
    LineRenderStrategy& operator=(const LineRenderStrategy&) = delete;
    // Draws what is pending and waits for OpenGL.
    virtual ~LineRenderStrategy();

    virtual std::unique_ptr<LineRenderStrategy> clone() const = 0;
    // A segment between two model points.
    virtual void drawLine(const Location3& first, const Location3& second) = 0;
    // Draws and empties the pending segments.
    void flush();
    const std::vector<double>& pending() const { return mVertices; }

protected:
    void bufferLine(const Location3& first, const Location3& second);

private:
    std::vector<double> mVertices;
};

class NormalLines final : public LineRenderStrategy {
public:
    std::unique_ptr<LineRenderStrategy> clone() const override;
    void drawLine(const Location3& first, const Location3& second) override { bufferLine(first, second); }
};

// The view volume of a model-view and projection (column-major, as OpenGL
// gives them): six planes, right, left, bottom, top, near, far.
struct ViewFrustum {
    std::array<double, 16> clip{};
    std::array<std::array<double, 4>, 6> planes{};

    ViewFrustum() = default;
    ViewFrustum(const double* modelView, const double* projection);
    // Cuts the segment (model points) to the inside; false when nothing of
    // it is inside, or its crossing of a plane cannot be found.
    bool clipSegment(Location3& first, Location3& second) const;
};

class HandDrawnLines final : public LineRenderStrategy {
public:
    // The viewport is x, y, width, height; the matrices column-major.
    HandDrawnLines(double overshoot, double jitter, double density, const int32_t viewport[4],
                   const double* modelView, const double* projection);

    std::unique_ptr<LineRenderStrategy> clone() const override;
    void drawLine(const Location3& first, const Location3& second) override;

    // The next random number, uniform in [-1, 1).
    double nextRandom();
    // The screen stroke extended at its visible ends (window coordinates).
    void extendEnds(Location3& first, Location3& second, bool firstVisible, bool secondVisible) const;
    // The screen stroke wobbled into points mPointSpacing apart.
    std::vector<Location3> subdivide(const Location3& first, const Location3& second);

    double getJitter() const { return mJitter; }
    double getPointSpacing() const { return mPointSpacing; }
    const ViewFrustum& getFrustum() const { return mFrustum; }

private:
    void displaceMidpoints(std::vector<Location3>& points, size_t a, size_t b);

    double mJitter = 0.0;
    double mPointSpacing = 10.0;
    double mOvershoot = 0.0;
    std::array<int32_t, 4> mViewport{};
    std::array<double, 16> mModelView{};
    std::array<double, 16> mProjection{};
    ViewFrustum mFrustum;
    std::mt19937 mEngine;
};

// The hand-drawn strokes kept while an accumulated frame is drawn, to be
// drawn again over each of its passes (model points).
// The samples of what the drawing draws that pass the depth test, counted
// with the occlusion query of the name (the context must be current).
int32_t countPassingSamples(uint32_t query, const std::function<void()>& draw);

extern bool gRecordStrokes;
extern std::list<std::vector<Location3>> gRecordedStrokes;
// Every recorded stroke as a line strip, with the current context.
void drawRecordedStrokes();
