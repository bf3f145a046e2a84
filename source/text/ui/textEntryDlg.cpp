// The dialog of plain texts, and the opening of it from a text.
#include "text/ui/textEntryDlg.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/frameWindow.h"
#include "app/inetutil.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/LinePanels.h"
#include "dialogwidgets/ColorButton.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/SplitText.h"
#include "model/layerSpec.h"
#include "rooms/room.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "text/fontObj.h"
#include "text/textObj.h"
#include "text/ui/TextDialogRun.h"

namespace {

constexpr int kTitles = 2084;
constexpr int kJustifications = 6910;
constexpr int kTextStringCount = 5;
constexpr int kRoomLabelTitle = 4;
constexpr int kTextPageTitle = 1;
// Faces offered in the face box; any other face can be typed.
const char* const kFaces[] = {"Arial", "Arial Black", "Courier New", "Times New Roman", "Verdana", "Tahoma"};

std::string titleAt(int index)
{
    const std::vector<std::string> titles = splitText(loadResourceString(kTitles), ',');
    return index >= 0 && size_t(index) < titles.size() ? titles[size_t(index)] : std::string();
}

ColorButton* colorButtonOf(const modalDialog& dialog)
{
    return dynamic_cast<ColorButton*>(dialog.getItemHandle(textEntryDlg::kColorItem));
}

rgbColor layerColorOf(const textObj& text)
{
    const basePlan* plan = text.getBasePlanPtr();
    if (plan == nullptr) {
        return text.getColor();
    }
    return plan->getLayerSpecConst(text.getEffectiveLayerId())->getColor();
}

} // namespace

int textEntryDlg::sLastPage = 0;

textEntryDlg::textEntryDlg(edit& controller)
    : modalDialog(&controller.getView(), nullptr, kTemplate, kDialogBox), mFace(kPlain, std::string(), std::string()),
      mBold(kPlain, false, true), mItalic(kPlain, false, true), mText(kPlain, std::string(), std::string()),
      mCharacterHeight(kLength, std::numeric_limits<double>::min(), std::numeric_limits<double>::max()),
      mUseDefault(kPlain, false, true), mPlan(controller.getView().getBasePlanPtr())
{
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* text = dynamic_cast<textObj*>(object)) {
            mTexts.push_back(text);
        }
    }
    mRoomLabel = !mTexts.empty() && mTexts.front()->isRoomLabel();
}

textEntryDlg::~textEntryDlg() = default;

std::string textEntryDlg::getPageTitle(int title) const
{
    if (title < 0) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                             "pageNum >= 0 && pageNum < kTextStringCount");
        return std::string();
    }
    switch (title) {
    case 0:
        return titleAt(mRoomLabel ? kRoomLabelTitle : 0);
    case 1:
        return titleAt(kTextPageTitle);
    default:
        return title < kTextStringCount ? titleAt(title) : modalDialog::getPageTitle(title);
    }
}

int textEntryDlg::getPageTemplateId(int page) const
{
    return kTemplate + page;
}

int textEntryDlg::getStartPage() const
{
    if (!mTexts.empty() && mTexts.front()->getText().empty()) {
        return 0;
    }
    return sLastPage;
}

void textEntryDlg::setCurrentPage(int page)
{
    sLastPage = page;
    modalDialog::setCurrentPage(page);
}

int textEntryDlg::doModal()
{
    return runTextDialog(*this, kTemplate, getPageTitle(0), std::vector<lobject*>(mTexts.begin(), mTexts.end()), mPlan,
                         [](lobject& object) { static_cast<textObj&>(object).fitToText(); });
}

void textEntryDlg::buildPage(int, wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxTextCtrl(pageWindow, kTextItem, wxEmptyString, wxDefaultPosition,
                                pageWindow->ConvertDialogToPixels(wxSize(340, 90)),
                                wxTE_MULTILINE | wxTE_PROCESS_TAB | wxTE_NOHIDESEL | wxVSCROLL);
    // Tab types a tab (texts hold tab stops); Shift+Tab goes back to the
    // character height.
    text->Bind(wxEVT_KEY_DOWN, [pageWindow](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_TAB && event.ShiftDown()) {
            if (wxWindow* height = pageWindow->FindWindow(kCharacterHeightItem)) {
                height->SetFocus();
            }
            return;
        }
        event.Skip();
    });
    // The limit of the field: GTK keeps no length limit on a multi-line
    // field, so longer text, typed or pasted, is cut back.
    text->Bind(wxEVT_TEXT, [text](wxCommandEvent& event) {
        const wxString value = text->GetValue();
        if (value.length() > kTextLimit) {
            text->ChangeValue(value.Left(kTextLimit));
            text->SetInsertionPointEnd();
        }
        event.Skip();
    });
    column->Add(text, 1, wxEXPAND | wxALL, 8);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* height = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Character Height");
    height->Add(new wxTextCtrl(height->GetStaticBox(), kCharacterHeightItem, wxEmptyString, wxDefaultPosition,
                               pageWindow->ConvertDialogToPixels(wxSize(60, 12))),
                0, wxALL, 4);
    row->Add(height, 0, wxALL, 4);

    auto* font = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Font");
    wxArrayString faces;
    for (const char* face : kFaces) {
        faces.Add(face);
    }
    font->Add(new wxComboBox(font->GetStaticBox(), kFaceItem, wxEmptyString, wxDefaultPosition,
                             pageWindow->ConvertDialogToPixels(wxSize(100, 12)), faces),
              0, wxALL, 4);
    font->Add(new wxCheckBox(font->GetStaticBox(), kBoldItem, "Bold", wxDefaultPosition, wxDefaultSize,
                             wxCHK_3STATE),
              0, wxALL, 4);
    font->Add(new wxCheckBox(font->GetStaticBox(), kItalicItem, "Italic", wxDefaultPosition, wxDefaultSize,
                             wxCHK_3STATE),
              0, wxALL, 4);
    row->Add(font, 0, wxALL, 4);

    auto* colour = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Color");
    colour->Add(new ColorButton(colour->GetStaticBox(), kColorItem, wxEmptyString, wxDefaultPosition,
                                pageWindow->ConvertDialogToPixels(wxSize(40, 12))),
                0, wxALL, 4);
    colour->Add(new wxCheckBox(colour->GetStaticBox(), kUseDefaultItem, "Use Default", wxDefaultPosition,
                               wxDefaultSize, wxCHK_3STATE),
                0, wxALL, 4);
    row->Add(colour, 0, wxALL, 4);

    auto* alignment = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Alignment");
    alignment->Add(new wxChoice(alignment->GetStaticBox(), kJustificationItem), 0, wxALL, 4);
    row->Add(alignment, 0, wxALL, 4);
    column->Add(row, 0, wxLEFT | wxRIGHT, 4);

    addButtonRow(pageWindow, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    // Return in a one-line field ends the dialog like OK; the text field
    // takes it as a new line.
    if (auto* ok = dynamic_cast<wxButton*>(pageWindow->FindWindow(IDOK))) {
        ok->SetDefault();
    }
    pageWindow->SetSizer(column);
}

room* textEntryDlg::findRoom(const textObj& text, basePlan* where)
{
    if (!text.isRoomLabel()) {
        return nullptr;
    }
    // A text keeps no plan of its own: it stands in the plan of the view it
    // was picked in.
    basePlan* own = text.getBasePlanPtr();
    auto* floor = dynamic_cast<plan*>(own != nullptr ? own : where);
    if (floor == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < floor->getRooms().size(); ++i) {
        room* candidate = floor->getRooms().getAt(i);
        if (candidate != nullptr && candidate->getRoomText() == &text) {
            return candidate;
        }
    }
    return nullptr;
}

bool textEntryDlg::isTextEditable(const textObj& text, basePlan* where)
{
    if (!text.isRoomLabel()) {
        return true;
    }
    const room* owner = findRoom(text, where);
    return owner != nullptr && !owner->usesDefaultName();
}

void textEntryDlg::initDialog(long)
{
    for (const textObj* text : mTexts) {
        mFace.mergeValue(text->getTextFont().getFaceName());
        mBold.mergeValue(text->getTextFont().isBold());
        mItalic.mergeValue(text->getTextFont().isItalic());
        mText.mergeValue(text->getText());
        mCharacterHeight.mergeValue(text->getTextSize());
        mEditable = mEditable && isTextEditable(*text, mPlan);
    }
    mText.attach(this, kTextItem);
    if (!mEditable) {
        if (wxWindow* field = getItemHandle(kTextItem)) {
            field->Disable();
        }
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kLabelsNotEditable);
    }
    mFace.attach(this, kFaceItem);
    mBold.attach(this, kBoldItem);
    mItalic.attach(this, kItalicItem);
    mCharacterHeight.attach(this, kCharacterHeightItem);
    ColorButton* colour = colorButtonOf(*this);
    for (const textObj* text : mTexts) {
        const bool byLayer = text->isColorByLayer();
        mUseDefault.mergeValue(byLayer);
        if (colour != nullptr) {
            colour->mergeValue(byLayerColor(byLayer ? layerColorOf(*text) : text->getColor(), byLayer));
        }
    }
    mUseDefault.attach(this, kUseDefaultItem);
    for (const textObj* text : mTexts) {
        mJustification.mergeValue(text->getJustification());
    }
    mJustification.attach(this, kJustificationItem);
    mJustification.setItems(splitText(loadResourceString(kJustifications), ','));
}

bool textEntryDlg::validateDialog(int)
{
    return mCharacterHeight.check();
}

void textEntryDlg::onClicked(int32_t itemId, wxWindow* control)
{
    modalDialog::onClicked(itemId, control);
    ColorButton* colour = colorButtonOf(*this);
    if (colour == nullptr) {
        return;
    }
    if (itemId == kColorItem) {
        // A colour picked is the text's own, not the layer's.
        mUseDefault.setValue(false);
    } else if (itemId == kUseDefaultItem && !mTexts.empty() && !mUseDefault.isNoChange() && mUseDefault.getValue()) {
        colour->display(byLayerColor(layerColorOf(*mTexts.front()), true), false);
    }
}

void textEntryDlg::applyPage(int)
{
    if (!mText.isAttached()) {
        return;
    }
    const bool face = !mFace.isNoChange();
    const bool bold = !mBold.isNoChange();
    const bool italic = !mItalic.isNoChange();
    const bool words = (!mText.isNoChange() || mTexts.size() == 1) && mEditable;
    const bool height = !mCharacterHeight.isNoChange();
    for (textObj* text : mTexts) {
        fontObj& font = text->textFont();
        if (face) {
            font.setFaceName(mFace.getValue());
        }
        if (bold) {
            font.setStyleFlag(fontObj::kFontBold, mBold.getValue());
        }
        if (italic) {
            font.setStyleFlag(fontObj::kFontItalic, mItalic.getValue());
        }
        font.setStyleFlag(fontObj::kFontUnderline, false);
        font.setStyleFlag(fontObj::kFontStrikeout, false);
        font.setStyleFlag(fontObj::kFontLegacySize, true);
        text->setUpright(false);
        text->setFillStyleNumber(textObj::kBackgroundFillStyle);
        fillStyle fill = text->getFill();
        fill.setFlags(uint8_t(fill.getFlags() | fillStyle::kBackgroundColor));
        text->setFill(fill);
        text->setFitFlags(uint8_t(text->getFitFlags() | textObj::kFitWidth | textObj::kFitHeight));
        if (words) {
            text->setText(mText.getValue());
        }
        if (height) {
            text->setTextSize(mCharacterHeight.getValue());
        }
        text->countTabColumns();
        text->setTextFlags(uint8_t(text->getTextFlags() & ~textObj::kSingleLine));
    }
    ColorButton* colour = colorButtonOf(*this);
    const bool useDefault = !mUseDefault.isNoChange();
    for (textObj* text : mTexts) {
        if (colour != nullptr && !colour->isNoChange()) {
            text->setByLayerColor(byLayerColor(colour->getStoredValue().colour, text->isColorByLayer()));
        }
        if (useDefault) {
            text->setByLayerColor(byLayerColor(text->getColor(), mUseDefault.getValue()));
        }
        if (!mJustification.isNoChange()) {
            text->setJustification(int32_t(mJustification.getValue()));
        }
    }
}

int32_t textObj::openDialog(edit& controller)
{
    textEntryDlg dialog(controller);
    return dialog.doModal();
}

bool textObj::openHyperlink() const
{
    if (!isOpenableLink(mHyperlink)) {
        reportBlockedHyperlink(mHyperlink);
        return false;
    }
    return wxLaunchDefaultBrowser(wxString::FromUTF8(mHyperlink));
}

namespace {

constexpr int kFollowLinkQuestion = 272032265;
constexpr int kFollowLinkFailed = 272015911;

bool linkStartsWith(const std::string& text, const char* prefix)
{
    const std::string start(prefix);
    if (text.size() < start.size()) {
        return false;
    }
    for (size_t i = 0; i < start.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

void textObj::followHyperlink() const
{
    if (!hasHyperlink()) {
        return;
    }
    const std::string& link = mHyperlink;
    // A link is one argument to the desktop's opener, never a command line;
    // one with control characters is not opened at all.
    const bool control = std::any_of(link.begin(), link.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    // Web and mail addresses go to the browser; among the others a file
    // that could start a program is refused.
    const bool web = linkStartsWith(link, "http://") || linkStartsWith(link, "https://") ||
                     linkStartsWith(link, "mailto:");
    if (control || (!web && hasBlockedExtension(link))) {
        reportBlockedHyperlink(link);
        return;
    }
    if (!web && getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kFollowLinkQuestion,
                                         ButtonSet{kAnswerYes, kAnswerNo, 0}) != kAnswerYes) {
        return;
    }
    if (!launchForUser(link)) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kFollowLinkFailed, nullptr, {}, {link});
    }
}
