#include "dialogs/modalDialog.h"

#include <algorithm>
#include <memory>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/timer.h>
#include <wx/listctrl.h>
#include <wx/tglbtn.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/wizard.h>

#include "app/HelpManager.h"
#include "app/applicationManager.h"
#include "app/frameWindow.h"
#include "dialogs/DialogItemEvents.h"
#include "dialogs/DialogItemKinds.h"
#include "dialogs/SampleBitmap.h"
#include "dialogwidgets/NotebookTabs.h"
#include "draw/windContext.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/ExpressionFailed.h"
#include "shell/CommandIds.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "app/DialogState.h"

modalDialog* gCurrentDialog = nullptr;
modalDialog* gModelessDialog = nullptr;
std::function<void()> gDialogAcceptHook;

namespace {

constexpr long long kStyleButtonFailed = 314010031;
constexpr int kAngleStyleTextId = 2921;
constexpr int kNumberStyleTextId = 2920;

void callAcceptHook()
{
    if (gDialogAcceptHook) {
        gDialogAcceptHook();
    }
}

// Enables a window again as it was before a dialog ran, also when the run
// was left by an exception.
struct EnabledState {
    wxWindow* window = nullptr;
    bool wasEnabled = false;
    void remember(wxWindow* w)
    {
        window = w;
        if (window != nullptr) {
            wasEnabled = window->IsEnabled();
        }
    }
    void restore() const
    {
        if (window != nullptr) {
            window->Enable(wasEnabled);
        }
    }
};

// A page of a wizard: the wizard asks it for its neighbours to label and
// enable its buttons, and the dialog answers.
class WizardSheetPage : public wxWizardPage {
public:
    WizardSheetPage(wxWizard* wizard, modalDialog& dialog, int index, int id)
        : wxWizardPage(wizard), mDialog(dialog), mIndex(index)
    {
        SetId(id);
    }
    wxWizardPage* GetPrev() const override { return neighbour(false); }
    wxWizardPage* GetNext() const override { return neighbour(true); }

private:
    wxWizardPage* neighbour(bool forward) const
    {
        const int page = mDialog.wizardNeighbour(mIndex, forward);
        return page < 0 || page == mIndex ? nullptr : wxDynamicCast(mDialog.getPageNativeWindow(page), wxWizardPage);
    }

    modalDialog& mDialog;
    int mIndex;
};

} // namespace

modalDialog::modalDialog(TovelView* view, coreWindow* owner, int16_t resourceId, int32_t kind, int32_t xOffset,
                         int32_t yOffset)
    : mView(view), mOwner(owner), mResourceId(resourceId), mXOffset(xOffset), mYOffset(yOffset), mKind(kind)
{
    getDialogItemKinds();
    if (mOwner == nullptr) {
        mOwner = gFrameWindow;
    }
}

modalDialog::~modalDialog()
{
    mItemWindows.clear();
    if (gModelessDialog == this) {
        gModelessDialog = nullptr;
    }
    if (gCurrentDialog == this) {
        gCurrentDialog = nullptr;
    }
    // The controls go while the dialog is whole: the focus events of their
    // going find the dialog's handlers still standing, and do nothing.
    mDestroying = true;
    if (mWizard != nullptr) {
        // The wizard's run is over: it goes at once, not at the next idle
        // time, when its pages could no longer ask the dialog anything.
        wxWizard* wizard = mWizard;
        mWizard = nullptr;
        mPagePanels.clear();
        delete wizard;
    }
    DestroyChildren();
}

bool modalDialog::isFinished() const
{
    return (mKind == kModelessDialog || mKind == kModelessSheet) && mFinished;
}

void modalDialog::updateWindowUI(long flags)
{
    UpdateWindowUI(flags);
}

void modalDialog::onHelp(int page)
{
    HelpManager::handleCommand(kCommandContextHelp, getPageHelpId(page));
}

TovelView* modalDialog::getView() const
{
    checkNotNull(mView, "view", __FILE_NAME__, __LINE__);
    return mView;
}

Document* modalDialog::getDocPtr() const
{
    return mView != nullptr ? mView->getDocument() : nullptr;
}

Document* modalDialog::getDocument() const
{
    Document* document = getView()->getDocument();
    checkNotNull(document, "document", __FILE_NAME__, __LINE__);
    return document;
}

basePlan* modalDialog::getPlanPtr() const
{
    return mView != nullptr ? mView->getBasePlanPtr() : nullptr;
}

void modalDialog::markDocumentChanged()
{
    if (Document* document = getDocPtr()) {
        document->setModified(true);
    }
}

coreWindow* toCoreWindow(modalDialog* dialog)
{
    if (dialog == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, 314004713);
        return nullptr;
    }
    return dialog;
}

// --- Running --------------------------------------------------------------------

int modalDialog::doModal()
{
    modalDialog* const savedDialog = gCurrentDialog;
    const int16_t savedDialogId = gCurrentDialogId;
    const bool modeless = mKind == kModelessDialog || mKind == kModelessSheet;

    EnabledState owner;
    EnabledState frame;
    owner.remember(mOwner != nullptr ? mOwner->getWxWindow() : nullptr);
    frame.remember(gFrameWindow);
    if (owner.window != nullptr) {
        owner.window->Disable();
    }
    if (frame.window != nullptr) {
        frame.window->Disable();
    }
    const bool pushed = gApp != nullptr && !modeless;
    if (pushed) {
        gApp->pushModalDialog(this);
    }
    struct Restore {
        modalDialog* dialog;
        bool modeless, pushed;
        modalDialog* savedDialog;
        int16_t savedDialogId;
        EnabledState frame, owner;
        ~Restore()
        {
            if (!modeless) {
                gCurrentDialog = savedDialog;
            }
            if (pushed && gApp != nullptr) {
                gApp->popModalDialog();
            }
            gCurrentDialogId = savedDialogId;
            frame.restore();
            owner.restore();
        }
    } restore{this, modeless, pushed, savedDialog, savedDialogId, frame, owner};

    gCurrentDialog = this;
    if (!modeless) {
        gCurrentDialogId = mResourceId;
    }
    switch (mKind) {
    case kDialogBox:
    case kPropertySheet:
        createWindow();
        onInitDialog();
        return ShowModal();
    case kWizard:
        createWindow();
        onInitDialog();
        return mWizard->RunWizard(wizardPage(mCurrentPage)) ? 1 : 0;
    case kModelessDialog:
    case kModelessSheet:
        createWindow();
        gModelessDialog = this;
        gCurrentDialog = this;
        onInitDialog();
        Show();
        return 1;
    case kCustomDialog:
    case kCustomDialog2:
        return runCustom();
    default:
        return 0;
    }
}

void modalDialog::createWindow()
{
    if (mWindowCreated) {
        return;
    }
    wxWindow* parent = mOwner != nullptr ? mOwner->getWxWindow() : nullptr;
    if (parent == nullptr && !isSheet() && !ownerlessOK()) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "owner != NULL || ownerlessOK()");
    }
    if (mKind == kWizard) {
        mWindowCreated = true;
        buildWizard();
        return;
    }
    const int id = isSheet() ? wxID_ANY : getPageTemplateId(0);
    Create(parent, id, wxString::FromUTF8(getPageTitle(0)), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    mWindowCreated = true;
    // The dialog's own handling of its buttons and of closing, not the
    // toolkit's: OK and Cancel end the dialog only through the rules below.
    Bind(wxEVT_BUTTON, &modalDialog::onToolkitCommand, this);
    for (const auto& type : {wxEVT_CHECKBOX, wxEVT_RADIOBUTTON, wxEVT_TOGGLEBUTTON, wxEVT_TEXT, wxEVT_CHOICE,
                                   wxEVT_COMBOBOX, wxEVT_LISTBOX, wxEVT_LISTBOX_DCLICK}) {
        Bind(type, &modalDialog::onToolkitCommand, this);
    }
    bindListViewEvents(*this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
        if (mDestroying) {
            event.Skip();
            return;
        }
        dispatch(-1, true, true, [this] {
            onTimer(mCurrentPage);
            return 0;
        });
    });
    Bind(wxEVT_CLOSE_WINDOW, &modalDialog::onClose, this);
    Bind(wxEVT_SIZE, &modalDialog::onResize, this);
    SetEscapeId(isSheet() ? wxID_CANCEL : IDCANCEL);
    // Escape is Cancel also in a dialog that shows no Cancel button (the
    // toolkit only presses a button that is there), as its close box is.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !isSheet() && FindWindow(IDCANCEL) == nullptr) {
            wxCloseEvent close(wxEVT_CLOSE_WINDOW, GetId());
            close.SetEventObject(this);
            close.SetCanVeto(true);
            onClose(close);
            return;
        }
        event.Skip();
    });

    if (isSheet()) {
        buildSheet();
    } else {
        panelCount = 1;
        mPages[0].setHandle(this);
        buildPage(0, this);
        bindControls(this);
        bindPageEvents(*this, 0);
        if (GetSizer() != nullptr) {
            GetSizer()->SetSizeHints(this);
        }
    }
}

namespace {

// Grows the sheet until its sizer's contents fit (a page built after the
// sheet was sized may need more room than the pages before it); a sheet
// never shrinks as its pages change.
void growSheetToFit(wxTopLevelWindow& sheet, wxNotebook* book)
{
    wxSizer* sizer = sheet.GetSizer();
    if (sizer == nullptr) {
        return;
    }
    if (book != nullptr) {
        book->InvalidateBestSize();
    }
    // Measured by the client area: what the window manager's frame takes
    // around it is not known before the sheet is on the screen.
    const wxSize needed = sizer->CalcMin();
    const wxSize least = sheet.GetMinClientSize();
    sheet.SetMinClientSize(wxSize(std::max(least.x, needed.x), std::max(least.y, needed.y)));
    const wxSize now = sheet.GetClientSize();
    if (now.x < needed.x || now.y < needed.y) {
        sheet.SetClientSize(wxSize(std::max(now.x, needed.x), std::max(now.y, needed.y)));
    }
    sheet.Layout();
}

} // namespace

namespace {
// The space kept around a sheet's notebook.
constexpr int kSheetBookBorder = 6;
} // namespace

void modalDialog::buildSheet()
{
    const int count = std::clamp(getPageCount(), 1, kMaxPages);
    panelCount = static_cast<int16_t>(count);
    auto* column = new wxBoxSizer(wxVERTICAL);
    mBook = new wxNotebook(this, wxID_ANY);
    mPagePanels.assign(count, nullptr);
    mPageBuilt.assign(count, false);
    for (int page = 0; page < count; ++page) {
        auto* panel = new wxPanel(mBook, getPageTemplateId(page));
        mPagePanels[page] = panel;
        mPages[page].setHandle(panel);
        mBook->AddPage(panel, wxString::FromUTF8(getPageTitle(page + 1)));
    }
    column->Add(mBook, 1, wxEXPAND | wxALL, kSheetBookBorder);
    // The toolkit lets the tabs scroll and then asks for no room for them:
    // the sheet is held at least as wide as its whole tab strip, so that
    // every tab shows whatever its pages ask.
    if (const int strip = dialog_widgets::tabStripWidth(*mBook); strip > 0) {
        column->Add(strip + 2 * kSheetBookBorder, 0);
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    // OK is the sheet's default button: Return in a field or on the sheet
    // presses it, through the same rules as a click.
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    if ((mSheetFlags & 0x200) != 0) {
        buttons->Add(new wxButton(this, wxID_HELP, "Help"), 0, wxALL, 4);
    }
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
    SetSizer(column);

    const int start = std::clamp(getStartPage(), 0, count - 1);
    mBook->ChangeSelection(start);
    ensurePageBuilt(start);
    column->SetSizeHints(this);
    // The tabs and the pages have their true sizes once the sheet is on the
    // screen: it is fitted again then, so that nothing of it is cut.
    // The first few idle times while it is shown are when the toolkit has
    // given the tabs their height.
    Bind(wxEVT_IDLE, [this, fits = std::make_shared<int>(3)](wxIdleEvent& event) {
        event.Skip();
        if (*fits > 0 && IsShown()) {
            --*fits;
            growSheetToFit(*this, mBook);
        }
    });
    mBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &modalDialog::onBookChanging, this);
    mBook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &modalDialog::onBookChanged, this);
    // The start page comes to the front as the sheet comes up.
    dispatch(start, true, false, [this, start] {
        if (mKind != kModelessSheet) {
            gCurrentDialogId = static_cast<int16_t>(getPageTemplateId(start));
        }
        setCurrentPage(start);
        return 1;
    });
}

void modalDialog::buildWizard()
{
    wxWindow* parent = mOwner != nullptr ? mOwner->getWxWindow() : nullptr;
    mWizard = new wxWizard();
    if ((mSheetFlags & 0x200) != 0) {
        mWizard->SetExtraStyle(wxWIZARD_EX_HELPBUTTON);
    }
    mWizard->Create(parent, wxID_ANY, wxString::FromUTF8(getPageTitle(0)));
    const int count = std::clamp(getPageCount(), 1, kMaxPages);
    panelCount = static_cast<int16_t>(count);
    mPagePanels.assign(count, nullptr);
    mPageBuilt.assign(count, false);
    for (int page = 0; page < count; ++page) {
        auto* panel = new WizardSheetPage(mWizard, *this, page, getPageTemplateId(page));
        mPagePanels[page] = panel;
        mPages[page].setHandle(panel);
    }
    for (const auto& type : {wxEVT_BUTTON, wxEVT_CHECKBOX, wxEVT_RADIOBUTTON, wxEVT_TOGGLEBUTTON, wxEVT_TEXT,
                             wxEVT_CHOICE, wxEVT_COMBOBOX, wxEVT_LISTBOX, wxEVT_LISTBOX_DCLICK}) {
        mWizard->Bind(type, &modalDialog::onToolkitCommand, this);
    }
    bindListViewEvents(*mWizard);
    mWizard->Bind(wxEVT_WIZARD_PAGE_CHANGING, &modalDialog::onWizardChanging, this);
    mWizard->Bind(wxEVT_WIZARD_PAGE_CHANGED, &modalDialog::onWizardChanged, this);
    mWizard->Bind(wxEVT_WIZARD_CANCEL, [this](wxWizardEvent& event) {
        event.Skip();
        if (!mDestroying) {
            cancelShownPages();
        }
    });
    mWizard->Bind(wxEVT_WIZARD_HELP, [this](wxWizardEvent&) { onSheetButton(wxID_HELP); });
    const int start = std::clamp(getStartPage(), 0, count - 1);
    mCurrentPage = static_cast<int16_t>(start);
    ensurePageBuilt(start);
    // Every page is in the page area, so that the wizard is sized for the
    // largest page built so far.
    for (wxPanel* panel : mPagePanels) {
        mWizard->GetPageAreaSizer()->Add(panel);
    }
}

wxWizardPage* modalDialog::wizardPage(int page) const
{
    return wxDynamicCast(getPageNativeWindow(page), wxWizardPage);
}

int modalDialog::wizardNeighbour(int page, bool forward)
{
    const int next = forward ? page + 1 : page - 1;
    return next >= 0 && next < panelCount ? next : -1;
}

void modalDialog::onWizardChanging(wxWizardEvent& event)
{
    const int page = findPage(event.GetPage());
    if (mDestroying || page < 0 || mWizardJumping) {
        return;
    }
    const bool forward = event.GetDirection();
    wxWizardPage* current = wizardPage(page);
    if (forward && current->GetNext() == nullptr) {
        // Finish: the wizard ends itself once the pages took their values.
        const int answer =
            dispatch(page, true, true, [&] { return onWizardFinish(page) && acceptShownPages() ? 1 : 2; });
        if (answer != 1) {
            event.Veto();
        }
        return;
    }
    const int result = dispatch(page, true, true, [&] { return onWizardMove(page, forward); });
    if (result == 0) {
        const int target = findPage(forward ? current->GetNext() : current->GetPrev());
        ensurePageBuilt(target);
        return;
    }
    event.Veto();
    if (result == -1) {
        return;
    }
    for (int target = 0; target < panelCount; ++target) {
        if (getPageTemplateId(target) == result && target != page) {
            ensurePageBuilt(target);
            showWizardPage(target, forward);
            return;
        }
    }
}

void modalDialog::showWizardPage(int page, bool forward)
{
    // The wizard asks again whether its page may change: this move was
    // decided already.
    mWizardJumping = true;
    mWizard->ShowPage(wizardPage(page), forward);
    mWizardJumping = false;
}

void modalDialog::onWizardChanged(wxWizardEvent& event)
{
    event.Skip();
    const int page = findPage(event.GetPage());
    if (mDestroying || page < 0) {
        return;
    }
    ensurePageBuilt(page);
    dispatch(page, true, false, [&] {
        gCurrentDialogId = static_cast<int16_t>(getPageTemplateId(page));
        setCurrentPage(page);
        return 1;
    });
}

wxTopLevelWindow* modalDialog::getShownWindow()
{
    if (mWizard != nullptr) {
        return mWizard;
    }
    return this;
}

void modalDialog::ensurePageBuilt(int page)
{
    if (!isSheet() || page < 0 || page >= static_cast<int>(mPagePanels.size()) || mPageBuilt[page]) {
        return;
    }
    mPageBuilt[page] = true;
    wxPanel* panel = mPagePanels[page];
    buildPage(page, panel);
    bindControls(panel);
    bindPageEvents(*panel, page);
    if (panel->GetSizer() != nullptr) {
        panel->GetSizer()->SetSizeHints(panel);
    }
    panel->Layout();
    if (mWizard != nullptr && mWizard->IsShown() && mWizard->GetSizer() != nullptr) {
        // A page built after the wizard came up may need more room.
        mWizard->GetSizer()->SetSizeHints(mWizard);
    } else if (mWizard == nullptr && mBook != nullptr) {
        growSheetToFit(*this, mBook);
    }
    // The page is current while it initialises itself.
    const int16_t saved = mCurrentPage;
    mCurrentPage = static_cast<int16_t>(page);
    try {
        initPage(page);
    } catch (const VixException& exception) {
        exception.report();
    }
    mCurrentPage = saved;
}

void modalDialog::bindControls(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel()) {
            continue;
        }
        if (getWindowItemKind(child) != nullptr) {
            child->Bind(wxEVT_KILL_FOCUS, &modalDialog::onControlKillFocus, this);
        }
        bindControls(child);
    }
}

wxWindow* modalDialog::getPageNativeWindow(int page) const
{
    if (!mWindowCreated) {
        return nullptr;
    }
    const int index = page < 0 ? mCurrentPage : page;
    if (!isSheet()) {
        return index == 0 ? const_cast<modalDialog*>(this) : nullptr;
    }
    if (index < 0 || index >= static_cast<int>(mPagePanels.size())) {
        return nullptr;
    }
    return mPagePanels[index];
}

int modalDialog::findPage(const wxWindow* window) const
{
    if (!isSheet()) {
        return 0;
    }
    for (const wxWindow* w = window; w != nullptr && w != this; w = w->GetParent()) {
        const auto found = std::find(mPagePanels.begin(), mPagePanels.end(), w);
        if (found != mPagePanels.end()) {
            return static_cast<int>(found - mPagePanels.begin());
        }
    }
    return -1;
}

coreWindowDeprecated* modalDialog::getPageWindow(int page)
{
    if (page < 0 || page >= panelCount) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "pageNumber >= 0 && pageNumber < panelCount");
        return nullptr;
    }
    return &mPages[page];
}

int modalDialog::getActiveSheetPage() const
{
    if (mWizard != nullptr) {
        return findPage(mWizard->GetCurrentPage());
    }
    if (mBook == nullptr) {
        return -1;
    }
    const int selection = mBook->GetSelection();
    return selection == wxNOT_FOUND ? -1 : selection;
}

bool modalDialog::showPageOf(coreWindow* item)
{
    wxWindow* control = item != nullptr ? item->getWxWindow() : nullptr;
    wxWindow* parent = control != nullptr ? control->GetParent() : nullptr;
    if (parent == nullptr) {
        return false;
    }
    const int page = findPage(parent);
    if (page < 0) {
        parent->Raise();
        return true;
    }
    if (mWizard != nullptr) {
        bringPageToFront(page);
        return true;
    }
    if (isSheet()) {
        if (mBook->GetSelection() == page) {
            return true;
        }
        mBook->SetSelection(page);
        return mBook->GetSelection() == page;
    }
    setCurrentPage(page);
    return true;
}

// --- Translation of the toolkit's events ---------------------------------------------

int modalDialog::dispatch(int page, bool flush, bool restorePage, const std::function<int()>& handler)
{
    if (gFrameWindow != nullptr) {
        gFrameWindow->noteUserInput();
    }
    if (mBusy) {
        return 0;
    }
    const int16_t saved = mCurrentPage;
    if (page >= 0) {
        mCurrentPage = static_cast<int16_t>(page);
    }
    int answer = 0;
    try {
        answer = handler();
    } catch (const VixException& exception) {
        exception.report();
        answer = 0;
    } catch (...) {
        getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kUnknownExceptionCode);
        answer = 0;
    }
    if (restorePage && saved >= 0) {
        mCurrentPage = saved;
    }
    if (flush) {
        getMessagingSystem().flushDeferredMessages();
    }
    return answer;
}

void modalDialog::bindPageEvents(wxWindow& window, int page)
{
    // Handlers of the page's own bound before keep their painting, over
    // this one's.
    window.Bind(wxEVT_PAINT, [this, &window, page](wxPaintEvent& event) {
        paintPage(window, page);
        event.Skip();
    });
    for (const bool down : {true, false}) {
        window.Bind(down ? wxEVT_LEFT_DOWN : wxEVT_LEFT_UP, [this, page, down](wxMouseEvent& event) {
            event.Skip();
            if (mDestroying) {
                return;
            }
            const auto x = static_cast<int32_t>(static_cast<int16_t>(event.GetX()));
            const auto y = static_cast<int32_t>(static_cast<int16_t>(event.GetY()));
            dispatch(page, true, true, [&] {
                down ? onLeftButtonDown(x, y, page) : onLeftButtonUp(x, y, page);
                return 0;
            });
        });
    }
}

void modalDialog::paintPage(wxWindow& window, int page)
{
    wxPaintDC dc(&window);
    // A paint that comes while the dialog is busy with a command, or while
    // it paints already, shows only what the toolkit paints.
    if (mPainting || mBusy || mDestroying) {
        return;
    }
    const wxSize size = window.GetClientSize();
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    mPainting = true;
    const wxColour face = window.GetBackgroundColour();
    const uint32_t background = (static_cast<uint32_t>(face.Red()) << 16) | (static_cast<uint32_t>(face.Green()) << 8) |
                                static_cast<uint32_t>(face.Blue());
    auto bitmap = std::make_shared<host::Bitmap>(size.x, size.y);
    std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), background);
    {
        windContext context(getViewPtr(), std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap)));
        context.setTransform(devTrans());
        dispatch(page, true, true, [&] {
            onPaint(context, page);
            return 0;
        });
    }
    drawChangedPixels(dc, *bitmap, wxPoint(0, 0), background);
    mPainting = false;
}

void modalDialog::bindListViewEvents(wxWindow& window)
{
    for (const auto& type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED, wxEVT_LIST_ITEM_ACTIVATED,
                             wxEVT_LIST_BEGIN_LABEL_EDIT, wxEVT_LIST_END_LABEL_EDIT}) {
        window.Bind(type, &modalDialog::onToolkitCommand, this);
    }
}

void modalDialog::onToolkitCommand(wxCommandEvent& event)
{
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    uint16_t code = 0;
    if (mDestroying || !getEventNotificationCode(event, code)) {
        event.Skip();
        return;
    }
    if (isSheet() && control != nullptr && control->GetParent() == this &&
        (event.GetId() == wxID_OK || event.GetId() == wxID_CANCEL || event.GetId() == wxID_HELP)) {
        onSheetButton(event.GetId());
        return;
    }
    const int page = findPage(control);
    if (page < 0) {
        event.Skip();
        return;
    }
    dispatch(page, true, true, [&] { return onItemCommand(event.GetId(), code, control, page); });
}

void modalDialog::onControlKillFocus(wxFocusEvent& event)
{
    // The control keeps its own handling of the focus.
    event.Skip();
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (control == nullptr || !mWindowCreated || mDestroying) {
        return;
    }
    const int page = findPage(control);
    if (page < 0) {
        return;
    }
    dispatch(page, true, true, [&] { return onItemCommand(control->GetId(), kNotifyKillFocus, control, page); });
}

int modalDialog::onItemCommand(int32_t itemId, uint16_t code, wxWindow* control, int page)
{
    if (!isSheet() && code == kNotifyClicked) {
        if (itemId == IDOK) {
            if (wxWindow* ok = FindWindow(IDOK)) {
                ok->SetFocus();
            }
            if (validateDialog(0)) {
                onClosing();
                callAcceptHook();
                applyPage(0);
                if (mKind == kModelessDialog) {
                    mFinished = true;
                } else {
                    endDialog(1);
                }
            }
            return 0;
        }
        if (itemId == IDCANCEL) {
            onClosing();
            cancelDialog(0);
            if (mKind == kModelessDialog) {
                mFinished = cancelResult();
            } else {
                endDialog(0);
            }
            return 0;
        }
        if (itemId == kDialogHelpButtonId) {
            onHelp(page);
            return 0;
        }
    }
    if (itemId == kAngleStyleButtonId && code == kNotifyClicked && runAngleStyleDialog(mView, this)) {
        onStyleButton();
    }
    const int notification = getControlNotification(makeCommandValue(itemId, code));
    if (notification == 2 || notification == 3) {
        onValueChanged(itemId, control);
    }
    if (code == kNotifyKillFocus) {
        onEditKillFocus(itemId, control);
    }
    if (code == kNotifyClicked) {
        onClicked(itemId, control);
    }
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(mBusy);
    return static_cast<int16_t>(onCommand(itemId, makeCommandValue(itemId, code), control, page));
}

void modalDialog::onValueChanged(int32_t, wxWindow* control)
{
    sendDialogItemMessage(control, EVT_DIALOG_ITEM_VALUE_CHANGED);
}

void modalDialog::onEditKillFocus(int32_t, wxWindow* control)
{
    sendDialogItemMessage(control, EVT_DIALOG_ITEM_EDIT_KILL_FOCUS);
}

void modalDialog::onClicked(int32_t, wxWindow* control)
{
    sendDialogItemMessage(control, EVT_DIALOG_ITEM_CLICKED);
}

void modalDialog::onSheetButton(int32_t buttonId)
{
    if (buttonId == wxID_HELP) {
        const int page = std::max<int>(mCurrentPage, 0);
        dispatch(page, true, true, [&] {
            onHelp(page);
            return 1;
        });
        return;
    }
    if (mBusy) {
        return;
    }
    if (buttonId == wxID_OK) {
        if (!acceptShownPages()) {
            return;
        }
        if (mKind == kModelessSheet) {
            mFinished = true;
        } else {
            endDialog(1);
        }
        return;
    }
    cancelShownPages();
    if (mKind == kModelessSheet) {
        mFinished = cancelResult();
    } else {
        endDialog(0);
    }
}

bool modalDialog::acceptShownPages()
{
    // Every page that was shown validates and applies itself; a page that
    // refuses comes to the front and the sheet stays.
    for (int page = 0; page < static_cast<int>(mPageBuilt.size()); ++page) {
        if (!mPageBuilt[page]) {
            continue;
        }
        const int answer = dispatch(page, true, true, [&] {
            getShownWindow()->SetFocus();
            if (!validateDialog(page)) {
                return 2;
            }
            onClosing();
            callAcceptHook();
            applyPage(page);
            return 1;
        });
        if (answer == 2) {
            bringPageToFront(page);
            return false;
        }
    }
    return true;
}

void modalDialog::cancelShownPages()
{
    for (int page = 0; page < static_cast<int>(mPageBuilt.size()); ++page) {
        if (mPageBuilt[page]) {
            dispatch(page, true, true, [&] {
                onClosing();
                cancelDialog(page);
                return 1;
            });
        }
    }
}

void modalDialog::bringPageToFront(int page)
{
    if (mBook != nullptr) {
        mBook->ChangeSelection(page);
    } else if (mWizard != nullptr && wizardPage(page) != mWizard->GetCurrentPage()) {
        showWizardPage(page, false);
    }
    setCurrentPage(page);
    if (mKind != kModelessSheet) {
        gCurrentDialogId = static_cast<int16_t>(getPageTemplateId(page));
    }
}

void modalDialog::onBookChanging(wxBookCtrlEvent& event)
{
    if (event.GetEventObject() != mBook) {
        event.Skip();
        return;
    }
    // The page being left is the one still shown.
    const int page = mBook->GetSelection();
    if (page < 0) {
        return;
    }
    if (dispatch(page, true, true, [&] { return validatePageChange(page) ? 1 : 2; }) == 2) {
        event.Veto();
        // A page chosen by the program rather than by its tab is taken for
        // shown although the refusal kept the page in front: the book is
        // told again which page it shows.
        CallAfter([this, page] {
            if (mBook != nullptr && mBook->GetSelection() != page) {
                mBook->ChangeSelection(page);
            }
        });
    }
}

void modalDialog::onBookChanged(wxBookCtrlEvent& event)
{
    if (event.GetEventObject() != mBook) {
        event.Skip();
        return;
    }
    const int page = mBook->GetSelection();
    ensurePageBuilt(page);
    dispatch(page, true, false, [&] {
        if (mKind != kModelessSheet) {
            gCurrentDialogId = static_cast<int16_t>(getPageTemplateId(page));
        }
        setCurrentPage(page);
        return 1;
    });
}

void modalDialog::onClose(wxCloseEvent& event)
{
    if (event.CanVeto()) {
        event.Veto();
    }
    // The close box is Cancel.
    if (isSheet()) {
        onSheetButton(wxID_CANCEL);
        return;
    }
    wxWindow* cancel = FindWindow(IDCANCEL);
    dispatch(0, true, true, [&] { return onItemCommand(IDCANCEL, kNotifyClicked, cancel, 0); });
}

void modalDialog::endDialog(int result)
{
    if (mWizard != nullptr) {
        if (mWizard->IsModal()) {
            mWizard->EndModal(result != 0 ? wxID_OK : wxID_CANCEL);
        }
        return;
    }
    if (IsModal()) {
        EndModal(result);
    } else {
        Hide();
    }
}

int modalDialog::onInitDialog()
{
    return dispatch(isSheet() ? mCurrentPage : 0, true, false, [this] {
        if (!mPositioned) {
            placeDialog();
            mPositioned = true;
        }
        ensureWindowOnMonitor(getShownWindow());
        if (wantsStyleButton()) {
            addStyleButton(true);
        }
        initDialog(0);
        if (handlesInitialFocus()) {
            return 0;
        }
        wxWindow* focus = FindFocus();
        const int32_t focusId = focus != nullptr && getShownWindow()->IsDescendant(focus) ? focus->GetId() : -1;
        const int32_t wanted = getInitialFocus(focusId);
        if (wanted == focusId) {
            return 1;
        }
        // The focus can only go to a control once the dialog is up.
        CallAfter([this, wanted] { setItemFocus(wanted, -1); });
        return 0;
    });
}

void modalDialog::placeDialog()
{
    // Both offsets place the dialog against its parent; either one left at
    // -1 leaves the placement to the system.
    if (mXOffset == -1 || mYOffset == -1) {
        return;
    }
    wxPoint origin(0, 0);
    wxTopLevelWindow* shown = getShownWindow();
    if (wxWindow* parent = shown->GetParent()) {
        origin = parent->GetScreenPosition();
    }
    shown->Move(origin.x + mXOffset, origin.y + mYOffset);
}

// --- Style button and anchors ------------------------------------------------------------

void modalDialog::addStyleButton(bool angle)
{
    if (mStyleButtonAdded) {
        return;
    }
    wxWindow* ok = FindWindow(IDOK);
    wxWindow* cancel = FindWindow(IDCANCEL);
    if (ok == nullptr || cancel == nullptr || ok == this || cancel == this) {
        reportInternalError(__FILE_NAME__, __LINE__, kStyleButtonFailed);
        return;
    }
    const int id = angle ? kAngleStyleButtonId : kNumberStyleButtonId;
    const std::string label = loadResourceString(angle ? kAngleStyleTextId : kNumberStyleTextId);
    auto* button = new wxButton(cancel->GetParent(), id, wxString::FromUTF8(label), wxDefaultPosition, ok->GetSize());
    button->SetFont(ok->GetFont());
    mStyleButtonAdded = true;
    // OK and Cancel step one place to the left and the new button takes
    // Cancel's place: in the sizer of the buttons it follows Cancel.
    if (wxSizer* row = cancel->GetContainingSizer()) {
        size_t index = 0;
        for (wxSizerItem* item : row->GetChildren()) {
            if (item->GetWindow() == cancel) {
                break;
            }
            ++index;
        }
        const wxSizerItem* cancelItem = row->GetItem(cancel);
        row->Insert(index + 1, button, 0, cancelItem != nullptr ? cancelItem->GetFlag() : 0,
                    cancelItem != nullptr ? cancelItem->GetBorder() : 0);
        button->MoveAfterInTabOrder(cancel);
        if (GetSizer() != nullptr) {
            GetSizer()->SetSizeHints(this);
        }
        Layout();
        return;
    }
    const wxRect okRect = ok->GetRect();
    const wxRect cancelRect = cancel->GetRect();
    ok->Move(okRect.x - (cancelRect.x - okRect.x), okRect.y);
    cancel->Move(okRect.GetPosition());
    button->Move(cancelRect.GetPosition());
    button->MoveAfterInTabOrder(cancel);
}

namespace {

// Where the client area of a window inside the dialog starts, in the
// dialog's client coordinates. Measured from the windows' own positions,
// which are right before the dialog is first on the screen too (screen
// coordinates are not known then).
wxPoint anchorClientOrigin(const wxWindow* window, const wxWindow* dialog)
{
    wxPoint origin(0, 0);
    for (const wxWindow* w = window; w != nullptr && w != dialog; w = w->GetParent()) {
        origin += w->GetPosition() + w->GetClientAreaOrigin();
    }
    return origin;
}

} // namespace

void modalDialog::anchorItem(int32_t itemId, int edges)
{
    wxWindow* item = getItemHandle(itemId, -1);
    if (item == nullptr) {
        return;
    }
    // The distances are kept from the right and bottom edges of the
    // dialog's client area, which move as the dialog's own edges do.
    const wxSize dialog = GetClientSize();
    const wxRect rect(anchorClientOrigin(item->GetParent(), this) + item->GetPosition(), item->GetSize());
    const int itemEdges[4] = {rect.x, rect.x + rect.width, rect.y, rect.y + rect.height};
    const int dialogEdges[4] = {dialog.x, dialog.x, dialog.y, dialog.y};
    Anchor& anchor = mAnchors[itemId];
    for (int edge = 0; edge < 4; ++edge) {
        if ((edges & (1 << edge)) != 0) {
            anchor.anchored[edge] = true;
            anchor.distance[edge] = dialogEdges[edge] - itemEdges[edge];
        }
    }
}

void modalDialog::onResize(wxSizeEvent& event)
{
    event.Skip();
    if (mAnchors.empty()) {
        return;
    }
    const wxSize size = event.GetSize();
    dispatch(-1, true, true, [&] {
        onSize(size.x, size.y, -1);
        return 1;
    });
}

void modalDialog::onSize(int32_t, int32_t, int page)
{
    if (mAnchors.empty()) {
        return;
    }
    if (GetSizer() != nullptr) {
        Layout();
    }
    const wxSize dialog = GetClientSize();
    const int right = dialog.x;
    const int bottom = dialog.y;
    for (const auto& [itemId, anchor] : mAnchors) {
        wxWindow* item = getItemHandle(itemId, page);
        if (item == nullptr) {
            continue;
        }
        const wxPoint parentOrigin = anchorClientOrigin(item->GetParent(), this);
        const wxRect rect(parentOrigin + item->GetPosition(), item->GetSize());
        int edges[4] = {rect.x, rect.x + rect.width, rect.y, rect.y + rect.height};
        const int from[4] = {right, right, bottom, bottom};
        for (int edge = 0; edge < 4; ++edge) {
            if (anchor.anchored[edge]) {
                edges[edge] = from[edge] - anchor.distance[edge];
            }
        }
        item->SetSize(edges[0] - parentOrigin.x, edges[2] - parentOrigin.y, edges[1] - edges[0], edges[3] - edges[2]);
    }
    Refresh(true);
}

// --- Ending ------------------------------------------------------------------------

void modalDialog::acceptDialog(int result)
{
    if (isSheet()) {
        onSheetButton(wxID_OK);
        return;
    }
    mCurrentPage = 0;
    if (wxWindow* ok = FindWindow(IDOK)) {
        ok->SetFocus();
    }
    callAcceptHook();
    applyPage(0);
    if (mKind == kModelessDialog) {
        mFinished = true;
    } else {
        endDialog(result);
    }
}

void modalDialog::dismissDialog(int result)
{
    if (isSheet()) {
        CallAfter([this] { onSheetButton(wxID_CANCEL); });
        return;
    }
    mCurrentPage = 0;
    cancelDialog(0);
    if (mKind != kModelessDialog) {
        endDialog(result);
    }
}

bool modalDialog::cancelHasFocus() const
{
    const wxWindow* focus = FindFocus();
    if (focus == nullptr) {
        return false;
    }
    if (isSheet() && focus->GetId() == wxID_CANCEL && focus->GetParent() == (mWizard != nullptr ? static_cast<const wxWindow*>(mWizard) : this)) {
        return true;
    }
    return focus == getItemHandle(IDCANCEL, -1);
}
