#pragma once
// The "About" box: a two-page sheet with the product's name, version, build
// and build date and the trademark notice, then the maker's web links.
#include <memory>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"

class coreWindow;

class aboutDlg : public modalDialog {
public:
    static constexpr int16_t kFirstPageTemplate = 1185;
    static constexpr int32_t kVersionItem = 114;
    static constexpr int32_t kBuildItem = 131;
    static constexpr int32_t kBuildDateItem = 124;
    static constexpr int32_t kTrademarkItem = 129;
    static constexpr int32_t kMoreInformationItem = 130;
    static constexpr int32_t kWebLink1Item = 101;
    static constexpr int32_t kWebLink2Item = 102;

    explicit aboutDlg(coreWindow* owner);

    int getPageCount() const override { return 2; }
    std::string getPageTitle(int index) const override;
    int getPageTemplateId(int page) const override { return kFirstPageTemplate + page; }

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    std::string mCaption;
    std::vector<std::string> mPageTitles;
};

// The build date text ("Mmm dd yyyy", the day with a leading blank below 10,
// as the compiler writes it) as "Month dd, yyyy"; a text without a month
// abbreviation is reported (314007832) and its month reads "Error".
std::string formatBuildDate(const std::string& dateText);
// The program's build date as the box shows it.
std::string getBuildDateText();

// Shows the About box over the frame, modally; with a dialog runner installed
// the runner answers in its place.
void runAboutBox(coreWindow* owner);
