#include "dialogs/SmallDialogs.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogRunner.h"
#include "foundation/DisplayStyles.h"
#include "foundation/SplitText.h"
#include "foundation/Units.h"
#include "shell/StringTable.h"

namespace {

constexpr int32_t kPromptLabelId = 100;
constexpr int32_t kPromptEditId = 101;
constexpr int32_t kFirstStyleButtonId = 106;
constexpr int32_t kPitchButtonId = 110;
// One more button id than the dialog shows: a template with a sixth style
// would be read too.
constexpr int32_t kLastStyleButtonId = 111;
constexpr int kPitchTextsId = 2096;
constexpr size_t kPromptBufferSize = 256;

// The length of the longest start of text, at most limit bytes, that ends on
// a whole UTF-8 character.
size_t wholeCharacters(const std::string& text, size_t limit)
{
    size_t length = std::min(text.size(), limit);
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    return length;
}

void addOkCancel(wxWindow* window, wxSizer* column, bool help)
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(window, IDOK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(window, IDCANCEL, "Cancel"), 0, wxALL, 4);
    if (help) {
        buttons->Add(new wxButton(window, kDialogHelpButtonId, "Help"), 0, wxALL, 4);
    }
    column->Add(buttons, 0, wxEXPAND);
}

} // namespace

// --- Prompt ---------------------------------------------------------------------------

promptDlg::promptDlg(TovelView* view, coreWindow* owner, std::string title, std::string label, char* buffer,
                     size_t size)
    : modalDialog(view, owner, kPromptDialogId, kDialogBox), mTitle(std::move(title)), mLabel(std::move(label)),
      mBuffer(buffer), mSize(size)
{
}

void promptDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(window, kPromptLabelId, "Prompt Label"), 0, wxALL, 6);
    column->Add(new wxTextCtrl(window, kPromptEditId, wxEmptyString, wxDefaultPosition, wxSize(320, -1)), 0,
                wxEXPAND | wxLEFT | wxRIGHT, 6);
    addOkCancel(window, column, false);
    window->SetSizer(column);
}

void promptDlg::initDialog(long)
{
    setItemString(kPromptLabelId, mLabel);
    setItemText(kPromptEditId, mBuffer);
    setItemTextLimit(kPromptEditId, static_cast<int32_t>(mSize > 0 ? mSize - 1 : 0));
    SetTitle(wxString::FromUTF8(mTitle));
}

void promptDlg::applyPage(int)
{
    if (mSize == 0) {
        return;
    }
    const std::string text = getItemText(kPromptEditId);
    const size_t length = wholeCharacters(text, mSize - 1);
    std::memcpy(mBuffer, text.data(), length);
    mBuffer[length] = '\0';
}

bool runPromptDialog(TovelView* view, coreWindow* owner, int titleId, int labelId, char* buffer, size_t size)
{
    if (view == nullptr || owner == nullptr) {
        return false;
    }
    promptDlg dialog(view, owner, loadResourceString(titleId), loadResourceString(labelId), buffer, size);
    return dialog.doModal() > 0;
}

bool runPromptDialogString(TovelView* view, coreWindow* owner, int titleId, int labelId, std::string& text)
{
    std::array<char, kPromptBufferSize> buffer{};
    const size_t length = wholeCharacters(text, buffer.size() - 1);
    std::memcpy(buffer.data(), text.data(), length);
    // A cancelled prompt leaves the caller's text whole, however long it is.
    if (!runPromptDialog(view, owner, titleId, labelId, buffer.data(), buffer.size())) {
        return false;
    }
    text = buffer.data();
    return true;
}

// --- Angle style ------------------------------------------------------------------------

angleStyleDlg::angleStyleDlg(TovelView* view, coreWindow* owner)
    : modalDialog(view, owner, kAngleStyleDialogId, kDialogBox)
{
    std::vector<std::string> texts = splitText(loadResourceString(kPitchTextsId), ',');
    texts.resize(std::max<size_t>(texts.size(), 2));
    mImperialPitch = texts[0];
    mMetricPitch = texts[1];
}

std::string angleStyleDlg::getPageTitle(int page) const
{
    return page == 0 ? "Angle Style" : " ";
}

void angleStyleDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    const char* labels[] = {"Minutes + Seconds", "Minutes", "Degrees", "Bearing", "Pitch ( x / 12 )"};
    for (int32_t id = kFirstStyleButtonId; id <= kPitchButtonId; ++id) {
        const long style = id == kFirstStyleButtonId ? wxRB_GROUP : 0;
        column->Add(new wxRadioButton(window, id, labels[id - kFirstStyleButtonId], wxDefaultPosition,
                                      wxDefaultSize, style),
                    0, wxALL, 4);
    }
    addOkCancel(window, column, true);
    window->SetSizer(column);
}

void angleStyleDlg::initDialog(long)
{
    checkRadioButton(kFirstStyleButtonId, kPitchButtonId, kFirstStyleButtonId + gAngleDisplayStyle);
    setItemString(kPitchButtonId, gUseMetric != 0 ? mMetricPitch : mImperialPitch);
}

void angleStyleDlg::applyPage(int)
{
    for (int32_t id = kFirstStyleButtonId; id <= kLastStyleButtonId; ++id) {
        if (isButtonChecked(id)) {
            gAngleDisplayStyle = static_cast<int16_t>(id - kFirstStyleButtonId);
            return;
        }
    }
}

bool runAngleStyleDialog(TovelView* view, coreWindow* owner)
{
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = kAngleStyleDialogId;
        request.title = "Angle Style";
        request.buttons = {"OK", "Cancel", "Help"};
        return runDialog(request, 0) > 0;
    }
    angleStyleDlg dialog(view, owner);
    return dialog.doModal() > 0;
}
