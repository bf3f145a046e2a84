// A text with a web address in a dialog (under Xvfb): the words before the
// address and the address as a link, opened with a click through the
// redirect prefix when one is set.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/generic/stattextg.h>
#include <wx/uiaction.h>

#include "app/frameWindow.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/modalDialog.h"
#include "dialogwidgets/urlItem.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;

class LinkDialog : public modalDialog {
public:
    explicit LinkDialog(std::string text) : modalDialog(nullptr, nullptr, 4600, kDialogBox), mText(std::move(text)) {}

    bool ownerlessOK() const override { return true; }
    void buildPage(int, wxWindow* window) override
    {
        auto* grid = new wxFlexGridSizer(2, 4, 8);
        grid->Add(new wxStaticText(window, 10, "Maker:"));
        grid->Add(new wxStaticText(window, 12, "text"));
        grid->Add(new wxStaticText(window, 11, "Web:"));
        grid->Add(new wxGenericStaticText(window, 13, "link"));
        window->SetSizer(grid);
    }
    void initDialog(long) override
    {
        label = std::make_unique<urlLabel>(urlLabelInfo{10, 11, 12, 13, this, mText});
        CallAfter([this] { onShown(*this); });
    }

    std::unique_ptr<urlLabel> label;
    std::function<void(LinkDialog&)> onShown;

private:
    std::string mText;
};

TEST(LinkLabelTest, TheAddressAfterTheWordsOpensWithAClick)
{
    testing_support::ensureGui();
    struct Case {
        const char* text;
        const char* prefix;
        const char* shownText;
        const char* shownLink;
        bool linkCaption;
        const char* opened; // null: no link
    };
    const std::vector<Case> cases = {
        {"Made by Example Co. www.example.com/a?b=1", "", "Made by Example Co. ", "www.example.com/a?b=1", true,
         "http://www.example.com/a?b=1"},
        {"Made by Example Co. www.example.com/a b", "https://redirect.example/cgi-bin/redirect?",
         "Made by Example Co. ", "www.example.com/a b", true,
         "https://redirect.example/cgi-bin/redirect?www.example.com%2Fa%20b"},
        {"Made by Example Co.", "", "Made by Example Co.", "link", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.prefix);
        setLinkRedirectPrefix(c.prefix);
        std::vector<std::string> opened;
        HookGuard opener(setDocumentOpener, [&](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        LinkDialog dialog(c.text);
        std::string shownText;
        std::string shownLink;
        bool linkCaption = false;
        dialog.onShown = [&](LinkDialog& shown) {
            testing_support::pumpEventsUntil([&] { return shown.IsShownOnScreen(); }, 2000);
            settle(100);
            shownText = shown.getItemText(12);
            shownLink = shown.FindWindow(13)->GetLabel().utf8_string();
            linkCaption = shown.isItemVisible(11);
            wxUIActionSimulator user;
            clickOn(user, shown.FindWindow(13));
            shown.dismissDialog(0);
        };
        dialog.doModal();
        EXPECT_EQ(shownText, c.shownText);
        EXPECT_EQ(shownLink, c.shownLink);
        EXPECT_EQ(linkCaption, c.linkCaption);
        if (c.opened != nullptr) {
            EXPECT_EQ(opened, std::vector<std::string>{c.opened});
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
    setLinkRedirectPrefix("");
}

} // namespace
