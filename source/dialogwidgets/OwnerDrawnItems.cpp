#include "dialogwidgets/OwnerDrawnItems.h"

#include <utility>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "foundation/ui/rgbColorWx.h"

SampleButton::SampleButton(wxWindow* parent, int32_t itemId, const wxSize& size, const wxString& label)
    : wxWindow(parent, itemId, wxDefaultPosition, size, wxBORDER_SUNKEN | wxWANTS_CHARS)
{
    SetLabel(label);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &SampleButton::onPaint, this);
    Bind(wxEVT_LEFT_UP, &SampleButton::onClick, this);
    Bind(wxEVT_KEY_DOWN, &SampleButton::onKey, this);
}

void SampleButton::setPainter(Painter painter)
{
    mPainter = std::move(painter);
    Refresh();
}

void SampleButton::paintFace(wxDC& dc, const wxRect& face)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(face);
    if (mPainter && IsEnabled()) {
        mPainter(dc, face);
    }
}

void SampleButton::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    paintFace(dc, wxRect(0, 0, size.x, size.y));
    if (HasFocus()) {
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        dc.DrawRectangle(2, 2, size.x - 4, size.y - 4);
    }
}

void SampleButton::onClick(wxMouseEvent& event)
{
    event.Skip();
    if (IsEnabled() && GetClientRect().Contains(event.GetPosition())) {
        sendClick();
    }
}

void SampleButton::onKey(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_SPACE || event.GetKeyCode() == WXK_RETURN) {
        sendClick();
        return;
    }
    event.Skip();
}

void SampleButton::sendClick()
{
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}

ColorSampleButton::ColorSampleButton(wxWindow* parent, int32_t itemId, const wxSize& size)
    : SampleButton(parent, itemId, size)
{
}

void ColorSampleButton::setColor(const rgbColor& colour)
{
    mColour = colour;
    Refresh();
}

void ColorSampleButton::paintFace(wxDC& dc, const wxRect& face)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(IsEnabled() ? toWxColour(mColour) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(face);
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

wxCoord OwnerDrawnList::OnMeasureItemWidth(size_t) const
{
    return mEntryWidth;
}

PaintedItem::PaintedItem(wxWindow* parent, int32_t itemId, const wxSize& size, long style, Painter painter)
    : wxWindow(parent, itemId, wxDefaultPosition, size, style), mPainter(std::move(painter))
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PaintedItem::onPaint, this);
}

void PaintedItem::setPainter(Painter painter)
{
    mPainter = std::move(painter);
    Refresh();
}

void PaintedItem::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (mPainter) {
        mPainter(dc, GetClientSize());
    }
}
