#include "dialogwidgets/CommandButton.h"

#include <algorithm>
#include <utility>

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/window.h>

#include "app/HelpManager.h"
#include "app/applicationManager.h"
#include "dialogs/modalDialog.h"
#include "edit/FrameCommands.h"
#include "shell/CommandIds.h"

namespace {

// The window that stands in the place of the dialog's button: it takes the
// focus, and a click or Space reports itself as the button's click.
class CommandButtonWindow : public wxWindow {
public:
    CommandButtonWindow(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
        : wxWindow(parent, id, position, size, wxBORDER_NONE | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            event.Skip();
            SetFocus();
            mPressed = true;
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            event.Skip();
            const bool inside = GetClientRect().Contains(event.GetPosition());
            if (std::exchange(mPressed, false) && inside) {
                click();
            }
        });
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() == WXK_SPACE || event.GetKeyCode() == WXK_RETURN) {
                click();
            } else {
                event.Skip();
            }
        });
    }
    bool AcceptsFocus() const override { return IsShown() && IsEnabled(); }

private:
    void click()
    {
        wxCommandEvent press(wxEVT_BUTTON, GetId());
        press.SetEventObject(this);
        ProcessWindowEvent(press);
    }

    bool mPressed = false;
};

// Pens of GDI leave out the end pixel of a line: the spans below do too.
void horizontal(wxDC& dc, int x0, int x1, int y)
{
    if (x1 > x0) {
        dc.DrawRectangle(x0, y, x1 - x0, 1);
    }
}

void vertical(wxDC& dc, int x, int y0, int y1)
{
    if (y1 > y0) {
        dc.DrawRectangle(x, y0, 1, y1 - y0);
    }
}

void useColour(wxDC& dc, const wxColour& colour)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
}

wxFont defaultFont(bool underlined)
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetUnderlined(underlined);
    return font;
}

// A memory context that measures text in a font.
class Measure {
public:
    explicit Measure(const wxFont& font) : mBitmap(1, 1)
    {
        mDc.SelectObject(mBitmap);
        mDc.SetFont(font);
    }
    int width(const wxString& text) const { return mDc.GetTextExtent(text).x; }
    int height(const wxString& text) const { return mDc.GetTextExtent(text).y; }

private:
    wxBitmap mBitmap;
    wxMemoryDC mDc;
};

} // namespace

CommandButton::CommandButton(modalDialog* dialog, int32_t controlId, int32_t commandId)
    : mCommand(commandId), mFont(std::make_unique<wxFont>(defaultFont(false)))
{
    takeOverButton(dialog, controlId);
}

CommandButton::CommandButton(modalDialog* dialog, int32_t controlId, int32_t commandId, const std::string& bitmapName)
    : CommandButton(dialog, controlId, commandId)
{
    setBitmap(bitmapName);
}

CommandButton::~CommandButton() = default;

void CommandButton::takeOverButton(modalDialog* dialog, int32_t controlId)
{
    wxWindow* native = dialog != nullptr ? dialog->getItemHandle(controlId, -1) : nullptr;
    std::string label;
    if (native != nullptr) {
        label = native->GetLabel().utf8_string();
        auto* window = new CommandButtonWindow(native->GetParent(), controlId, native->GetPosition(), native->GetSize());
        window->SetMinSize(native->GetMinSize());
        window->MoveAfterInTabOrder(native);
        if (wxSizer* sizer = native->GetContainingSizer()) {
            sizer->Replace(native, window);
        }
        native->Destroy();
    }
    attachToDialogItem(dialog, controlId);
    setLabel(label, 0);
}

void CommandButton::setBitmap(const std::string& name)
{
    const wxIcon icon = applicationManager::loadIcon(name);
    wxBitmap bitmap;
    if (icon.IsOk()) {
        bitmap.CopyFromIcon(icon);
    }
    setBitmap(bitmap);
}

void CommandButton::setBitmap(const wxBitmap& bitmap)
{
    mBitmap = std::make_unique<wxBitmap>(bitmap);
    mHasBitmap = true;
    refresh();
}

void CommandButton::setLabel(const std::string& text, int mode)
{
    if (text.empty()) {
        mHasLabel = false;
        mLabel.clear();
        mLines.clear();
        return;
    }
    mHasLabel = true;
    mLabel = text;
    mLines.assign(1, text);
    layoutText(mode);
}

void CommandButton::setLinkStyle(bool link)
{
    mLinkStyle = link;
    mFont = std::make_unique<wxFont>(defaultFont(link));
}

int CommandButton::clientWidth() const
{
    const wxWindow* window = getHandle();
    return window != nullptr ? window->GetClientSize().x : 0;
}

void CommandButton::layoutText(int mode)
{
    const Measure measure(*mFont);
    int available = clientWidth();
    if (mLayout == 0) {
        available -= (mHasBitmap && mBitmap->IsOk() ? mBitmap->GetWidth() : 0) + 4;
    }
    const wxString label = wxString::FromUTF8(mLabel);
    if (mode == 0 || measure.width(label) <= available) {
        mLines.assign(1, mLabel);
        return;
    }
    if (mode == 4) {
        // Words and single spaces, each a token, filled onto lines.
        std::vector<wxString> tokens;
        wxString word;
        for (const wxUniChar c : label) {
            if (c == ' ') {
                if (!word.empty()) {
                    tokens.push_back(word);
                    word.clear();
                }
                tokens.emplace_back(" ");
            } else {
                word += c;
            }
        }
        if (!word.empty()) {
            tokens.push_back(word);
        }
        std::vector<wxString> lines(1);
        for (const wxString& token : tokens) {
            wxString& line = lines.back();
            if (line.empty() || measure.width(line) + measure.width(token) <= available) {
                line += token;
            } else {
                lines.push_back(token);
            }
        }
        mLines.clear();
        for (const wxString& line : lines) {
            mLines.push_back(line.utf8_string());
        }
        return;
    }
    const wxString dots = "...";
    const int ellipsis = measure.width(dots);
    const int budget = mode == 1 ? 0 : mode == 2 ? (available - ellipsis) / 2 : available - ellipsis;
    // The longest start narrower than the budget: characters are added until
    // the width reaches it, and the last one is dropped.
    size_t tried = 0;
    wxString head;
    while (tried < label.length()) {
        ++tried;
        if (measure.width(label.Left(tried)) >= budget) {
            head = label.Left(tried - 1);
            break;
        }
        head = label.Left(tried);
    }
    wxString shortened = head + dots;
    if (mode != 3) {
        // The tail: from the first position after the head's last tried
        // character from which the rest fits beside the head and "...".
        const int room = available - measure.width(head) - ellipsis;
        for (size_t position = tried; position < label.length(); ++position) {
            if (measure.width(label.Mid(position)) <= room) {
                shortened += label.Mid(position + 1);
                break;
            }
        }
    }
    mLabel = shortened.utf8_string();
    mLines.assign(1, mLabel);
}

void CommandButton::execute()
{
    if (mCommand == kCommandContextHelp) {
        HelpManager::handleCommand(kCommandContextHelp, mArgument);
        return;
    }
    postFrameCommand(mCommand);
}

void CommandButton::paint(wxDC& dc, int width, int height) const
{
    const wxWindow* window = getHandle();
    const wxWindow* parent = window != nullptr ? window->GetParent() : nullptr;
    useColour(dc, parent != nullptr ? parent->GetBackgroundColour()
                                     : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    dc.DrawRectangle(0, 0, width, height);
    if (mHot) {
        useColour(dc, *wxWHITE);
        vertical(dc, 1, 1, height - 2);
        horizontal(dc, 1, width - 2, 1);
        useColour(dc, wxColour(172, 168, 153));
        horizontal(dc, 1, width - 2, height - 2);
        vertical(dc, width - 2, 1, height - 2);
        useColour(dc, wxColour(241, 239, 226));
        horizontal(dc, 0, width - 1, 0);
        vertical(dc, 0, 0, height - 1);
        useColour(dc, wxColour(113, 111, 100));
        horizontal(dc, 0, width - 1, height - 1);
        vertical(dc, width - 1, 0, height - 1);
    }
    if (mFocused) {
        // Every other pixel of the rectangle's outline, black.
        useColour(dc, *wxBLACK);
        const int right = width - 2;
        const int bottom = height - 2;
        for (int x = 1; x < right; x += 2) {
            dc.DrawRectangle(x, 1, 1, 1);
            dc.DrawRectangle(x, bottom, 1, 1);
        }
        for (int y = 1; y < bottom; y += 2) {
            dc.DrawRectangle(1, y, 1, 1);
            dc.DrawRectangle(right, y, 1, 1);
        }
    }
    int textX = 3;
    int textY = 3;
    if (mHasBitmap && mBitmap->IsOk()) {
        const int w = mBitmap->GetWidth();
        const int h = mBitmap->GetHeight();
        int x = 0;
        int y = 0;
        if (mLayout == 0) {
            x = std::min((width - w) / 2, 3);
            y = (height - h) / 2;
            textX = x + w + 4;
        } else if (mLayout == 1) {
            x = (width - w) / 2;
            y = std::min((height - h) / 2, 3);
            textY = y + h + 4;
        }
        dc.SetClippingRegion(0, 0, width, height);
        dc.DrawBitmap(*mBitmap, x, y, true);
        dc.DestroyClippingRegion();
    }
    if (!mHasLabel) {
        return;
    }
    dc.SetFont(*mFont);
    dc.SetTextForeground(mLinkStyle ? *wxBLUE : *wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize label = dc.GetTextExtent(wxString::FromUTF8(mLabel));
    const int lineHeight = label.y;
    const int block = static_cast<int>(mLines.size()) * lineHeight;
    int y = mLayout == 0 ? (height - block) / 2 : mLayout == 1 ? std::min(height - block, textY) : 0;
    for (const std::string& line : mLines) {
        const wxString text = wxString::FromUTF8(line);
        int x = 0;
        if (mLayout == 0) {
            x = std::min(width - label.x, textX);
        } else if (mLayout == 1) {
            x = (width - dc.GetTextExtent(text).x) / 2;
        }
        dc.DrawText(text, x, y);
        y += lineHeight;
    }
}

bool CommandButton::onPaint()
{
    wxWindow* window = getHandle();
    if (window == nullptr) {
        return false;
    }
    wxPaintDC dc(window);
    const wxSize size = window->GetClientSize();
    paint(dc, size.x, size.y);
    return true;
}

void CommandButton::refresh()
{
    if (wxWindow* window = getHandle()) {
        window->Refresh();
    }
}

void CommandButton::onMouseEnter()
{
    mHot = true;
    refresh();
}

void CommandButton::onMouseLeave()
{
    mHot = false;
    refresh();
}

const wxCursor& CommandButton::getHandCursor()
{
    static const wxCursor* hand = new wxCursor(wxCURSOR_HAND);
    return *hand;
}

bool CommandButton::onSetCursor(wxCursor& cursor)
{
    cursor = getHandCursor();
    return true;
}

void CommandButton::onSetFocus()
{
    mFocused = true;
    refresh();
}

int CommandButton::onKillFocus(wxWindow*)
{
    mFocused = false;
    refresh();
    return 0;
}

void CommandButton::onClicked()
{
    execute();
}
