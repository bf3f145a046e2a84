#include "dialogs/aboutDlg.h"

#include <array>

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/coreWindow.h"
#include "app/frameWindow.h"
#include "dialogs/DialogRunner.h"
#include "error/MessagingSystem.h"
#include "shell/AppServices.h"
#include "shell/ServerSettings.h"
#include "shell/StringTable.h"

namespace {

constexpr int kProductNameString = 10;
constexpr int kPageTitlesString = 2098;
constexpr int kFirstWebAddressString = 2766;
constexpr int kSecondWebAddressString = 2767;
constexpr int kFirstMonthString = 2801;
constexpr int kTrademarkString = 8817;
constexpr int kMoreInformationString = 8818;
constexpr int kUnknownMonthTrace = 314007832;
// The maker's copyright line and address, shown as they stand.
constexpr const char* kCopyrightLine = "Copyright \xC2\xA9 Tovel Wendmark Inc. All rights reserved.";
constexpr const char* kMakerAddress = "Tovel Wendmark Inc.";

std::string productName()
{
    return loadResourceString(kProductNameString);
}

std::vector<std::string> pageTitles()
{
    std::vector<std::string> titles;
    loadStringList(kPageTitlesString, 2, ',', titles);
    return titles;
}

std::string withProductName(int stringId)
{
    return formatMessageText(loadResourceString(stringId), {productName()});
}

wxStaticText* addCentredText(wxWindow* page, wxSizer* column, int32_t id, const std::string& text)
{
    auto* item = new wxStaticText(page, id, wxString::FromUTF8(text), wxDefaultPosition, wxDefaultSize,
                                  wxALIGN_CENTRE_HORIZONTAL);
    column->Add(item, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    return item;
}

void addWebLink(wxWindow* page, wxSizer* column, int32_t id, int addressString)
{
    const std::string address = getMakerWebAddress(loadResourceString(addressString));
    auto* link = new wxHyperlinkCtrl(page, id, wxString::FromUTF8(address), wxString::FromUTF8(address));
    // The link opens through the program's one way of opening pages.
    link->Bind(wxEVT_HYPERLINK, [address](wxHyperlinkEvent&) { openDocumentForUser(address); });
    column->Add(link, 0, wxLEFT | wxRIGHT | wxTOP, 8);
}

} // namespace

std::string formatBuildDate(const std::string& dateText)
{
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string month = "Error";
    bool found = false;
    for (size_t i = 0; i < kMonths.size(); ++i) {
        if (dateText.find(kMonths[i]) != std::string::npos) {
            month = loadResourceString(kFirstMonthString + static_cast<int>(i));
            found = true;
            break;
        }
    }
    if (!found) {
        reportInternalErrorCode("aboutdlg", __LINE__, kUnknownMonthTrace);
    }
    const std::string day = dateText.size() > 4 ? dateText.substr(4, 2) : std::string();
    const std::string year = dateText.size() > 7 ? dateText.substr(7, 4) : std::string();
    return month + " " + day + ", " + year;
}

std::string getBuildDateText()
{
    return formatBuildDate(__DATE__);
}

aboutDlg::aboutDlg(coreWindow* owner)
    : modalDialog(nullptr, owner, kFirstPageTemplate, kPropertySheet), mPageTitles(pageTitles())
{
    mCaption = mPageTitles[0] + " " + productName();
}

std::string aboutDlg::getPageTitle(int index) const
{
    switch (index) {
    case 0: return mCaption;
    case 1: return mPageTitles[0];
    case 2: return mPageTitles[1];
    default: return {};
    }
}

void aboutDlg::buildPage(int page, wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    if (page == 0) {
        // One button closes the box: OK (and Help) go, Cancel is called "OK".
        for (const int id : {wxID_OK, wxID_HELP}) {
            if (wxWindow* button = FindWindow(id)) {
                button->Hide();
            }
        }
        if (auto* cancel = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL))) {
            cancel->SetLabel("OK");
            // Enter presses the one button shown, as Escape does.
            cancel->SetDefault();
        }
        wxStaticText* version = addCentredText(pageWindow, column, kVersionItem, makeAppName(true));
        version->SetFont(version->GetFont().Bold());
        addCentredText(pageWindow, column, kBuildItem, getBuildText());
        addCentredText(pageWindow, column, kBuildDateItem, getBuildDateText());
        auto* notice = new wxStaticText(pageWindow, kTrademarkItem, wxString::FromUTF8(withProductName(kTrademarkString)));
        notice->Wrap(FromDIP(380));
        column->Add(notice, 0, wxEXPAND | wxALL, 8);
        addCentredText(pageWindow, column, wxID_ANY, kCopyrightLine);
    } else {
        column->Add(new wxStaticText(pageWindow, kMoreInformationItem,
                                     wxString::FromUTF8(withProductName(kMoreInformationString))),
                    0, wxLEFT | wxRIGHT | wxTOP, 8);
        addWebLink(pageWindow, column, kWebLink1Item, kFirstWebAddressString);
        addWebLink(pageWindow, column, kWebLink2Item, kSecondWebAddressString);
        column->Add(new wxStaticText(pageWindow, wxID_ANY, kMakerAddress), 0, wxALL, 8);
    }
    column->AddSpacer(8);
    pageWindow->SetSizer(column);
}

void runAboutBox(coreWindow* owner)
{
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = aboutDlg::kFirstPageTemplate;
        request.title = pageTitles()[0] + " " + productName();
        request.buttons = {"OK"};
        runDialog(request, 1);
        return;
    }
    aboutDlg dialog(owner);
    dialog.doModal();
}
