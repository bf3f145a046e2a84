#pragma once
// Dialog items whose face the page paints: a button that shows a colour and
// a drop-down list whose entries are drawn samples (line styles, fills).
#include <cstdint>
#include <functional>

#include <wx/odcombo.h>
#include <wx/window.h>

#include "foundation/rgbColor.h"

// A button whose face shows a sample inside a sunken frame; a click (or Space
// or Enter) sends the button command of its id to the dialog.
class SampleButton : public wxWindow {
public:
    using Painter = std::function<void(wxDC& dc, const wxRect& face)>;
    SampleButton(wxWindow* parent, int32_t itemId, const wxSize& size, const wxString& label = wxString());

    // What the face shows from now on; without a painter the face is blank.
    void setPainter(Painter painter);

protected:
    virtual void paintFace(wxDC& dc, const wxRect& face);

private:
    void onPaint(wxPaintEvent& event);
    void onClick(wxMouseEvent& event);
    void onKey(wxKeyEvent& event);
    void sendClick();

    Painter mPainter;
};

// A sample button painted in one colour.
class ColorSampleButton : public SampleButton {
public:
    ColorSampleButton(wxWindow* parent, int32_t itemId, const wxSize& size);

    void setColor(const rgbColor& colour);
    const rgbColor& getColor() const { return mColour; }

protected:
    void paintFace(wxDC& dc, const wxRect& face) override;

private:
    rgbColor mColour;
};

// A window whose face the painter draws over its client area (samples and
// previews of dialog pages).
class PaintedItem : public wxWindow {
public:
    using Painter = std::function<void(wxDC& dc, const wxSize& size)>;

    PaintedItem(wxWindow* parent, int32_t itemId, const wxSize& size, long style, Painter painter);

    // What the face shows from now on; the item is repainted.
    void setPainter(Painter painter);

private:
    void onPaint(wxPaintEvent& event);

    Painter mPainter;
};

// A read-only drop-down list whose entries the drawer paints; an entry's
// number is its index.
class OwnerDrawnList : public wxOwnerDrawnComboBox {
public:
    using Drawer = std::function<void(wxDC& dc, const wxRect& rect, int entry, bool selected)>;

    OwnerDrawnList(wxWindow* parent, int32_t itemId, const wxSize& size, int entryHeight, Drawer drawer);

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;
    // The width every entry asks for (-1, the default: the list's own).
    void setEntryWidth(int width) { mEntryWidth = width; }

private:
    int mEntryHeight;
    int mEntryWidth = -1;
    Drawer mDrawer;
};
