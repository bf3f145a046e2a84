// Undo and redo through snapshot files: the numbering of the snapshots, what
// undo and redo read back, how many files are kept, the delay after input,
// snapshots that cannot be written or read, and the private folder they
// live in.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SaveUndoTestSupport.h"
#include "common/ManualClock.h"
#include "document/UndoRedo.h"
#include "document/Document.h"
#include "model/RelativeReference.h"
#include "document/plan.h"
#include "cad/Line.h"
#include "foundation/FileUtils.h"

namespace {

namespace fs = std::filesystem;
using testing_support::drawLineAt;
using testing_support::FileSettings;
using testing_support::HookGuard;
using testing_support::IntPreferenceGuard;
using testing_support::lineXs;
using testing_support::makePlanDocument;
using testing_support::OpenView;
using testing_support::readFile;
using testing_support::ReportWatch;
using testing_support::reportsOf;
using testing_support::WriteFault;
using testing_support::writeFile;

constexpr int kUndoRedoWriteFailedMessage = 272030009;

// A document shown in a view, as the plan windows show it, with undo
// requests run at once instead of posted to a main frame.
class UndoFixture : public ::testing::Test {
protected:
    UndoFixture() : mSettings("undo"), mDocument(makePlanDocument()), mView(*mDocument) {}

    Document& document() { return *mDocument; }
    TovelView& view() { return mView.view(); }

    // The state as opened: a forced snapshot owed to the idle step.
    void open()
    {
        document().deferSnapshot(true);
        processPostedUndoRedo();
    }
    // An edit: a line at x, then the snapshot the edit asks for.
    void edit(double x)
    {
        drawLineAt(document(), x);
        document().changedWithSnapshot();
    }
    void undo() { testing_support::undoNow(document(), view()); }
    void redo() { testing_support::redoNow(document(), view()); }
    bool snapshotFile(int32_t n) { return fileExists(document().makeUndoFileName(n, 2)); }

    FileSettings mSettings;
    HookGuard<UndoRedoPoster> mPoster{setUndoRedoPoster, [this] { ++mPosts; }};
    std::unique_ptr<Document> mDocument;
    OpenView mView;
    int mPosts = 0;
};

TEST_F(UndoFixture, TheWorkedSequenceNumbersAndRestoresTheSnapshots)
{
    open();
    EXPECT_TRUE(snapshotFile(0));
    EXPECT_EQ(document().getUndoIndex(), 1);
    EXPECT_EQ(document().getHighestSnapshot(), 1);

    edit(1);
    EXPECT_TRUE(snapshotFile(1));
    EXPECT_EQ(document().getUndoIndex(), 2);
    EXPECT_TRUE(document().isSnapshotCurrent());
    EXPECT_TRUE(document().canUndo());
    EXPECT_FALSE(document().canRedo());

    const int32_t unsaved = document().getUnsavedChanges();
    undo();
    EXPECT_EQ(mPosts, 1);
    EXPECT_EQ(document().getUndoIndex(), 0);
    EXPECT_TRUE(lineXs(document()).empty());
    EXPECT_FALSE(document().canUndo());
    EXPECT_TRUE(document().canRedo());
    EXPECT_EQ(document().getUnsavedChanges(), unsaved + 1);
    EXPECT_EQ(view().getBasePlanPtr(), document().getFloorPlan(1)) << "the view is back on its floor";

    redo();
    EXPECT_EQ(document().getUndoIndex(), 1);
    EXPECT_EQ(lineXs(document()), std::vector<double>{1});

    edit(2);
    EXPECT_EQ(document().getUndoIndex(), 3);
    EXPECT_TRUE(snapshotFile(2));
    EXPECT_FALSE(document().canRedo());
    EXPECT_FALSE(document().isUndoPosted());
    EXPECT_FALSE(document().isRedoPosted());
}

TEST_F(UndoFixture, UndoAndRedoKeepTheViewTheWindowLastGaveThePlan)
{
    open();
    edit(1);
    // The window sizes itself after the snapshots: its view goes into the plan.
    devTrans sized = document().getDeviceTransform();
    sized.setDeviceSize(sized.getXDev() * 2.0 + 3.0, sized.getYDev() * 2.0 + 5.0);
    document().setDeviceTransform(sized);
    const double width = document().getDeviceTransform().getXDev();
    const double height = document().getDeviceTransform().getYDev();
    undo();
    EXPECT_TRUE(lineXs(document()).empty());
    EXPECT_EQ(document().getDeviceTransform().getXDev(), width);
    EXPECT_EQ(document().getDeviceTransform().getYDev(), height);
    redo();
    EXPECT_EQ(lineXs(document()), std::vector<double>{1});
    EXPECT_EQ(document().getDeviceTransform().getXDev(), width);
    EXPECT_EQ(document().getDeviceTransform().getYDev(), height);
}

TEST_F(UndoFixture, AChangeTheWindowsCommandsCountIsKeptForUndo)
{
    open();
    drawLineAt(document(), 4);
    const int32_t changes = document().getChangeCount();
    // What the page commands (Scale to Fit and the like) call once they changed the plan.
    document().countChange();
    EXPECT_EQ(document().getChangeCount(), changes + 1);
    EXPECT_TRUE(document().canUndo()) << "the change was not kept for undo";
    undo();
    EXPECT_TRUE(lineXs(document()).empty());
}

TEST_F(UndoFixture, AnEditRightAfterAnUndoReplacesTheRedoFiles)
{
    open();
    edit(1);
    edit(2);
    undo();
    EXPECT_EQ(lineXs(document()), std::vector<double>{1});
    EXPECT_TRUE(document().canRedo());
    edit(3);
    EXPECT_EQ(lineXs(document()), (std::vector<double>{1, 3}));
    EXPECT_FALSE(document().canRedo());
    EXPECT_FALSE(snapshotFile(document().getUndoIndex()));
    undo();
    EXPECT_EQ(lineXs(document()), std::vector<double>{1});
    undo();
    EXPECT_TRUE(lineXs(document()).empty());
}

TEST_F(UndoFixture, TwelveEditsKeepTenUndoSteps)
{
    open();
    for (int i = 1; i <= 12; ++i) {
        edit(i);
    }
    EXPECT_FALSE(snapshotFile(0));
    EXPECT_FALSE(snapshotFile(1));
    EXPECT_TRUE(snapshotFile(2));
    EXPECT_EQ(document().getOldestSnapshot(), 2);
    int steps = 0;
    while (document().canUndo() && steps < 20) {
        undo();
        ++steps;
    }
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(lineXs(document()).size(), 2u);
}

TEST_F(UndoFixture, NoUndoLevelsWriteNothingAndRemoveTheFiles)
{
    open();
    edit(1);
    ASSERT_TRUE(snapshotFile(1));
    IntPreferenceGuard off(kPrefUndoLevels, 0);
    edit(2);
    EXPECT_FALSE(snapshotFile(0));
    EXPECT_FALSE(snapshotFile(1));
    EXPECT_FALSE(snapshotFile(2));
    EXPECT_FALSE(document().canUndo());
    EXPECT_FALSE(document().canRedo());
}

TEST_F(UndoFixture, AnUnchangedDocumentWritesNoSnapshotUnlessForced)
{
    open();
    document().takeUndoSnapshot(false);
    EXPECT_EQ(document().getUndoIndex(), 1);
    document().takeUndoSnapshot(true);
    EXPECT_EQ(document().getUndoIndex(), 2);
}

TEST_F(UndoFixture, TheUndoDelayDefersASnapshotUntilTheInputIsOldEnough)
{
    testing_support::ManualClock clock;
    IntPreferenceGuard delay(kPrefUndoDelay, 500);
    open();
    EXPECT_EQ(document().getUndoIndex(), 1) << "the state as opened is forced";
    noteUserInput();
    clock.advance(200);
    edit(1);
    EXPECT_TRUE(document().isSnapshotDeferred());
    EXPECT_EQ(document().getUndoIndex(), 1);
    processPostedUndoRedo();
    EXPECT_EQ(document().getUndoIndex(), 1) << "still within the delay";
    clock.advance(400);
    document().takeDeferredSnapshot();
    EXPECT_FALSE(document().isSnapshotDeferred());
    EXPECT_EQ(document().getUndoIndex(), 2);
}

// A plan of its own in a view, opened with an Undo Delay of half a second on
// the test's clock: an edit made with the input owes its snapshot until the
// clock has passed the delay.
struct DelayedUndoPlan {
    std::unique_ptr<Document> owned = makePlanDocument();
    Document& document = *owned;
    OpenView shown{document};
    testing_support::ManualClock clock;
    IntPreferenceGuard delay{kPrefUndoDelay, 500};

    DelayedUndoPlan()
    {
        document.deferSnapshot(true);
        processPostedUndoRedo();
    }
    void edit(double x)
    {
        drawLineAt(document, x);
        document.changedWithSnapshot();
    }
    // An edit whose snapshot is written once the delay has passed.
    void recordedEdit(double x)
    {
        noteUserInput();
        edit(x);
        clock.advance(600);
        document.takeDeferredSnapshot();
    }
    void undo() { testing_support::undoNow(document, shown.view()); }
    void redo() { testing_support::redoNow(document, shown.view()); }
};

// Undo or Redo chosen at once after an edit, while its snapshot still waits
// for the input to grow old: the owed snapshot is taken first, so that Undo
// takes back that edit alone and Redo brings it back, and a Redo left from
// before the edit no longer applies.
TEST_F(UndoFixture, UndoOrRedoChosenWhileAnEditsSnapshotIsOwedActsOnThatEdit)
{
    struct Case {
        const char* name;
        bool undoFirst;  // an Undo before the owed edit leaves a Redo offered
        std::vector<char> steps;  // 'u' Undo, 'r' Redo, after the owed edit
        std::vector<double> lines;
    };
    const std::vector<Case> cases = {
        {"Undo takes back the owed edit only", false, {'u'}, {1}},
        {"Undo then Redo brings the owed edit back", false, {'u', 'r'}, {1, 2}},
        {"Undo twice goes back to the plan as opened", false, {'u', 'u'}, {}},
        {"Redo after an owed edit brings back nothing undone before it", true, {'r'}, {2}},
        {"Undo after an edit that followed an undo takes back the edit", true, {'u'}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a document and view of its own.
        DelayedUndoPlan plan;
        Document& document = plan.document;
        plan.recordedEdit(1);
        ASSERT_FALSE(document.isSnapshotDeferred());
        if (c.undoFirst) {
            plan.undo();
            ASSERT_TRUE(lineXs(document).empty());
        }
        // The edit comes with the input: its snapshot is owed.
        noteUserInput();
        plan.edit(2);
        ASSERT_TRUE(document.isSnapshotDeferred());
        for (const char step : c.steps) {
            noteUserInput();
            if (step == 'u') {
                plan.undo();
            } else {
                plan.redo();
            }
        }
        EXPECT_EQ(lineXs(document), c.lines);
        EXPECT_FALSE(document.isSnapshotDeferred()) << "the snapshot owed before the request is not owed again";
    }
}

// While an edit's snapshot waits for the input to grow old, Undo and Redo
// are offered as they would act: Undo from the edit on (it records the edit
// first), Redo not (recording the edit drops what Redo would bring back);
// the menus are told at the edit. Each offer is checked against what the
// command then does.
TEST_F(UndoFixture, WhileAnEditsSnapshotIsOwedUndoAndRedoAreOfferedAsTheyWouldAct)
{
    struct Case {
        const char* name;
        std::vector<char> before;  // 'e' an edit recorded, 'u' Undo, 'r' Redo
        bool owedEdit;             // false: input without an edit
        bool undoOffered;
        bool redoOffered;
    };
    const std::vector<Case> cases = {
        {"the first edit after opening", {}, true, true, false},
        {"an edit after an Undo", {'e', 'u'}, true, true, false},
        {"an edit after an Undo and a Redo", {'e', 'u', 'r'}, true, true, false},
        {"an edit after two recorded edits", {'e', 'e'}, true, true, false},
        {"input without an edit after an Undo", {'e', 'u'}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DelayedUndoPlan plan;
        Document& document = plan.document;
        int menuUpdates = 0;
        HookGuard<UndoMenuUpdater> menus(setUndoMenuUpdater, [&menuUpdates](Document&) { ++menuUpdates; });
        double x = 0;
        for (const char step : c.before) {
            noteUserInput();
            if (step == 'e') {
                plan.recordedEdit(++x);
                ASSERT_FALSE(document.isSnapshotDeferred());
            } else if (step == 'u') {
                plan.undo();
            } else {
                plan.redo();
            }
        }
        noteUserInput();
        menuUpdates = 0;
        if (c.owedEdit) {
            plan.edit(++x);
            EXPECT_GT(menuUpdates, 0) << "the menus were not told of the edit";
        } else {
            document.takeUndoSnapshot(false);
        }
        ASSERT_TRUE(document.isSnapshotDeferred());
        EXPECT_EQ(document.canUndo(), c.undoOffered);
        EXPECT_EQ(document.canRedo(), c.redoOffered);
        // What the commands then do agrees with the offers: Redo first (a
        // Redo that acts changes what Undo would do, so Undo is then left).
        const std::vector<double> shownLines = lineXs(document);
        plan.redo();
        EXPECT_EQ(lineXs(document) != shownLines, c.redoOffered) << "Redo's offer does not match what it does";
        if (c.redoOffered) {
            continue;
        }
        plan.undo();
        EXPECT_EQ(lineXs(document) != shownLines, c.undoOffered) << "Undo's offer does not match what it does";
    }
}

TEST_F(UndoFixture, AnEditWhoseSnapshotFailsIsUndoneToTheStateBeforeIt)
{
    open();
    edit(1);
    {
        ReportWatch watch;
        WriteFault fault("undo", 3);
        edit(2);
        EXPECT_EQ(reportsOf(watch, kUndoRedoWriteFailedMessage), 1);
    }
    EXPECT_EQ(document().getUndoIndex(), 2) << "the failed snapshot counts for nothing";
    EXPECT_FALSE(document().isSnapshotCurrent());
    EXPECT_FALSE(snapshotFile(2));
    undo();
    EXPECT_EQ(lineXs(document()), std::vector<double>{1});
    undo();
    EXPECT_TRUE(lineXs(document()).empty());
}

TEST_F(UndoFixture, ASnapshotFailingAfterAnUndoUndoesToTheRestoredState)
{
    open();
    edit(1);
    edit(2);
    undo();
    ASSERT_EQ(lineXs(document()), std::vector<double>{1});
    {
        ReportWatch watch;
        WriteFault fault("undo", 3);
        edit(3);
    }
    undo();
    EXPECT_EQ(lineXs(document()), std::vector<double>{1});
    undo();
    EXPECT_TRUE(lineXs(document()).empty());
}

TEST_F(UndoFixture, ADamagedSnapshotRefusesTheUndoAndKeepsTheDocument)
{
    open();
    edit(1);
    edit(2);
    const std::string previous = document().makeUndoFileName(1, 2);
    const std::string whole = readFile(previous);
    for (const std::string& damaged : {whole.substr(0, whole.size() / 2), std::string("garbage")}) {
        writeFile(previous, damaged);
        const int32_t index = document().getUndoIndex();
        const int32_t unsaved = document().getUnsavedChanges();
        ReportWatch watch;
        undo();
        EXPECT_FALSE(watch.added().empty()) << "the reader told why";
        EXPECT_EQ(lineXs(document()), (std::vector<double>{1, 2}));
        EXPECT_EQ(document().getUndoIndex(), index);
        EXPECT_TRUE(document().isSnapshotCurrent());
        EXPECT_EQ(document().getUnsavedChanges(), unsaved);
        EXPECT_EQ(view().getBasePlanPtr(), document().getFloorPlan(1));
    }
    writeFile(previous, whole);
    undo();
    EXPECT_EQ(lineXs(document()), std::vector<double>{1});
}

TEST_F(UndoFixture, WithoutAViewShowingTheDocumentThereIsNoUndo)
{
    open();
    edit(1);
    view().setOpen(false);
    EXPECT_FALSE(document().canUndo());
    undo();
    EXPECT_EQ(lineXs(document()), std::vector<double>{1});
    view().setOpen(true);
    EXPECT_TRUE(document().canUndo());
}

// Forcing a folder onto the disk is refused for every folder; only files
// that outlive the session (a save, an auto-save copy) ask for it, so only
// they fail, and an undo snapshot is written without waiting for the disk.
TEST_F(UndoFixture, OnlyFilesThatOutliveTheSessionForceTheirFolderOntoTheDisk)
{
    open();
    std::vector<std::string> forcedFolders;
    const HookGuard<FileStepFault> refuseFolders(setFileStepFault, [&](FileStep step, const std::string& path) {
        if (step != FileStep::sync || !fs::is_directory(path)) {
            return false;
        }
        forcedFolders.push_back(path);
        return true;
    });
    struct Case {
        const char* name;
        std::function<bool()> write;
        bool forcesFolder;
    };
    const std::string plan = mSettings.file("house.plan");
    const std::vector<Case> cases{
        {"undo snapshot",
         [&] {
             const int32_t index = document().getUndoIndex();
             edit(1);
             return document().getUndoIndex() == index + 1 && snapshotFile(index);
         },
         false},
        {"save", [&] { return document().saveToFile(plan, true) == 0; }, true},
        {"copy not forced to disk", [&] { return document().saveToFile(plan, false) == 0; }, true},
    };
    for (const Case& c : cases) {
        forcedFolders.clear();
        ReportWatch watch;
        EXPECT_EQ(c.write(), !c.forcesFolder) << c.name;
        EXPECT_EQ(forcedFolders.size(), c.forcesFolder ? 1u : 0u) << c.name;
    }
}

TEST(UndoFiles, AnOpenedPlanUndoesBackToTheStateAsOpened)
{
    FileSettings settings("undo-opened");
    const std::string path = settings.file("first.plan");
    {
        auto saved = makePlanDocument();
        drawLineAt(*saved, 1);
        saved->setFileName(path);
        ASSERT_EQ(saved->save(false), 0);
    }
    Document document;
    OpenView shown(document);
    ASSERT_TRUE(document.open(path, false));
    EXPECT_TRUE(document.isSnapshotDeferred()) << "the state as opened is owed to the idle step";
    processPostedUndoRedo();
    drawLineAt(document, 2);
    document.changedWithSnapshot();
    HookGuard<UndoRedoPoster> noFrame(setUndoRedoPoster, [] {});
    document.postUndo(&shown.view());
    processPostedUndoRedo();
    EXPECT_EQ(lineXs(document), std::vector<double>{1});
    EXPECT_EQ(document.getFileName(), path);
    EXPECT_GT(document.getUnsavedChanges(), 0);
}

TEST(UndoFiles, SnapshotsLiveInAPrivateFolderUnderTheUndoPath)
{
    FileSettings settings("undo-folder");
    auto first = makePlanDocument();
    auto second = makePlanDocument();
    const std::string name = first->makeUndoFileName(3, 0);
    const fs::path folder = fs::path(name).parent_path();
    EXPECT_EQ(folder.parent_path(), settings.undo());
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    const std::string prefix = "undo" + std::to_string(::getpid()) + "_";
    EXPECT_EQ(fs::path(name).filename().string(),
              prefix + std::to_string(first->getDocumentNumber()) + "_3.plan");
    EXPECT_EQ(fs::path(first->makeUndoFileName(0, 1)).filename().string(),
              prefix + std::to_string(first->getDocumentNumber()) + "_*.plan");
    second->setLayout(true);
    EXPECT_NE(second->makeUndoFileName(3, 0), name);
    EXPECT_EQ(fs::path(second->makeUndoFileName(3, 0)).extension(), ".layout");
}

TEST_F(UndoFixture, WithoutAFolderToMakeItsOwnInASnapshotIsRefusedAndNothingLandsInTheWorkingFolder)
{
    open();
    edit(1);
    const int32_t index = document().getUndoIndex();
    // A folder in which nothing can be made, whoever runs the test.
    getPrefMgr().setText(kPrefUndoPath, "/proc/");
    const fs::path working = fs::current_path();
    const fs::path here = fs::path(mSettings.file("here"));
    fs::create_directories(here);
    fs::current_path(here);
    ReportWatch watch;
    edit(2);
    fs::current_path(working);
    EXPECT_EQ(reportsOf(watch, 272015531), 1) << "the user is told the snapshot could not be written";
    EXPECT_EQ(document().getUndoIndex(), index) << "the snapshot counts for nothing";
    EXPECT_FALSE(document().isSnapshotCurrent());
    EXPECT_TRUE(testing_support::filesIn(here).empty());
}

TEST(UndoFiles, ADocumentRemovesItsSnapshotsWhenItGoes)
{
    FileSettings settings("undo-cleanup");
    std::string folder;
    {
        auto document = makePlanDocument();
        OpenView shown(*document);
        document->takeUndoSnapshot(true);
        drawLineAt(*document, 1);
        document->changedWithSnapshot();
        folder = fs::path(document->makeUndoFileName(0, 0)).parent_path().string();
        EXPECT_EQ(testing_support::filesIn(folder).size(), 2u);
    }
    EXPECT_TRUE(testing_support::filesIn(folder).empty());
}

// The lines of the first floor whose start lies at x, in list order.
std::vector<Line*> linesStartingAt(Document& document, double x)
{
    std::vector<Line*> found;
    for (lobject* object : document.getFloorPlan(1)->getAnnotationList()) {
        auto* line = dynamic_cast<Line*>(object);
        if (line != nullptr && line->getPvector().getStart().x == x) {
            found.push_back(line);
        }
    }
    return found;
}

simpleID idOf(const Line& line)
{
    return line.getID().withoutFlag();
}

TEST_F(UndoFixture, ArrowLinesTakenOutAndBroughtBackByUndoKeepTheirTies)
{
    // A target line at x 0 and two arrow lines, at x 20 with its start tied
    // to the target and at x 40 tied to nothing, both holding their ends.
    // They are moved, then taken out as Delete takes them (out of the plan,
    // still alive in the document's table), and the deletion and the move
    // are undone and the move redone: every state comes back with its ties
    // and nothing reports a lost link.
    open();
    plan& floor = *document().getFloorPlan(1);
    auto* target = new Line(pvector(Location2(0, 0), Location2(0, 10)));
    floor.addObject(target);
    for (const double x : {20.0, 40.0}) {
        auto* arrow = new Line(pvector(Location2(x, 0), Location2(x + 5, 10)));
        arrow->setHasArrows(true, &floor);
        floor.addObject(arrow);
        RelativeReference start;
        if (x == 20.0) {
            start.attach(*target, *arrow, Location2(0, 10), false);
        }
        arrow->setStartAttachment(start);
        arrow->setEndAttachment(RelativeReference());
    }
    document().changedWithSnapshot();

    // The move: the target and the lines a little to the right.
    const auto moveAll = [&](double dx) {
        for (lobject* object : floor.getAnnotationList()) {
            if (auto* line = dynamic_cast<Line*>(object)) {
                line->moveBy(Vector2(1.0, 0.0, dx));
            }
        }
    };
    moveAll(1);
    document().changedWithSnapshot();
    for (Line* arrow : {linesStartingAt(document(), 21)[0], linesStartingAt(document(), 41)[0]}) {
        arrow->detach();
        floor.removeObject(arrow);
    }
    document().changedWithSnapshot();
    ASSERT_EQ(lineXs(document()), std::vector<double>{1});

    ReportWatch watch;
    // Each state as the arrow lines' start x, the target's start x, and
    // whether the tie holds: the registry names the tied line for the
    // target, both ends of both lines answer to their line, and moving the
    // target moves the tied line's start along.
    const auto expectTied = [&](double arrowX, double targetX, const char* state) {
        SCOPED_TRACE(state);
        const std::vector<Line*> targets = linesStartingAt(document(), targetX);
        const std::vector<Line*> tied = linesStartingAt(document(), arrowX);
        const std::vector<Line*> loose = linesStartingAt(document(), arrowX + 20);
        ASSERT_EQ(targets.size(), 1u);
        ASSERT_EQ(tied.size(), 1u);
        ASSERT_EQ(loose.size(), 1u);
        for (Line* arrow : {tied[0], loose[0]}) {
            EXPECT_EQ(arrow->getStartAttachment().getOwnerID(), idOf(*arrow));
            EXPECT_EQ(arrow->getEndAttachment().getOwnerID(), idOf(*arrow));
        }
        EXPECT_TRUE(tied[0]->getStartAttachment().refersTo(*targets[0]));
        EXPECT_FALSE(loose[0]->getStartAttachment().isAttached());
        std::vector<int> owners;
        document().getRelativeReferences().getOwners(idOf(*targets[0]), owners);
        EXPECT_EQ(owners, std::vector<int>{int(idOf(*tied[0]).value())});
        EXPECT_EQ(reportsOf(watch, 272032273), 0) << "a link was reported lost";
    };
    undo();
    expectTied(21, 1, "the deletion undone");
    undo();
    expectTied(20, 0, "the move undone");
    redo();
    expectTied(21, 1, "the move redone");

    // The tie still works: the target moved up by 7, the tied start goes
    // onto the target's outline point nearest the line's other end, its
    // middle.
    const std::vector<Line*> targets = linesStartingAt(document(), 1);
    const std::vector<Line*> tied = linesStartingAt(document(), 21);
    ASSERT_EQ(targets.size(), 1u);
    ASSERT_EQ(tied.size(), 1u);
    targets[0]->moveBy(Vector2(0.0, 1.0, 7.0));
    EXPECT_EQ(document().updateRelativeReferences(*targets[0]), 1);
    EXPECT_EQ(tied[0]->getPvector().getStart(), Location2(1, 12));
}

} // namespace

// A snapshot taken in place of the newest one makes the two changes one
// step for Undo, only while the newest snapshot is the state the document
// came from; the request goes with the next snapshot written, or with an
// Undo.
TEST_F(UndoFixture, ASnapshotInPlaceOfTheNewestMakesOneUndoStepOfTheTwoChanges)
{
    struct Case {
        const char* name;
        // After lines 1 and 2, each its own step.
        std::function<void(Document&, TovelView&)> steps;
        // The lines after each Undo.
        std::vector<std::vector<double>> undone;
    };
    const auto edit = [](Document& d, double x) {
        drawLineAt(d, x);
        d.changedWithSnapshot();
    };
    const std::vector<Case> cases = {
        {"in place",
         [&](Document& d, TovelView&) {
             d.takeNextSnapshotInPlaceOfLast();
             edit(d, 3);
         },
         {{1}, {}}},
        {"asked after an Undo",
         [&](Document& d, TovelView& v) {
             testing_support::undoNow(d, v);
             d.takeNextSnapshotInPlaceOfLast();
             edit(d, 3);
         },
         {{1}, {}}},
        {"asked before an Undo",
         [&](Document& d, TovelView& v) {
             d.takeNextSnapshotInPlaceOfLast();
             testing_support::undoNow(d, v);
             edit(d, 3);
         },
         {{1}, {}}},
        {"nothing to write first",
         [&](Document& d, TovelView&) {
             d.takeNextSnapshotInPlaceOfLast();
             d.takeUndoSnapshot(false);
             edit(d, 3);
         },
         {{1, 2}, {1}, {}}},
        {"its write failing",
         [&](Document& d, TovelView&) {
             d.takeNextSnapshotInPlaceOfLast();
             ReportWatch watch;
             WriteFault fault("undo", 3);
             edit(d, 3);
             EXPECT_EQ(reportsOf(watch, kUndoRedoWriteFailedMessage), 1);
         },
         {{1, 2}, {1}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Document> d = makePlanDocument();
        OpenView shown(*d, 1);
        d->deferSnapshot(true);
        processPostedUndoRedo();
        edit(*d, 1);
        edit(*d, 2);
        c.steps(*d, shown.view());
        for (const std::vector<double>& lines : c.undone) {
            testing_support::undoNow(*d, shown.view());
            EXPECT_EQ(lineXs(*d), lines);
        }
        EXPECT_FALSE(d->canUndo()) << "more undo steps than expected";
    }
}
