// The material select dialog on the test display: its rows (the special
// choices, then the plan's materials by name without regard to case, with
// the ones in use marked), new, copy, edit, delete and purge through the real
// edit dialog, everything undone by Cancel, and materials in use kept. Also
// the library chooser over the browser's answer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "MaterialDialogSupport.h"
#include "common/ReportWatch.h"
#include "common/WhenShown.h"
#include "host/SystemMessageBox.h"
#include "library/FloatingLibraryDialog.h"
#include "materials/ui/materialEditDialog.h"
#include "materials/ui/materialSelectDialog.h"

using material_dialogs::makeMaterial;
using testing_support::HookGuard;
using Sel = materialSelectDialog;

namespace {

struct Row {
    std::string name;
    std::string inUse;
    int32_t data;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << "{\"" << row.name << "\", \"" << row.inUse << "\", " << row.data << "}";
}

class MaterialSelectDialogTest : public material_dialogs::MaterialDialogTest {
protected:
    void SetUp() override
    {
        MaterialDialogTest::SetUp();
        // Numbers 43 to 46, whose order by name differs with and without
        // regard to case; "Beech" in use as the default of object kind 3.
        place(43, makeMaterial("birch"));
        place(44, makeMaterial("Beech"));
        place(45, makeMaterial("Cedar"));
        place(46, makeMaterial("ash"));
        info->setDefaultMaterialNumber(3, 44);
    }

    // Runs the select dialog as the program does; the action acts on it once
    // it is on screen. Answers the run's answer and the number stored.
    int16_t select(int16_t current, const std::function<void(Sel&)>& act, int16_t* chosen = nullptr,
                   int useDefault = 1)
    {
        bool acted = false;
        testing_support::WhenShown<Sel> drive([&](Sel& dialog) {
            if (acted) {
                return;
            }
            acted = true;
            dialog_driving::settle(80);
            act(dialog);
        });
        const int16_t answer = Sel::selectMaterial(&view, owner.get(), current, chosen, true, true, useDefault);
        EXPECT_TRUE(acted) << "the dialog never showed";
        return answer;
    }

    static std::vector<Row> rows(Sel& dialog)
    {
        std::vector<Row> shown;
        wxListCtrl* list = dialog.getList();
        for (long i = 0; list != nullptr && i < list->GetItemCount(); ++i) {
            shown.push_back({list->GetItemText(i, 0).utf8_string(), list->GetItemText(i, 1).utf8_string(),
                             static_cast<int32_t>(static_cast<intptr_t>(list->GetItemData(i)))});
        }
        return shown;
    }

    static long selectedRow(Sel& dialog)
    {
        return dialog.getList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }

    // The user clicks the row of the list.
    void clickRow(Sel& dialog, long row)
    {
        wxListCtrl* list = dialog.getList();
        wxRect rect;
        ASSERT_TRUE(list->GetItemRect(row, rect));
        const wxPoint at = list->ClientToScreen(rect.GetPosition()) + wxPoint(20, rect.height / 2);
        user.MouseMove(at);
        dialog_driving::settle(30);
        user.MouseClick();
        dialog_driving::settle(80);
    }

    long rowOf(Sel& dialog, const std::string& name)
    {
        const std::vector<Row> shown = rows(dialog);
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i].name == name) {
                return static_cast<long>(i);
            }
        }
        ADD_FAILURE() << "no row " << name;
        return -1;
    }

    void pressButton(Sel& dialog, int32_t id) { click(dialog.getItemHandle(id)); }

    // The edit dialog that a button opens, acted on when it shows.
    std::unique_ptr<testing_support::WhenShown<materialEditDialog>> whenEditing(
        const std::function<void(materialEditDialog&)>& act)
    {
        auto acted = std::make_shared<bool>(false);
        return std::make_unique<testing_support::WhenShown<materialEditDialog>>(
            [this, act, acted](materialEditDialog& dialog) {
                if (*acted) {
                    return;
                }
                *acted = true;
                dialog_driving::settle(80);
                act(dialog);
            });
    }
    void pressInEditor(materialEditDialog& dialog, int32_t id) { click(dialog.getItemHandle(id, 0)); }

    // Every slot of the plan's table: whether it holds a material, and its
    // name and vacancy.
    std::vector<std::string> tableState() const
    {
        std::vector<std::string> state;
        for (int32_t i = 0; i < info->size(); ++i) {
            const matDesc* m = info->getDefaultMatDesc(static_cast<int16_t>(i));
            state.push_back(m == nullptr ? "-" : m->getName() + (m->isVacant() ? " (vacant)" : ""));
        }
        return state;
    }
};

TEST_F(MaterialSelectDialogTest, TheSpecialRowsComeFirstThenTheNamesWithoutRegardToCase)
{
    // Materials 0 to 42 of a new plan's table stay out of the way.
    for (int16_t i = 0; i < 43; ++i) {
        info->setDefaultMaterial(i, nullptr);
    }
    std::vector<Row> shown;
    long selectedForNone = -2;
    const int16_t answer = select(999, [&](Sel& dialog) {
        shown = rows(dialog);
        selectedForNone = selectedRow(dialog);
        clickRow(dialog, rowOf(dialog, "birch"));
        pressButton(dialog, IDOK);
    });
    const std::vector<Row> expected = {
        {" Use Default", "", Sel::kUseDefault}, {" No Material", "", Sel::kNoMaterial},
        {" No Change", "", Sel::kNoChange},     {"ash", "", 46},
        {"Beech", "X", 44},                     {"birch", "", 43},
        {"Cedar", "", 45},
    };
    EXPECT_EQ(shown, expected);
    // A number that no row carries selects the first row.
    EXPECT_EQ(selectedForNone, 0);
    EXPECT_EQ(answer, 43);
}

TEST_F(MaterialSelectDialogTest, TheCurrentNumbersRowIsSelectedAndADoubleClickChoosesARow)
{
    std::string selected;
    std::string firstRow;
    bool deleteEnabledOnUsed = true;
    bool deleteEnabledOnFree = false;
    int16_t chosen = 0;
    const int16_t answer = select(
        44,
        [&](Sel& dialog) {
            const long row = selectedRow(dialog);
            selected = row >= 0 ? rows(dialog)[static_cast<size_t>(row)].name : "";
            firstRow = rows(dialog).front().name;
            deleteEnabledOnUsed = dialog.getItemHandle(Sel::kDeleteButton)->IsEnabled();
            clickRow(dialog, rowOf(dialog, "Cedar"));
            deleteEnabledOnFree = dialog.getItemHandle(Sel::kDeleteButton)->IsEnabled();
            clickRow(dialog, rowOf(dialog, " No Material"));
            user.MouseDblClick();
            dialog_driving::settle(80);
        },
        &chosen, 2);
    EXPECT_EQ(selected, "Beech");
    // A Use Default flag of 2 shows no Use Default row.
    EXPECT_EQ(firstRow, " No Material");
    EXPECT_FALSE(deleteEnabledOnUsed);
    EXPECT_TRUE(deleteEnabledOnFree);
    EXPECT_EQ(answer, Sel::kNoMaterial);
    EXPECT_EQ(chosen, Sel::kNoMaterial);
}

TEST_F(MaterialSelectDialogTest, NewThenCancelInTheEditDialogLeavesTheSlotVacant)
{
    // A free slot from 43 on takes the new material.
    auto freed = place(47, makeMaterial(""));
    freed->setVacant(true);
    place(48, makeMaterial("Elm"));
    std::vector<Row> before;
    std::vector<Row> after;
    bool editorOpenedOnSlot = false;
    int16_t currentAfter = 0;
    select(45, [&](Sel& dialog) {
        before = rows(dialog);
        auto editing = whenEditing([&](materialEditDialog& editor) {
            editorOpenedOnSlot = info->getDefaultMaterial(47) == editor.getMaterial() &&
                                 editor.getItemText(materialEditDialog::kNameEdit, 0) == " ";
            pressInEditor(editor, IDCANCEL);
        });
        pressButton(dialog, Sel::kNewButton);
        after = rows(dialog);
        currentAfter = dialog.getCurrentNumber();
        pressButton(dialog, IDOK);
    });
    EXPECT_TRUE(editorOpenedOnSlot);
    EXPECT_EQ(after, before);
    EXPECT_EQ(currentAfter, 45);
    const matDesc* slot = info->getDefaultMatDesc(47);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->isVacant());
    EXPECT_EQ(slot->getName(), "");
    EXPECT_EQ(info->getDefaultMatDesc(48)->getName(), "Elm");
}

TEST_F(MaterialSelectDialogTest, CancelAfterCreatingEditingAndDeletingRestoresTheTableNamesIncluded)
{
    const std::vector<std::string> before = tableState();
    std::vector<std::unique_ptr<matDesc>> copies;
    for (int32_t i = 0; i < info->size(); ++i) {
        const matDesc* m = info->getDefaultMatDesc(static_cast<int16_t>(i));
        copies.emplace_back(m != nullptr ? static_cast<matDesc*>(m->clone()) : nullptr);
    }
    std::vector<std::string> during;
    const int16_t answer = select(46, [&](Sel& dialog) {
        {
            auto editing = whenEditing([&](materialEditDialog& editor) {
                type(editor.getItemHandle(materialEditDialog::kNameEdit, 0), "Zebrawood");
                pressInEditor(editor, IDOK);
            });
            pressButton(dialog, Sel::kNewButton);
        }
        {
            clickRow(dialog, rowOf(dialog, "ash"));
            auto editing = whenEditing([&](materialEditDialog& editor) {
                type(editor.getItemHandle(materialEditDialog::kNameEdit, 0), "Ashen");
                pressInEditor(editor, materialEditDialog::kDarkRadio);
                pressInEditor(editor, IDOK);
            });
            pressButton(dialog, Sel::kEditButton);
        }
        {
            auto editing = whenEditing([&](materialEditDialog& editor) { pressInEditor(editor, IDOK); });
            clickRow(dialog, rowOf(dialog, "Cedar"));
            pressButton(dialog, Sel::kCopyButton);
        }
        clickRow(dialog, rowOf(dialog, "Cedar"));
        pressButton(dialog, Sel::kDeleteButton);
        for (const Row& row : rows(dialog)) {
            during.push_back(row.name);
        }
        EXPECT_TRUE(dialog.isChanged());
        pressButton(dialog, IDCANCEL);
    });
    EXPECT_EQ(answer, -1);
    // What the user saw before cancelling.
    EXPECT_EQ(during, (std::vector<std::string>{" Use Default", " No Material", " No Change", "Ashen", "Beech",
                                                "birch", "Copy of Cedar", "Zebrawood"}));
    EXPECT_EQ(tableState(), before);
    ASSERT_EQ(static_cast<size_t>(info->size()), copies.size());
    for (int32_t i = 0; i < info->size(); ++i) {
        const matDesc* m = info->getDefaultMatDesc(static_cast<int16_t>(i));
        if (copies[static_cast<size_t>(i)] != nullptr) {
            ASSERT_NE(m, nullptr) << i;
            EXPECT_TRUE(m->isEqual(*copies[static_cast<size_t>(i)])) << i;
        }
    }
}

TEST_F(MaterialSelectDialogTest, AMaterialInUseIsNeitherDeletedNorPurged)
{
    std::vector<host::MessageBoxRequest> boxes;
    HookGuard answerer(host::setMessageBoxAnswerer, [&](const host::MessageBoxRequest& request) {
        boxes.push_back(request);
        return host::kIdOk;
    });
    bool deleteEnabled = true;
    std::vector<Row> afterPurge;
    const int32_t changesBefore = document.getUnsavedChanges();
    select(44, [&](Sel& dialog) {
        deleteEnabled = dialog.getItemHandle(Sel::kDeleteButton)->IsEnabled();
        // A delete command that reaches the dialog all the same is refused.
        testing_support::clickControl(dialog, Sel::kDeleteButton);
        pressButton(dialog, Sel::kPurgeButton);
        afterPurge = rows(dialog);
        pressButton(dialog, IDOK);
    });
    EXPECT_FALSE(deleteEnabled);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Material is currently being used!");
    EXPECT_EQ(boxes[0].caption, "Delete Material");
    EXPECT_FALSE(info->getDefaultMatDesc(44)->isVacant());
    EXPECT_EQ(info->getDefaultMatDesc(44)->getName(), "Beech");
    for (const int16_t purged : {43, 45, 46}) {
        EXPECT_TRUE(info->getDefaultMatDesc(purged)->isVacant()) << purged;
    }
    // Only Beech stays listed (the purge spared it), and OK kept the change.
    std::vector<std::string> names;
    for (const Row& row : afterPurge) {
        if (row.data >= 43) {
            names.push_back(row.name);
        }
    }
    EXPECT_EQ(names, std::vector<std::string>{"Beech"});
    EXPECT_GT(document.getUnsavedChanges(), changesBefore);
}

TEST(LibraryMaterialChooser, WithoutAChoiceTheAnswerIsNoChangeAndNoMaterial)
{
    HookGuard none(FloatingLibraryDialog::setMaterialAnswerer, {});
    auto material = makeMaterial("kept");
    int16_t number = 12;
    matDesc current;
    chooseLibraryMaterial(material, nullptr, &number, 0, &current);
    EXPECT_EQ(number, -32765);
    EXPECT_EQ(material, nullptr);

    // The browser cancelled: the same.
    HookGuard cancel(FloatingLibraryDialog::setMaterialAnswerer,
                     [](const FloatingLibraryDialog::MaterialRequest&, FloatingLibraryDialog::MaterialChoice& choice) {
                         choice.number = 7;
                         return false;
                     });
    number = 12;
    material = makeMaterial("kept");
    chooseLibraryMaterial(material, nullptr, &number, 0, nullptr);
    EXPECT_EQ(number, -32765);
    EXPECT_EQ(material, nullptr);
}

TEST(LibraryMaterialChooser, TheBrowsersChoiceAndTheCallersModeGoThrough)
{
    const auto chosen = makeMaterial("Library Oak");
    std::vector<int32_t> modes;
    HookGuard answer(FloatingLibraryDialog::setMaterialAnswerer,
                     [&](const FloatingLibraryDialog::MaterialRequest& request,
                         FloatingLibraryDialog::MaterialChoice& choice) {
                         modes.push_back(request.selectionMode);
                         choice.number = request.selectionMode == 3 ? int16_t(-32765) : int16_t(44);
                         choice.material = request.selectionMode == 3 ? chosen : nullptr;
                         return true;
                     });
    std::shared_ptr<matDesc> material;
    int16_t number = 0;
    chooseLibraryMaterial(material, nullptr, &number, 3, nullptr);
    EXPECT_EQ(number, -32765);
    EXPECT_EQ(material, chosen);
    chooseLibraryMaterial(material, nullptr, &number, 0, nullptr);
    EXPECT_EQ(number, 44);
    EXPECT_EQ(material, nullptr);
    EXPECT_EQ(modes, (std::vector<int32_t>{3, 0}));
}

} // namespace

namespace {

TEST_F(MaterialSelectDialogTest, AMissingTextureIsReportedWhenItsMaterialIsSelected)
{
    info->getDefaultMatDesc(45)->setTexture("/nowhere/lost-texture.jpg", false);
    int missingBefore = -1;
    int missingAfter = -1;
    int nameWidth = 0;
    select(43, [&](Sel& dialog) {
        testing_support::ReportWatch watch;
        missingBefore = watch.countCode(Sel::kMissingTexture);
        clickRow(dialog, rowOf(dialog, "Cedar"));
        missingAfter = watch.count("/nowhere/lost-texture.jpg");
        // The name column fills the list but for the in-use column.
        wxListCtrl* list = dialog.getList();
        nameWidth = list->GetColumnWidth(0) + list->GetColumnWidth(1);
        EXPECT_LE(nameWidth, list->GetSize().x);
        EXPECT_EQ(list->GetColumnWidth(1), 50);
        pressButton(dialog, IDOK);
    });
    EXPECT_EQ(missingBefore, 0);
    EXPECT_EQ(missingAfter, 1);
    EXPECT_GT(nameWidth, 150);
}

} // namespace

namespace {

TEST_F(MaterialSelectDialogTest, AFullTableTakesNoNewMaterialAndNoCopy)
{
    place(Sel::kMaxMaterials - 1, makeMaterial("Last"));
    ASSERT_EQ(info->size(), Sel::kMaxMaterials);
    bool newEnabled = true;
    bool copyEnabled = true;
    bool editEnabled = false;
    select(45, [&](Sel& dialog) {
        newEnabled = dialog.getItemHandle(Sel::kNewButton)->IsEnabled();
        copyEnabled = dialog.getItemHandle(Sel::kCopyButton)->IsEnabled();
        editEnabled = dialog.getItemHandle(Sel::kEditButton)->IsEnabled();
        pressButton(dialog, IDCANCEL);
    });
    EXPECT_FALSE(newEnabled);
    EXPECT_FALSE(copyEnabled);
    EXPECT_TRUE(editEnabled);
}

TEST_F(MaterialSelectDialogTest, TheNextDialogTakesTheSizeAndPlaceTheLastOneWasLeftWith)
{
    wxRect left;
    wxRect rect;
    select(45, [&](Sel& dialog) {
        rect = dialog.GetRect();
        dialog.SetSize(rect.x + 30, rect.y + 20, rect.width + 60, rect.height + 40);
        dialog_driving::settle(80);
        left = dialog.GetRect();
        pressButton(dialog, IDCANCEL);
    });
    wxRect reopened;
    select(45, [&](Sel& dialog) {
        reopened = dialog.GetRect();
        pressButton(dialog, IDCANCEL);
    });
    // The user's change took, and the next dialog comes up with it.
    EXPECT_EQ(left.GetSize(), rect.GetSize() + wxSize(60, 40));
    EXPECT_EQ(reopened.GetSize(), left.GetSize());
    EXPECT_EQ(reopened.GetPosition(), left.GetPosition());
}

} // namespace
