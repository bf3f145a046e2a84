#pragma once
// What the spreadsheet grid control tells its owner, as numbered
// notifications with two parameters:
//   1281 the active cell moved          1282 editing starts
//   1283 editing ends                   1288 (sent by the owner itself)
//   1290 a cell was clicked             1291 a key went down (wparam the key
//                                            code, lparam the modifiers)
//   1295 column widths changed (wparam the first position, lparam points at
//        a SheetColumnSpan of control positions)
//   1297 an owner-drawn cell is drawn (lparam points at a SheetOwnerDraw)
//   1303 a drop-down choice was made
// Kept apart from the control so that its users need no toolkit headers.
#include <cstdint>
#include <functional>

class wxDC;

namespace host {

constexpr int32_t kSheetEditStart = 1281;
constexpr int32_t kSheetEditBegun = 1282;
constexpr int32_t kSheetEditEnded = 1283;
constexpr int32_t kSheetFilled = 1288;
constexpr int32_t kSheetClicked = 1290;
constexpr int32_t kSheetKeyDown = 1291;
constexpr int32_t kSheetColumnWidths = 1295;
constexpr int32_t kSheetOwnerDraw = 1297;
constexpr int32_t kSheetChoiceMade = 1303;

// The columns whose widths the user changed (control positions).
struct SheetColumnSpan {
    int32_t first = 0;
    int32_t last = 0;
};

// A cell that its owner draws (check boxes): the device context, the cell
// rectangle in its pixels, the cell style and the cell text.
struct SheetOwnerDraw {
    wxDC* dc = nullptr;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t style = 0; // 0: a check box
    const char* text = "";
};

// The owner's handler of notifications; its answer is the notification's
// result.
using SheetNotify = std::function<intptr_t(int32_t message, intptr_t wparam, intptr_t lparam)>;

} // namespace host
