#pragma once
// Conversion replaces a CAD object of a plan by an object of another kind
// built on its outline: a terrain, an elevation line, a terrain feature, a
// sprinkler line or a plain closed polyline.
#include <cstdint>

class TovelView;
class basePlan;
class lobject;
class polyLineS2;

namespace PolyLineConversion {
// The codes (characters).
constexpr int32_t kTerrain = 'm';
constexpr int32_t kElevationLine = 'n';
constexpr int32_t kTerrainFeature = 'p';
constexpr int32_t kPlainPolyLine = 'x';
constexpr int32_t kSprinklerLine = '{';
// Whether a conversion by the code keeps the source's holes: 101 to 104,
// 120 and 121.
bool keepsHoles(int32_t code);
} // namespace PolyLineConversion

// The object built from the closed polyline by the code, not placed in any
// plan; null when the code makes nothing (an unknown code fails the check
// "false"). The result carries the polyline's holes only for the codes that
// keep them.
lobject* convertClosedPolyLine(TovelView* view, basePlan* plan, const polyLineS2& polyline, int32_t code);

// Converts the object and puts the result into the plan (the object's own
// when none is given and it knows one) in its place: the object is taken out and deleted,
// with its holes. Without a plan or a result the object stays whole and the
// answer is null.
lobject* convertPolyLine(lobject* object, int32_t code, TovelView* view, basePlan* plan = nullptr);
