#include "dimensions/ui/EditDimenInLine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/basePlanWindow.h"
#include "dimensions/DimensionValueEntry.h"
#include "dimensions/dimenLine.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/LengthParsing.h"
#include "foundation/SplitText.h"
#include "images/ui/ButtonBitmaps.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

constexpr int kMoveLabelsId = 2008;
constexpr int kUnreadableLength = 272032296;
constexpr int kToolSize = 20;

// A button's picture from the program's buttons folder at the tool size;
// an empty bitmap when the file is missing or unreadable.
wxBitmap valueBoxToolPicture(const char* name)
{
    wxLogNull quiet;
    const wxBitmap found = loadButtonBitmap(name);
    if (!found.IsOk()) {
        return wxBitmap();
    }
    wxImage image = found.ConvertToImage();
    if (image.GetWidth() != kToolSize || image.GetHeight() != kToolSize) {
        image.Rescale(kToolSize, kToolSize);
    }
    return wxBitmap(image);
}

wxWindow* canvasOf(TovelView& view)
{
    basePlanWindow* window = view.getWindow();
    return window != nullptr ? window->getCanvas() : nullptr;
}

// The box installs itself as the way dimensions ask for their values.
const bool kInstalled = [] {
    setDimensionValueEntry(&showDimensionValueBox);
    return true;
}();

} // namespace

EditDimenInLine::EditDimenInLine(const Location2& point, TovelView& view, dimenLine& dimension, double initial,
                                 int32_t& mode)
    : DialogBase(canvasOf(view), kDialogId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                 wxBORDER_NONE | wxWANTS_CHARS, "dialogBox"),
      mPoint(point), mView(view), mDimension(dimension), mMode(mode), mInitial(initial), mValue(initial)
{
    build();
    place();
}

void EditDimenInLine::build()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    const basePlan* plan = mDimension.getBasePlanPtr();
    if (plan == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "mDimen.getBasePlanPtr()");
    }
    const bool buttons = (mMode & kValueEntryChoiceFixed) == 0;
    wxBitmap edgePicture;
    wxBitmap objectPicture;
    if (buttons) {
        edgePicture = valueBoxToolPicture("move_part.png");
        objectPicture = valueBoxToolPicture("move_object.png");
    }
    // Without both pictures the two buttons show their names instead, so
    // that they are still told apart.
    const bool named = buttons && (!edgePicture.IsOk() || !objectPicture.IsOk());
    mOptions = new wxToolBar(this, kToolbarId, wxDefaultPosition, wxDefaultSize,
                             wxBORDER_NONE | wxTB_NODIVIDER | wxTB_HORIZONTAL |
                                 (named ? wxTB_NOICONS | wxTB_TEXT | wxTB_HORZ_LAYOUT : 0));
    mOptions->SetToolBitmapSize(wxSize(kToolSize, kToolSize));
    // The number as it is, to the last digit, for plain editing.
    mFormat = mDimension.getPrimaryFormat(plan);
    mFormat.mPrecision = std::max(mFormat.mPrecision, 10);
    mFormat.mFractional = false;
    mFormat.mFractionsOnly = false;
    mFormat.mTrailingZeros = false;
    mFormat.mGroupDigits = false;
    const wxString text = wxString::FromUTF8(mFormat.format(mInitial));
    mText = new wxTextCtrl(mOptions, kFieldId, text, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    wxFont font = mText->GetFont();
    font.SetPointSize(font.GetPointSize() + 2);
    mText->SetFont(font);
    const int width = std::min(std::max(mText->GetTextExtent(text).GetWidth() + 50, mText->GetSize().GetWidth()),
                               kWidestField);
    const int height = std::max(mOptions->GetToolSize().GetHeight(), mText->GetBestSize().GetHeight());
    mText->SetMinSize(wxSize(width, height));
    mText->SetSize(wxSize(width, height));
    mOptions->AddControl(mText);
    if (buttons) {
        std::vector<std::string> labels = splitText(loadResourceString(kMoveLabelsId), ',');
        labels.resize(std::max<size_t>(labels.size(), 4));
        const size_t first = (mMode & kValueEntryStairWording) != 0 ? 2 : 0;
        if (named) {
            // The toolkit still wants a picture of the tool size: a clear one.
            wxImage clear(kToolSize, kToolSize);
            clear.InitAlpha();
            std::fill(clear.GetAlpha(), clear.GetAlpha() + kToolSize * kToolSize, 0);
            edgePicture = objectPicture = wxBitmap(clear);
        }
        mOptions->AddRadioTool(kMoveEdgeTool, wxString::FromUTF8(labels[first]), edgePicture, wxNullBitmap,
                               wxString::FromUTF8(labels[first]));
        mOptions->AddRadioTool(kMoveObjectTool, wxString::FromUTF8(labels[first + 1]), objectPicture, wxNullBitmap,
                               wxString::FromUTF8(labels[first + 1]));
    }
    mOptions->Realize();
    column->Add(mOptions, 0, wxEXPAND);
    SetSizerAndFit(column);
    if (buttons) {
        mOptions->ToggleTool((mMode & kValueEntryWholeObject) != 0 ? kMoveObjectTool : kMoveEdgeTool, true);
    }
    mText->SetFocus();
    mText->SelectAll();
    mText->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { accept(); });
    mText->Bind(wxEVT_KEY_DOWN, &EditDimenInLine::onKey, this);
    Bind(wxEVT_CHAR_HOOK, &EditDimenInLine::onKey, this);
    Bind(wxEVT_ACTIVATE, &EditDimenInLine::onActivate, this);
}

void EditDimenInLine::place()
{
    wxWindow* canvas = canvasOf(mView);
    if (canvas == nullptr) {
        return;
    }
    const wxPoint origin = canvas->ClientToScreen(wxPoint(0, 0));
    const wxSize client = canvas->GetClientSize();
    const wxSize box = GetSize();
    const int px = int(std::lround(mPoint.x));
    const int py = int(std::lround(mPoint.y));
    // Just above the number, kept inside the view.
    const int x = std::min(std::max(origin.x, origin.x + px), origin.x + client.GetWidth() - box.GetWidth());
    const int y = std::min(std::max(origin.y, origin.y + py - box.GetHeight()),
                           origin.y + client.GetHeight() - box.GetHeight());
    Move(x, y);
}

void EditDimenInLine::accept()
{
    if (!mArmed) {
        return;
    }
    mArmed = false;
    const std::string text = mText->GetValue().utf8_string();
    mValue = mInitial;
    if (!text.empty()) {
        int16_t error = 0;
        const double value = parseLengthString(text, nullptr, &error, kParseLengthDefault);
        if (error != 0 || !std::isfinite(value)) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kUnreadableLength, nullptr, text);
        } else {
            mValue = value;
        }
    }
    if ((mMode & kValueEntryChoiceFixed) == 0) {
        const bool whole = !mOptions->GetToolState(kMoveEdgeTool);
        mMode = (mMode & kValueEntryStairWording) | (whole ? kValueEntryWholeObject : 0);
    }
    if (IsModal()) {
        EndModal(wxID_OK);
    }
}

void EditDimenInLine::cancel()
{
    if (!mArmed) {
        return;
    }
    mArmed = false;
    mValue = mInitial;
    if (IsModal()) {
        EndModal(wxID_OK);
    }
}

void EditDimenInLine::onKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        accept();
        return;
    }
    if (key == WXK_ESCAPE) {
        cancel();
        return;
    }
    event.Skip();
}

void EditDimenInLine::onActivate(wxActivateEvent& event)
{
    // A click elsewhere takes what was typed.
    if (!event.GetActive() && IsModal() && mArmed) {
        accept();
    }
    event.Skip();
}

double showDimensionValueBox(const Location2& point, TovelView& view, dimenLine& dimension, double current,
                             int32_t& mode)
{
    EditDimenInLine box(point, view, dimension, current, mode);
    box.ShowModal();
    return box.getValue();
}
