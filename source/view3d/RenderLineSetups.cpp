#include "view3d/RenderLineSetups.h"

#include "foundation/rgbColor.h"
#include "view3d/LineRenderStrategy.h"
#include "view3d/Render3DContext.h"
#include "view3d/camera.h"

namespace {

constexpr double kWatercolorDensity = 0.1;

std::array<float, 3> techniqueColour(const camera::TechniqueColor& colour)
{
    return {colour.red, colour.green, colour.blue};
}

uint8_t colourByte(float component)
{
    // Truncated, as the colour's bytes always were.
    const float scaled = component * 255.0f;
    return static_cast<uint8_t>(scaled <= 0.0f ? 0.0f : scaled >= 255.0f ? 255.0f : scaled);
}

} // namespace

Render3DContextLineSetup::~Render3DContextLineSetup() = default;

std::unique_ptr<LineRenderStrategy> Render3DContextLineSetup::makeLineStrategy() const
{
    return std::make_unique<NormalLines>();
}

void Render3DContextLineSetup::applyTo(Render3DContext& context) const
{
    const double width = getLineWidth();
    const std::array<float, 3> colour = getLineColor();
    std::unique_ptr<LineRenderStrategy> strategy = makeLineStrategy();
    context.setLineStyle(0);
    context.setThickLines(true);
    context.setLineWeightInUnits(width);
    context.setColor(rgbColor(colourByte(colour[0]), colourByte(colour[1]), colourByte(colour[2])));
    context.setLineDrawingStyle(true);
    context.setLineStrategy(std::move(strategy));
}

GlassHouseLineSetup::GlassHouseLineSetup(const camera* settings)
{
    if (settings != nullptr) {
        const camera::GlassHouseParams& glass = settings->getTechniqueBlocks().glassHouse;
        mWidth = glass.second;
        mColour = techniqueColour(glass.color);
    }
}

GoochLineSetup::GoochLineSetup(const camera* settings)
{
    if (settings != nullptr) {
        mWidth = static_cast<int32_t>(settings->getTechniqueBlocks().params4.raw[0]);
    }
}

WatercolorLineSetup::WatercolorLineSetup(const camera* settings, const LineViewState& view) : mView(view)
{
    if (settings != nullptr) {
        const camera::TechniqueParams5& params = settings->getTechniqueBlocks().params5;
        mWidth = static_cast<int32_t>(params.value);
        mOvershoot = params.first;
        mJitter = params.second;
    }
}

std::unique_ptr<LineRenderStrategy> WatercolorLineSetup::makeLineStrategy() const
{
    return std::make_unique<HandDrawnLines>(mOvershoot, mJitter, kWatercolorDensity, mView.viewport.data(),
                                            mView.modelView.data(), mView.projection.data());
}

LineDrawingLineSetup::LineDrawingLineSetup(const camera* settings, const LineViewState& view) : mView(view)
{
    if (settings != nullptr) {
        const camera::TechniqueParams6& params = settings->getTechniqueBlocks().params6;
        mWidth = static_cast<int32_t>(params.value);
        mOvershoot = params.values[0];
        mJitter = params.values[1];
        mDensity = params.values[2];
        mColour = techniqueColour(params.color);
    }
}

std::unique_ptr<LineRenderStrategy> LineDrawingLineSetup::makeLineStrategy() const
{
    return std::make_unique<HandDrawnLines>(mOvershoot, mJitter, mDensity, mView.viewport.data(),
                                            mView.modelView.data(), mView.projection.data());
}

std::unique_ptr<Render3DContextLineSetup> makeLineSetup(int32_t technique, const camera* settings,
                                                        const LineViewState& view)
{
    switch (technique) {
    case 1:
        return std::make_unique<GlassHouseLineSetup>(settings);
    case 4:
        return std::make_unique<GoochLineSetup>(settings);
    case 7:
        return std::make_unique<WatercolorLineSetup>(settings, view);
    case 8:
        return std::make_unique<LineDrawingLineSetup>(settings, view);
    default:
        return nullptr;
    }
}
