#pragma once
// The description of one grab handle that an object type supplies for a
// behaviour: where it sits, the side or ray it belongs to, its status-bar
// prompt, the kind of its cursor and the shape it is drawn with.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"

// Cursor kinds of a handle description.
constexpr int32_t kHandleCursorMove = 1;
constexpr int32_t kHandleCursorAlong = 2;
constexpr int32_t kHandleCursorAcross = 3;

// Shapes a description may carry.
constexpr int32_t kHandleSquare = 1;
constexpr int32_t kHandleLargeTriangle = 2;
constexpr int32_t kHandleLargeDiamond = 3;
constexpr int32_t kHandleCircle = 4;
constexpr int32_t kHandleSmallSquare = 6;
constexpr int32_t kHandleSmallTriangle = 7;
constexpr int32_t kHandleSmallDiamond = 8;
constexpr int32_t kHandleSmallCircle = 9;
constexpr int32_t kHandleHidden = 10;

// Prompt string ids of handles.
constexpr int16_t kPromptMoveHandle = 156;
constexpr int16_t kPromptResizeHandle = 157;
constexpr int16_t kPromptRotateHandle = 159;
constexpr int16_t kPromptArcAngleHandle = 198;
constexpr int16_t kPromptDoorSwingHandle = 130;
constexpr int16_t kPromptDepthHandle = 133;
constexpr int16_t kPromptCutOffHandle = 173;
constexpr int16_t kPromptNewArrowHandle = 181;
constexpr int16_t kPromptArrowHandle = 182;
constexpr int16_t kPromptNumberHandle = 187;
constexpr int16_t kPromptMoveExtensionHandle = 189;
constexpr int16_t kPromptNewExtensionHandle = 190;

struct EditHandleData {
    EditHandleData() = default;
    // A handle at the side's point; the cursor ray is a copy of the side.
    EditHandleData(const pvector& side, int16_t prompt, int32_t cursor, int32_t handleShape)
        : position(side.getStart()), direction(side.getVector()), length(side.getLength()), promptId(prompt),
          cursorKind(cursor), cursorDirection(side.getVector()), cursorLength(side.getLength()), shape(handleShape)
    {
    }

    Location2 position;
    Vector2 direction;
    double length = 0.0;
    int16_t promptId = 0;
    int32_t cursorKind = 0;
    Vector2 cursorDirection;
    double cursorLength = 0.0;
    int32_t shape = kHandleSquare;
};

using EditHandleDataArray = std::vector<EditHandleData>;
