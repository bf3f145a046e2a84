/*
 * Builds three small modal dialogs, for a line of text, a picture size and an angle style, and
 * offers functions that run them. Each dialog takes the same path: buildPage creates the controls
 * under fixed ids, initDialog finds them by those ids and fills them, and applyPage writes the
 * choice back. The prompt and picture dialogs write through pointers lent by the caller, which
 * must stay valid until doModal returns, while the angle dialog writes the global
 * gAngleDisplayStyle. A run function reports success when doModal gives a value above zero.
 */
#include "dialogs/SmallDialogs.h"

#include "dialogs/DialogUtilities.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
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
#include "shell/TovelView.h"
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
    // A byte of the form 10xxxxxx continues a character, so a cut in front of one would split it.
    // With the bytes 61 C3 A9 and a limit of 2, text[2] is A9, length drops to 1, text[1] is C3
    // and the loop ends: one byte is kept. The test against text.size() comes before the byte is
    // read, and a text that fits whole is never shortened.
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    return length;
}

void addOkCancel(wxWindow* window, wxSizer* column, bool help)
{
    if (help) {
        addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    } else {
        addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
    }
}

} // namespace

// --- Prompt ---------------------------------------------------------------------------

promptDlg::promptDlg(TovelView* view, coreWindow* owner, std::string title, std::string label, char* buffer,
                     size_t size)
    : modalDialog(view, owner, kPromptDialogId, kDialogBox), mTitle(std::move(title)), mLabel(std::move(label)),
      mBuffer(buffer), mSize(size)
{
}

// The label's text here is a placeholder that initDialog replaces; the ids given to the two
// controls are what initDialog and applyPage use to reach them.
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
    // mSize is unsigned, so a size of 0 has to be caught before 1 is subtracted or it would wrap
    // to a huge number.
    setItemTextLimit(kPromptEditId, static_cast<int32_t>(mSize > 0 ? mSize - 1 : 0));
    SetTitle(wxString::FromUTF8(mTitle));
}

// Cuts the typed text to mSize - 1 bytes on a character boundary, whatever limit the field itself
// applied, so the terminator always has room. With a size of 4, "abcdef" is stored as "abc" and
// the zero goes to index 3.
void promptDlg::applyPage(int)
{
    // A buffer of size 0 cannot hold even the terminator, so nothing is written.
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
    // Checked before the dialog is constructed; the caller's buffer is untouched on this path.
    if (view == nullptr || owner == nullptr) {
        return false;
    }
    promptDlg dialog(view, owner, loadResourceString(titleId), loadResourceString(labelId), buffer, size);
    return dialog.doModal() > 0;
}

// Works on a local copy, so the caller's string is assigned only after runPromptDialog reports OK.
// A text longer than the buffer is shown shortened, and OK then replaces the whole text with what
// the buffer holds.
bool runPromptDialogString(TovelView* view, coreWindow* owner, int titleId, int labelId, std::string& text)
{
    // The braces fill the array with zeros. The copy below takes at most 255 bytes and adds no
    // terminator of its own, so it relies on the zeros left behind it.
    std::array<char, kPromptBufferSize> buffer{};
    const size_t length = wholeCharacters(text, buffer.size() - 1);
    std::memcpy(buffer.data(), text.data(), length);
    // A cancelled prompt leaves the caller's text whole, however long it is.
    if (!runPromptDialog(view, owner, titleId, labelId, buffer.data(), buffer.size())) {
        return false;
    }
    // Assigning from a char pointer reads up to the first zero byte, so the string gets the length
    // of the typed text and not that of the buffer.
    text = buffer.data();
    return true;
}

// --- Picture size -----------------------------------------------------------------------

namespace {

constexpr int16_t kMetafileSizeDialogId = 1215;
constexpr int32_t kPictureWidthId = 101;
constexpr int32_t kPictureHeightId = 102;
constexpr int32_t kLineWeightId = 103;
constexpr int32_t kLineWeightLabelId = 93;
constexpr int32_t kDotsPerInchId = 1151;

} // namespace

// Keeps the three pointers without copying their values; initDialog reads through them and
// applyPage writes through them. The number fields start with the widest ranges and get their real
// limits in initDialog, once they are attached to controls.
metaDlg::metaDlg(TovelView* view, double* width, double heightRatio, uint16_t* lineWeight, int32_t* dotsPerInch)
    : modalDialog(view, nullptr, kMetafileSizeDialogId, kDialogBox), mWidth(width), mLineWeight(lineWeight),
      mDotsPerInch(dotsPerInch), mHeightRatio(heightRatio), mWidthField(kLength, -DBL_MAX, DBL_MAX),
      mHeightField(kLength, -DBL_MAX, DBL_MAX), mLineWeightField(kCount, INT_MIN, INT_MAX),
      mDotsPerInchField(kCount, INT_MIN, INT_MAX)
{
}

void metaDlg::buildPage(int, wxWindow* window)
{
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    // One table row makes one label and one edit field, filling the two columns of the grid from
    // left to right. Only the line weight label has an id of its own, because initDialog must find
    // it to hide it; the others take -1, the toolkit's "any id".
    const struct {
        int32_t labelId;
        const char* label;
        int32_t editId;
    } rows[] = {{-1, "Width:", kPictureWidthId},
                {-1, "Height:", kPictureHeightId},
                {kLineWeightLabelId, "Use Line Weight:", kLineWeightId},
                {-1, "DPI:", kDotsPerInchId}};
    for (const auto& row : rows) {
        grid->Add(new wxStaticText(window, row.labelId, row.label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(window, row.editId, wxEmptyString, wxDefaultPosition, wxSize(120, -1)));
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 8);
    addOkCancel(window, column, true);
    window->SetSizer(column);
}

// Attaches each field to its control, then sets its limits and its starting value. The height has
// no variable of its own at the caller: it is derived from the width, so a width of 6 with a ratio
// of 0.5 shows a height of 3.
void metaDlg::initDialog(long)
{
    mWidthField.attach(this, kPictureWidthId);
    mWidthField.setRange(1.0, 10.0);
    mWidthField.setValue(*mWidth);
    mHeightField.attach(this, kPictureHeightId);
    mHeightField.setRange(1.0, 10.0);
    mHeightField.setValue(*mWidth * mHeightRatio);
    mLineWeightField.attach(this, kLineWeightId);
    mLineWeightField.setRange(1, 100);
    mLineWeightField.setValue(*mLineWeight);
    mDotsPerInchField.attach(this, kDotsPerInchId);
    mDotsPerInchField.setRange(1, 32767);
    mDotsPerInchField.setValue(*mDotsPerInch);
    // Without a view the dialog counts as not being over a vector view, and the line weight row is
    // hidden. The hidden field still holds the value it was given above.
    const bool vector = getViewPtr() != nullptr && getViewPtr()->isVectorView();
    setItemVisible(kLineWeightLabelId, vector);
    setItemVisible(kLineWeightId, vector);
}

// Recomputes the other dimension when one of them loses the focus, after the base class has
// handled the event. With a ratio of 0.75, a width of 4 sets the height to 3, and a height of 6
// sets the width to 8. A ratio of 0 cannot be divided by, so the width then stays as it is.
void metaDlg::onEditKillFocus(int32_t itemId, wxWindow* control)
{
    modalDialog::onEditKillFocus(itemId, control);
    // Width and height keep the picture's proportion.
    if (itemId == kPictureWidthId) {
        mHeightField.setValue(mWidthField.getValue() * mHeightRatio);
    } else if (itemId == kPictureHeightId && mHeightRatio != 0.0) {
        mWidthField.setValue(mHeightField.getValue() / mHeightRatio);
    }
}

// The height is not handed back, since the caller can derive it from the width and the ratio it
// passed in. The limits of 1 to 100 set on the line weight fit the 16-bit target.
void metaDlg::applyPage(int)
{
    *mWidth = mWidthField.getValue();
    *mLineWeight = static_cast<uint16_t>(mLineWeightField.getValue());
    *mDotsPerInch = mDotsPerInchField.getValue();
}

bool runMetafileSizeDialog(TovelView* view, double& width, double heightRatio, uint16_t& lineWeight,
                           int32_t& dotsPerInch)
{
    metaDlg dialog(view, &width, heightRatio, &lineWeight, &dotsPerInch);
    return dialog.doModal() > 0;
}

// --- Angle style ------------------------------------------------------------------------

angleStyleDlg::angleStyleDlg(TovelView* view, coreWindow* owner)
    : modalDialog(view, owner, kAngleStyleDialogId, kDialogBox)
{
    // The resource holds the two pitch captions separated by a comma, imperial first. Growing the
    // list to at least two entries keeps both indexes below valid when the resource is missing a
    // part; the absent caption is then empty, and further parts are ignored.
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
        // Only the first button opens a group; the later ones join it, which makes the five
        // exclude one another. The ids must stay consecutive, since id minus 106 picks the
        // caption.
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
    // The style is stored as the distance from the first button, so style 3 checks button 109;
    // applyPage does the reverse.
    checkRadioButton(kFirstStyleButtonId, kPitchButtonId, kFirstStyleButtonId + gAngleDisplayStyle);
    setItemString(kPitchButtonId, gUseMetric != 0 ? mMetricPitch : mImperialPitch);
}

// Takes the first checked button, and leaves the style as it was when none is checked.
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
    // With a dialog runner installed, the request goes to it and no angleStyleDlg is made. The
    // request carries no style, so this function passes on just the result.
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
