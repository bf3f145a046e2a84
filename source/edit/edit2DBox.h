#pragma once
// The rubber band of selection, zoom and area tools: a rectangle or an
// oriented box between two device points, drawn so that drawing it again
// restores the window.
#include <cstdint>

#include "foundation/TransformTypes.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "model/lobject.h"

class TovelView;

class edit2DBox : public lobject {
public:
    edit2DBox() = default;
    edit2DBox(const edit2DBox& other) = default;
    edit2DBox& operator=(const edit2DBox&) = delete;

    lobject* clone() const override { return new edit2DBox(*this); }

    // Left and top are the smaller coordinates of the corners.
    IntRect getRect() const;
    // The box along the plan line p1-p2, as wide as width on each side.
    void setFromLine(TovelView& view, const Location2& p1, const Location2& p2, double width);
    // Draws in NOT-XOR mode: the axis-aligned rectangle for the boxes of the
    // zoom and select-objects commands, the oriented box for others; nothing
    // when the corners are equal.
    void drawObject(drawingContext& context) override;

    Location2 corner1;
    Location2 corner2;
    // The half-width of an oriented box, in device units.
    Vector2 offset;
    int32_t value = 0;
    int32_t kind = 0;
};

// A pen colour that, drawn in NOT-XOR mode over the background, shows the
// colour.
rgbColor xorCombine(const rgbColor& colour, const rgbColor& background);
