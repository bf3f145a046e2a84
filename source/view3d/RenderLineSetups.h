#pragma once
// The edge-line styles of the rendered techniques: a line width, a colour and
// the way lines are drawn (plain, or hand-drawn strokes), taken from the
// view's camera when it has one.
#include <array>
#include <cstdint>
#include <memory>

class LineRenderStrategy;
class Render3DContext;
class camera;

// What the hand-drawn styles project their strokes with: the viewport and
// the two matrices the frame read back at its start.
struct LineViewState {
    std::array<int32_t, 4> viewport{0, 0, 0, 0};
    std::array<double, 16> modelView{};
    std::array<double, 16> projection{};
};

class Render3DContextLineSetup {
public:
    virtual ~Render3DContextLineSetup();
    // In line-weight units.
    virtual double getLineWidth() const = 0;
    // Red, green and blue in 0..1.
    virtual std::array<float, 3> getLineColor() const = 0;
    // A new strategy for the caller: plain lines unless a style draws others.
    virtual std::unique_ptr<LineRenderStrategy> makeLineStrategy() const;
    // Solid thick lines of the style's width and colour, drawn through its
    // strategy (which the context owns from then on).
    void applyTo(Render3DContext& context) const;
};

// Technique 1: blue lines of width 2 unless the camera says otherwise.
class GlassHouseLineSetup final : public Render3DContextLineSetup {
public:
    explicit GlassHouseLineSetup(const camera* settings);
    double getLineWidth() const override { return mWidth; }
    std::array<float, 3> getLineColor() const override { return mColour; }

private:
    double mWidth = 2.0;
    std::array<float, 3> mColour{0.0f, 0.0f, 1.0f};
};

// Technique 4: black lines of the camera's width.
class GoochLineSetup final : public Render3DContextLineSetup {
public:
    explicit GoochLineSetup(const camera* settings);
    double getLineWidth() const override { return mWidth; }
    std::array<float, 3> getLineColor() const override { return {0.0f, 0.0f, 0.0f}; }

private:
    int32_t mWidth = 2;
};

// Technique 7: black hand-drawn strokes.
class WatercolorLineSetup final : public Render3DContextLineSetup {
public:
    WatercolorLineSetup(const camera* settings, const LineViewState& view);
    double getLineWidth() const override { return mWidth; }
    std::array<float, 3> getLineColor() const override { return {0.0f, 0.0f, 0.0f}; }
    std::unique_ptr<LineRenderStrategy> makeLineStrategy() const override;

private:
    int32_t mWidth = 2;
    double mOvershoot = 0.2;
    double mJitter = 0.2;
    LineViewState mView;
};

// Technique 8: hand-drawn strokes in the camera's line-drawing colour.
class LineDrawingLineSetup final : public Render3DContextLineSetup {
public:
    LineDrawingLineSetup(const camera* settings, const LineViewState& view);
    double getLineWidth() const override { return mWidth; }
    std::array<float, 3> getLineColor() const override { return mColour; }
    std::unique_ptr<LineRenderStrategy> makeLineStrategy() const override;
    double getDensity() const { return mDensity; }

private:
    int32_t mWidth = 2;
    double mOvershoot = 0.2;
    double mJitter = 0.2;
    double mDensity = 0.1;
    std::array<float, 3> mColour{0.0f, 0.0f, 0.0f};
    LineViewState mView;
};

// The style of the technique's edge lines; null for the techniques that draw
// none and for the vector view (6), which keeps the context's plain lines.
std::unique_ptr<Render3DContextLineSetup> makeLineSetup(int32_t technique, const camera* settings,
                                                        const LineViewState& view);
