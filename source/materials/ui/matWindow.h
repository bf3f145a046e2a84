#pragma once
// The materials-list window: a child window of the main frame that shows one
// materials list in a spreadsheet, one sheet row per row under category
// headers, with cost formulas, subtotals and the grand total. Cells typed
// over flow back into the rows; the sheet prints and exports.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/mdiWindow.h"

class Document;
class coreWindowDeprecated;
class matList;
class matSheet;
class matSheetBinding;
class wxDC;
class wxPrintout;
class wxMenuBar;
class wxStatusBar;
class wxWindow;

class matWindow : public mdiWindow {
public:
    static constexpr int32_t kSheetRows = 100;
    static constexpr int32_t kSheetColumns = 20;
    // Commands.
    static constexpr int16_t kPrint = 109;
    static constexpr int16_t kExport = 564;
    static constexpr int16_t kDisplayOptions = 406;
    static constexpr int16_t kCut = 653;
    static constexpr int16_t kCopy = 20195;
    // Messages.
    static constexpr long long kExportedFileNotOpened = 272030041;
    static constexpr long long kNoListToExport = 314003336;

    // Opens the window of a list and fills it: the window, which then owns
    // the list (unless it is the master list), or null when it could not be
    // made or filled.
    static matWindow* open(matList& list, Document* document, wxWindow* parent);
    ~matWindow() override;

    matList* getList() const { return mList; }
    matSheet* getSheet() const { return mSheet.get(); }
    // The title: "Master Window" for the master list or a list without
    // document, else "<file title>: Material List - <list name or Untitled>".
    std::string titleText() const;
    void setTitle();
    int16_t getFloorFilter() const { return mFloorFilter; }
    const std::string& getSupplierFilter() const { return mSupplierFilter; }
    void setFilters(int16_t floor, const std::string& supplier);

    // Fills the sheet from the list; false when the materials data file
    // cannot be opened.
    bool refill();
    void showEntryCount();
    std::string getStatusText() const;
    // Finds the text in the visible cells after the active cell; false (and a
    // beep) without a match.
    bool findText(const std::string& text);

    // Writes the list to the path as the export kind (0 text, 1 comma
    // separated, 2 workbook, 3 web page); with openAfterExport the written
    // file is opened. False when nothing was written.
    bool exportTo(const std::string& path, int32_t kind, bool openAfterExport);
    // Asks for the file and exports (the export command).
    bool exportList();
    // The pages of the sheet, each copy after the other, as the printing
    // framework asks for them.
    std::unique_ptr<wxPrintout> makePrintout(int32_t copies);
    // The print command: the print dialog, then the pages on the printer.
    void print();

    // The sheet's notifications.
    intptr_t onControlMessage(int32_t message, intptr_t wparam, intptr_t lparam);

    // mdiWindow.
    void onCreate() override;
    void onSize(int32_t width, int32_t height) override;
    void onActivate(bool active) override;
    void installAccelerators() override;
    // The sheet's copy and paste item is always enabled.
    bool updateMenus(wxMenuBar* menuBar) override;
    int32_t onCommand(int16_t id, uint32_t wParam, int32_t lParam) override;
    bool canClose() override;
    void onSetFocus() override;

private:
    matWindow(matList& list, Document* document, std::shared_ptr<Document> holder, basePlan* plan);
    bool createClient();
    void layoutClient(int32_t width, int32_t height);
    void takeFocus();
    void installKeySet(const char* name);
    // Choices of a drop-down cell of the row shown in the sheet row.
    void prepareChoices(int32_t column, int32_t row);
    // Ends a pending drop-down choice: the rows are read back, a chosen
    // category regroups the row, a chosen unit recounts it.
    void commitChoice();
    void storeColumnWidths(int32_t firstPosition, int32_t lastPosition);

    matList* mList = nullptr;
    bool mOwnsList = false;
    Document* mListDocument = nullptr;
    std::unique_ptr<coreWindowDeprecated> mClientWindow;
    std::unique_ptr<matSheet> mSheet;
    std::unique_ptr<matSheetBinding> mBinding;
    int16_t mFloorFilter = -1;
    std::string mSupplierFilter;
    int32_t mFoundRow = -1;
    int32_t mFoundColumn = -1;
    int32_t mEditedRow = -1;
    wxStatusBar* mStatus = nullptr;
    // The drop-down cell waiting to be committed, and the text its ID cell
    // had before the category list replaced it.
    int32_t mChoiceColumn = -1;
    int32_t mChoiceRow = -1;
    std::string mChoiceSavedText;
    int mCommitDepth = 0;
    bool mClosed = false;
};

// The window layer's opener of materials lists; installed at start-up.
void installMaterialsListWindows();
