#pragma once
// Dialog items whose face the page paints: a button that shows a colour and
// a drop-down list whose entries are drawn samples (line styles, fills).
#include <cstdint>
#include <functional>

#include <wx/odcombo.h>
#include <wx/window.h>

#include "foundation/rgbColor.h"

// A button painted in one colour inside a sunken frame; a click sends the
// button command of its id to the dialog.
class ColorSampleButton : public wxWindow {
public:
    ColorSampleButton(wxWindow* parent, int32_t itemId, const wxSize& size);

    void setColor(const rgbColor& colour);
    const rgbColor& getColor() const { return mColour; }

private:
    void onPaint(wxPaintEvent& event);
    void onClick(wxMouseEvent& event);
    void onKey(wxKeyEvent& event);
    void sendClick();

    rgbColor mColour;
};

// A read-only drop-down list whose entries the drawer paints; an entry's
// number is its index.
class OwnerDrawnList : public wxOwnerDrawnComboBox {
public:
    using Drawer = std::function<void(wxDC& dc, const wxRect& rect, int entry, bool selected)>;

    OwnerDrawnList(wxWindow* parent, int32_t itemId, const wxSize& size, int entryHeight, Drawer drawer);

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;

private:
    int mEntryHeight;
    Drawer mDrawer;
};
