// Editing libraries in the browser's tree (under Xvfb): renames, new folders,
// stored plan objects, deletions with their library objects, the context
// menus of each kind of node in both panel modes, and the keys.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/attributesDlg.h"
#include "document/Document.h"
#include "library/LibraryTreeHome.h"
#include "error/MessagingTestSupport.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/ui/LibraryPanel.h"
#include "library/LibraryView.h"
#include "library/SQL.h"
#include "library/libraryManager.h"
#include "materials/matDesc.h"
#include "materials/ui/materialEditDialog.h"
#include "document/FileVersions.h"
#include "shape/ui/MoldingObjectDlg.h"
#include "shape/moldingObject.h"
#include "library/libSymbolElement.h"
#include "symbols/ui/PlantPanels.h"
#include "symbols/baseSymbol.h"
#include "symbols/plantImage.h"
#include "symbols/ui/plantSearchDlg.h"
#include "library/ui/libSearchWindow.h"
#include "symbols/plantSymbol.h"
#include "shell/AppPaths.h"
#include "app/coreWindow.h"
#include "dialogs/ObjectDisplayControl.h"
#include "host/DrawDevice.h"
#include "images/imageFiles.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace fs = std::filesystem;

namespace {

using library_test::fillLibraryFile;

// Flattens a menu into strings that a test can compare whole. GetItemLabel keeps the ampersand and
// the tab with the shortcut, which is why expected lists hold entries such as "&Open..." and
// "Copy\tCtrl-C". A submenu counts as one label; its own entries need a second call on that
// submenu.
std::vector<std::string> menuEntryLabels(const wxMenu& menu)
{
    std::vector<std::string> labels;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        labels.push_back(item->IsSeparator() ? "-" : item->GetItemLabel().utf8_string());
    }
    return labels;
}

// Fixture for tests that fill library files first and make the tree afterwards. Results are then
// checked from two sides: the nodes in the tree, and what the library holds. A test that looks at
// one side only would miss a tree and a stored view that have drifted apart.
class LibraryTreeEditing : public library_test::LibraryTreeHome {
protected:
    // The tree comes out of the panel that makePanel builds, and tests reach that panel through
    // mPanel. The height of 500 matters to the menu test, which needs empty space below the last
    // node.
    LibraryTreeControl& makeTree(int mode = LibraryPanel::kBrowserMode)
    {
        return *makePanel(mode, wxSize(600, 500)).getTreeControl();
    }
    wxTreeItemId child(LibraryTreeControl& tree, const wxTreeItemId& node, const std::string& label)
    {
        return childNamed(tree, node, label);
    }
    // The menu as the user sees it: separators tidied.
    std::vector<std::string> shownMenu(LibraryTreeControl& tree, const wxTreeItemId& node)
    {
        // Declared before the presenter guard on purpose: the hook's lambda writes to it by
        // reference, and locals are destroyed in reverse order, so the guard goes first.
        std::vector<std::string> labels;
        // The hook receives the finished menu in place of a popup, which would wait for a user.
        // Only the labels are kept, so nothing refers to the menu after the call.
        testing_support::HookGuard<LibraryTreeControl::MenuPresenter> presenter(
            LibraryTreeControl::setMenuPresenter, [&](wxMenu& menu) { labels = menuEntryLabels(menu); });
        // GetBoundingRect fails for a node that is scrolled away or sits in a collapsed branch, so
        // the node is brought into view first.
        tree.EnsureVisible(node);
        wxRect box;
        EXPECT_TRUE(tree.GetBoundingRect(node, box, true));
        // Aims at a point inside the label: three pixels from its left edge and half way down. A
        // label box at (40, 60) with height 20 gives (43, 70), which is then turned into screen
        // coordinates, as showContextMenuAt takes them.
        const bool shown = tree.showContextMenuAt(tree.ClientToScreen(box.GetPosition() + wxPoint(3, box.height / 2)));
        // "(none)" keeps "no menu was shown" apart from a menu that was shown without entries,
        // which would give an empty list.
        return shown ? labels : std::vector<std::string>{"(none)"};
    }
    std::string user() const { return LibraryDatabaseManager::getUserLibraryPath(); }
    // Asks the manager's database for the path, not a newly opened one. The count covers the
    // elements of the whole library, whichever folder they are shown in.
    int elementCount(const std::string& path)
    {
        return LibraryDatabaseManager::getInstance().getDatabase(path)->getElementCount();
    }
    // Opens the library file anew instead of asking the tree, so the result is what was written
    // and not what the control has in memory. It needs a library that already holds view 1, the
    // same view that storeMaple extends.
    LibraryViewLevel storedView(const std::string& path)
    {
        LibraryDatabase database(path);
        return getViewLevels(*database.loadLibraryView(1));
    }
    // A plant image "Maple" stored in the folder "Trees" of the library,
    // with the picture when one is named.
    static void storeMaple(const std::string& path, bool locked, const std::string& picture = {})
    {
        LibraryDatabase database(path);
        auto plant = std::make_shared<plantImage>(nullptr);
        plant->setCommonName("Maple");
        plant->setScientificName("Acer rubrum");
        if (!picture.empty()) {
            plant->setImagePath(picture);
        }
        auto element = std::make_shared<libObjectElement>(plant, true);
        // The element's name and the plant's common name are two separate values that merely start
        // out equal. The dialog tests depend on this: the common name changes to "Sugar Maple"
        // while the item is still found and labelled as "Maple".
        element->setName("Maple");
        element->setKind(21);
        auto view = database.loadLibraryView(1);
        // A failing ASSERT leaves only this function, and it requires a void return type; the
        // calling test carries on after it.
        ASSERT_NE(view, nullptr);
        // The element is stored first because the view refers to it by the id that storing
        // returns. The extended view is then written back under the id it was loaded from.
        view->addItem(database.storeLibraryObject(*element), {"Trees"});
        database.storeLibraryView(1, std::move(view));
        // The lock is set last, so the element and the view are written while the library is still
        // open for editing.
        if (locked) {
            database.setLocked(true);
        }
    }

};

// --- Menus ------------------------------------------------------------------------------

TEST_F(LibraryTreeEditing, EachKindOfNodeHasItsMenuInTheBrowser)
{
    // One editable library and two locked ones, so that the same kind of node can be compared in
    // both states. The path in braces lists the folders from the top down: Slate lies in Dark,
    // which lies in Roofs.
    fillLibraryFile(user(), UserCategory, {{"Oak Floor", {"Floors"}}});
    fillLibraryFile(fs::path(getCoreLibrariesFolder()) / "Core.brolt", CoreCategory, {{"Brick", {"Walls"}}}, true);
    fillLibraryFile(fs::path(getManufacturerLibrariesFolder()) / "Maker.brolt", ManufacturerCategory,
                 {{"Slate", {"Roofs", "Dark"}}}, true);
    LibraryTreeControl& tree = makeTree();
    using Labels = std::vector<std::string>;
    EXPECT_EQ(shownMenu(tree, tree.findCategory(ImportCategory)),
              (Labels{"New", "-", "&Import Library (.brolt, .broltz)...", "&Export Library...", "Delete Import Items"}));
    EXPECT_EQ(shownMenu(tree, tree.findCategory(ExportCategory)),
              (Labels{"New", "-", "&Export Library...", "Delete Export Items"}));
    EXPECT_EQ(shownMenu(tree, tree.findCategory(CoreCategory)), (Labels{"Expand All", "Collapse All"}))
        << "the leading separator is removed";
    // Roofs and Dark share the same locked library, so neither offers Cut, New, Delete or Rename.
    // They differ in depth alone, which makes the removal entry the only difference between their
    // menus.
    const wxTreeItemId roofs = child(tree, tree.findCategory(ManufacturerCategory), "Roofs");
    ASSERT_TRUE(roofs.IsOk());
    const Labels top = shownMenu(tree, roofs);
    EXPECT_EQ(top, (Labels{"Copy\tCtrl-C", "-", "&Remove Library", "-", "Expand All", "Collapse All", "-",
                           "Copy to Export"}));
    const wxTreeItemId dark = child(tree, roofs, "Dark");
    ASSERT_TRUE(dark.IsOk());
    EXPECT_EQ(shownMenu(tree, dark), (Labels{"Copy\tCtrl-C", "-", "Expand All", "Collapse All", "-", "Copy to Export"}))
        << "a folder below the library's top offers no removal";
    const wxTreeItemId floors = child(tree, tree.findCategory(UserCategory), "Floors");
    EXPECT_EQ(shownMenu(tree, floors), (Labels{"Cut\tCtrl-X", "Copy\tCtrl-C", "-", "New", "Delete", "Rename", "-",
                                               "Expand All", "Collapse All", "-", "Copy to Export"}));

    // An item: nothing without the panel's element, its commands with one.
    const wxTreeItemId oak = child(tree, floors, "Oak Floor");
    // Selecting the item makes the panel load its element. The wait makes sure that this has
    // happened; otherwise a late load could undo the clearing that follows.
    tree.SelectItem(oak);
    testing_support::pumpEventsUntil([&] { return mPanel->getCurrentElement() != nullptr; }, 2000);
    // Drops the element but leaves the tree's selection on the item, so the next check sees a
    // selected item for which the panel has nothing to act on.
    mPanel->clearCurrentElement();
    EXPECT_EQ(tree.createItemMenu(oak), nullptr) << "an item menu is empty without a current element";
    // The selection moves off the item so that the right-click below has to select it by itself.
    // With the item still selected, that step would go untested.
    tree.SelectItem(floors);
    // The condition is never true, so events are handled for the whole time given. This form is
    // used where there is no state to wait for.
    testing_support::pumpEventsUntil([] { return false; }, 50);
    EXPECT_EQ(shownMenu(tree, oak), (Labels{"Cut\tCtrl-X", "Copy\tCtrl-C", "-", "Delete", "Rename", "Copy to Export",
                                            "-", "&Open..."}))
        << "right-click on an unselected node selects it first";
    EXPECT_EQ(tree.GetSelection(), oak);
    const wxTreeItemId slate = child(tree, dark, "Slate");
    EXPECT_EQ(shownMenu(tree, slate), (Labels{"Copy\tCtrl-C", "-", "Copy to Export"}))
        << "a locked material opens nothing";

    // Empty space shows nothing.
    int shown = 0;
    testing_support::HookGuard<LibraryTreeControl::MenuPresenter> presenter(LibraryTreeControl::setMenuPresenter,
                                                                            [&](wxMenu&) { ++shown; });
    // The click lands five pixels above the bottom edge. In a client area 480 high, the last node
    // must end above 460 and the click is at 475, which leaves at least fifteen pixels between
    // them, so it cannot hit a node.
    const wxSize size = tree.GetClientSize();
    wxRect last;
    ASSERT_TRUE(tree.GetBoundingRect(slate, last, false));
    ASSERT_LT(last.GetBottom() + 20, size.y) << "room below the last node";
    EXPECT_FALSE(tree.showContextMenuAt(tree.ClientToScreen(wxPoint(10, size.y - 5))));
    EXPECT_EQ(shown, 0);
}

TEST_F(LibraryTreeEditing, AChooserOffersOnlyExpandingAndCollapsing)
{
    fillLibraryFile(user(), UserCategory, {{"Oak Floor", {"Floors"}}});
    LibraryTreeControl& tree = makeTree(LibraryPanel::kChooserMode);
    const wxTreeItemId floors = child(tree, tree.findCategory(UserCategory), "Floors");
    ASSERT_TRUE(floors.IsOk());
    // The library is not locked, so the missing Cut, New, Delete and Rename come from the chooser
    // mode alone. The item below gets no menu at all, since expanding and collapsing mean nothing
    // for a node without children.
    EXPECT_EQ(shownMenu(tree, floors), (std::vector<std::string>{"Expand All", "Collapse All"}));
    EXPECT_EQ(shownMenu(tree, child(tree, floors, "Oak Floor")), std::vector<std::string>{"(none)"});
    EXPECT_EQ(shownMenu(tree, tree.findCategory(ImportCategory)), std::vector<std::string>{"(none)"})
        << "a node without children has no menu in a chooser";
}

// Draws a closed rectangle 4 wide and 10 high with its lower left corner at (x, 0). For x = 10 the
// corners are (10,0), (10,10), (14,10) and (14,0).
void drawEditingBox(polyLine& outline, double x)
{
    const Location2 corners[] = {{x, 0}, {x, 10}, {x + 4, 10}, {x + 4, 0}};
    for (int k = 0; k < 4; ++k) {
        // The remainder wraps the last edge back to the start: k = 3 joins corner 3 to corner 0.
        // Without it the loop would read past the array.
        outline.appendEdge(new Line(pvector(corners[k], corners[(k + 1) % 4])));
    }
    // The outline is marked closed before it is recalculated, so the calculation works on the
    // closed shape.
    outline.setClosed(true);
    outline.recalculate();
}

TEST_F(LibraryTreeEditing, TheAddSubmenuNamesTheSelectionAndAddStoresEachObject)
{
    fillLibraryFile(user(), UserCategory, {{"Oak Floor", {"Floors"}}});
    LibraryTreeControl& tree = makeTree();
    // Owns the outlines, while the selection below holds plain pointers to them. It is declared
    // first so that the outlines outlive both the selection and the hook that hands it out. With a
    // step of 10 and a width of 4 the boxes lie apart: 0 to 4, 10 to 14, 20 to 24.
    std::vector<std::unique_ptr<polyLine>> outlines;
    for (int i = 0; i < 3; ++i) {
        outlines.push_back(std::make_unique<polyLine>());
        drawEditingBox(*outlines.back(), 10.0 * i);
    }
    std::vector<lobject*> selected;
    // The lambda reads the variable at each call, so assigning a new list to it is enough to
    // change what the tree takes for the plan's selection; the hook is set once for the whole
    // test.
    testing_support::HookGuard<LibraryTreeControl::SelectedObjectsSource> source(
        LibraryTreeControl::setSelectedObjectsSource, [&] { return selected; });
    const wxTreeItemId floors = child(tree, tree.findCategory(UserCategory), "Floors");
    // Builds the menu without showing it and looks for an entry that is both called "Add" and has
    // a submenu. The fallback text lets a missing submenu be compared like any other result.
    const auto addSubmenu = [&](const wxTreeItemId& node) -> std::vector<std::string> {
        std::unique_ptr<wxMenu> menu = tree.createContextMenu(node);
        for (const wxMenuItem* item : menu->GetMenuItems()) {
            if (item->GetItemLabel() == "Add" && item->GetSubMenu() != nullptr) {
                return menuEntryLabels(*item->GetSubMenu());
            }
        }
        return {"(no Add)"};
    };
    EXPECT_EQ(addSubmenu(floors), std::vector<std::string>{"(no Add)"}) << "nothing selected";
    selected = {outlines[0].get()};
    EXPECT_EQ(addSubmenu(floors), std::vector<std::string>{"Selected Object"});
    selected = {outlines[0].get(), outlines[1].get()};
    EXPECT_EQ(addSubmenu(floors), std::vector<std::string>{"Selected Objects"});

    selected = {outlines[0].get(), outlines[1].get(), outlines[2].get()};
    // The command carries no node, so the folder that is to receive the objects has to be the
    // selected one.
    tree.SelectItem(floors);
    testing_support::sendMenuCommand(tree, 445);
    // One element from the start plus the three outlines. The count in the library and the count
    // of nodes are checked separately, because an object could be stored without a node or shown
    // without being stored.
    EXPECT_EQ(elementCount(user()), 4);
    EXPECT_EQ(tree.GetChildrenCount(floors, false), 4u) << "three new items under the folder";
    ASSERT_EQ(storedView(user()).folders.size(), 1u);
    EXPECT_EQ(storedView(user()).folders[0].items.size(), 4u) << "the stored view follows the tree";
}

// --- Rename, new folder ------------------------------------------------------------------

TEST_F(LibraryTreeEditing, RenamesStoreTheTextAsTypedAndLockedOnesAreVetoed)
{
    fillLibraryFile(user(), UserCategory, {{"Oak Floor", {"Floors"}}});
    fillLibraryFile(fs::path(getManufacturerLibrariesFolder()) / "Maker.brolt", ManufacturerCategory,
                 {{"Slate", {"Roofs"}}}, true);
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId floors = child(tree, tree.findCategory(UserCategory), "Floors");
    const wxTreeItemId oak = child(tree, floors, "Oak Floor");
    // Sends the event that ends a label edit without opening an editor. What changes afterwards is
    // therefore the work of the event handlers, not of the control taking over an editor's text.
    // An empty label can be sent the same way.
    const auto endEdit = [&](const wxTreeItemId& node, const std::string& label) {
        wxTreeEvent event(wxEVT_TREE_END_LABEL_EDIT, &tree, node);
        event.SetLabel(wxString::FromUTF8(label));
        tree.GetEventHandler()->ProcessEvent(event);
    };
    // Taken before the renames, because the id is the one thing about the element that they leave
    // alone. Once the name is empty it is also the only way left to look the element up.
    const int64_t id = tree.getItemData(oak)->item.id;
    // The selected item shows its new name at once: the panel loads it again.
    tree.SelectItem(oak);
    ASSERT_NE(mPanel->getCurrentElement(), nullptr);
    EXPECT_EQ(mPanel->getCurrentElement()->getName(), "Oak Floor");
    // The current element is asked for again after the rename instead of being kept in a pointer,
    // since the panel loads the item anew and an earlier pointer could refer to the replaced
    // element.
    endEdit(oak, "Oak Plank");
    ASSERT_NE(mPanel->getCurrentElement(), nullptr);
    EXPECT_EQ(mPanel->getCurrentElement()->getName(), "Oak Plank");
    endEdit(oak, "");
    EXPECT_EQ(LibraryDatabaseManager::getInstance().getDatabase(user())->getElementName(id), "")
        << "an empty label is stored as an empty name";
    EXPECT_EQ(tree.getLabel(oak), "");
    endEdit(floors, "Flooring");
    EXPECT_EQ(storedView(user()).folders.at(0).name, "Flooring") << "a folder rename stores the view";

    // An event that no handler vetoes stays allowed, so the result tells whether the tree
    // objected. No editor opens, and the nodes can be asked about one after another.
    const auto mayEdit = [&](const wxTreeItemId& node) {
        wxTreeEvent event(wxEVT_TREE_BEGIN_LABEL_EDIT, &tree, node);
        tree.GetEventHandler()->ProcessEvent(event);
        return event.IsAllowed();
    };
    const wxTreeItemId roofs = child(tree, tree.findCategory(ManufacturerCategory), "Roofs");
    EXPECT_TRUE(mayEdit(floors));
    EXPECT_FALSE(mayEdit(roofs)) << "a locked library is not renamed";
    EXPECT_FALSE(mayEdit(child(tree, roofs, "Slate")));
    // The user library is editable, yet its category node is refused: the rule here is about the
    // kind of node, not about the lock.
    EXPECT_FALSE(mayEdit(tree.findCategory(UserCategory)));

    // The letters with Control alone copy; with Shift added they do nothing.
    tree.SelectItem(oak);
    // The Shift case has to come first, while no transfer is pending. After a successful copy, the
    // transfer item would be set and the check that nothing was copied could not tell the two
    // apart.
    EXPECT_FALSE(tree.handleKey('C', wxMOD_CONTROL | wxMOD_SHIFT));
    EXPECT_FALSE(tree.getTransferItem().IsOk()) << "Ctrl+Shift+C copies nothing";
    EXPECT_TRUE(tree.handleKey('C', wxMOD_CONTROL));
    EXPECT_EQ(tree.getTransferItem(), oak);
    EXPECT_EQ(tree.getTransferMode(), wxDragCopy);

    // F2 on a category opens no editor; on a folder it does, and the edit
    // menu's Delete empties the label.
    tree.SelectItem(tree.findCategory(UserCategory));
    // The key counts as handled even though no editor opens, so the return value alone does not
    // show whether an edit began; the edit control has to be checked as well.
    EXPECT_TRUE(tree.handleKey(WXK_F2, wxMOD_NONE));
    EXPECT_EQ(tree.GetEditControl(), nullptr);
    tree.SelectItem(floors);
    tree.handleKey(WXK_F2, wxMOD_NONE);
    // The editor need not exist as soon as the key call returns, so events are handled until it
    // appears.
    testing_support::pumpEventsUntil([&] { return tree.GetEditControl() != nullptr; }, 2000);
    ASSERT_NE(tree.GetEditControl(), nullptr);
    tree.GetEditControl()->SetValue("Flooring");
    // Selects just the "Fl" of "Flooring". A command that deleted only the selection would leave
    // "ooring", so the empty result below shows that the whole label is cleared.
    tree.GetEditControl()->SetSelection(0, 2);
    // While a label editor is open, the same call on the same folder yields the editor's menu
    // instead of the folder's.
    const std::unique_ptr<wxMenu> editMenu = tree.createContextMenu(floors);
    ASSERT_NE(editMenu->FindItem(5038), nullptr) << "the label editor's own menu";
    testing_support::sendMenuCommand(tree, 5038);
    EXPECT_EQ(tree.GetEditControl()->GetValue(), "") << "Delete empties the whole label";
    // Passing true discards the edit. Otherwise the emptied text would be taken as the folder's
    // new name when the editor closes.
    tree.EndEditLabel(floors, true);
}

TEST_F(LibraryTreeEditing, ANewFolderComesFirstThenTakesItsSortedPlace)
{
    // Tile has an empty folder path and so sits directly in the category, next to the folder
    // Floors. That gives the new folder one neighbour of each kind to be placed between.
    fillLibraryFile(user(), UserCategory, {{"Oak Floor", {"Floors"}}, {"Tile", {}}});
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId category = tree.findCategory(UserCategory);
    tree.SelectItem(category);
    testing_support::sendMenuCommand(tree, 532);
    EXPECT_EQ(childLabels(tree, category), (std::vector<std::string>{"Floors", "Untitled", "Tile"}))
        << "folders before items";
    EXPECT_EQ(tree.getLabel(tree.GetSelection()), "Untitled");
    testing_support::pumpEventsUntil([&] { return tree.GetEditControl() != nullptr; }, 2000);
    EXPECT_NE(tree.GetEditControl(), nullptr) << "the label editor is open on it";
    // Read while the editor is still open: the folder is stored under its provisional name at
    // once, without waiting for the user to type one. Only the two folders are counted here; Tile
    // is among the view's items.
    const LibraryViewLevel stored = storedView(user());
    ASSERT_EQ(stored.folders.size(), 2u);
    EXPECT_EQ(stored.folders[1].name, "Untitled");
    // Closes the editor without taking its text, so no rename runs while the test is ending.
    tree.EndEditLabel(tree.GetSelection(), true);
}

// --- Delete ------------------------------------------------------------------------------

TEST_F(LibraryTreeEditing, DeletingAFolderDeletesEveryLibraryObjectInIt)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> entries;
    for (int i = 0; i < 30; ++i) {
        entries.push_back({"Item " + std::to_string(i), {"Many"}});
    }
    // Lies outside the folder, which makes 31 elements in all. It must survive, and so shows that
    // the deletion stays within the folder.
    entries.push_back({"Kept", {}});
    fillLibraryFile(user(), UserCategory, entries);
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId many = child(tree, tree.findCategory(UserCategory), "Many");
    ASSERT_TRUE(many.IsOk());
    // Each question is recorded in dialogs and answered with dialogAnswer, so the test can count
    // the questions and change the answer between two calls. The message mode is set to dialogs
    // for the same span.
    ScriptedAnswers answers;
    MessageModeGuard asking(kModeDialog);
    answers.dialogAnswer = kAnswerNo;
    EXPECT_FALSE(tree.confirmAndDelete(many));
    ASSERT_EQ(answers.dialogs.size(), 1u);
    EXPECT_EQ(answers.dialogs[0].code, 272032288);
    EXPECT_EQ(elementCount(user()), 31) << "a declined question changes nothing";

    answers.dialogAnswer = kAnswerYes;
    // Every write of the library's stored views is counted.
    const SQL::ConnectionPtr connection = LibraryDatabaseManager::getInstance().getDatabase(user())->getConnection();
    SQL::Command(connection, "CREATE TEMP TABLE ViewWrites (n INTEGER)");
    // Covers each way a view can be written, one row in ViewWrites per changed row. Replacing a
    // view by a delete and an insert would count as two. The triggers are made after the declined
    // question, so only the confirmed deletion is counted.
    for (const char* change : {"INSERT", "UPDATE", "DELETE"}) {
        SQL::Command(connection, std::string("CREATE TEMP TRIGGER Count") + change + " AFTER " + change +
                                     " ON LibraryViews BEGIN INSERT INTO ViewWrites VALUES (1); END");
    }
    EXPECT_TRUE(tree.confirmAndDelete(many));
    const int viewWrites = SQL::Query(connection, "SELECT COUNT(*) FROM ViewWrites").get_int(0);
    EXPECT_EQ(viewWrites, 1) << "the view is stored once, after all thirty";
    EXPECT_EQ(elementCount(user()), 1);
    EXPECT_EQ(childLabels(tree, tree.findCategory(UserCategory)), std::vector<std::string>{"Kept"});
    EXPECT_TRUE(storedView(user()).folders.empty());
    EXPECT_EQ(storedView(user()).items.size(), 1u);
    // Thirty items at 5 each make 150. The value returns to 0 after the twentieth item, and the
    // remaining ten bring it to 50.
    EXPECT_EQ(tree.getDeleteProgress(), 50) << "5 per item, wrapping at 100";
    EXPECT_FALSE(tree.confirmAndDelete(tree.findCategory(UserCategory))) << "categories are never deleted";
    // The two are the declined question and the confirmed one from above. The call on the category
    // returned false without adding a third.
    EXPECT_EQ(answers.dialogs.size(), 2u) << "and nothing is asked for them";
}

TEST_F(LibraryTreeEditing, AChooserAsksAndDeletesNothing)
{
    fillLibraryFile(user(), UserCategory, {{"Oak Floor", {"Floors"}}});
    LibraryTreeControl& tree = makeTree(LibraryPanel::kChooserMode);
    ScriptedAnswers answers;
    MessageModeGuard asking(kModeDialog);
    // The answer is Yes on purpose. A No would keep the folder in either mode and would say
    // nothing about the chooser.
    answers.dialogAnswer = kAnswerYes;
    const wxTreeItemId floors = child(tree, tree.findCategory(UserCategory), "Floors");
    tree.SelectItem(floors);
    // The key is reported as handled and the question is asked, but the confirmed answer has no
    // effect: both the element and the folder's node are still there afterwards.
    EXPECT_TRUE(tree.handleKey(WXK_DELETE, wxMOD_NONE));
    EXPECT_EQ(answers.dialogs.size(), 1u);
    EXPECT_EQ(elementCount(user()), 1);
    EXPECT_TRUE(child(tree, tree.findCategory(UserCategory), "Floors").IsOk());
}

TEST_F(LibraryTreeEditing, ADeclinedLibraryRemovalShowsTheLockAgain)
{
    const fs::path maker = fs::path(getManufacturerLibrariesFolder()) / "Maker.brolt";
    fillLibraryFile(maker, ManufacturerCategory, {{"Slate", {"Roofs"}}}, true);
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId roofs = child(tree, tree.findCategory(ManufacturerCategory), "Roofs");
    // The starting image is checked as well, so that the equal check after the command means the
    // node is back in its first state.
    ASSERT_EQ(tree.GetItemImage(roofs), LibraryTreeControl::kLockedFolderImage);
    ScriptedAnswers answers;
    MessageModeGuard asking(kModeDialog);
    answers.dialogAnswer = kAnswerNo;
    tree.SelectItem(roofs);
    testing_support::sendMenuCommand(tree, 583);
    EXPECT_EQ(answers.dialogs.size(), 1u);
    EXPECT_EQ(tree.GetItemImage(roofs), LibraryTreeControl::kLockedFolderImage);
    // Declining has to spare the library's file too, not just the node in the tree.
    EXPECT_TRUE(fs::exists(maker));
}

TEST_F(LibraryTreeEditing, AnObjectAddedElsewhereJoinsItsCategoryAndTheStoredView)
{
    const std::string import = LibraryDatabaseManager::getImportLibraryPath();
    fillLibraryFile(import, ImportCategory, {{"Ash", {}}});
    LibraryTreeControl& tree = makeTree();
    LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(import);
    int64_t id = -1;
    {
        // Stores the element without touching the view or the tree, as another part of the program
        // would. The block ends the transaction before the event is sent, so the tree reads data
        // that is already committed and writes its view outside this transaction.
        LibraryDatabaseTransaction transaction(*database);
        id = database->storeLibraryObject(*library_test::libraryMaterial("Caf\xC3\xA9"));
        transaction.commit();
    }
    // The event carries just the id and the library's path, so the tree has to find the category
    // from the path and the label from the stored element. The name contains a two-byte UTF-8
    // letter, which would show up changed if it were converted wrongly on the way.
    LibraryPanelEvent added(LibraryPanelEvent::ItemAdded);
    added.id = id;
    added.databasePath = import;
    tree.GetEventHandler()->ProcessEvent(added);
    const wxTreeItemId category = tree.findCategory(ImportCategory);
    EXPECT_EQ(childLabels(tree, category), (std::vector<std::string>{"Ash", "Caf\xC3\xA9"}))
        << "the stored name as it stands, sorted in";
    EXPECT_EQ(tree.getItemData(tree.GetSelection())->item.id, id) << "the new node is selected";
    // Ash and the new element. The test itself never wrote the second one into the view, so it can
    // only have come from the tree's handling of the event.
    EXPECT_EQ(storedView(import).items.size(), 2u) << "the browser stores its view";
}

// --- New material ---------------------------------------------------------------------------

TEST_F(LibraryTreeEditing, ANewMaterialIsStoredUnderTheSelection)
{
    fillLibraryFile(LibraryDatabaseManager::getImportLibraryPath(), ImportCategory, {});
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId import = tree.findCategory(ImportCategory);
    tree.SelectItem(import);
    {
        // The answer is prepared before the command is sent, because the dialog opens during the
        // command and the checks follow straight after it. The inner block limits the watcher to
        // this one command.
        testing_support::WhenShown<materialEditDialog> ok([](materialEditDialog& dialog) {
            dialog.setItemString(materialEditDialog::kNameEdit, "Walnut");
            testing_support::clickControl(dialog, 1);
        });
        testing_support::sendMenuCommand(tree, 20058);
    }
    EXPECT_EQ(childLabels(tree, import), std::vector<std::string>{"Walnut"});
    EXPECT_EQ(elementCount(LibraryDatabaseManager::getImportLibraryPath()), 1);
    EXPECT_EQ(storedView(LibraryDatabaseManager::getImportLibraryPath()).items.size(), 1u);
}

// --- Opening an item ---------------------------------------------------------------------

TEST(LibraryTreePlants, AnElementCarriesThePlantOfItsObjectOrOfItsSymbol)
{
    auto image = std::make_shared<plantImage>(nullptr);
    // The temporary element lives until the end of the statement, long enough for its plain
    // pointer to be used. The image is converted to plantObject because that is the type returned,
    // so both sides point to the same base part of the object.
    EXPECT_EQ(LibraryTreeControl::getPlantObject(std::make_shared<libObjectElement>(image, true).get()),
              static_cast<plantObject*>(image.get()));
    auto symbol = std::make_shared<plantSymbol>(nullptr);
    libSymbolElement plantElement(symbol);
    plantObject* carried = LibraryTreeControl::getPlantObject(&plantElement);
    ASSERT_NE(carried, nullptr) << "a plant symbol's element carries its plant";
    // The cast goes from the plant part of the object to its symbol part. Equal pointers mean that
    // the plant and the element's symbol are one object and not two with equal contents. The
    // comparison uses the element's own symbol, not the local variable.
    EXPECT_EQ(dynamic_cast<baseSymbol*>(carried), plantElement.getSymbol());
    libSymbolElement plainElement(std::make_shared<baseSymbol>(nullptr));
    EXPECT_EQ(LibraryTreeControl::getPlantObject(&plainElement), nullptr);
    EXPECT_EQ(LibraryTreeControl::getPlantObject(library_test::libraryMaterial("Slate").get()), nullptr);
    EXPECT_EQ(LibraryTreeControl::getPlantObject(nullptr), nullptr);
}

TEST_F(LibraryTreeEditing, OpeningALockedPlantShowsItsDataReadOnlyAndALockedMaterialNothing)
{
    const fs::path path = fs::path(getManufacturerLibrariesFolder()) / "Nursery.brolt";
    // Filled without a lock, because storeMaple still has to add the plant; it then locks the
    // library with both items in it.
    fillLibraryFile(path, ManufacturerCategory, {{"Slate", {"Roofs"}}});
    // The plant's picture: red on white, whose white (the colour of its top
    // row) the preview leaves out.
    const std::string picture = (testing_support::makeTempFolder("nursery-pictures") / "maple.png").string();
    constexpr uint32_t kRed = 0x00C00000;
    std::vector<uint32_t> pixels(4 * 4, 0x00FFFFFF);
    // The picture is stored row by row, four pixels to a row. Index 9 is row 2, column 1, so the
    // four red pixels form a square in the middle of the two last rows, and the top row is purely
    // white.
    pixels[9] = pixels[10] = pixels[13] = pixels[14] = kRed;
    ASSERT_TRUE(savePixelsAsImageFile(4, 4, pixels, picture));
    storeMaple(path.string(), true, picture);
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId maker = tree.findCategory(ManufacturerCategory);
    const wxTreeItemId maple = child(tree, child(tree, maker, "Trees"), "Maple");
    const wxTreeItemId slate = child(tree, child(tree, maker, "Roofs"), "Slate");
    ASSERT_TRUE(maple.IsOk());
    ASSERT_TRUE(slate.IsOk());
    ASSERT_TRUE(tree.isItemLocked(maple));
    EXPECT_EQ(shownMenu(tree, maple), (std::vector<std::string>{"Copy\tCtrl-C", "-", "Copy to Export", "-", "&Open..."}));
    // No separate selection is needed: shownMenu right-clicks the node, and that selects it and
    // loads its plant.
    ASSERT_NE(tree.getSelectedPlant(), nullptr);

    int viewers = 0;
    std::string commonName;
    // Collects the controls a user could change. For the zone and map controls a missing one is
    // listed as well, so the test cannot pass because they were not found. A missing name field
    // shows up as an empty commonName instead.
    std::vector<int32_t> editable;
    std::set<uint32_t> previewColours;
    {
        testing_support::WhenShown<PlantDataDialog> look([&](PlantDataDialog& viewer) {
            ++viewers;
            // The preview beside the pages shows the plant's picture.
            testing_support::pumpEventsUntil(
                [&] { return viewer.getControl() != nullptr && viewer.getControl()->isLaidOut(); }, 2000);
            viewer.drawObjectPreview(0);
            if (coreWindow* window = viewer.getObjectDisplayWindow()) {
                if (std::unique_ptr<host::Device> device = host::getWindowDevice(window)) {
                    // Gathers the distinct colours of the whole preview. Comparing the exact set
                    // later rules out leftover white as well as any blended shade from scaling.
                    previewColours.insert(device->target().pixels.begin(), device->target().pixels.end());
                }
            }
            if (auto* text = dynamic_cast<wxTextCtrl*>(viewer.FindWindow(PlantAttributesPanel::kCommonName))) {
                commonName = text->GetValue().utf8_string();
                if (text->IsEnabled()) {
                    editable.push_back(PlantAttributesPanel::kCommonName);
                }
                // A text control can be set from code even when it is disabled. The field thus
                // holds a changed name when OK is clicked, and the checks after the dialog show
                // that OK on a locked plant still stores nothing.
                text->SetValue("Changed");
            }
            for (int32_t id : {PlantAttributesPanel::kZoneFrom, PlantAttributesPanel::kViewMap}) {
                wxWindow* control = viewer.FindWindow(id);
                if (control == nullptr || control->IsEnabled()) {
                    editable.push_back(id);
                }
            }
            testing_support::clickControl(viewer, wxID_OK);
        });
        testing_support::sendMenuCommand(tree, 20053);
    }
    EXPECT_EQ(viewers, 1) << "Open on a locked plant shows its data";
    EXPECT_EQ(previewColours, (std::set<uint32_t>{kRed, 0x00F0F0F0})) << "the picture on the button face";
    EXPECT_EQ(commonName, "Maple");
    EXPECT_TRUE(editable.empty()) << "first editable: " << (editable.empty() ? 0 : editable.front());
    EXPECT_EQ(tree.GetItemText(maple).utf8_string(), "Maple");
    EXPECT_EQ(dynamic_cast<plantImage*>(tree.getSelectedPlant())->getCommonName(), "Maple") << "nothing is stored";

    // A locked material is not a plant: nothing opens.
    tree.SelectItem(slate);
    // Waits until the panel has let go of the plant. Opening earlier could still act on Maple and
    // show its data.
    testing_support::pumpEventsUntil([&] { return tree.getSelectedPlant() == nullptr; }, 2000);
    bool materialShown = false;
    {
        // Both dialogs are watched, so whichever opened by mistake would be recorded and closed
        // instead of leaving the test waiting. viewers is still 1 from the first part and must
        // stay so.
        testing_support::WhenShown<PlantDataDialog> look([&](PlantDataDialog& viewer) {
            ++viewers;
            testing_support::clickControl(viewer, wxID_OK);
        });
        testing_support::WhenShown<materialEditDialog> edit([&](materialEditDialog& dialog) {
            materialShown = true;
            testing_support::clickControl(dialog, 2);
        });
        // Called directly, because the menu of a locked material has no Open entry. The time given
        // afterwards lets a dialog that opens late be noticed.
        tree.openSelected();
        testing_support::pumpEventsUntil([] { return false; }, 100);
    }
    EXPECT_EQ(viewers, 1);
    EXPECT_FALSE(materialShown);
}

TEST_F(LibraryTreeEditing, APlantPickedInThePlantChooserIsShownAndViewItemOpensItsData)
{
    const fs::path path = fs::path(getManufacturerLibrariesFolder()) / "Nursery.brolt";
    fillLibraryFile(path, ManufacturerCategory, {{"Slate", {"Roofs"}}});
    storeMaple(path.string(), true);
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId maple = child(tree, child(tree, tree.findCategory(ManufacturerCategory), "Trees"), "Maple");
    ASSERT_TRUE(maple.IsOk());
    // Starts from another item, so that a later selection of Maple can only come from the pick in
    // the chooser.
    tree.SelectItem(child(tree, child(tree, tree.findCategory(ManufacturerCategory), "Roofs"), "Slate"));

    // The chooser remains in use after doModal, and the test deletes it itself at the end. The
    // search window and its button are parts of the chooser, so the references to them are used
    // only before that.
    auto* chooser = new plantSearchDlg(nullptr, mPanel);
    chooser->doModal();
    ASSERT_NE(chooser->getSearchWindow(), nullptr);
    libSearchWindow& results = *chooser->getSearchWindow();
    wxWindow* viewItem = results.getViewItemButton();
    ASSERT_NE(viewItem, nullptr);
    EXPECT_EQ(viewItem->GetLabel().utf8_string(), "View Item");
    EXPECT_FALSE(viewItem->IsEnabled()) << "nothing picked yet";
    testing_support::clickControl(*chooser, plantSearchDlg::kSearchId);
    // Slate is in the same library but is a material, so the plant search finds only Maple.
    // Finding a plant does not yet pick it: the button stays without effect until a row is chosen.
    ASSERT_EQ(chooser->getResults().size(), 1u);
    int viewers = 0;
    {
        // Nothing picked: View Item opens nothing.
        testing_support::WhenShown<PlantDataDialog> look([&](PlantDataDialog& viewer) {
            ++viewers;
            testing_support::clickControl(viewer, wxID_OK);
        });
        testing_support::clickControl(*chooser, libSearchWindow::kViewItemId);
        testing_support::pumpEventsUntil([] { return false; }, 100);
    }
    EXPECT_EQ(viewers, 0);

    results.pickRow(0);
    testing_support::pumpEventsUntil([&] { return tree.GetSelection() == maple; }, 2000);
    EXPECT_EQ(tree.GetSelection(), maple) << "the browser selects the picked plant";
    // The selection and the loaded element are waited for separately, since the node can be
    // selected before the panel shows its plant.
    testing_support::pumpEventsUntil([&] { return tree.getSelectedPlant() != nullptr; }, 2000);
    ASSERT_NE(tree.getSelectedPlant(), nullptr);
    EXPECT_EQ(dynamic_cast<plantImage*>(tree.getSelectedPlant())->getCommonName(), "Maple")
        << "and shows its element";
    EXPECT_TRUE(viewItem->IsEnabled());
    std::string commonName;
    {
        testing_support::WhenShown<PlantDataDialog> look([&](PlantDataDialog& viewer) {
            ++viewers;
            if (auto* text = dynamic_cast<wxTextCtrl*>(viewer.FindWindow(PlantAttributesPanel::kCommonName))) {
                commonName = text->GetValue().utf8_string();
            }
            testing_support::clickControl(viewer, wxID_OK);
        });
        testing_support::clickControl(*chooser, libSearchWindow::kViewItemId);
        // Waits inside the block so that the watcher still exists when the viewer opens, even if
        // that happens after the click has returned.
        testing_support::pumpEventsUntil([&] { return viewers > 0; }, 2000);
    }
    EXPECT_EQ(viewers, 1) << "View Item shows the plant's data";
    EXPECT_EQ(commonName, "Maple");
    EXPECT_TRUE(chooser->IsEnabled()) << "the chooser takes input again";
    testing_support::clickControl(*chooser, plantSearchDlg::kSearchId);
    EXPECT_FALSE(viewItem->IsEnabled()) << "a new search picks nothing";
    delete chooser;
}

// --- Images and plant images ---------------------------------------------------------------

// A plan view in front for the commands that open an object's own dialog.
class FrontPlanView {
public:
    // The previous front view is saved in the initializer, before the body puts this object's view
    // in its place.
    FrontPlanView() : mSaved(getFrontView())
    {
        mView.setDocument(&mDocument);
        setFrontView(&mView);
    }
    // The destructor's body runs before the members are destroyed, so the front view no longer
    // points to mView when that goes away.
    ~FrontPlanView() { setFrontView(mSaved); }
    // A copy would put the saved view back a second time, and possibly while the other object is
    // still in use.
    FrontPlanView(const FrontPlanView&) = delete;
    FrontPlanView& operator=(const FrontPlanView&) = delete;

private:
    TovelView* mSaved;
    // Declared before the view that uses it: members are destroyed in reverse order, so the view
    // goes first and its document is still there.
    Document mDocument;
    TovelView mView;
};

// The common name the dialog shows, changed to the given one, then the button.
void answerPlantDialog(attributesDlg& dialog, std::string& shown, const std::string& typed, int button)
{
    // The plant's texts are on a page of their own, made when it is first shown.
    const auto& panels = dialog.getPanels();
    // The position in the panel list is also the page number in the book, so the panel's type is
    // enough to find the page. Without showing it first, FindWindow would not find the name field
    // and the shown name would stay empty.
    for (size_t page = 0; page < panels.size(); ++page) {
        if (dynamic_cast<PlantAttributesPanel*>(panels[page].get()) != nullptr) {
            dialog.getSheetBook()->SetSelection(page);
            testing_support::pumpEventsUntil([] { return false; }, 100);
        }
    }
    if (auto* text = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(PlantAttributesPanel::kCommonName))) {
        shown = text->GetValue().utf8_string();
        // The text is typed whichever button follows. With Cancel this is what gives the test
        // something that must not be stored.
        text->SetValue(typed);
    }
    testing_support::clickControl(dialog, button);
}

// Reads the common name from the library file through a database of its own, independent of the
// panel and the tree. The item is found by its element name, and the first match is used. The two
// texts in parentheses tell a missing element from one that holds no plant image.
std::string storedCommonName(const std::string& path, const std::string& name)
{
    LibraryDatabase database(path);
    for (const auto& [id, stored] : database.getElementNames()) {
        if (stored == name) {
            // The shared pointer keeps the element and its plant alive while the name is read; the
            // function returns a string of its own, not a reference into them.
            std::shared_ptr<libObjectElement> element = database.loadLibraryElement(id);
            auto* plant = element ? dynamic_cast<plantImage*>(element->getObject().get()) : nullptr;
            return plant != nullptr ? plant->getCommonName() : "(no plant)";
        }
    }
    return "(no element)";
}

TEST_F(LibraryTreeEditing, OpeningAPlantImageEditsItInItsDialogAndStoresItOnOKOnly)
{
    fillLibraryFile(user(), UserCategory, {{"Oak Floor", {"Trees"}}});
    storeMaple(user(), false);
    FrontPlanView front;
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId maple = child(tree, child(tree, tree.findCategory(UserCategory), "Trees"), "Maple");
    ASSERT_TRUE(maple.IsOk());
    tree.SelectItem(maple);
    testing_support::pumpEventsUntil([&] { return tree.getSelectedPlant() != nullptr; }, 2000);
    ASSERT_FALSE(tree.isItemLocked(maple));

    struct Case {
        int button;
        std::string typed, shown, stored;
    };
    // The rows are run in order and build on each other. Birch is cancelled, so Maple is still
    // shown next; Sugar Maple is confirmed, so the third dialog opens with it; Oak is cancelled
    // and leaves it in place.
    const Case cases[] = {
        {wxID_CANCEL, "Birch", "Maple", "Maple"},
        {wxID_OK, "Sugar Maple", "Maple", "Sugar Maple"},
        {wxID_CANCEL, "Oak", "Sugar Maple", "Sugar Maple"},
    };
    for (const Case& c : cases) {
        int dialogs = 0;
        std::string shown;
        {
            testing_support::WhenShown<attributesDlg> answer([&](attributesDlg& dialog) {
                ++dialogs;
                answerPlantDialog(dialog, shown, c.typed, c.button);
            });
            testing_support::sendMenuCommand(tree, 20053);
        }
        EXPECT_EQ(dialogs, 1) << c.typed;
        EXPECT_EQ(shown, c.shown) << c.typed;
        EXPECT_EQ(storedCommonName(user(), "Maple"), c.stored) << c.typed;
        // Asked for again in each round, because storing may make the panel load a new object.
        // After Cancel it must show the stored name, not the one typed into the dialog.
        auto* shownPlant = dynamic_cast<plantImage*>(tree.getSelectedPlant());
        ASSERT_NE(shownPlant, nullptr);
        EXPECT_EQ(shownPlant->getCommonName(), c.stored) << "the panel shows what is stored";
    }
    EXPECT_EQ(elementCount(user()), 2) << "the item is updated, not added";
    EXPECT_EQ(tree.GetItemText(maple).utf8_string(), "Maple");
}

TEST_F(LibraryTreeEditing, OpeningAMoldingEditsItInTheMoldingDialogAndStoresItOnOKOnly)
{
    fillLibraryFile(user(), UserCategory, {{"Oak Floor", {"Trims"}}});
    int64_t id = -1;
    {
        LibraryDatabase database(user());
        auto element = std::make_shared<libObjectElement>(std::make_shared<moldingObject>(), true);
        element->setName("Crown");
        element->setKind(11);
        auto view = database.loadLibraryView(1);
        ASSERT_NE(view, nullptr);
        id = database.storeLibraryObject(*element);
        view->addItem(id, {"Trims"});
        database.storeLibraryView(1, std::move(view));
    }
    FrontPlanView front;
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId crown = child(tree, child(tree, tree.findCategory(UserCategory), "Trims"), "Crown");
    ASSERT_TRUE(crown.IsOk());
    tree.SelectItem(crown);
    testing_support::pumpEventsUntil(
        [&] { return tree.getPanelElement() != nullptr && tree.getPanelElement()->getObjectType() == 93; }, 2000);
    ASSERT_FALSE(tree.isItemLocked(crown));
    LibraryDatabase* database = LibraryDatabaseManager::getInstance().getDatabase(user());
    ASSERT_NE(database, nullptr);

    // An element written by an older program: storing it again brings its
    // data up to the newest version.
    constexpr int kOldVersion = 1000;
    struct Case {
        int button;
        int storedVersion;
    };
    // OK is clicked without any change, so the molding's data could not show whether it was
    // written. The version can: Cancel leaves it at 1000, and OK raises it to kVersionNewest. It
    // is set back before each round, so neither case depends on the other.
    for (const Case& c : {Case{wxID_CANCEL, kOldVersion}, Case{wxID_OK, kVersionNewest}}) {
        database->setElementVersion(id, kOldVersion);
        int dialogs = 0;
        size_t moldings = 0;
        {
            testing_support::WhenShown<MoldingObjectDlg> answer([&](MoldingObjectDlg& dialog) {
                ++dialogs;
                moldings = dialog.getObjects().size();
                testing_support::clickControl(dialog, c.button);
            });
            testing_support::sendMenuCommand(tree, 20053);
        }
        EXPECT_EQ(dialogs, 1) << c.button;
        EXPECT_EQ(moldings, 1u) << "the list holds just the item's molding";
        EXPECT_EQ(database->getElementVersion(id), c.storedVersion) << c.button;
    }
    EXPECT_EQ(elementCount(user()), 2) << "the item is updated, not added";
    ASSERT_NE(tree.getPanelElement(), nullptr);
    EXPECT_EQ(tree.getPanelElement()->getObjectType(), 93) << "the item is selected again";
}

TEST_F(LibraryTreeEditing, ANewImageWhoseFileIsMissingWarnsAndStoresNothing)
{
    fillLibraryFile(LibraryDatabaseManager::getImportLibraryPath(), ImportCategory, {});
    FrontPlanView front;
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId import = tree.findCategory(ImportCategory);
    for (const int32_t command : {20112, 20072}) {
        // The selection is made anew for each command, so the second does not depend on where the
        // first left it.
        tree.SelectItem(import);
        // Created anew in each round, so that each command has to give the warning exactly once by
        // itself.
        testing_support::ReportWatch watch;
        int dialogs = 0;
        {
            // Confirms the dialog as it opens, with no picture file named. The warning therefore
            // comes from the handling of OK.
            testing_support::WhenShown<attributesDlg> ok([&](attributesDlg& dialog) {
                ++dialogs;
                testing_support::clickControl(dialog, wxID_OK);
            });
            testing_support::sendMenuCommand(tree, command);
        }
        EXPECT_EQ(dialogs, 1) << command;
        EXPECT_EQ(watch.countCode(272001022), 1) << command;
        // The tree and the library are both checked: a node without an element and an element
        // without a node would each escape one of the two.
        EXPECT_TRUE(childLabels(tree, import).empty()) << command;
        EXPECT_EQ(elementCount(LibraryDatabaseManager::getImportLibraryPath()), 0) << command;
    }
}

} // namespace
