// Moving and copying library content in the browser's tree (under Xvfb):
// cut, copy and paste over the clipboard, drops, "Copy to Export", the
// import command's report and the emptying of the import library.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dnd.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/FileChooser.h"
#include "error/MessagingTestSupport.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryExport.h"
#include "library/ui/LibraryPanel.h"
#include "library/LibraryTreeHome.h"
#include "library/LibraryView.h"
#include "library/ui/LibraryViewDataObject.h"
#include "library/libraryManager.h"
#include "shell/AppPaths.h"

namespace fs = std::filesystem;

namespace {

using library_test::fillLibraryFile;
using TransferEntries = std::vector<std::pair<std::string, std::vector<std::string>>>;

std::string libraryFileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LibraryTreeTransfers : public library_test::LibraryTreeHome {
protected:
    fs::path userPath() const { return LibraryDatabaseManager::getUserLibraryPath(); }
    fs::path makerPath() const { return fs::path(getManufacturerLibrariesFolder()) / "Maker.brolt"; }
    LibraryTreeControl& makeTree(int mode = LibraryPanel::kBrowserMode)
    {
        return *makePanel(mode, wxSize(600, 500)).getTreeControl();
    }
    wxTreeItemId path(LibraryTreeControl& tree, LibraryCategory category, std::vector<std::string> labels)
    {
        wxTreeItemId node = tree.findCategory(category);
        for (const std::string& label : labels) {
            node = childNamed(tree, node, label);
            if (!node.IsOk()) {
                ADD_FAILURE() << "no node " << label;
                return node;
            }
        }
        return node;
    }
    LibraryDatabase& database(const fs::path& file) { return *LibraryDatabaseManager::getInstance().getDatabase(file.string()); }
    // The stored view 1 of the library, as plain levels.
    LibraryViewLevel stored(const fs::path& file) { return getViewLevels(*database(file).loadLibraryView(1)); }
    static const LibraryViewLevel* folder(const LibraryViewLevel& level, const std::string& name)
    {
        for (const LibraryViewLevel& child : level.folders) {
            if (child.name == name) {
                return &child;
            }
        }
        return nullptr;
    }
    std::vector<std::string> names(const fs::path& file, const std::vector<int64_t>& ids)
    {
        std::vector<std::string> result;
        for (const int64_t id : ids) {
            result.push_back(database(file).getElementName(id));
        }
        return result;
    }
    ScriptedAnswers mAnswers;
};

TransferEntries numbered(const std::string& stem, int count, const std::vector<std::string>& folders)
{
    TransferEntries entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back({stem + std::to_string(i), folders});
    }
    return entries;
}

TEST_F(LibraryTreeTransfers, AFolderCopiedFromAManufacturerLibraryIntoAUserFolderGetsNewObjects)
{
    TransferEntries maker = numbered("Door ", 20, {"Doors"});
    for (const auto& entry : numbered("Inner door ", 5, {"Doors", "Inner"})) {
        maker.push_back(entry);
    }
    fillLibraryFile(makerPath(), ManufacturerCategory, maker, true);
    fillLibraryFile(userPath(), UserCategory, TransferEntries{{"Chair", {"Mine"}}});
    const std::string makerBefore = libraryFileBytes(makerPath());
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId doors = path(tree, ManufacturerCategory, {"Doors"});
    const wxTreeItemId mine = path(tree, UserCategory, {"Mine"});

    tree.setTransfer(doors, wxDragCopy);
    ASSERT_EQ(tree.getTransferItem(), doors);
    ASSERT_TRUE(tree.canPaste(mine));
    tree.pasteInto(mine);

    EXPECT_EQ(database(userPath()).getElementCount(), 26);
    const LibraryViewLevel top = stored(userPath());
    const LibraryViewLevel* pasted = folder(top, "Mine") ? folder(*folder(top, "Mine"), "Doors") : nullptr;
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->items.size(), 20u);
    ASSERT_NE(folder(*pasted, "Inner"), nullptr);
    EXPECT_EQ(names(userPath(), folder(*pasted, "Inner")->items).front(), "Inner door 0");
    std::set<int64_t> ids(pasted->items.begin(), pasted->items.end());
    EXPECT_EQ(ids.size(), 20u) << "each copy its own row";
    const wxTreeItemId shown = path(tree, UserCategory, {"Mine", "Doors", "Inner"});
    EXPECT_EQ(childLabels(tree, shown).size(), 5u);
    EXPECT_EQ(libraryFileBytes(makerPath()), makerBefore) << "the source is not changed";
}

TEST_F(LibraryTreeTransfers, ACutFolderPastedInItsOwnDatabaseMovesAndCannotBePastedAgain)
{
    fillLibraryFile(userPath(), UserCategory,
                    TransferEntries{{"Oak", {"Floors"}}, {"Pine", {"Floors"}}, {"Tile", {"Floors", "Wet"}}, {"Chair", {"Rooms"}}});
    LibraryTreeControl& tree = makeTree();
    const std::vector<int64_t> before = database(userPath()).getElementIds();
    const wxTreeItemId floors = path(tree, UserCategory, {"Floors"});
    const wxTreeItemId rooms = path(tree, UserCategory, {"Rooms"});
    tree.setTransfer(floors, wxDragMove);
    ASSERT_TRUE(tree.canPaste(rooms));
    tree.pasteInto(rooms);

    const LibraryViewLevel top = stored(userPath());
    EXPECT_EQ(folder(top, "Floors"), nullptr);
    ASSERT_NE(folder(top, "Rooms"), nullptr);
    const LibraryViewLevel* moved = folder(*folder(top, "Rooms"), "Floors");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(names(userPath(), moved->items), (std::vector<std::string>{"Oak", "Pine"}));
    const std::vector<int64_t> after = database(userPath()).getElementIds();
    EXPECT_EQ(after.size(), 4u);
    for (const int64_t id : moved->items) {
        EXPECT_EQ(std::count(before.begin(), before.end(), id), 0) << "a new id";
    }
    EXPECT_FALSE(path(tree, UserCategory, {"Rooms", "Floors", "Wet"}) == wxTreeItemId());
    EXPECT_FALSE(tree.canPaste(path(tree, UserCategory, {"Rooms"}))) << "the moved objects are gone";
}

TEST_F(LibraryTreeTransfers, PastesAndDropsAreRefusedWhereTheyCannotGo)
{
    fillLibraryFile(makerPath(), ManufacturerCategory, TransferEntries{{"Door", {"Doors"}}}, true);
    fillLibraryFile(userPath(), UserCategory,
                    TransferEntries{{"Oak", {"Floors"}}, {"Tile", {"Floors", "Wet"}}, {"Chair", {"Rooms"}}});
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId floors = path(tree, UserCategory, {"Floors"});
    const wxTreeItemId wet = path(tree, UserCategory, {"Floors", "Wet"});
    const wxTreeItemId oak = path(tree, UserCategory, {"Floors", "Oak"});
    const wxTreeItemId rooms = path(tree, UserCategory, {"Rooms"});
    const wxTreeItemId lockedDoors = path(tree, ManufacturerCategory, {"Doors"});

    tree.setTransfer(lockedDoors, wxDragMove);
    EXPECT_FALSE(tree.getTransferItem().IsOk()) << "a locked node does not move";
    tree.setTransfer(lockedDoors, wxDragCopy);
    EXPECT_EQ(tree.getTransferItem(), lockedDoors) << "but it copies";
    tree.setTransfer(tree.findCategory(UserCategory), wxDragCopy);
    EXPECT_FALSE(tree.getTransferItem().IsOk()) << "a category is not copied";

    tree.setTransfer(floors, wxDragMove);
    EXPECT_FALSE(tree.canPaste(floors)) << "onto the cut node";
    EXPECT_FALSE(tree.canPaste(wet)) << "below the cut node";
    EXPECT_FALSE(tree.canPaste(oak)) << "onto an item";
    EXPECT_FALSE(tree.canPaste(lockedDoors)) << "onto a locked folder";
    EXPECT_TRUE(tree.canPaste(rooms));

    // A drag of Floors: not onto itself, below it, onto an item.
    tree.setDragResult(wxDragMove);
    EXPECT_FALSE(tree.canDropOn(floors));
    EXPECT_FALSE(tree.canDropOn(wet));
    EXPECT_FALSE(tree.canDropOn(oak));
    EXPECT_FALSE(tree.canDropOn(lockedDoors));
    EXPECT_TRUE(tree.canDropOn(rooms));

    // An empty folder gives nothing to paste.
    const wxTreeItemId empty = tree.AppendItem(rooms, "Empty", LibraryTreeControl::kFolderImage, -1,
                                               new LibraryFolderData(userPath().string()));
    tree.setTransfer(empty, wxDragCopy);
    EXPECT_EQ(tree.getTransferItem(), empty);
    EXPECT_FALSE(tree.canPaste(floors));
}

TEST_F(LibraryTreeTransfers, TheChooserTakesNoDrop)
{
    fillLibraryFile(userPath(), UserCategory, TransferEntries{{"Oak", {"Floors"}}, {"Chair", {"Rooms"}}});
    LibraryTreeControl& tree = makeTree(LibraryPanel::kChooserMode);
    EXPECT_FALSE(tree.canDropOn(path(tree, UserCategory, {"Rooms"})));
}

TEST_F(LibraryTreeTransfers, AMoveDroppedOnAFolderGoesThere)
{
    fillLibraryFile(userPath(), UserCategory, TransferEntries{{"Oak", {"Floors"}}, {"Chair", {"Rooms"}}});
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId oak = path(tree, UserCategory, {"Floors", "Oak"});
    auto* target = dynamic_cast<LibraryViewDropTarget*>(tree.GetDropTarget());
    ASSERT_NE(target, nullptr);
    auto* data = dynamic_cast<LibraryViewDataObject*>(target->GetDataObject());
    ASSERT_NE(data, nullptr);
    const std::string xml = tree.buildLibraryViewForItem(oak).toXml();
    data->SetData(xml.size(), xml.data());
    // As the drag does: the dragged node is the transfer item meanwhile.
    tree.setTransfer(oak, wxDragMove);
    EXPECT_EQ(target->dropOn(oak, wxDragMove), wxDragNone) << "onto itself";
    EXPECT_EQ(target->dropOn(path(tree, UserCategory, {"Rooms"}), wxDragMove), wxDragMove);
    const LibraryViewLevel top = stored(userPath());
    ASSERT_NE(folder(top, "Rooms"), nullptr);
    EXPECT_EQ(names(userPath(), folder(top, "Rooms")->items), (std::vector<std::string>{"Chair", "Oak"}));
    EXPECT_TRUE(folder(top, "Floors")->items.empty());
    EXPECT_EQ(database(userPath()).getElementCount(), 2);
}

TEST_F(LibraryTreeTransfers, ADragScrollsAboveAndBelowTheTreeAndHighlightsOnlyWhereItCanDrop)
{
    fillLibraryFile(userPath(), UserCategory, TransferEntries{{"Oak", {"Floors"}}, {"Chair", {"Rooms"}}});
    LibraryTreeControl& tree = makeTree();
    tree.ExpandAll();
    auto* target = dynamic_cast<LibraryViewDropTarget*>(tree.GetDropTarget());
    ASSERT_NE(target, nullptr);
    const wxSize size = tree.GetSize();
    struct Case {
        int x;
        int y;
        int step;
    } const cases[] = {
        {size.x / 2, -3, -1},           {size.x / 2, size.y + 3, 1}, {-3, size.y / 2, 0},
        {size.x + 3, size.y / 2, 0},    {-3, -3, 0},                 {size.x + 3, size.y + 3, 0},
        {size.x / 2, size.y / 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LibraryViewDropTarget::scrollStepAt(tree, c.x, c.y), c.step) << c.x << "," << c.y;
    }

    const wxTreeItemId rooms = path(tree, UserCategory, {"Rooms"});
    const wxTreeItemId floors = path(tree, UserCategory, {"Floors"});
    const wxTreeItemId oak = path(tree, UserCategory, {"Floors", "Oak"});
    const auto middleOf = [&tree](const wxTreeItemId& node) {
        wxRect box;
        EXPECT_TRUE(tree.GetBoundingRect(node, box, true));
        return wxPoint(box.x + box.width / 2, box.y + box.height / 2);
    };
    tree.setTransfer(oak, wxDragMove);
    const wxPoint atRooms = middleOf(rooms);
    EXPECT_EQ(target->OnDragOver(atRooms.x, atRooms.y, wxDragMove), wxDragMove);
    EXPECT_EQ(target->getHighlighted(), rooms);
    const wxPoint atFloors = middleOf(floors);
    EXPECT_EQ(target->OnDragOver(atFloors.x, atFloors.y, wxDragCopy), wxDragCopy);
    EXPECT_EQ(target->getHighlighted(), floors) << "the highlight follows the pointer";
    const wxPoint atOak = middleOf(oak);
    EXPECT_EQ(target->OnDragOver(atOak.x, atOak.y, wxDragMove), wxDragNone) << "the dragged node itself";
    EXPECT_FALSE(target->getHighlighted().IsOk());
    EXPECT_EQ(target->OnDragOver(atRooms.x, atRooms.y, wxDragMove), wxDragMove);
    target->OnLeave();
    EXPECT_FALSE(target->getHighlighted().IsOk()) << "leaving the tree takes the highlight away";
    EXPECT_TRUE(target->OnDrop(atRooms.x, atRooms.y));
    EXPECT_FALSE(target->OnDrop(atOak.x, atOak.y)) << "not onto itself";
}

TEST_F(LibraryTreeTransfers, TheViewTravelsAsTextWithItsTerminatingZero)
{
    LibraryView view;
    view.addItemAtPath(4, {"Floors"});
    const std::string xml = view.toXml();
    const LibraryViewDataObject data(view);
    ASSERT_EQ(data.GetSize(), xml.size() + 1);
    EXPECT_EQ(static_cast<const char*>(data.GetData())[xml.size()], '\0');
    EXPECT_EQ(data.getText(), xml);
    LibraryViewDataObject bare;
    bare.SetData(xml.size(), xml.data()); // as another program may send it
    EXPECT_EQ(bare.getText(), xml);
    LibraryView back;
    EXPECT_TRUE(bare.getView(back));
    EXPECT_EQ(back.getItemIds(), std::vector<int64_t>{4});
}

TEST_F(LibraryTreeTransfers, CopyToExportTakesALockedItemAndKeepsTheTransfer)
{
    fillLibraryFile(makerPath(), ManufacturerCategory, TransferEntries{{"Door", {"Doors"}}}, true);
    fillLibraryFile(userPath(), UserCategory, TransferEntries{{"Oak", {"Floors"}}});
    LibraryTreeControl& tree = makeTree();
    const wxTreeItemId oak = path(tree, UserCategory, {"Floors", "Oak"});
    tree.setTransfer(oak, wxDragMove);
    const wxTreeItemId door = path(tree, ManufacturerCategory, {"Doors", "Door"});
    tree.SelectItem(door);
    tree.copyToExport();
    EXPECT_EQ(childLabels(tree, tree.getExportCategory()), std::vector<std::string>{"Door"});
    const fs::path exportFile = LibraryDatabaseManager::getExportLibraryPath();
    EXPECT_EQ(names(exportFile, stored(exportFile).items), std::vector<std::string>{"Door"});
    EXPECT_EQ(tree.getTransferItem(), oak);
    EXPECT_EQ(tree.getTransferMode(), wxDragMove);
    EXPECT_EQ(tree.GetSelection(), door);
}

TEST_F(LibraryTreeTransfers, AnInsertionFailingHalfwayLeavesTheTreeAsStored)
{
    fillLibraryFile(userPath(), UserCategory, numbered("Tile ", 6, {"Tiles"}));
    fillLibraryFile(LibraryDatabaseManager::getExportLibraryPath(), ExportCategory, TransferEntries{{"Kept", {}}});
    {
        SQL::ConnectionPtr connection =
            SQL::Connection::createConnection(LibraryDatabaseManager::getExportLibraryPath());
        // The copies go in; storing the view they are filed in fails.
        SQL::Query(connection, "CREATE TRIGGER Full BEFORE UPDATE ON LibraryViews BEGIN "
                               "SELECT RAISE(ABORT, 'disk full'); END");
    }
    LibraryTreeControl& tree = makeTree();
    HistoryMark mark;
    tree.SelectItem(path(tree, UserCategory, {"Tiles"}));
    tree.copyToExport();
    bool told = false;
    for (const MessageRecord& record : mark.added()) {
        told = told || record.code == kLibraryErrorMessage;
    }
    EXPECT_TRUE(told);
    EXPECT_EQ(childLabels(tree, tree.getExportCategory()), std::vector<std::string>{"Kept"})
        << "no node names an id the rollback gave back";
    const fs::path exportFile = LibraryDatabaseManager::getExportLibraryPath();
    EXPECT_EQ(database(exportFile).getElementCount(), 1);
    EXPECT_EQ(stored(exportFile).items.size(), 1u);
}

TEST_F(LibraryTreeTransfers, AnItemWhoseElementIsMissingIsNotCopiedToExport)
{
    fillLibraryFile(userPath(), UserCategory, numbered("Tile ", 2, {"Tiles"}));
    {
        LibraryDatabase user(userPath().string());
        auto view = user.loadLibraryView(1);
        view->addItem(999, {"Tiles"});
        user.storeLibraryView(1, std::move(view));
    }
    LibraryTreeControl& tree = makeTree();
    tree.SelectItem(path(tree, UserCategory, {"Tiles"}));
    tree.copyToExport();
    const fs::path exportFile = LibraryDatabaseManager::getExportLibraryPath();
    EXPECT_EQ(database(exportFile).getElementCount(), 2) << "no blank element for the missing one";
    const LibraryViewLevel top = stored(exportFile);
    const LibraryViewLevel* tiles = folder(top, "Tiles");
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(names(exportFile, tiles->items), (std::vector<std::string>{"Tile 0", "Tile 1"}));
    EXPECT_EQ(childLabels(tree, path(tree, ExportCategory, {"Tiles"})), (std::vector<std::string>{"Tile 0", "Tile 1"}));
}

TEST_F(LibraryTreeTransfers, DeleteImportItemsEmptiesTheImportLibraryAlone)
{
    fillLibraryFile(LibraryDatabaseManager::getImportLibraryPath(), ImportCategory, TransferEntries{{"Imported", {}}});
    fillLibraryFile(userPath(), UserCategory, TransferEntries{{"Oak", {"Floors"}}});
    LibraryTreeControl& tree = makeTree();
    ScriptedAnswers answers;
    MessageModeGuard asking(kModeDialog);
    answers.dialogAnswer = kAnswerNo;
    tree.emptyImportLibrary();
    ASSERT_EQ(answers.dialogs.size(), 1u);
    EXPECT_EQ(answers.dialogs[0].code, 272032289);
    EXPECT_EQ(childLabels(tree, tree.getImportCategory()), std::vector<std::string>{"Imported"});
    answers.dialogAnswer = kAnswerYes;
    tree.emptyImportLibrary();
    EXPECT_TRUE(childLabels(tree, tree.getImportCategory()).empty());
    EXPECT_EQ(database(LibraryDatabaseManager::getImportLibraryPath()).getElementCount(), 0);
    EXPECT_EQ(database(userPath()).getElementCount(), 1);
    EXPECT_EQ(childLabels(tree, tree.findCategory(UserCategory)), std::vector<std::string>{"Floors"});
}

TEST_F(LibraryTreeTransfers, TheImportCommandTellsHowManyItemsCame)
{
    fs::create_directories(mRoot / "out");
    fillLibraryFile(mRoot / "out" / "Friend.brolt", UserCategory, numbered("Item ", 12, {}));
    LibraryTreeControl& tree = makeTree();
    testing_support::HookGuard<FilesChooserHook> choose(
        setFilesChooserHook, [&](const FileChoice&, std::vector<std::string>& paths) {
            paths = {(mRoot / "out" / "Friend.brolt").string()};
            return true;
        });
    HistoryMark mark;
    tree.importLibraries();
    std::vector<std::string> told;
    for (const MessageRecord& record : mark.added()) {
        if (record.code == 272032323) {
            told.push_back(record.text);
        }
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("12 items"), std::string::npos) << told[0];
    EXPECT_EQ(childLabels(tree, tree.getImportCategory()).size(), 12u);
}

} // namespace
