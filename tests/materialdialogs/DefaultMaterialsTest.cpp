// "Material Defaults" on screen (under Xvfb): OK stores every kind's number,
// Cancel none, a library material is added to the plan's table, and the
// picking mode only selects.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>

#include "app/coreWindowDeprecated.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "materials/ui/defaultMaterialsDlg.h"
#include "materials/matDesc.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using testing_support::HookGuard;
using Chooser = defaultMaterialsDlg::LibraryMaterialChooser;

matDesc named(const std::string& name, const rgbColor& colour)
{
    matDesc material;
    material.setName(name);
    material.setColour(colour);
    return material;
}

class DefaultMaterialsTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        frame = new wxFrame(nullptr, wxID_ANY, "Plan");
        owner.setHandle(frame);
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        view.setDocument(&document);
        info = document.getGenInfo();
        brick = info->addMaterial(named("Brick", rgbColor(150, 40, 20)));
        oak = info->addMaterial(named("Oak", rgbColor(160, 120, 60)));
        for (int kind = 0; kind < defaultMaterialsDlg::kKindCount; ++kind) {
            info->setDefaultMaterialNumber(kind, kind % 2 == 0 ? brick : oak);
        }
        before = numbers();
    }

    void TearDown() override { frame->Destroy(); }

    std::vector<int16_t> numbers() const
    {
        std::vector<int16_t> all;
        for (int kind = 0; kind < defaultMaterialsDlg::kKindCount; ++kind) {
            all.push_back(info->getDefaultMaterialNumber(kind));
        }
        return all;
    }

    // The user clicks the first entry of the kinds, then walks down to the entry.
    void selectEntry(defaultMaterialsDlg& dialog, const std::string& entry)
    {
        auto* list = dynamic_cast<wxListBox*>(dialog.getItemHandle(defaultMaterialsDlg::kKindList));
        ASSERT_NE(list, nullptr);
        clickFirstEntry(list);
        const int index = list->FindString(entry);
        ASSERT_NE(index, wxNOT_FOUND);
        for (int step = 0; step < index; ++step) {
            user.Char(WXK_DOWN);
            settle(20);
        }
        settle(60);
    }

    // A click into the list, Home to its first entry (the list may have
    // scrolled to the selected kind), and a double click there when asked.
    void clickFirstEntry(wxListBox* list, bool twice = false)
    {
        const wxRect place = list->GetScreenRect();
        user.MouseMove(place.GetLeft() + 30, place.GetTop() + 10);
        settle(30);
        user.MouseClick();
        settle(60);
        user.Char(WXK_HOME);
        // The list scrolls smoothly to the top.
        testing_support::pumpEventsUntil([&] { return list->HitTest(list->ScreenToClient(wxGetMousePosition())) == 0; },
                                         1500);
        settle(60);
        if (twice) {
            user.MouseDblClick();
            settle(100);
        }
    }

    wxFrame* frame = nullptr;
    coreWindowDeprecated owner;
    Document document;
    TovelView view;
    genPlanInfo* info = nullptr;
    int16_t brick = 0;
    int16_t oak = 0;
    std::vector<int16_t> before;
    wxUIActionSimulator user;
};

TEST_F(DefaultMaterialsTest, OkWithoutChangesClearsTheUnnamedKindsAndTellsTheDocument)
{
    const int32_t changes = document.getChangeCount();
    std::vector<std::string> entries;
    std::string shownName;
    bool buttonShown = false;
    testing_support::WhenShown<defaultMaterialsDlg> drive([&](defaultMaterialsDlg& dialog) {
        settle(100);
        auto* list = dynamic_cast<wxListBox*>(dialog.getItemHandle(defaultMaterialsDlg::kKindList));
        for (unsigned i = 0; list != nullptr && i < list->GetCount(); ++i) {
            entries.push_back(list->GetString(i).utf8_string());
        }
        buttonShown = dialog.isItemVisible(defaultMaterialsDlg::kSelectButton);
        selectEntry(dialog, "Floor");
        shownName = dialog.getItemText(defaultMaterialsDlg::kNameText);
        clickOn(user, dialog.FindWindow(IDOK));
    });
    EXPECT_TRUE(defaultMaterialsDlg::editDefaults(&view, &owner));
    EXPECT_TRUE(buttonShown);
    // Forty named kinds, in alphabetical order.
    ASSERT_EQ(entries.size(), 40u);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "Walls (Exterior)"), 1);
    EXPECT_EQ(shownName, "Oak") << "kind 1, Floor, holds the second material";
    EXPECT_EQ(defaultMaterialsDlg::getSelectedKind(), 1);

    std::vector<int16_t> expected = before;
    for (const int kind : {29, 30, 33}) {
        expected[static_cast<size_t>(kind)] = defaultMaterialsDlg::kNoMaterial;
    }
    EXPECT_EQ(numbers(), expected);
    EXPECT_EQ(document.getChangeCount(), changes + 1);
}

TEST_F(DefaultMaterialsTest, CancelAfterChoosingKeepsEveryNumberButTheLibraryMaterialStaysInTheTable)
{
    int asked = 0;
    std::string currentOffered;
    std::vector<std::string> names;
    int16_t floorNumber = 0;
    int16_t afterNoMaterial = 0;
    HookGuard<Chooser> chooser(defaultMaterialsDlg::setLibraryMaterialChooser,
                               [&](std::shared_ptr<matDesc>& material, wxWindow*, int16_t& number, int32_t mode,
                                   const matDesc* current) {
                                   ++asked;
                                   EXPECT_EQ(mode, 0);
                                   currentOffered = current != nullptr ? current->getName() : "(none)";
                                   if (asked == 1) {
                                       material = std::make_shared<matDesc>(named("Granite", rgbColor(90, 90, 90)));
                                       number = defaultMaterialsDlg::kNoChange;
                                   } else {
                                       material.reset();
                                       number = defaultMaterialsDlg::kNoMaterial;
                                   }
                               });
    const int32_t tableSize = info->getMaterialCount();
    const int32_t changes = document.getChangeCount();
    testing_support::WhenShown<defaultMaterialsDlg> drive([&](defaultMaterialsDlg& dialog) {
        settle(100);
        selectEntry(dialog, "Floor");
        clickOn(user, dialog.FindWindow(defaultMaterialsDlg::kSelectButton));
        names.push_back(dialog.getItemText(defaultMaterialsDlg::kNameText));
        floorNumber = dialog.getWorkingNumber(1);
        // The sample is a button too.
        clickOn(user, dialog.FindWindow(defaultMaterialsDlg::kSample));
        names.push_back(dialog.getItemText(defaultMaterialsDlg::kNameText));
        afterNoMaterial = dialog.getWorkingNumber(1);
        clickOn(user, dialog.FindWindow(IDCANCEL));
    });
    EXPECT_FALSE(defaultMaterialsDlg::editDefaults(&view, &owner));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(currentOffered, "Granite");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Granite");
    EXPECT_EQ(names[1], " No Material");
    EXPECT_EQ(afterNoMaterial, defaultMaterialsDlg::kNoMaterial);
    ASSERT_GE(floorNumber, 0);
    ASSERT_NE(info->getMatDesc(floorNumber), nullptr);
    EXPECT_EQ(info->getMatDesc(floorNumber)->getName(), "Granite");
    EXPECT_EQ(info->getMaterialCount(), tableSize + 1);
    EXPECT_EQ(numbers(), before);
    EXPECT_EQ(document.getChangeCount(), changes);
}

TEST_F(DefaultMaterialsTest, InPickingModeADoubleClickOnlySelectsAndTheKindOutlivesTheDialog)
{
    int asked = 0;
    HookGuard<Chooser> chooser(defaultMaterialsDlg::setLibraryMaterialChooser,
                               [&](std::shared_ptr<matDesc>&, wxWindow*, int16_t&, int32_t, const matDesc*) {
                                   ++asked;
                               });
    bool buttonShown = true;
    bool stayedOpen = false;
    std::string firstEntry;
    defaultMaterialsDlg picking(&view, &owner, false);
    const int result = dialog_driving::runWhenShown<defaultMaterialsDlg>(picking, [&](defaultMaterialsDlg& dialog) {
        buttonShown = dialog.isItemVisible(defaultMaterialsDlg::kSelectButton);
        auto* list = dynamic_cast<wxListBox*>(dialog.getItemHandle(defaultMaterialsDlg::kKindList));
        ASSERT_NE(list, nullptr);
        firstEntry = list->GetString(0).utf8_string();
        clickFirstEntry(list, true);
        stayedOpen = dialog.IsShown();
        clickOn(user, dialog.FindWindow(IDOK));
    });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(buttonShown);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(firstEntry, "Accent Upholstery");
    EXPECT_EQ(defaultMaterialsDlg::getSelectedKind(), 41);

    // The next dialog opens on that kind; there a double click chooses.
    std::string reopened;
    defaultMaterialsDlg editable(&view, &owner);
    dialog_driving::runWhenShown<defaultMaterialsDlg>(editable, [&](defaultMaterialsDlg& dialog) {
        reopened = dialog.getSelectedListText(defaultMaterialsDlg::kKindList);
        clickFirstEntry(dynamic_cast<wxListBox*>(dialog.getItemHandle(defaultMaterialsDlg::kKindList)), true);
        clickOn(user, dialog.FindWindow(IDCANCEL));
    });
    EXPECT_EQ(reopened, "Accent Upholstery");
    EXPECT_EQ(asked, 1);
}

} // namespace
