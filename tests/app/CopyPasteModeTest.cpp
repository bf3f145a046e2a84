// The Copy/Paste command in a plan window: the selection is copied to the
// clipboard and the window's edit goes into the copy placing mode, where the
// selection offers the copy gestures; the mode stays after the command.
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "PlanWindowSupport.h"
#include "app/FloorPlanWindow.h"
#include "app/FloorPlanWindowClass.h"
#include "app/MenuMgr.h"
#include "cad/Line.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "common/WhenShown.h"
#include "edit/ClipboardAccess.h"
#include "edit/CopyData.h"
#include "edit/CopyManager.h"
#include "edit/PlanCopyData.h"
#include "error/MessagingSystem.h"
#include "common/ReportWatch.h"
#include "edit/ui/PasteDestinationDialog.h"
#include "text/TextBox.h"
#include "text/ui/TextBoxDialog.h"
#include "edit/CopyBehaviors.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/EditInfo.h"
#include "edit/edit.h"
#include "shell/CommandIds.h"
#include "shell/TovelView.h"

namespace {

using planwin_test::FrameGuard;
using planwin_test::makeDocumentWithSettings;
using testing_support::pumpEventsUntil;

// A clipboard of the test's own for its lifetime.
class CopyModeClipboard {
public:
    CopyModeClipboard()
    {
        auto memory = std::make_unique<MemoryClipboard>();
        mMemory = memory.get();
        mPrevious = ClipboardAccess::getInstance().setBackend(std::move(memory));
    }
    ~CopyModeClipboard() { ClipboardAccess::getInstance().setBackend(std::move(mPrevious)); }
    MemoryClipboard& memory() { return *mMemory; }

private:
    MemoryClipboard* mMemory = nullptr;
    std::unique_ptr<ClipboardBackend> mPrevious;
};

// A frame with the main menu bar and a plan window of a new document, in
// the user's imperial units, over a clipboard of the test's own.
struct PlanWindowWithMenus {
    testing_support::PreferencesGuard preferences;
    // The copy placing mode shows its own cursor.
    testing_support::KeyStateGuard cursorAndKeys;
    UnitSystemGuard units{false};
    FrameGuard frame;
    CopyModeClipboard clipboard;
    std::shared_ptr<Document> document = makeDocumentWithSettings();
    FloorPlanWindow* window = nullptr;

    PlanWindowWithMenus()
    {
        window = createFloorPlanWindow(document->getFloorPlan(1), document, "Plan");
        pumpEventsUntil([] { return false; }, 100);
        frame.frame()->setMenuBar(frame.menus().getMenuBar(kMenuMain));
        pumpEventsUntil([] { return false; }, 100);
    }
};

} // namespace

TEST(CopyPasteMode, TheCommandCopiesTheSelectionAndOffersTheCopyGestures)
{
    PlanWindowWithMenus shown;
    FloorPlanWindow* window = shown.window;
    ASSERT_NE(window, nullptr);
    CopyModeClipboard& clipboard = shown.clipboard;
    const std::shared_ptr<Document>& document = shown.document;

    plan& floor = *document->getFloorPlan(1);
    auto* line = new Line(pvector(Location2(10, 10), Location2(110, 30)));
    line->initForPlan(&floor, nullptr);
    floor.addObject(line);
    auto* controller = new edit(*window->getViewPtr());
    controller->setObject(line);
    // The behaviours a selected line offers, as a click on it gives them.
    addSelectionBehaviors(*controller);
    window->getEditInfo()->setEdit(controller);
    ASSERT_FALSE(clipboard.memory().content().planBytes.has_value());

    window->windowProc(wm::kCommand, static_cast<uint32_t>(CopyObjectBehavior::kCommandId), 0);
    pumpEventsUntil([] { return false; }, 100);

    EXPECT_TRUE(clipboard.memory().content().planBytes.has_value());
    edit* now = window->getEditInfo()->getEdit();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->getMode(), kCommandCopyMode);
    bool dragCopy = false;
    for (const auto& behavior : now->getBehaviors()) {
        dragCopy = dragCopy || dynamic_cast<DragCopyBehavior*>(behavior.get()) != nullptr;
    }
    EXPECT_TRUE(dragCopy) << "the selection does not offer the drag copy";
    // Nothing was pasted by the command itself.
    EXPECT_EQ(floor.getAnnotationList().size(), 1u);
}

// Pasted rich text is shown in the rich text box's own dialog over the plan
// window: OK keeps the box in the plan, Cancel leaves nothing.
TEST(CopyPasteMode, PastedRichTextIsKeptWhenItsDialogIsClosedWithOk)
{
    testing_support::PreferencesGuard preferences;
    testing_support::KeyStateGuard cursorAndKeys;
    UnitSystemGuard units(false);
    FrameGuard frame;
    CopyModeClipboard clipboard;
    // The program's own way of asking, put back after the test.
    const PasteImageChooser chooserBefore = setPasteImageChooser(nullptr);
    const PastedBoxConfirmer confirmerBefore = setPastedBoxConfirmer(nullptr);
    installPasteDialogs();
    auto document = makeDocumentWithSettings();
    FloorPlanWindow* window = createFloorPlanWindow(document->getFloorPlan(1), document, "Plan");
    ASSERT_NE(window, nullptr);
    pumpEventsUntil([] { return false; }, 100);
    clipboard.memory().content().richText = "{\\rtf1\\ansi Pasted words}";
    plan& floor = *document->getFloorPlan(1);
    auto boxes = [&floor] {
        size_t count = 0;
        floor.forEachObject([&count](lobject& object) { count += dynamic_cast<TextBox*>(&object) != nullptr; },
                            VisitReach::member);
        return count;
    };
    for (const int answer : {wxID_CANCEL, wxID_OK}) {
        SCOPED_TRACE(answer);
        bool shown = false;
        testing_support::WhenShown<TextBoxDialog> close([&](TextBoxDialog& dialog) {
            shown = true;
            pumpEventsUntil([] { return false; }, 60);
            testing_support::clickControl(dialog, answer);
        });
        pasteInfo info;
        info.destPlan = &floor;
        info.view = window->getViewPtr();
        std::vector<lobject*> pasted;
        const bool ok = CopyManager::getInstance().paste(info, pasted);
        EXPECT_TRUE(shown);
        EXPECT_EQ(ok, answer == wxID_OK);
        EXPECT_EQ(pasted.size(), answer == wxID_OK ? 1u : 0u);
        EXPECT_EQ(boxes(), answer == wxID_OK ? 1u : 0u);
    }
    setPasteImageChooser(chooserBefore);
    setPastedBoxConfirmer(confirmerBefore);
}

// With nothing on the clipboard that a paste puts into a plan the three
// paste items of the Edit menu are greyed, and a paste command that comes
// all the same says there is nothing to paste and pastes nothing; with a
// copy on the clipboard all three can be chosen.
TEST(CopyPasteMode, ThePasteItemsAreOfferedOnlyWhileTheClipboardHoldsSomethingToPaste)
{
    PlanWindowWithMenus shown;
    FloorPlanWindow* window = shown.window;
    ASSERT_NE(window, nullptr);
    FrameGuard& frame = shown.frame;
    CopyModeClipboard& clipboard = shown.clipboard;
    const std::shared_ptr<Document>& document = shown.document;
    const int32_t pasteItems[] = {kCommandPasteMode, 20199, 20200};
    const auto offered = [&frame](int32_t id) {
        const wxMenuItem* item = frame.menus().findItem(frame.frame()->GetMenuBar(), id);
        return item != nullptr && item->IsEnabled();
    };
    const auto clipboardChanged = [] {
        CopyManager::postPasteStateChanged();
        pumpEventsUntil([] { return false; }, 100);
    };

    clipboard.memory().content() = ClipboardContent();
    clipboardChanged();
    for (const int32_t id : pasteItems) {
        EXPECT_FALSE(offered(id)) << id;
    }
    plan& floor = *document->getFloorPlan(1);
    {
        const MessageModeGuard logged(kModeLogOnly);
        testing_support::ReportWatch watch;
        for (const int32_t id : pasteItems) {
            window->windowProc(wm::kCommand, static_cast<uint32_t>(id), 0);
            pumpEventsUntil([] { return false; }, 50);
        }
        EXPECT_EQ(watch.countCode(272032173), 3);
    }
    EXPECT_TRUE(floor.getAnnotationList().empty());

    PlanCopyData payload;
    payload.reset();
    auto* line = new Line(pvector(Location2(10, 10), Location2(110, 30)));
    line->initForPlan(payload.getFloor(), nullptr);
    payload.getFloor()->addObject(line);
    clipboard.memory().content().planBytes = payload.toBytes();
    ASSERT_FALSE(clipboard.memory().content().planBytes->empty());
    clipboardChanged();
    for (const int32_t id : pasteItems) {
        EXPECT_TRUE(offered(id)) << id;
    }
}
