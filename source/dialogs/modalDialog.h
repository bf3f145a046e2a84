#pragma once
// The base of every dialog of the program. A derived dialog builds the
// controls of each page in code, with the item ids of its layout as window
// ids, and overrides the operations it needs (initialise, validate, apply,
// cancel, command). The base runs the dialog by its kind, turns the toolkit's
// events into those operations, keeps the process-wide state of the dialog
// that is up, and reads and writes the items by their kind.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>

#include "app/FinishableWindow.h"
#include "app/coreWindowDeprecated.h"

class Document;
class drawingContext;
class TovelView;
class basePlan;
class genPlanInfo;
class lobject;
class matDesc;
class moldingObject;
class rgbColor;
class wxBookCtrlEvent;
class wxNotebook;
class wxPanel;
class wxTopLevelWindow;
class wxWizard;
class wxWizardEvent;
class wxWizardPage;
class wxImageList;
struct IntRect;

// Item ids the dialog base knows.
constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr int32_t kDialogHelpButtonId = 10;
constexpr int32_t kAngleStyleButtonId = 889;
constexpr int32_t kNumberStyleButtonId = 888;

class modalDialog : public wxDialog, public coreWindow, public FinishableWindow {
public:
    enum Kind : int32_t {
        kDialogBox = 0,
        kPropertySheet = 1,
        kModelessDialog = 2,
        kCustomDialog = 3,
        kCustomDialog2 = 4,
        kWizard = 5,
        kModelessSheet = 8
    };
    static constexpr int kMaxPages = 200;

    modalDialog(TovelView* view, coreWindow* owner, int16_t resourceId, int32_t kind, int32_t xOffset = -1,
                int32_t yOffset = -1);
    ~modalDialog() override;

    int getKindCode() const override { return 140; }

    // Runs the dialog: 1 after OK, 0 after Cancel for dialog boxes and sheets;
    // 1 for the modeless kinds once they are up; runCustom's answer for the
    // custom kinds; 0 for an unknown kind.
    virtual int doModal();
    bool isFinished() const override;
    virtual void pointHook(int32_t /*x*/, int32_t /*y*/) {}
    virtual void valueHook(int32_t /*value*/) {}
    // Brings the page that holds the item to the front.
    virtual bool showPageOf(coreWindow* item);
    virtual void updateWindowUI(long flags);
    virtual bool ownerlessOK() const { return false; }
    virtual int getStartPage() const { return 0; }
    virtual int getPageCount() const { return 1; }
    // Page 0 asks for the caption of the dialog, page i + 1 for the title of page i.
    virtual std::string getPageTitle(int /*page*/) const { return " "; }
    // The template id of a page: the id of its window.
    virtual int getPageTemplateId(int page) const { return mResourceId + page; }
    virtual int getPageHelpId(int page) const { return getPageTemplateId(page); }
    virtual void applyPage(int /*page*/) {}
    virtual bool validateDialog(int /*page*/) { return true; }
    virtual void cancelDialog(int /*page*/) {}
    virtual void initDialog(long /*param*/) {}
    virtual int32_t getInitialFocus(int32_t itemId) { return itemId; }
    virtual void setCurrentPage(int page) { mCurrentPage = static_cast<int16_t>(page); }
    virtual bool validatePageChange(int /*page*/) { return true; }
    virtual void onHelp(int page);
    // The dialog was resized: anchored items follow the edges they are anchored to.
    virtual void onSize(int32_t width, int32_t height, int page);
    // A command of an item: the id, the id and notification code in one value
    // (makeCommandValue), the control that sent it and its page.
    virtual int onCommand(int32_t /*itemId*/, uint32_t /*value*/, wxWindow* /*control*/, int /*page*/) { return 1; }
    // The page's own drawing, under its controls: what the context draws
    // shows over the page's background.
    virtual void onPaint(drawingContext& /*context*/, int /*page*/) {}
    // A timer of the dialog went off (which one is not told).
    virtual void onTimer(int /*page*/) {}
    // The left button went down or up on the page itself (not on a control),
    // at the point of the page's client area.
    virtual void onLeftButtonDown(int32_t /*x*/, int32_t /*y*/, int /*page*/) {}
    virtual void onLeftButtonUp(int32_t /*x*/, int32_t /*y*/, int /*page*/) {}
    // The north of the bearings the dialog shows, in seconds of arc: plans
    // keep no north of their own yet, so bearings are measured from the
    // page's up direction.
    virtual int32_t getNorthAngle() const { return 0; }
    virtual bool wantsStyleButton() const { return false; }
    virtual void onStyleButton() {}
    // A text or selection change, a lost focus and a click of an item: the
    // base passes them on to the custom item that serves the control.
    virtual void onValueChanged(int32_t itemId, wxWindow* control);
    virtual void onEditKillFocus(int32_t itemId, wxWindow* control);
    virtual void onClicked(int32_t itemId, wxWindow* control);
    virtual bool cancelHasFocus() const;
    virtual bool handlesInitialFocus() const { return false; }
    virtual bool cancelResult() const { return true; }
    virtual void onClosing() {}
    virtual int runCustom() { return 1; }
    // Dialogs that show a live preview of their object beside the sheet:
    // the preview is drawn for a page, the user clicked it at a point of its
    // surface, or chose the interior (false) or exterior (true) side.
    virtual void drawObjectPreview(int /*page*/) {}
    virtual void onObjectPreviewClick(int /*page*/, int32_t /*x*/, int32_t /*y*/) {}
    virtual void onObjectPreviewSide(bool /*exterior*/) {}
    // A molding page gave a molding a new profile; the dialog that owns the
    // molding takes it from here.
    virtual void onMoldingChanged(moldingObject* /*molding*/) {}
    // The window the preview is drawn in, null for dialogs without one; a
    // page refreshes it when what it shows changed.
    virtual coreWindow* getObjectDisplayWindow() { return nullptr; }

    // A wizard (kind 5) runs its pages in a wxWizard. The page after (or
    // before) a page as the wizard's buttons show it, -1 for none.
    virtual int wizardNeighbour(int page, bool forward);
    // Next or Back pressed on a page: 0 the wizard's own move, -1 stay, else
    // the template id of the page to go to.
    virtual int onWizardMove(int /*page*/, bool /*forward*/) { return 0; }
    virtual bool onWizardFinish(int /*page*/) { return true; }
    // A page's controls were built, before it is first shown.
    virtual void initPage(int /*page*/) {}

    // Builds the controls of a page into its window (the dialog itself for
    // a dialog that is no sheet), when the page is first shown.
    virtual void buildPage(int /*page*/, wxWindow* /*pageWindow*/) {}

    // Ends the dialog as if OK (without validation) or Cancel were pressed.
    void acceptDialog(int result);
    void dismissDialog(int result);
    int getActiveSheetPage() const;
    // The page of a window (a page window or any window inside one); -1 for none.
    int findPage(const wxWindow* window) const;
    coreWindowDeprecated* getPageWindow(int page);
    void anchorItem(int32_t itemId, int edges);
    // Adds "Ang Style..." (true) or "Num Style..." (false) beside OK, once.
    void addStyleButton(bool angle);
    // The sample button of the id shows the material from now on (a copy of
    // it): its texture picture, or its colour; null shows the button's text.
    void drawMaterialSample(int32_t itemId, const matDesc* material, int page = -1);
    // The painted item of the id shows from now on the swatch of the fill
    // pattern (a fill page's index; -1 "No Change" and 65535 "Use Default"
    // show white) in the colour, at the pattern size (the spacing in fine
    // units times the fine unit) turned by the angle in degrees.
    void paintFillSample(int32_t itemId, int32_t pattern, const rgbColor& colour, double spacing, int16_t angleDegrees,
                         int page = -1);

    TovelView* getViewPtr() const { return mView; }
    TovelView* getView() const;
    Document* getDocPtr() const;
    Document* getDocument() const;
    basePlan* getPlanPtr() const;
    void markDocumentChanged();

    int16_t getCurrentPage() const { return mCurrentPage; }
    int32_t getDialogKind() const { return mKind; }
    bool isSheet() const { return mKind == kPropertySheet || mKind == kWizard || mKind == kModelessSheet; }
    bool isPositioned() const { return mPositioned; }
    bool isStyleButtonAdded() const { return mStyleButtonAdded; }
    // The notebook of a sheet, null for other kinds or before it runs.
    wxNotebook* getSheetBook() const { return mBook; }
    // The wizard window of a wizard, null for other kinds or before it runs.
    wxWizard* getWizard() const { return mWizard; }
    // The window the user sees: the wizard of a wizard, else the dialog.
    wxTopLevelWindow* getShownWindow();
    // The window of a page (-1 the current one), null when it does not exist.
    wxWindow* getPageNativeWindow(int page) const;

    // --- Items by kind ------------------------------------------------------
    // The page is -1 for the current page. A missing control has no kind and
    // the operations do nothing (and answer 0).
    const char* getItemKind(int32_t itemId, int page = -1) const;
    wxWindow* getItemHandle(int32_t itemId, int page = -1) const;
    // A wrapper of the control, made on first request and kept with the dialog.
    coreWindow* getItemWindow(int32_t itemId, int page = -1);
    void enableItem(int32_t itemId, int page = -1) { setItemEnabled(itemId, true, page); }
    void disableItem(int32_t itemId, int page = -1) { setItemEnabled(itemId, false, page); }
    void setItemEnabled(int32_t itemId, bool enabled, int page = -1);
    bool isItemEnabled(int32_t itemId, int page = -1) const;
    void showItem(int32_t itemId, int page = -1) { setItemVisible(itemId, true, page); }
    void hideItem(int32_t itemId, int page = -1) { setItemVisible(itemId, false, page); }
    void setItemVisible(int32_t itemId, bool visible, int page = -1);
    bool isItemVisible(int32_t itemId, int page = -1) const;
    void setItemFocus(int32_t itemId, int page = -1);
    bool itemHasFocus(int32_t itemId, int page = -1) const;
    void invalidateItem(int32_t itemId, int page = -1);

    // Check boxes: 2 makes the box three-state and indeterminate, a negative
    // value makes it two-state again (-2 changes nothing else, other negative
    // values uncheck it), else checked when not 0.
    void setItemValue(int32_t itemId, int32_t value, int page = -1);
    void setItemValue(int32_t itemId, bool value, int page = -1) { setItemValue(itemId, int32_t(value ? 1 : 0), page); }
    int32_t getItemValue(int32_t itemId, int page = -1) const;
    bool isItemChecked(int32_t itemId, int page = -1) const { return getItemValue(itemId, page) != 0; }
    void setItemDouble(int32_t itemId, double value, int page = -1);
    void setItemReal(int32_t itemId, double value, int precision, int page = -1);
    double getItemDouble(int32_t itemId, int page = -1) const;
    void setItemNumber(int32_t itemId, int32_t value, bool withDefaultMark, int page = -1);
    void checkRadioButton(int32_t firstId, int32_t lastId, int32_t checkedId, int page = -1);
    bool isButtonChecked(int32_t itemId, int page = -1) const;
    void setButtonChecked(int32_t itemId, bool checked, int page = -1);
    void setItemRange(int32_t itemId, int32_t minimum, int32_t maximum, int32_t pageSize, int page = -1);

    void setItemText(int32_t itemId, const char* text, int page = -1);
    void setItemString(int32_t itemId, const std::string& text, int page = -1) { setItemText(itemId, text.c_str(), page); }
    std::string getItemText(int32_t itemId, int page = -1) const;
    void setItemTextLimit(int32_t itemId, int32_t limit, int page = -1);
    void setEditSelection(int32_t itemId, int32_t start, int32_t end, int page = -1);

    // Lengths are integers of the current length unit (sixteenths of an inch,
    // or millimetres). Status: 1 a value, 0 empty, -1 not a length, -2 the
    // default was asked for ("D").
    void setItemLength(int32_t itemId, int32_t length, bool withDefaultMark, bool showFeet, int page = -1);
    int32_t getItemLength(int32_t itemId, bool quiet, int16_t* status, int page = -1);
    int16_t getItemLengthShort(int32_t itemId, bool quiet, int16_t* status, int page = -1);
    // Edits a stored length that may hold the default marker; 0 nothing
    // changed (or the entry was invalid), 1 a value was stored, 2 the default.
    int readDefaultableLength(int32_t itemId, int16_t& value, int16_t defaultValue, bool quiet, int16_t defaultMarker,
                              int16_t offset, int16_t minimum, int16_t maximum, int16_t option);
    // An integer, feet and inches after a foot mark; -2 for "D", -1 (reported)
    // for anything else that is no number.
    int32_t getItemInteger(int32_t itemId, int page = -1);
    // An angle of the current page, in degrees within the range; the field is
    // rewritten when the value had to be brought into the range.
    double readAngleItem(int32_t itemId, int angleStyle, double minimum, double maximum);
    bool normalizeNoChangeText(int32_t itemId, const char* text);

    // Lists (list boxes and combo boxes). A null text adds "*MISSING TEXT*".
    int32_t addItemText(int32_t itemId, const char* text, int page = -1);
    int32_t addItemString(int32_t itemId, const std::string& text, int page = -1) { return addItemText(itemId, text.c_str(), page); }
    void deleteListEntry(int32_t itemId, int32_t index, int page = -1);
    std::string getListEntryText(int32_t itemId, int32_t index, int page = -1) const;
    std::string getSelectedListText(int32_t itemId, int page = -1) const;
    void setItemData(int32_t itemId, int32_t index, int32_t data, int page = -1);
    int32_t getItemData(int32_t itemId, int32_t index, int page = -1) const;
    int32_t getSelectedItemData(int32_t itemId, int page = -1) const;
    void selectItemData(int32_t itemId, int32_t data, int page = -1);
    int32_t findListEntry(int32_t itemId, const char* text, int page = -1) const;
    void selectListString(int32_t itemId, const char* text, int page = -1);
    void clearItemList(int32_t itemId, int page = -1);
    int32_t getListCount(int32_t itemId, bool selectedOnly, int page = -1) const;
    // "None" with data 0, then "1" to count with their numbers.
    void fillNumberList(int32_t itemId, int32_t count, int32_t selectData, int page = -1);

    // List views (the report lists of dialogs). Columns: format 0 left, 1
    // right, 2 centred; a title keeps at most 255 characters.
    void insertListViewColumn(int32_t itemId, int32_t column, int32_t width, const std::string& title,
                              int32_t format, int page = -1);
    // Subitem 0 inserts a row at the index and answers where it went; any
    // other subitem sets that cell of the row and answers the row. The image
    // is left out when negative, the data word when 0.
    int32_t putListViewItem(int32_t itemId, int32_t item, int32_t subItem, const std::string& text, bool selected,
                            int32_t image, int32_t data, int page = -1);
    // Reads a cell: its data word, its text (at most 128 characters), the
    // cell's rectangle in the list's client area and its image; only what a
    // pointer is given for.
    void getListViewItem(int32_t itemId, int32_t item, int32_t subItem, int32_t* data, std::string* text,
                         IntRect* cell, int32_t* image, int page = -1) const;
    void clearListView(int32_t itemId, int page = -1);
    // The small images of the rows; the list does not own them.
    void setListViewImageList(int32_t itemId, wxImageList* images, int page = -1);
    wxImageList* getListViewImageList(int32_t itemId, int page = -1) const;
    void ensureListViewItemVisible(int32_t itemId, int32_t item, int page = -1);
    void editListViewLabel(int32_t itemId, int32_t item, int page = -1);
    // The first selected row after start (-1: from the first row), -1 for none.
    int32_t getNextSelectedListViewItem(int32_t itemId, int32_t start, int page = -1) const;
    void selectListViewItem(int32_t itemId, int32_t item, bool selected, int page = -1);
    bool isListViewItemSelected(int32_t itemId, int32_t item, int page = -1) const;
    // Sorts the rows by the texts of the column: ascending when the list or
    // the column differs from the last sort of any dialog, else flipped when
    // toggle is set; rows of equal texts keep their order.
    void sortListView(int32_t itemId, int32_t column, bool toggle, int page = -1);
    // The order of two texts of a sorted column: below 0, 0 or above 0; by
    // their bytes unless a dialog knows better.
    virtual int compareListTexts(const std::string& first, const std::string& second) const;
    int32_t fillListFromResources(int32_t itemId, int32_t firstStringId, int32_t count, char separator, int page = -1);

protected:
    // The translation of one toolkit event of a page: the frame hears of
    // the input, nothing happens while a command runs, the page of the event
    // is current for its duration, exceptions are reported and deferred
    // messages shown afterwards. Answers the handler's answer, 0 when it
    // did not run.
    // A handler that makes a page current itself (a page coming to the
    // front) asks for its page to be kept.
    int dispatch(int page, bool flush, bool restorePage, const std::function<int()>& handler);
    // WM_COMMAND: the item id, its notification code, the control.
    int onItemCommand(int32_t itemId, uint16_t code, wxWindow* control, int page);
    // The dialog came up.
    int onInitDialog();

private:
    void createWindow();
    void buildSheet();
    void buildWizard();
    wxWizardPage* wizardPage(int page) const;
    void onWizardChanging(wxWizardEvent& event);
    void onWizardChanged(wxWizardEvent& event);
    void showWizardPage(int page, bool forward);
    // Validates and applies every page that was shown; false when a page
    // refused (it is brought to the front).
    bool acceptShownPages();
    void cancelShownPages();
    void bringPageToFront(int page);
    void ensurePageBuilt(int page);
    void bindControls(wxWindow* window);
    void onToolkitCommand(wxCommandEvent& event);
    // The row notices of the window's list views reach onToolkitCommand.
    void bindListViewEvents(wxWindow& window);
    // The page window's painting and clicks reach onPaint and the button
    // operations.
    void bindPageEvents(wxWindow& window, int page);
    void paintPage(wxWindow& window, int page);
    void onControlKillFocus(wxFocusEvent& event);
    void onBookChanging(wxBookCtrlEvent& event);
    void onBookChanged(wxBookCtrlEvent& event);
    void onSheetButton(int32_t buttonId);
    void onClose(wxCloseEvent& event);
    void onResize(wxSizeEvent& event);
    void endDialog(int result);
    void placeDialog();
    void reportInputError();

    std::array<coreWindowDeprecated, kMaxPages> mPages;
    TovelView* mView = nullptr;
    int16_t mCurrentPage = 0;
    bool mBusy = false;
    uint32_t mSheetFlags = 0x200;
    struct ItemWindow {
        std::unique_ptr<coreWindowDeprecated> wrapper;
        int16_t page;
        int32_t itemId;
    };
    std::vector<ItemWindow> mItemWindows;
    coreWindow* mOwner = nullptr;
    int16_t panelCount = 1;
    int16_t mResourceId = 0;
    int32_t mXOffset = -1;
    int32_t mYOffset = -1;
    int32_t mKind = kDialogBox;
    bool mPositioned = false;
    bool mFinished = false;
    bool mStyleButtonAdded = false;
    bool mWindowCreated = false;
    bool mDestroying = false;
    bool mPainting = false;
    struct Anchor {
        bool anchored[4] = {false, false, false, false};
        int32_t distance[4] = {0, 0, 0, 0};
    };
    std::map<int32_t, Anchor> mAnchors;
    wxNotebook* mBook = nullptr;
    wxWizard* mWizard = nullptr;
    bool mWizardJumping = false;
    std::vector<wxPanel*> mPagePanels;
    std::vector<bool> mPageBuilt;
};

// The dialog being run or created, null when none.
extern modalDialog* gCurrentDialog;
// The last modeless dialog or sheet started.
extern modalDialog* gModelessDialog;
// Called each time a dialog is accepted, before it applies its values; may be empty.
extern std::function<void()> gDialogAcceptHook;

// Runs the angle-style dialog on the view; true when it was accepted.
bool runAngleStyleDialog(TovelView* view, coreWindow* owner);
constexpr int16_t kAngleStyleDialogId = 1218;

// The dialog's window interface; a null dialog is an internal error.
coreWindow* toCoreWindow(modalDialog* dialog);
