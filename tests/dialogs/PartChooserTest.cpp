// The library part chooser over a combo box of a dialog on screen (under
// Xvfb): cabinets whose door styles differ start at "No Change" and keep
// their own, the box offers the choices from the first one shown and a last
// "Library" entry that asks for the library, a library symbol of the wrong
// kind changes nothing, and Cancel and OK leave the part as the user meant.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>

#include "DialogDriving.h"
#include "cabinets/cabinet.h"
#include "common/PanelSymbol.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/modalDialog.h"
#include "library/LibMgr.h"
#include "symbols/baseSymbol.h"
#include "symbols/dlgPartLib.h"

namespace {

using dialog_driving::settle;
using testing_support::HookGuard;

constexpr int32_t kCombo = 500;
constexpr int32_t kLibraryButton = 501;
constexpr int32_t kDoor = 1;
const std::vector<std::string> kDoorTexts = {"Default", "Slab", "Raised Panel"};

// A dialog with the part's combo box and the library button; the button's
// command runs the chooser's library choice, as the cabinet dialog does.
class PartDialog : public modalDialog {
public:
    explicit PartDialog(coreWindow* owner) : modalDialog(nullptr, owner, 1190, kDialogBox) {}

    std::function<void()> onLibraryButton;
    int libraryCommands = 0;

    void buildPage(int, wxWindow* window) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxChoice(window, kCombo), 0, wxALL, 4);
        column->Add(new wxButton(window, kLibraryButton, "Library..."), 0, wxALL, 4);
        column->Add(new wxButton(window, IDCANCEL, "Cancel"), 0, wxALL, 4);
        window->SetSizer(column);
    }
    void onClicked(int32_t itemId, wxWindow* control) override
    {
        modalDialog::onClicked(itemId, control);
        if (itemId == kLibraryButton) {
            ++libraryCommands;
            if (onLibraryButton) {
                onLibraryButton();
            }
        }
    }
};

std::unique_ptr<baseSymbol> symbolOf(int32_t kind, const std::string& name, double width)
{
    auto symbol = std::make_unique<baseSymbol>(nullptr);
    symbol->setSymbolKind(kind);
    symbol->setSymbolName(name);
    symbol->setDimension(0, width);
    return symbol;
}

std::shared_ptr<libObjectElement> elementOf(int32_t kind, const std::string& name)
{
    return std::make_shared<libObjectElement>(std::shared_ptr<lobject>(symbolOf(kind, name, 20.0).release()), true);
}

std::vector<std::string> boxEntries(PartDialog& dialog)
{
    std::vector<std::string> texts;
    if (auto* box = dynamic_cast<wxChoice*>(dialog.FindWindow(kCombo))) {
        for (unsigned i = 0; i < box->GetCount(); ++i) {
            texts.push_back(box->GetString(i).utf8_string());
        }
    }
    return texts;
}

int selection(PartDialog& dialog)
{
    auto* box = dynamic_cast<wxChoice*>(dialog.FindWindow(kCombo));
    return box != nullptr ? box->GetSelection() : -2;
}

void pick(PartDialog& dialog, int position)
{
    if (auto* box = dynamic_cast<wxChoice*>(dialog.FindWindow(kCombo))) {
        box->SetSelection(position);
    }
}

class PartChooser : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }

    // Runs the dialog; the action works on the open dialog, then it closes.
    void run(const std::function<void(PartDialog&)>& act)
    {
        PartDialog dialog(mOwner.get());
        dialog_driving::runWhenShown<PartDialog>(dialog, [&](PartDialog& shown) {
            act(shown);
            testing_support::clickControl(shown, IDCANCEL);
        });
    }

    dialog_driving::OwnerFrame mOwner;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
};

} // namespace

TEST_F(PartChooser, CabinetsOfDifferentDoorStylesStartAtNoChangeAndKeepTheirOwn)
{
    cabinet first(0, nullptr);
    cabinet second(0, nullptr);
    first.setDoorStyle(0);
    second.setDoorStyle(1);
    run([&](PartDialog& dialog) {
        dlgPartLib chooser(&first, kDoor, {&first, &second}, &dialog, kCombo, kLibraryButton, true, kDoorTexts, 0,
                           true);
        EXPECT_TRUE(chooser.varies());
        EXPECT_EQ(chooser.getCurrent(), -1);
        EXPECT_EQ(boxEntries(dialog), (std::vector<std::string>{"No Change", "Default", "Slab", "Raised Panel", "Library"}));
        EXPECT_EQ(selection(dialog), 0);
        EXPECT_EQ(chooser.applyTo(&second), -1);
        chooser.commit();
    });
    EXPECT_EQ(first.getDoorStyle(), 0);
    EXPECT_EQ(second.getDoorStyle(), 1);

    // The same style on both: no "No Change", and a pick reaches the other.
    second.setDoorStyle(0);
    run([&](PartDialog& dialog) {
        dlgPartLib chooser(&first, kDoor, {&first, &second}, &dialog, kCombo, kLibraryButton, true, kDoorTexts, 0,
                           true);
        EXPECT_FALSE(chooser.varies());
        EXPECT_EQ(selection(dialog), 1) << "style 0 is choice 1";
        pick(dialog, 2);
        EXPECT_EQ(chooser.onSelectionChanged(), 1);
        EXPECT_EQ(chooser.applyTo(&second), 2);
        chooser.commit();
    });
    EXPECT_EQ(first.getDoorStyle(), 1);
    EXPECT_EQ(second.getDoorStyle(), 1);
}

TEST_F(PartChooser, TheBoxStartsAtTheFirstChoiceShownAndItsLastEntryAsksForTheLibrary)
{
    cabinet box(0, nullptr);
    box.setDoorStyle(1);
    int commands = -1;
    run([&](PartDialog& dialog) {
        dlgPartLib chooser(&box, kDoor, {&box}, &dialog, kCombo, kLibraryButton, false, kDoorTexts, 1, true);
        EXPECT_EQ(boxEntries(dialog), (std::vector<std::string>{"Slab", "Raised Panel", "Library"}));
        EXPECT_EQ(chooser.libraryPosition(), 2);
        EXPECT_EQ(selection(dialog), 1) << "choice 2 sits at position 1";
        pick(dialog, 2);
        EXPECT_EQ(chooser.onSelectionChanged(), 2);
        EXPECT_EQ(selection(dialog), 1) << "the current choice shows again";
        settle(60);
        commands = dialog.libraryCommands;
        chooser.cancel();
    });
    EXPECT_EQ(commands, 1) << "the library button's command reached the dialog";
    EXPECT_EQ(box.getDoorStyle(), 1);
}

TEST_F(PartChooser, LibrarySymbolsOfTheWrongKindChangeNothingAndCancelBringsBackThePart)
{
    cabinet box(0, nullptr);
    box.setDoorStyle(0);
    baseSymbol* initial = symbolOf(5, "Shaker", 10.0).release();
    box.setSymbol(kDoor, initial);
    std::vector<int32_t> probeKinds;
    std::shared_ptr<libObjectElement> offered;
    HookGuard<dlgPartLib::LibraryPick> library(dlgPartLib::setLibraryPick,
                                               [&](coreWindow*, const baseSymbol& probe) {
                                                   probeKinds.push_back(probe.getSymbolKind());
                                                   return offered;
                                               });
    run([&](PartDialog& dialog) {
        dlgPartLib chooser(&box, kDoor, {&box}, &dialog, kCombo, kLibraryButton, true, kDoorTexts, 0, true);
        // A hardware symbol for a door.
        offered = elementOf(14, "Knob");
        EXPECT_EQ(chooser.chooseFromLibrary(), 1);
        EXPECT_EQ(box.getSymbol(kDoor), initial);
        EXPECT_EQ(box.getDoorStyle(), 0);
        // Nothing taken.
        offered = nullptr;
        EXPECT_EQ(chooser.chooseFromLibrary(), 0);
        // A door: the part takes it and the last entry reads its name.
        offered = elementOf(5, "Cathedral");
        EXPECT_EQ(chooser.chooseFromLibrary(), 2);
        EXPECT_EQ(chooser.getCurrent(), 3);
        ASSERT_NE(box.getSymbol(kDoor), nullptr);
        EXPECT_EQ(box.getSymbol(kDoor)->getSymbolName(), "Cathedral");
        EXPECT_TRUE(box.getSymbol(kDoor)->hasInsertOffset());
        EXPECT_EQ(boxEntries(dialog).back(), "Cathedral");
        EXPECT_EQ(selection(dialog), 3);
        // Then a built-in style, and Cancel.
        pick(dialog, 2);
        EXPECT_EQ(chooser.onSelectionChanged(), 1);
        EXPECT_EQ(box.getSymbol(kDoor), nullptr);
        EXPECT_EQ(boxEntries(dialog).back(), "Library");
        chooser.cancel();
    });
    // Doors and drawers come from the category of cabinet doors and drawers.
    EXPECT_EQ(probeKinds, (std::vector<int32_t>{5, 5, 5}));
    EXPECT_EQ(box.getSymbol(kDoor), initial) << "Cancel brings back the initial symbol";
    EXPECT_EQ(box.getDoorStyle(), 0);
}

TEST_F(PartChooser, OkWithABuiltInStyleAfterALibrarySymbolKeepsNoSymbol)
{
    cabinet box(0, nullptr);
    box.setDoorStyle(0);
    box.setSymbol(kDoor, symbolOf(5, "Shaker", 10.0).release());
    HookGuard<dlgPartLib::LibraryPick> library(
        dlgPartLib::setLibraryPick, [](coreWindow*, const baseSymbol&) { return elementOf(5, "Cathedral"); });
    run([&](PartDialog& dialog) {
        dlgPartLib chooser(&box, kDoor, {&box}, &dialog, kCombo, kLibraryButton, true, kDoorTexts, 0, true);
        EXPECT_EQ(chooser.chooseFromLibrary(), 2);
        pick(dialog, 2);
        EXPECT_EQ(chooser.onSelectionChanged(), 1);
        chooser.commit();
    });
    EXPECT_EQ(box.getDoorStyle(), 1);
    EXPECT_EQ(box.getSymbol(kDoor), nullptr);

    // The library symbol chosen and kept.
    run([&](PartDialog& dialog) {
        dlgPartLib chooser(&box, kDoor, {&box}, &dialog, kCombo, kLibraryButton, true, kDoorTexts, 0, true);
        EXPECT_EQ(chooser.chooseFromLibrary(), 2);
        chooser.commit();
    });
    ASSERT_NE(box.getSymbol(kDoor), nullptr);
    EXPECT_EQ(box.getSymbol(kDoor)->getSymbolName(), "Cathedral");
    EXPECT_EQ(box.getDoorStyle(), 2) << "the library style";
}

// A library symbol whose mesh the document's table keeps, shared by the
// selected objects: the copy the chooser shows on its owner, and the copy OK
// hands to another object, find that mesh still (a copy in no document had
// none, and drew nothing).
TEST_F(PartChooser, CopiesOfALibrarySymbolFindTheirMeshInTheDocument)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    cabinet first(0, nullptr);
    cabinet second(0, nullptr);
    first.setDoorStyle(0);
    second.setDoorStyle(0);
    const auto libraryDoor = [&document] {
        baseSymbol* door = testing_support::makePanelSymbol(20.0, 1.0, 30.0, 0, &document);
        door->setSymbolName("Library Door");
        return door;
    };
    first.setSymbol(kDoor, libraryDoor());
    second.setSymbol(kDoor, libraryDoor());
    ASSERT_NE(first.getSymbol(kDoor)->getMesh(true), nullptr);
    cabinet third(0, nullptr);
    third.setDoorStyle(0);
    run([&](PartDialog& dialog) {
        dlgPartLib shared(&first, kDoor, {&first, &second}, &dialog, kCombo, kLibraryButton, true, kDoorTexts, 0, true);
        const baseSymbol* shown = first.getSymbol(kDoor);
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(shown->getMesh(true), nullptr) << "the owner's copy lost the mesh";
        EXPECT_EQ(shown->getDocument(), &document);
        shared.cancel();

        dlgPartLib own(&first, kDoor, {&first}, &dialog, kCombo, kLibraryButton, true, kDoorTexts, 0, true);
        own.applyTo(&third);
        const baseSymbol* handed = third.getSymbol(kDoor);
        ASSERT_NE(handed, nullptr) << "the other object took no copy";
        EXPECT_NE(handed->getMesh(true), nullptr) << "the copy handed over lost the mesh";
        own.commit();
    });
}
