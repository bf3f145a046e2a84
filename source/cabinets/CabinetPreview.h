#pragma once
// What the cabinet previews share: the band that outlines the component a
// dialog works on, and the build of the model the plot lines are drawn from.
#include <cstdint>
#include <functional>

class cabinet;

// The components of a preview: 0 and above a section of the front, counted
// from the top.
constexpr int32_t kPreviewNoComponent = -1;
constexpr int32_t kPreviewToeKick = -2;
constexpr int32_t kPreviewCountertop = -3;
constexpr int32_t kPreviewFixtureTop = -4;
constexpr int32_t kPreviewBacksplash = -5;

// A component's outline in the box's frame: along the front from the box's
// start (left, right) and heights above the floor (bottom, top), plan units,
// each widened by the margin; empty for none.
struct PreviewBand {
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    bool empty = true;
};

// The margin of the outline: half an inch, or a centimetre.
double previewHighlightMargin();
PreviewBand componentHighlightBand(const cabinet& box, int32_t component);

// Runs the build with the cabinet as its plot lines show it: without a
// countertop (its thickness 0 and the front laid out again) unless asked to
// keep it. The thickness and the front are put back on every way out, also
// when the build throws.
void buildForPlotLines(cabinet& box, bool keepCountertop, const std::function<void(cabinet&)>& build);
