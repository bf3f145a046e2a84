#include "dialogwidgets/OwnerDrawnItems.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "foundation/rgbColorWx.h"

ColorSampleButton::ColorSampleButton(wxWindow* parent, int32_t itemId, const wxSize& size)
    : wxWindow(parent, itemId, wxDefaultPosition, size, wxBORDER_SUNKEN | wxWANTS_CHARS)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ColorSampleButton::onPaint, this);
    Bind(wxEVT_LEFT_UP, &ColorSampleButton::onClick, this);
    Bind(wxEVT_KEY_DOWN, &ColorSampleButton::onKey, this);
}

void ColorSampleButton::setColor(const rgbColor& colour)
{
    mColour = colour;
    Refresh();
}

void ColorSampleButton::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(IsEnabled() ? toWxColour(mColour) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(0, 0, size.x, size.y);
    if (HasFocus()) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        dc.DrawRectangle(2, 2, size.x - 4, size.y - 4);
    }
}

void ColorSampleButton::onClick(wxMouseEvent& event)
{
    event.Skip();
    if (IsEnabled() && GetClientRect().Contains(event.GetPosition())) {
        sendClick();
    }
}

void ColorSampleButton::onKey(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SPACE || event.GetKeyCode() == WXK_RETURN) {
        sendClick();
        return;
    }
    event.Skip();
}

void ColorSampleButton::sendClick()
{
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}

OwnerDrawnList::OwnerDrawnList(wxWindow* parent, int32_t itemId, const wxSize& size, int entryHeight, Drawer drawer)
    : wxOwnerDrawnComboBox(parent, itemId, wxEmptyString, wxDefaultPosition, size, 0, nullptr, wxCB_READONLY),
      mEntryHeight(entryHeight), mDrawer(std::move(drawer))
{
}

void OwnerDrawnList::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (item == wxNOT_FOUND || !mDrawer) {
        return;
    }
    mDrawer(dc, rect, item, (flags & wxODCB_PAINTING_SELECTED) != 0);
}

wxCoord OwnerDrawnList::OnMeasureItem(size_t) const
{
    return mEntryHeight;
}
