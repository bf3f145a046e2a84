// The Manufacturer page of object dialogs on screen (under Xvfb): shown for
// objects of one known manufacturer only, with the name in bold, the web
// link through the maker's redirect page, and a blank for a missing e-mail.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/stattext.h>

#include "DialogDriving.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/attributesDlg.h"
#include "shape/ManufacturerTable.h"
#include "shape/ui/MoldingPanel.h"
#include "shell/ServerSettings.h"
#include "symbols/plantImage.h"

namespace {

using testing_support::HookGuard;

// A plant of a manufacturer (or of none).
class MakersPlant : public plantImage {
public:
    explicit MakersPlant(int32_t maker) : plantImage(nullptr), mMaker(maker) {}
    const ManufacturerRef* getManufacturerRef() const override { return &mMaker; }

private:
    ManufacturerRef mMaker;
};

std::string labelOf(wxWindow& dialog, int32_t id)
{
    wxWindow* item = dialog.FindWindow(id);
    return item != nullptr ? item->GetLabel().utf8_string() : "<missing>";
}

class ManufacturerPage : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

TEST_F(ManufacturerPage, OnlyObjectsOfOneKnownManufacturerHaveThePage)
{
    MakersPlant avonite(8402);
    MakersPlant arcways(8403);
    MakersPlant another(8402);
    MakersPlant unknown(990123);
    plantImage none(nullptr);
    struct Case {
        std::vector<lobject*> objects;
        int32_t shown;
    } const cases[] = {
        {{&avonite}, 8402},         {{&avonite, &another}, 8402}, {{&avonite, &arcways}, -1},
        {{&avonite, &none}, -1},    {{&unknown}, -1},             {{&none}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ManufacturerPanel(nullptr, c.objects).getManufacturerId(), c.shown) << c.objects.size();
    }
}

TEST_F(ManufacturerPage, ThePageShowsTheRecordAndLinksThroughTheRedirectPage)
{
    const ManufacturerRecord kept = ManufacturerTable::instance().getRecord(8444);
    ManufacturerRecord record = kept;
    record.webAddress = "https://windows.example.com/a b?x=1";
    record.email = "";
    ManufacturerTable::instance().setRecord(8444, record);

    MakersPlant plant(8444);
    attributesDlg dialog({}, false, nullptr, nullptr, 0, -1, -1);
    auto page = std::make_shared<ManufacturerPanel>(&dialog, std::vector<lobject*>{&plant});
    dialog.addPanel(page);
    std::string name;
    std::string web;
    bool webEnabled = false;
    std::string phone;
    std::string email;
    bool bold = false;
    dialog_driving::runWhenShown<attributesDlg>(dialog, [&](attributesDlg& shown) {
        name = labelOf(shown, ManufacturerPanel::kNameItem);
        web = labelOf(shown, ManufacturerPanel::kWebItem);
        phone = labelOf(shown, ManufacturerPanel::kPhoneItem);
        email = labelOf(shown, ManufacturerPanel::kEmailItem);
        if (wxWindow* link = shown.FindWindow(ManufacturerPanel::kWebItem)) {
            webEnabled = link->IsEnabled();
        }
        if (wxWindow* title = shown.FindWindow(ManufacturerPanel::kNameItem)) {
            bold = title->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
        }
        shown.EndModal(wxID_CANCEL);
    });
    const std::string link = page->getLinkAddress();
    ManufacturerTable::instance().setRecord(8444, kept);

    EXPECT_EQ(name, "Andersen");
    EXPECT_TRUE(bold);
    EXPECT_EQ(web, "https://windows.example.com/a b?x=1");
    EXPECT_TRUE(webEnabled);
    EXPECT_EQ(phone, "Please Call");
    EXPECT_EQ(email, " ") << "a missing e-mail shows as a blank";
    // The maker's web server (a setting; the tests' own) and its redirect
    // page, with the address percent-encoded as the query.
    EXPECT_EQ(link, getWebServerAddress() + "/cgi-bin/redirect?https%3A%2F%2Fwindows.example.com%2Fa%20b%3Fx%3D1");

    // A record without a web address shows its link item disabled and
    // links nowhere.
    attributesDlg second({}, false, nullptr, nullptr, 0, -1, -1);
    auto plain = std::make_shared<ManufacturerPanel>(&second, std::vector<lobject*>{&plant});
    second.addPanel(plain);
    dialog_driving::runWhenShown<attributesDlg>(second, [&](attributesDlg& shown) {
        if (wxWindow* item = shown.FindWindow(ManufacturerPanel::kWebItem)) {
            webEnabled = item->IsEnabled();
        }
        email = labelOf(shown, ManufacturerPanel::kEmailItem);
        shown.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(webEnabled);
    EXPECT_EQ(email, "Visit our Web site");
    EXPECT_TRUE(plain->getLinkAddress().empty());
}

} // namespace
