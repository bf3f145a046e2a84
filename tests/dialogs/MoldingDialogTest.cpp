// The molding dialog on screen: the profile name, projection, height and
// elevation it shows are the molding's; what the user types reaches the
// molding on OK and nothing changes on Cancel; fields where two moldings
// differ show "No Change" and are left alone; a molding on the built-in
// profile has no name to edit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/polyLine.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "document/Document.h"
#include "shape/ui/MoldingObjectDlg.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::typeInto;
using Panel = MoldingObjectGeneralPanel;

class MoldingDialog : public testing::Test {
protected:
    void SetUp() override { dialog_driving::showFirstFloor(document, view); }

    // A molding of the sizes in inches, on a profile of the name (none: the
    // built-in profile).
    static std::unique_ptr<moldingObject> molding(double projection, double height, double elevation,
                                                  const char* profile = "Crown")
    {
        auto made = std::make_unique<moldingObject>();
        made->setProjection(projection);
        made->setHeight(height);
        made->setElevation(elevation);
        if (profile != nullptr) {
            auto* source = new MoldingProfile();
            source->setProfileName(profile);
            made->setProfileSource(source);
        }
        return made;
    }

    struct Shown {
        std::string caption, name, projection, height, elevation;
        bool nameEditable = false;
    };
    // Opens the dialog on the moldings; the user reads the page, types into
    // the fields named and presses the button.
    int run(const std::vector<moldingObject*>& moldings, const std::vector<std::pair<int32_t, std::string>>& typed,
            int button, Shown& shown)
    {
        MoldingObjectDlg dialog(moldings, &view, nullptr);
        testing_support::WhenShown<MoldingObjectDlg> act([&](MoldingObjectDlg& on) {
            dialog_driving::settle(60);
            const int page = on.getGeneralPanel()->getPage();
            auto text = [&](int32_t id) { return on.getItemText(id, page); };
            shown = {on.GetTitle().utf8_string(), text(Panel::kProfileNameItem), text(Panel::kProjectionItem),
                     text(Panel::kHeightItem), text(Panel::kElevationItem)};
            wxWindow* name = on.getItemHandle(Panel::kProfileNameItem, page);
            shown.nameEditable = name != nullptr && name->IsEnabled();
            for (const auto& [id, value] : typed) {
                typeInto(user, dynamic_cast<wxTextCtrl*>(on.getItemHandle(id, page)), value);
            }
            clickOn(user, on.FindWindow(button));
        });
        return dialog.doModal();
    }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    testing_support::HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

} // namespace

TEST_F(MoldingDialog, OKStoresWhatWasTypedAndCancelLeavesTheMoldingAlone)
{
    struct Case {
        int button;
        bool accepted;
        double projection, height, elevation;
        std::string name;
    };
    const Case cases[] = {
        {wxID_CANCEL, false, 2.0, 4.0, 96.0, "Crown"},
        {wxID_OK, true, 3.0, 5.0, 90.0, "Cove"},
    };
    for (const Case& c : cases) {
        auto shaped = molding(2.0, 4.0, 96.0);
        Shown shown;
        const int answer = run({shaped.get()},
                               {{Panel::kProfileNameItem, "Cove"},
                                {Panel::kProjectionItem, "3"},
                                {Panel::kHeightItem, "5"},
                                {Panel::kElevationItem, "90"}},
                               c.button, shown);
        EXPECT_EQ(answer > 0, c.accepted) << c.button;
        EXPECT_EQ(shown.caption, "Molding Specification");
        EXPECT_EQ(shown.name, "Crown");
        EXPECT_TRUE(shown.nameEditable);
        EXPECT_EQ(shown.projection, "2\"");
        EXPECT_EQ(shown.height, "4\"");
        EXPECT_EQ(shown.elevation, "96\"");
        EXPECT_DOUBLE_EQ(shaped->getProjection(), c.projection) << c.button;
        EXPECT_DOUBLE_EQ(shaped->getHeight(), c.height) << c.button;
        EXPECT_DOUBLE_EQ(shaped->getElevation(), c.elevation) << c.button;
        EXPECT_EQ(shaped->getProfileName(), c.name) << c.button;
    }
}

TEST_F(MoldingDialog, MoldingsThatDifferShowNoChangeAndKeepWhatWasNotTyped)
{
    auto crown = molding(2.0, 4.0, 96.0);
    auto plain = molding(2.0, 6.0, 0.0, nullptr);
    Shown shown;
    EXPECT_GT(run({crown.get(), plain.get()}, {{Panel::kProjectionItem, "1"}}, wxID_OK, shown), 0);
    EXPECT_EQ(shown.name, "");
    EXPECT_FALSE(shown.nameEditable) << "the built-in profile has no name to edit";
    EXPECT_EQ(shown.projection, "2\"");
    EXPECT_EQ(shown.height, "No Change");
    EXPECT_EQ(shown.elevation, "No Change");
    EXPECT_DOUBLE_EQ(crown->getProjection(), 1.0);
    EXPECT_DOUBLE_EQ(plain->getProjection(), 1.0);
    EXPECT_DOUBLE_EQ(crown->getHeight(), 4.0);
    EXPECT_DOUBLE_EQ(plain->getHeight(), 6.0);
    EXPECT_DOUBLE_EQ(crown->getElevation(), 96.0);
    EXPECT_DOUBLE_EQ(plain->getElevation(), 0.0);
    EXPECT_EQ(crown->getProfileName(), "Crown");
}
