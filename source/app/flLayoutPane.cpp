/*
 * Translates between the stored layout record and wxAUI's pane record, in both directions. The
 * alignment decides the dock side and which of the two docked sizes is in use, so both directions
 * derive the orientation from it. Capturing reads a live pane; applying fills a pane that the
 * caller then hands to the docking manager.
 */
#include "app/flLayoutPane.h"

#include <algorithm>

#include <wx/aui/framemanager.h>

namespace {

// Values outside the four alignments dock right, among them the -1 that alignmentOf gives for a
// direction it does not know, such as the centre.
int dockDirection(int32_t alignment)
{
    switch (alignment) {
    case kAlignTop: return wxAUI_DOCK_TOP;
    case kAlignBottom: return wxAUI_DOCK_BOTTOM;
    case kAlignLeft: return wxAUI_DOCK_LEFT;
    default: return wxAUI_DOCK_RIGHT;
    }
}

int32_t alignmentOf(int direction)
{
    switch (direction) {
    case wxAUI_DOCK_TOP: return kAlignTop;
    case wxAUI_DOCK_BOTTOM: return kAlignBottom;
    case wxAUI_DOCK_LEFT: return kAlignLeft;
    case wxAUI_DOCK_RIGHT: return kAlignRight;
    default: return -1;
    }
}

bool isVertical(int32_t alignment)
{
    return alignment == kAlignLeft || alignment == kAlignRight;
}

// A docked size is the bar's length along its pane and its thickness; the
// thickness is what the docking manager keeps.
wxSize dockedSize(const flSize& size, bool vertical)
{
    // A stored {10000, 300} on a horizontal bar becomes wxSize(-1, 300), and {10000, 200} on a
    // vertical one wxSize(200, -1). The -1 leaves that extent to the toolkit.
    return vertical ? wxSize(size.height, -1) : wxSize(-1, size.height);
}

} // namespace

flLayoutInfo captureLayout(const wxAuiPaneInfo& pane)
{
    flLayoutInfo layout;
    const int32_t alignment = alignmentOf(pane.dock_direction);
    const wxSize best = pane.best_size;
    // The size for the orientation not in use is stored with thickness 0.
    layout.mDockedHorizontalSize = {10000, isVertical(alignment) ? 0 : best.y};
    layout.mDockedVerticalSize = {10000, isVertical(alignment) ? best.x : 0};
    if (pane.IsFloating() || (!pane.IsShown() && pane.IsFloating())) {
        const wxSize size = pane.window != nullptr ? pane.window->GetSize() : pane.floating_size;
        layout.mFloatingSize = {size.x, size.y};
    } else {
        layout.mFloatingSize = {pane.floating_size.x, pane.floating_size.y};
    }
    layout.mFloatingX = pane.floating_pos.x;
    layout.mFloatingY = pane.floating_pos.y;
    layout.mAlignment = alignment;
    layout.mRowNumber = pane.dock_row;
    layout.mOffsetInRow = pane.dock_pos;
    layout.mName = pane.name.utf8_string();
    // Hidden is tested first, so a pane hidden from floating is stored as hidden; its floating
    // position and size are kept all the same.
    if (!pane.IsShown()) {
        layout.mState = flLayoutInfo::kHidden;
    } else if (pane.IsFloating()) {
        layout.mState = flLayoutInfo::kFloating;
    } else {
        layout.mState = isVertical(alignment) ? flLayoutInfo::kDockedVertically : flLayoutInfo::kDockedHorizontally;
    }
    return layout;
}

void applyLayout(const flLayoutInfo& layout, wxAuiPaneInfo& pane)
{
    const bool vertical = isVertical(layout.mAlignment);
    const flSize& docked = vertical ? layout.mDockedVerticalSize : layout.mDockedHorizontalSize;
    // The name must be set here because captureLayout reads it back from the pane. Rows and
    // positions count from 0, so the default row of -1 becomes 0.
    pane.Name(wxString::FromUTF8(layout.mName))
        .Caption(wxString::FromUTF8(layout.mName))
        .Direction(dockDirection(layout.mAlignment))
        .Row(std::max(layout.mRowNumber, 0))
        .Position(std::max(layout.mOffsetInRow, 0))
        .BestSize(dockedSize(docked, vertical))
        .FloatingSize(wxSize(layout.mFloatingSize.width, layout.mFloatingSize.height))
        .FloatingPosition(wxPoint(layout.mFloatingX, layout.mFloatingY));
    // Both docked states take the default branch, since the side was already set from the
    // alignment.
    switch (layout.mState) {
    case flLayoutInfo::kFloating: pane.Float().Show(); break;
    case flLayoutInfo::kHidden: pane.Hide(); break;
    default: pane.Dock().Show(); break;
    }
}
