#pragma once
// A plan's room of four 6-inch walls round 240 by 160 inches of centre
// lines, as the screen shows it: the walls' outside, 246 by 166 inches,
// gives the plan's scale.
#include <optional>

#include "road/RoadPixels.h"
#include "road/ScreenChecks.h"

namespace road {

struct FourWallRoom {
    Box canvas;
    Rect walls;
    double perInch = 0.0;

    // The screen point of a plan point (inches, y up).
    Point screenOf(double x, double y) const
    {
        return Point{walls.left + (x + 3.0) * perInch, walls.bottom - (y + 3.0) * perInch};
    }
    // A point outside the room, where a click ends a selection.
    Point outside() const { return Point{canvas.left + 30.0, canvas.bottom - 30.0}; }
    Box inside() const { return Box{walls.left + 8, walls.top + 8, walls.right - 8, walls.bottom - 8}; }
};

// None when no walls are drawn, or drawn too small to measure.
inline std::optional<FourWallRoom> fourWallRoomOn(const Screenshot& shot)
{
    FourWallRoom room;
    room.canvas = planCanvas(shot);
    const auto walls = inkBox(shot, {room.canvas.left, room.canvas.top, room.canvas.right, room.canvas.bottom}, 0x000000);
    if (!walls.has_value()) {
        return std::nullopt;
    }
    room.walls = *walls;
    room.perInch = (walls->right - walls->left) / 246.0;
    if (room.perInch <= 0.5) {
        return std::nullopt;
    }
    return room;
}

} // namespace road
