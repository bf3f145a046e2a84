// The schedule dialog on screen, opened from a placed schedule through its
// edit: it shows the offered columns with the schedule's own checked, the
// kind's objects with the include mask's checked, the title and the floor;
// OK writes the checked columns and objects, the title and every floor into
// the schedule and the table is made again; Cancel changes nothing.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/textctrl.h>

#include "DialogDriving.h"
#include "cad/picture.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/scheduleDlg.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "shell/AppPaths.h"
#include "shell/TovelView.h"
#include "text/schedule.h"

using dialog_driving::settle;

namespace {

class ScheduleDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setProgramFolder(OLVARO_SOURCE_DATA_DIR);
        dialog_driving::showFirstFloor(document, view);
        document.setFloorPlan(1, std::make_unique<plan>(&document));
    }
    void TearDown() override { setProgramFolder(mOldFolder); }

    schedule* placed(int32_t kind)
    {
        auto* table = new schedule(kind, &document);
        table->setDefaultObject(false);
        table->setFloor(0);
        document.getFloorPlan(0)->getPicture().addObject(table, -1, 0);
        return table;
    }

    std::string mOldFolder = getProgramFolder();
    Document document;
    TovelView view;
};

std::vector<std::string> scheduleListEntries(wxCheckListBox* list, bool checkedOnly)
{
    std::vector<std::string> out;
    for (unsigned int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        if (!checkedOnly || list->IsChecked(i)) {
            out.push_back(list->GetString(i).utf8_string());
        }
    }
    return out;
}

std::vector<int32_t> columnsOf(const schedule& table)
{
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < table.numColumns(); ++i) {
        ids.push_back(table.getColumnCode(i));
    }
    return ids;
}

} // namespace

TEST_F(ScheduleDialogTest, OkWritesColumnsObjectsTitleAndFloorAndCancelNothing)
{
    schedule* table = placed(schedule::kScheduleDoor);
    table->setTitle("Doors");
    edit controller(view);
    controller.selectObjects({table});

    // Cancel: nothing changes.
    {
        std::vector<std::string> shownColumns;
        std::vector<std::string> shownObjects;
        std::string caption;
        testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
            settle(60);
            caption = open.GetTitle().utf8_string();
            shownColumns = scheduleListEntries(dynamic_cast<wxCheckListBox*>(open.FindWindow(scheduleDlg::kColumnsItem)), true);
            shownObjects = scheduleListEntries(dynamic_cast<wxCheckListBox*>(open.FindWindow(scheduleDlg::kObjectsItem)), false);
            testing_support::clickControl(open, IDCANCEL);
        });
        EXPECT_LE(table->openDialog(controller), 0);
        EXPECT_EQ(caption, "Door Schedule Specification");
        EXPECT_EQ(shownColumns, (std::vector<std::string>{"Number", "Label", "Qty", "Floor", "Rough Opening", "Size",
                                                          "Width", "Height", "Type", "Description", "Jamb Width",
                                                          "Swing", "Manufacturer"}));
        EXPECT_EQ(shownObjects.size(), 8u);
        EXPECT_EQ(shownObjects.front(), "Single Doors");
        EXPECT_EQ(table->getTitle(), "Doors");
        EXPECT_EQ(table->getIncludeMask(), 510u);
    }

    // OK with the first three columns only, no garage doors, a title shown,
    // every floor.
    testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
        settle(60);
        auto* columns = dynamic_cast<wxCheckListBox*>(open.FindWindow(scheduleDlg::kColumnsItem));
        for (unsigned int i = 3; columns != nullptr && i < columns->GetCount(); ++i) {
            columns->Check(i, false);
        }
        auto* objects = dynamic_cast<wxCheckListBox*>(open.FindWindow(scheduleDlg::kObjectsItem));
        if (objects != nullptr) {
            objects->Check(6, false);
        }
        if (auto* title = dynamic_cast<wxTextCtrl*>(open.FindWindow(scheduleDlg::kTitleItem))) {
            title->ChangeValue("Front doors");
        }
        if (auto* show = dynamic_cast<wxCheckBox*>(open.FindWindow(scheduleDlg::kShowTitleItem))) {
            show->SetValue(true);
        }
        if (auto* all = dynamic_cast<wxCheckBox*>(open.FindWindow(scheduleDlg::kAllFloorsItem))) {
            all->SetValue(true);
        }
        testing_support::clickControl(open, IDOK);
    });
    EXPECT_GT(table->openDialog(controller), 0);
    EXPECT_EQ(columnsOf(*table), (std::vector<int32_t>{0, 26, 1}));
    EXPECT_EQ(table->getIncludeMask(), 510u & ~(1u << 7));
    EXPECT_EQ(table->getTitle(), "Front doors");
    EXPECT_EQ(table->getFloor(), -1);
    EXPECT_TRUE(table->isTextCurrent()) << "the table is made again";
    EXPECT_EQ(table->getText().substr(0, 13), "FRONT DOORS\r\n");
}

TEST_F(ScheduleDialogTest, APlantScheduleListsNoObjectKindsAndKeepsItsFloor)
{
    schedule* table = placed(schedule::kSchedulePlant);
    table->setFloor(1);
    edit controller(view);
    controller.selectObjects({table});
    bool objectsShown = true;
    std::string floor;
    testing_support::WhenShown<scheduleDlg> drive([&](scheduleDlg& open) {
        settle(60);
        objectsShown = open.FindWindow(scheduleDlg::kObjectsItem)->IsShown();
        if (auto* field = dynamic_cast<wxTextCtrl*>(open.FindWindow(scheduleDlg::kFloorItem))) {
            floor = field->GetValue().utf8_string();
        }
        testing_support::clickControl(open, IDOK);
    });
    EXPECT_GT(table->openDialog(controller), 0);
    EXPECT_FALSE(objectsShown);
    EXPECT_EQ(floor, "1");
    EXPECT_EQ(table->getFloor(), 1);
    EXPECT_EQ(table->getIncludeMask(), 0u);
}
