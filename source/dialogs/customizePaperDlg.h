#pragma once
// The dialogs of the paper sizes: the customize-paper dialog edits the
// program-wide list of sizes as a working copy and writes it back on OK; the
// size editor edits one entry.
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"
#include "images/PaperSizeTable.h"

class TovelView;
class coreWindow;

class editPaperSizeDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 15006;
    static constexpr int32_t kNameItem = 201;
    static constexpr int32_t kWidthItem = 202;
    static constexpr int32_t kHeightItem = 203;
    static constexpr int32_t kInchesItem = 204;
    static constexpr int32_t kMillimetresItem = 205;

    editPaperSizeDlg(TovelView* view, coreWindow* owner, sheetSize& size);
    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    void applyPage(int page) override;

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    sheetSize& mSize;
};

class customizePaperDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 15005;
    static constexpr int32_t kCopyItem = 101;
    static constexpr int32_t kDeleteItem = 102;
    static constexpr int32_t kEditItem = 103;
    static constexpr int32_t kNewItem = 104;
    static constexpr int32_t kListItem = 105;

    // The path the list is written to on OK.
    customizePaperDlg(TovelView* view, coreWindow* owner, std::string path);
    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    bool validateDialog(int page) override;
    void applyPage(int page) override;

    const std::vector<sheetSize>& getWorkingList() const { return mSizes; }
    int getSelection() const { return mSelected; }

protected:
    void buildPage(int page, wxWindow* pageWindow) override;
    // Opens the size editor on an entry; true when it was confirmed.
    virtual bool editSize(sheetSize& size);

private:
    void refill();
    void appendAndEdit(sheetSize size);

    std::string mPath;
    std::vector<sheetSize> mSizes;
    int mSelected = -1;
};

// Command 20055: the customize-paper dialog over the owner, modally, for the
// list's file; with a dialog runner installed the runner answers in its place.
void runCustomizePaper(TovelView* view, coreWindow* owner, const std::string& path);
