// The plan window's commands that act on the view and the floors: showing
// the cross-hair, colour off, clearing the snaps, going back to the previous
// zoom, deleting the roof and ceiling planes, the rebuild, adding, deleting
// and changing floors, the floor items of the menus, the toolbar style and
// the perspective overview.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <wx/image.h>
#include <wx/menu.h>

#include "app/MenuMgr.h"
#include "cad/PolygonInfo.h"
#include "dialogs/FileChooser.h"
#include "dialogs/genSetupDlg.h"
#include "dialogs/PolygonInfoDialog.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/StringMessageDialog.h"
#include "dialogs/arrowDefaultsDlg.h"
#include "dialogs/wallDefaultsDlg.h"
#include "dimensions/ui/DimenDefaultsConsumerDlg.h"
#include "dialogs/windowDlg.h"
#include "dialogs/doorDlg.h"
#include "dialogs/RenderQualityDialog.h"
#include "dialogs/defaultsDlg.h"
#include "dialogs/deleteItemsDlg.h"
#include "dialogs/prefs3dDlg.h"
#include "dialogs/setCurrentFlrDlg.h"
#include "app/basePlanWindow.h"
#include "app/applicationManager.h"
#include "app/frameWindow.h"
#include "document/FileKind.h"
#include "document/CameraViews.h"
#include "document/Document.h"
#include "document/FloorUtilities.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "images/PictureChooser.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "edit/UndoSnapshot.h"
#include "edit/edit.h"
#include "model/SnapEngine.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "images/CreateFromImageStrategy.h"
#include "images/PlanPrint.h"
#include "images/WindowImagePrint.h"
#include "images/MetaFileBox.h"
#include "images/bmpBox.h"
#include "images/printContext.h"
#include "images/printOptions.h"
#include "images/sheetSetup.h"
#include "shell/AppServices.h"
#include "images/imageFiles.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "model/lobject.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "symbols/sprinklerObject.h"
#include "shell/ToolbarMgr.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

// The source name that goes with __LINE__ into the messages reported below.
constexpr const char* kPlanWindowCommandsSource = "basePlanWindow";
// A null object a command needs.
constexpr int kRequiredObjectMissing = 272000004;
// Told after Restore Position/Size Defaults.
constexpr int kBrowserLayoutRestored = 272032134;
// "Cross Hair On" and "Drop Down Toolbars".
constexpr int kPlanWindowCommandsCrossHairOnPref = 93;
// The two preferences are stored differently: the cross-hair is read and written as a number, this
// one as a flag.
constexpr int kPlanWindowCommandsDropDownToolbarsPref = 186;
// The direction the overview looks from: 60 degrees clockwise of the x axis.
constexpr double kOverviewAngle = -1.0471975511965976;
// The overview is a full overview, rendered in the standard mode.
constexpr int32_t kFullOverviewKind = 3;
constexpr int32_t kOverviewMode = 0;

// Null before the frame exists or when it has no menu bar; checkItem and enableItem both accept
// that.
wxMenuBar* frameMenuBar()
{
    return gFrameWindow != nullptr ? gFrameWindow->GetMenuBar() : nullptr;
}

void checkItem(wxMenuBar* bar, int32_t id, bool on)
{
    if (bar == nullptr) {
        return;
    }
    // Menus differ between window kinds, so an item may be absent. Check is only valid on a
    // checkable item, hence the second test.
    if (wxMenuItem* item = bar->FindItem(id); item != nullptr && item->IsCheckable()) {
        item->Check(on);
    }
}

void enableItem(wxMenuBar* bar, int32_t id, bool on)
{
    // The item is looked up first because wxMenuBar::Enable expects an id that the bar contains.
    if (bar != nullptr && bar->FindItem(id) != nullptr) {
        bar->Enable(id, on);
    }
}

} // namespace

void basePlanWindow::onToggleCrossHair()
{
    PrefMgr& prefs = getPrefMgr();
    // Stored as a number.
    const bool on = prefs.getInt(kPlanWindowCommandsCrossHairOnPref) == 0;
    // Any number but 0 counts as on and goes to 0; 0 goes to 1. The check mark below is set from
    // the same new value, so menu and preference agree.
    prefs.setInt(kPlanWindowCommandsCrossHairOnPref, on ? 1 : 0);
    checkItem(frameMenuBar(), 474, on);
    updateCrossHair();
    drawOverlay();
}

// Flips one of two settings: in a print preview the program-wide print colour preference,
// otherwise the view's own colour-off flag. A view of another kind changes neither, yet the menu
// check and the window are still refreshed.
void basePlanWindow::toggleColor()
{
    TovelView* view = getViewPtr();
    if (view == nullptr) {
        return;
    }
    if (view->isPrintPreview()) {
        PrefMgr& prefs = getPrefMgr();
        prefs.setInt(kPrefPrintInColor, prefs.getInt(kPrefPrintInColor) == 0 ? 1 : 0);
    } else if (view->getViewType() == 1 || view->getViewType() == 2 || is3DView()) {
        view->setColorOff(!view->isColorOff());
    }
    if (gMenuMgr != nullptr) {
        gMenuMgr->updateColorOffCheck(view);
    }
    invalidate();
}

void basePlanWindow::toggleDetails(int32_t id)
{
    // Only a 3D scene has details to show or hide; the button of the
    // command flips in every window.
    ToolbarMgr& toolbars = ToolbarMgr::getInstance();
    // The new state is derived from the button's present one, so two calls with the same id cancel
    // out.
    toolbars.setButtonPressed(id, !toolbars.isButtonPressed(id));
}

void basePlanWindow::onClearSnaps()
{
    // Without edit information there is no snap to clear, and the feedback is left alone too.
    if (mEditInfo == nullptr) {
        return;
    }
    // The snapped point and the extension lines the gesture acquired go.
    mEditInfo->resetSnap(true);
    refreshFeedback();
}

namespace {

// The picture a window shows: its pixels as last painted.
struct WindowPixels {
    // Width and height stay 0 and the pixels empty when the window has no device.
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

WindowPixels windowPixels(mdiWindow& window)
{
    WindowPixels picture;
    if (wxWindow* canvas = window.getCanvas()) {
        // Pending paints are carried out now, so that the buffer read below is up to date.
        canvas->Update();
    }
    if (std::unique_ptr<host::Device> device = host::getWindowDevice(window.getBufferKey())) {
        picture.width = device->target().width;
        picture.height = device->target().height;
        // Copied, so the picture outlives the device, which is released at the end of this block.
        picture.pixels = device->target().pixels;
    }
    return picture;
}

} // namespace

void basePlanWindow::onPrintImage()
{
    // The selection ends before the pixels are read; windowPixels then paints what that left to
    // redraw.
    resetEditIfSelection();
    TovelView* view = getViewPtr();
    if (view == nullptr) {
        return;
    }
    const WindowPixels picture = windowPixels(*this);
    printImage(*view, gFrameWindow, imageFromPixels(picture.width, picture.height, picture.pixels));
}

// Returns true only when the job's print call succeeded; a missing sheet, a cancelled page set-up
// and a cancelled print dialog all give false.
bool basePlanWindow::printView()
{
    TovelView* view = getViewPtr();
    basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    if (sheet == nullptr) {
        return false;
    }
    // Unlike onPrintImage, this ends the current edit whether or not it has a selection.
    resetEdit();
    // Without paper there is no scale to print at: the page set-up first.
    const sheetSetup* setup = sheet->findSheetSetup();
    // The page set-up opens only for a set-up that exists and is not good. A sheet without one
    // goes straight on to the print dialog.
    if (setup != nullptr && !setup->isGood() && !onPageSetup()) {
        return false;
    }
    return runPrintJob([](printPlanDlg& dialog) { return dialog.printPlan(); });
}

// Runs the print dialog and then wraps the caller's print function in a print job. The function
// gets the dialog itself, so it prints with what the user chose there; printView passes one that
// calls printPlan.
bool basePlanWindow::runPrintJob(const std::function<bool(printPlanDlg& dialog)>& print)
{
    TovelView* view = getViewPtr();
    if (view == nullptr) {
        return false;
    }
    printOptions options = makePrintOptions(*view);
    options.rasterize = isVectorView();
    printPlanDlg dialog(*view, gFrameWindow, options);
    // Zero or a negative result ends the command before any job is begun.
    if (dialog.doModal() <= 0) {
        return false;
    }
    if (gFrameWindow != nullptr) {
        // Repaints what the dialog covered before the job keeps the program busy.
        gFrameWindow->Update();
    }
    // The context is borrowed from the dialog, which therefore has to live until the job has
    // ended.
    printContext* context = dialog.getPrintContext();
    if (context == nullptr || !context->isOK() || !dialog.hasPrinter()) {
        return false;
    }
    std::string title;
    if (const Document* document = view->getDocument()) {
        title = document->getTitle(false);
    }
    printJob job;
    bool printed = false;
    // print runs only when the job began and the context is still good after that. end() is called
    // in either case, and printed stays false if print was not reached.
    if (job.begin(*context, makeAppName(false) + ": " + title) && context->isOK()) {
        printed = print(dialog);
    }
    job.end();
    return printed;
}

void basePlanWindow::onPrint()
{
    // The result is not looked at: the mode is restored after a cancelled or failed print as well.
    printView();
    restoreModeIfIdle();
}

// A cancelled file choice returns true, so false means that the picture could not be written,
// which the user has then been told.
bool basePlanWindow::onSavePicture()
{
    std::string path;
    if (!chooseFile(gFrameWindow, kChooseFileSave, path, {}, {}, -1, loadResourceString(8066),
                    loadResourceString(2398))) {
        return true;
    }
    // Taken after the file dialog has closed, so the update inside windowPixels can repaint what
    // it covered.
    const WindowPixels picture = windowPixels(*this);
    const bool saved = savePixelsAsImageFile(picture.width, picture.height, picture.pixels, path);
    if (!saved) {
        showWarning(gFrameWindow, loadResourceString(2874), "");
    }
    return saved;
}

void basePlanWindow::onPlayWalkthrough()
{
    std::string path;
    if (!chooseFile(gFrameWindow, kChooseFileOpen, path, {}, {}, -1, loadResourceString(8864),
                    loadResourceString(2406))) {
        return;
    }
    // Only a movie that exists goes to the program the desktop plays it in.
    std::error_code error;
    // Lower-cased, so that "TOUR.AVI" passes the test below. The lambda takes an unsigned char
    // because tolower is undefined for negative values.
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The overload with an error code returns false for an unreadable path instead of throwing.
    if (extension == ".avi" && std::filesystem::is_regular_file(path, error)) {
        launchForUser(path);
    }
}

void basePlanWindow::onImportBackdrop()
{
    // Checked before the file dialog, so the user is not asked for a file that could not be used.
    if (gApp == nullptr) {
        VIX_THROW(kRequiredObjectMissing, "gApp");
    }
    std::string path;
    if (!chooseFile(gFrameWindow, kChooseFileOpen, path, {}, {}, -1, loadResourceString(2114),
                    loadResourceString(2397))) {
        return;
    }
    std::error_code error;
    // A name that is no regular file ends the command without a message, as does a picture that
    // fails to load below.
    if (!std::filesystem::is_regular_file(path, error)) {
        return;
    }
    if (const std::shared_ptr<imageObj> picture = loadImageFile(path, nullptr)) {
        BackdropFromImageStrategy backdrop;
        backdrop.create(*picture);
    }
}

void basePlanWindow::onImportPicture()
{
    std::string path;
    if (!choosePictureFile(path)) {
        // Nothing was chosen, so the view and the edit in progress stay as they are.
        return;
    }
    placePictureFile(path);
}

// Places a metafile or a bitmap picture in the view, by two routes that share the redraw and the
// undo step at the end. False means that nothing was placed and no undo step was taken.
bool basePlanWindow::placePictureFile(const std::string& path)
{
    std::error_code error;
    TovelView* view = getViewPtr();
    if (!std::filesystem::is_regular_file(path, error) || view == nullptr) {
        return false;
    }
    // The extension sets are set up before classifyFileExtension is asked about the path.
    initFileExtensionSets();
    if (classifyFileExtension(path) == kFileKindMetafile) {
        std::unique_ptr<ImageBox> metafile(createMetaFileBoxFromFile(path));
        if (metafile == nullptr) {
            return false;
        }
        // The edit is reset only once the file has loaded, so an unreadable file leaves the user's
        // current edit alone. The bitmap route keeps the same order.
        windowProc(wm::kCommand, kCommandResetEdit, 0);
        // The move hands the box over; the local pointer is empty from here on.
        if (placeImageBox(view, std::move(metafile)) == nullptr) {
            return false;
        }
    } else {
        const std::shared_ptr<imageObj> picture = loadImageFile(path, nullptr);
        if (picture == nullptr) {
            return false;
        }
        windowProc(wm::kCommand, kCommandResetEdit, 0);
        // The strategy of the backdrop is not used here: the box is made directly and returned as
        // a plain pointer, which this method does not delete.
        bmpBox* box = createBmpBoxFromImage(view, picture.get());
        if (box == nullptr) {
            return false;
        }
        // The box remembers where its picture came from.
        box->setFile(path);
    }
    // Reached by both routes after success only; the snapshot comes last so that it includes the
    // new box.
    view->invalidateInAllViews(nullptr);
    snapshotAndRestore();
    return true;
}

namespace {

constexpr int32_t kSprinklerHeadCommand = 20129;

// The head the Sprinkler Head command starts the library's choice from: a
// new head at first, then the one chosen last; the program keeps one.
std::unique_ptr<sprinklerObject>& sprinklerHeadPrototype()
{
    // Created empty at the first call and kept until the program ends. The reference returned lets
    // onSprinklerHead replace the object in place.
    static std::unique_ptr<sprinklerObject> prototype;
    return prototype;
}

} // namespace

void basePlanWindow::onSprinklerHead()
{
    // When the command runs as a posted one, the library choice is skipped and only the mode is
    // set.
    if (isRunningPostedCommand(kSprinklerHeadCommand)) {
        setEditMode(kSprinklerHeadCommand, true);
        return;
    }
    std::unique_ptr<sprinklerObject>& prototype = sprinklerHeadPrototype();
    if (prototype == nullptr) {
        prototype = std::make_unique<sprinklerObject>(nullptr);
    }
    libraryManager& library = libraryManager::getInstance();
    // Without a choice neither the active element nor the edit mode changes.
    if (!library.chooseLibraryItem(gFrameWindow, *prototype)) {
        return;
    }
    // The shared pointer is held to the end of the method, because chosen is only a plain pointer
    // to the element's object.
    const std::shared_ptr<libObjectElement> element = library.getChosenElement();
    const lobject* chosen = element != nullptr ? element->getObject().get() : nullptr;
    if (chosen == nullptr) {
        return;
    }
    // The head is copied, so the next choice starts from an object of the program's own. A chosen
    // item of another kind can still be placed but leaves the prototype as it was.
    if (const auto* head = dynamic_cast<const sprinklerObject*>(chosen)) {
        prototype = std::make_unique<sprinklerObject>(*head);
    }
    // The chosen item becomes the library's element to place: each click
    // places it.
    library.setActiveElement(element);
    setEditMode(kSprinklerHeadCommand, true);
}

void basePlanWindow::onResetLibraryBrowserLayout()
{
    libraryManager::getInstance().setResetLayout(true);
    // Says what the command did; the wall types' "newer file" message is
    // another code.
    getMessagingSystem().report(kPlanWindowCommandsSource, __LINE__, kInformation, kBrowserLayoutRestored, nullptr, {});
}

void basePlanWindow::onUndoZoom()
{
    TovelView* view = getViewPtr();
    // Without a remembered view there is nothing to go back to. onFitBuilding, for one, calls
    // rememberView before it moves the view.
    if (view == nullptr || !view->hasPreviousView()) {
        return;
    }
    view->restorePreviousView();
    refreshFeedback();
    view->invalidateWindow(true);
    if (wxWindow* canvas = getCanvas()) {
        // Paints at once instead of waiting for the event loop.
        canvas->Update();
    }
}

void basePlanWindow::onDeletePlanes(bool ceilings)
{
    TovelView* view = getViewPtr();
    // A sheet that is not a plan yields null here, and the command does nothing.
    plan* floor = view != nullptr && view->getBasePlanPtr() != nullptr ? view->getBasePlanPtr()->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        return;
    }
    const int32_t list = ceilings ? plan::kCeilingPlaneList : plan::kRoofPlaneList;
    // A locked list is refused with a message before the edit is reset, so a refusal changes
    // nothing.
    if ((floor->getObjectListFlags(list) & plan::kListLocked) != 0) {
        getMessagingSystem().report(kPlanWindowCommandsSource, __LINE__, kError, ceilings ? 272032285 : 272032284, nullptr, {});
        return;
    }
    // Ended before the deletion because the current edit may have one of the planes as its object.
    windowProc(wm::kCommand, kCommandResetEdit, 0);
    // Ceiling planes are roof planes flagged as such: one kind bit each.
    int32_t kinds = ceilings ? plan::kDeleteSecondRoofPlanes : plan::kDeleteRoofPlanes;
    floor->deleteObjectsOfKinds(view, &kinds);
    // Follows the deletion, so that the undo step holds the plan without the planes.
    snapshotAndRestore();
}

void basePlanWindow::resetEditIfSelection()
{
    if (mEditInfo == nullptr) {
        return;
    }
    // An edit counts as a selection when it has an object or at least one entry. One with neither
    // is left running, so the callers do not disturb an idle window.
    if (const edit* active = mEditInfo->getActiveEdit();
        active != nullptr && (active->getObject() != nullptr || !active->getEntries().empty())) {
        resetEdit();
    }
}

void basePlanWindow::buildCommand()
{
    resetEditIfSelection();
    TovelView* view = getViewPtr();
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    // A missing document is an exception here, while onAddFloor reports a failed assertion and
    // returns.
    if (document == nullptr) {
        VIX_THROW(kRequiredObjectMissing, "getView().getDocPtr()");
    }
    document->BuildRoofFloorsCeilings(1, false);
    // The view needs no test of its own: the document came from it, so it is not null.
    if (view->getBasePlanPtr() != nullptr) {
        view->invalidateInAllViews(nullptr);
    }
    snapshotAndRestore();
}

// Called after the floors or the floor shown have changed. The menu states are derived anew from
// the document, then the current mode is set again so that it starts afresh on the new floor.
void basePlanWindow::afterFloorChange()
{
    updateFloorCommandStates(frameMenuBar());
    if (mEditInfo != nullptr) {
        setEditMode(mEditInfo->getMode(), true);
    }
}

void basePlanWindow::onAddFloor()
{
    TovelView* view = getViewPtr();
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    if (document == nullptr) {
        getMessagingSystem().assertionFailed(kPlanWindowCommandsSource, __LINE__, -1, "doc != NULL");
        return;
    }
    // The order matters: the floor is added, then menus and mode follow it, and the undo step is
    // taken of the finished state.
    addTopFloor(*document, view);
    afterFloorChange();
    snapshotAndRestore();
}

void basePlanWindow::onAddFoundation()
{
    TovelView* view = getViewPtr();
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    // The foundation is floor 0. One that exists already ends the command silently;
    // updateFloorCommandStates disables item 683 in that case.
    if (document == nullptr || document->getFloorPlan(0) != nullptr) {
        return;
    }
    // The document asks how the foundation is built and builds it; a
    // cancelled dialog leaves the document without one.
    document->buildFoundation(view);
    // The call above gives no result that is used, so looking for floor 0 again is how a cancelled
    // dialog is told from a built foundation. Only a built one is counted as a change and gets an
    // undo step.
    if (document->getFloorPlan(0) == nullptr) {
        return;
    }
    document->updateFloorFlags();
    document->countChange();
    afterFloorChange();
    snapshotAndRestore();
}

void basePlanWindow::onPolygonShapedDeck()
{
    auto* settings = getPrefMgr().getObjectValue<PolygonInfo>(kPrefPolygonInfoForDecks);
    // Both are needed before the dialog, which works on the preference's object directly: no copy
    // is made here.
    if (settings == nullptr || getViewPtr() == nullptr) {
        return;
    }
    if (!runPolygonInfoDialog(getViewPtr(), gFrameWindow, *settings)) {
        return;
    }
    // The mode starts after the dialog was accepted, so the deck is drawn with the settings just
    // made.
    onModeCommand(kPolygonDeckCommand);
}

void basePlanWindow::onSelectFloors()
{
    showFloorSelectionDialog(getViewPtr());
    // Runs after a cancelled dialog too, as no result is looked at.
    afterFloorChange();
}

// Deletes the foundation or the floor the view shows. The checks run from the view's kind through
// the floor's existence and its flag to the user's answer, and nothing is changed until all have
// passed.
void basePlanWindow::onDeleteFloor(bool foundation)
{
    TovelView* view = getViewPtr();
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    if (document == nullptr) {
        return;
    }
    // Applies to the foundation as well, although its floor number does not depend on the view.
    if (view->getViewType() != 1 && !is3DView()) {
        getMessagingSystem().report(kPlanWindowCommandsSource, __LINE__, kError, 272028908, nullptr, {});
        return;
    }
    // A view on floor 2 deletes floor 2, or floor 0 when the foundation is asked for.
    const int32_t floor = foundation ? 0 : view->getFloorNumber();
    plan* doomed = document->getFloorPlan(floor);
    if (foundation && doomed == nullptr) {
        getMessagingSystem().report(kPlanWindowCommandsSource, __LINE__, kError, 272030124, nullptr, {});
        return;
    }
    // Only a missing foundation gets a message; a missing shown floor is passed over silently.
    if (doomed == nullptr) {
        return;
    }
    // Bit 0 of a floor's flags keeps it.
    if ((doomed->getPlanFlags() & 1) != 0) {
        getMessagingSystem().report(kPlanWindowCommandsSource, __LINE__, kError, 272028907, nullptr, {});
        return;
    }
    // Any answer but 1 keeps the floor.
    if (stringMessageDialog(nullptr, foundation ? 3001 : 3009) != 1) {
        return;
    }
    // The edit may refer to objects of the floor, so it ends while they still exist. The doomed
    // pointer is not used after the deletion.
    resetEdit();
    document->deleteFloor(view, floor);
    afterFloorChange();
    snapshotAndRestore();
}

void basePlanWindow::onDeleteObjects()
{
    if (mEditInfo == nullptr) {
        return;
    }
    resetEditIfSelection();
    // One dialog is enough: it is opened only when none is open, while the mode below is set again
    // each time.
    if (deleteItemsDlg::getOpen() == nullptr) {
        openDeleteItemsDialog(getViewPtr());
    }
    // Chosen again while it lasts, the mode keeps the mode it returns to: it
    // would otherwise return to itself and leave the window in a mode whose
    // clicks do nothing.
    if (mEditInfo->getMode() != kCommandDeleteObjects) {
        // Coming from mode 501, for example, 501 is kept; choosing the command again finds the
        // delete mode active and leaves 501 in place.
        gDeleteObjectsReturnMode = mEditInfo->getMode();
    } else if (gDeleteObjectsReturnMode == 0) {
        // 0 stands for no mode recorded, as when the window was put into the delete mode by
        // another way; the default mode fills in.
        gDeleteObjectsReturnMode = getDefaultMode();
    }
    setEditMode(kCommandDeleteObjects, true);
}

void basePlanWindow::onDefaultSettings()
{
    TovelView* view = getViewPtr();
    // The result is not tested, so the defaults are applied and the view refreshed after the
    // dialog closes in any way.
    runDefaultsDialog(view, gFrameWindow, -1);
    // The changed defaults reach the terrain and what they ask to be rebuilt.
    if (Document* document = view != nullptr ? view->getDocument() : nullptr) {
        document->applyDefaults(view);
        view->refresh();
    }
}

namespace {

// Opened as the Default Settings tree focused on their entry.
constexpr int32_t kTreeDefaultsCommands[] = {446, 512, 20153};
// "Exterior/Interior Wall Defaults": the default thickness of untyped walls.
constexpr int32_t kWallDefaultsCommand = 513;
// A command with neither a constant here nor a place in the tree list falls through to
// openDefaultObjectDialog.
constexpr int32_t kPlanDefaultsCommand = 511;
constexpr int32_t kDimensionDefaultsCommand = 585;
// "Window Defaults": the plan's default window in the window dialog.
constexpr int32_t kWindowDefaultsCommand = 515;
// "Exterior Door Defaults": the plan's default exterior door in the door
// dialog.
constexpr int32_t kExteriorDoorDefaultsCommand = 579;
// "Render Quality": the quality of rendered views and the cross hair.
constexpr int32_t kRenderQualityCommand = 20021;
// "3D Backdrop...": the picture or colour behind 3D views.
constexpr int32_t kPlanBackdropCommand = 426;

// The plan's default object of the command in its own dialog, through an
// edit of that object alone; 0 without a default object.
int32_t openDefaultObjectDialog(TovelView& view, int32_t command, coreWindow* parent)
{
    Document* document = view.getDocument();
    genPlanInfo* defaults = document != nullptr ? document->getGenInfo() : nullptr;
    const int kind = genPlanInfo::getDefaultKindForCommand(command);
    // The kind is checked before the lookup, so a command that maps to no default gives null and
    // the function returns 0.
    lobject* object = defaults != nullptr && kind > 0 ? defaults->getDefault(kind) : nullptr;
    if (object == nullptr) {
        return 0;
    }
    // The dialogs work on an edit, so one is made for the default object alone. It is released
    // through edit::destroy, not by delete.
    auto* temporary = new edit(view);
    temporary->setObject(object);
    int32_t result = 0;
    if (command == kCommandArrowDefaults) {
        result = runArrowDefaultsDialog(*temporary, parent) ? 1 : 0;
    } else {
        result = object->openDialog(*temporary);
    }
    // Detached first, because the object belongs to the plan's defaults and is to outlast the
    // temporary edit.
    temporary->setObject(nullptr);
    edit::destroy(temporary);
    return result;
}

} // namespace

// Sends a defaults command to its dialog and returns a positive number when it was accepted. Apart
// from the backdrop and the render quality, which return early, an accepted dialog gets its undo
// step at the end.
int32_t basePlanWindow::openDefaultsDialog(int32_t command, coreWindow* parent)
{
    TovelView* view = getViewPtr();
    if (view == nullptr) {
        return 0;
    }
    // Callers may pass no parent; the frame window then takes its place.
    if (parent == nullptr) {
        parent = gFrameWindow;
    }
    int32_t result = 0;
    if (command == kPlanBackdropCommand) {
        // The backdrop dialog keeps its own undo step.
        result = show3DBackdropDialog(view) ? 1 : 0;
        if (result > 0) {
            restoreModeIfIdle();
        }
        return result;
    }
    if (command == kRenderQualityCommand) {
        // Preferences only: nothing of the plan to take an undo step of.
        return runRenderQualityDialog(view, parent) ? 1 : 0;
    }
    if (command == kPlanDefaultsCommand) {
        result = runPlanDefaultsDialog(view, parent) ? 1 : 0;
    } else if (command == kWallDefaultsCommand) {
        result = runWallDefaultsDialog(view, parent) ? 1 : 0;
    } else if (command == kDimensionDefaultsCommand) {
        result = runDimensionDefaultsDialog(view, parent) ? 1 : 0;
    } else if (command == kWindowDefaultsCommand) {
        result = openWindowDefaultsDialog(view, parent) ? 1 : 0;
    } else if (command == kExteriorDoorDefaultsCommand) {
        result = editDoorDefaults(view, parent, 1) ? 1 : 0;
    } else if (std::find(std::begin(kTreeDefaultsCommands), std::end(kTreeDefaultsCommands), command) !=
        std::end(kTreeDefaultsCommands)) {
        // This branch uses the frame window as the parent even when the caller passed another one.
        result = runDefaultsDialog(view, gFrameWindow, command);
    } else {
        result = openDefaultObjectDialog(*view, command, parent);
    }
    if (result > 0) {
        if (Document* document = view->getDocument()) {
            // Taken after the dialog, so the step holds the changed defaults, and before the mode
            // is restored.
            takeUndoSnapshot(*document);
        }
        restoreModeIfIdle();
    }
    return result;
}

void basePlanWindow::onChangeFloor(int32_t step)
{
    // The edit belongs to the floor being left, so it ends before the view moves on; the update
    // below paints the window without it.
    resetEdit();
    if (wxWindow* canvas = getCanvas()) {
        canvas->Update();
    }
    TovelView* view = getViewPtr();
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    if (document == nullptr) {
        getMessagingSystem().assertionFailed(kPlanWindowCommandsSource, __LINE__, -1, "getView().getDocPtr() != NULL");
        return;
    }
    // step is relative to the floor shown. False means that the view did not move, for which no
    // repaint is asked; the menus and the mode are refreshed either way. No undo step is taken,
    // since only the view changes.
    if (document->stepViewFloor(view, step)) {
        view->invalidateWindow(true);
    }
    afterFloorChange();
}

void basePlanWindow::updateFloorCommandStates(wxMenuBar* menuBar)
{
    TovelView* view = getViewPtr();
    Document* document = view != nullptr ? view->getDocument() : nullptr;
    basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    // With one of them missing the items keep the states they have.
    if (menuBar == nullptr || document == nullptr || sheet == nullptr) {
        return;
    }
    const bool floorView = view->getViewType() == 1;
    enableItem(menuBar, 410, floorView);
    enableItem(menuBar, 411, floorView);
    checkItem(menuBar, 410, view->isShowingReference());
    // Wider than floorView: the floor commands also work from a 3D view, but the reference items
    // 410 and 411 do not.
    const bool floors = floorView || is3DView();
    const int32_t floor = sheet->getFloorNumber();
    // On floor 1 this is enabled only when the foundation, floor 0, exists. The next item looks
    // one floor up in the same way.
    enableItem(menuBar, 240, floors && document->getFloorPlan(floor - 1) != nullptr);
    enableItem(menuBar, 241, floors && document->getFloorPlan(floor + 1) != nullptr);
    for (const int32_t id : {685, 680, 682}) {
        enableItem(menuBar, id, floors);
    }
    const bool hasFoundation = document->getFloorPlan(0) != nullptr;
    // The two foundation items exclude each other: 683 is offered while there is no floor 0 and
    // 684 while there is one.
    enableItem(menuBar, 683, floors && !hasFoundation);
    enableItem(menuBar, 684, floors && hasFoundation);
}

void basePlanWindow::onToolbarStyle(int32_t id)
{
    wxMenuBar* bar = frameMenuBar();
    if (bar == nullptr) {
        VIX_THROW(kRequiredObjectMissing, "menuBar");
    }
    // Every id other than 501 chooses the other style. Both items are set below, so exactly one of
    // them carries the check.
    const bool dropDown = id == 501;
    checkItem(bar, 501, dropDown);
    checkItem(bar, 502, !dropDown);
    // Written only when it differs, so choosing the active style again leaves the preference
    // untouched.
    if (getPrefMgr().getFlag(kPlanWindowCommandsDropDownToolbarsPref) != dropDown) {
        getPrefMgr().setFlag(kPlanWindowCommandsDropDownToolbarsPref, dropDown);
    }
}

// --- Fitting the building and the overview -------------------------------------------

void basePlanWindow::onFitBuilding()
{
    TovelView* view = getViewPtr();
    basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    if (sheet == nullptr) {
        return;
    }
    // Remembered before any zoom, so that onUndoZoom can return here; this covers the fallback to
    // the whole plan as well.
    view->rememberView();
    Location3 centre;
    Location3 extents;
    // The false limits the measure to the sheet's own floor, where onOverview takes them all.
    if (!computeSceneExtents(*view, sheet, false, centre, extents)) {
        // Without a building the whole plan fits.
        fitPlanToWindow(false);
        return;
    }
    const devTrans& transform = view->getTransform();
    // Two opposite corners are enough, but the device axes may run against the plan's, so min and
    // max below sort them again.
    const Location2 a = transform.planToDevice(Location2(centre.x - extents.x / 2.0, centre.y - extents.y / 2.0));
    const Location2 b = transform.planToDevice(Location2(centre.x + extents.x / 2.0, centre.y + extents.y / 2.0));
    // Rounded outwards, with one more pixel at the far edges: corners at 10.2 and 50.3 give 10 to
    // 52, so no part of the building is cut off.
    view->zoomToDeviceRect(WindowRect{static_cast<int32_t>(std::floor(std::min(a.x, b.x))),
                                      static_cast<int32_t>(std::floor(std::min(a.y, b.y))),
                                      static_cast<int32_t>(std::ceil(std::max(a.x, b.x))) + 1,
                                      static_cast<int32_t>(std::ceil(std::max(a.y, b.y))) + 1});
    refreshFeedback();
    view->invalidateWindow(true);
    if (wxWindow* canvas = getCanvas()) {
        canvas->Update();
    }
}

// --- The overview ---------------------------------------------------------------------

OverviewCamera basePlanWindow::overviewCameraFor(const Location3& centre, const Location3& extents)
{
    // The greatest extent decides: 40 by 30 by 10 feet puts the camera 60 feet away. The floor of
    // 4 feet keeps the camera off the centre when the extents are 0.
    double distance = std::max(1.5 * std::max({extents.x, extents.y, extents.z}), 4.0 * gUnitsPerFoot);
    double angle = kOverviewAngle;
    if (distance < 0.0) {
        distance = -distance;
        angle += 3.141592653589793;
    }
    OverviewCamera camera;
    // At 60 feet the camera stands 30 feet along x and about 52 feet against y from the centre, at
    // the centre's own height.
    camera.position = Location3(centre.x + std::cos(angle) * distance, centre.y + std::sin(angle) * distance, centre.z);
    const Location3 towards(centre.x - camera.position.x, centre.y - camera.position.y, 0.0);
    const double length = std::hypot(towards.x, towards.y);
    // A unit vector in the plan's plane; the test avoids dividing by 0 when the camera stands on
    // the centre.
    camera.direction = length > 0.0 ? Location3(towards.x / length, towards.y / length, 0.0) : towards;
    camera.distance = length;
    return camera;
}

namespace {

// A wall stands in the 3D box from its lowest base to its highest top: the
// heights its 3D faces are built between. The plan outline alone leaves the
// box without a height, and a box without one has no centre.
void growBoxByWallHeights(const Wall& wall, BoundingBox& box)
{
    for (const WallHeightSegment& segment : wall.getHeightSegments()) {
        const int32_t kind = segment.getKind();
        if (kind != WallHeightSegment::kTop && kind != WallHeightSegment::kBase) {
            continue;
        }
        // A segment has a height at each end, and these differ on a sloping wall, so both are
        // taken.
        for (int end = 0; end < 2; ++end) {
            box.minZ = std::min(box.minZ, segment.getHeight(end));
            box.maxZ = std::max(box.maxZ, segment.getHeight(end));
        }
    }
}

} // namespace

// Measures the box around the visible walls of one floor or of all. False means that no wall made
// the box valid, and centre and extents then keep the caller's values.
bool basePlanWindow::computeSceneExtents(TovelView& view, basePlan* sheet, bool allFloors, Location3& centre,
                                         Location3& extents)
{
    if (sheet == nullptr) {
        VIX_THROW(kRequiredObjectMissing, "planPtr");
    }
    std::vector<plan*> floors;
    Document* document = view.getDocument();
    // Without a document a request for every floor falls back to the sheet's own one.
    if (allFloors && document != nullptr) {
        document->forEachFloor([&floors](plan& floor) { floors.push_back(&floor); });
    } else if (plan* floor = sheet->getPlanPtr()) {
        floors.push_back(floor);
    }
    // The objects that stand in the model: the walls, where their layers show.
    BoundingBox box;
    for (plan* floor : floors) {
        if (floor == nullptr) {
            VIX_THROW(kRequiredObjectMissing, "planPtr");
        }
        const SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            // The array is sparse, so a slot may be null. Hidden walls are left out, which makes
            // the result depend on the view's layers.
            if (Wall* wall = walls.getAt(i); wall != nullptr && wall->isVisibleIn(view)) {
                // The outline gives x and y, and the next call adds the heights; the box needs
                // both to be valid.
                wall->addToBounds(&view, box);
                growBoxByWallHeights(*wall, box);
            }
        }
    }
    if (!box.isValid()) {
        return false;
    }
    // A box from 0 to 40 along x has its centre at 20 and the extent 40.
    centre = Location3((box.minX + box.maxX) / 2.0, (box.minY + box.maxY) / 2.0, (box.minZ + box.maxZ) / 2.0);
    extents = Location3(box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ);
    return true;
}

// Opens a camera view of the whole house and returns the camera used, or nullopt when the window
// shows no floor plan, floor 1 is missing or the view has no sheet.
std::optional<OverviewCamera> basePlanWindow::onOverview()
{
    TovelView* view = getViewPtr();
    if (view == nullptr || view->getViewType() != 1) {
        getMessagingSystem().report(kPlanWindowCommandsSource, __LINE__, kError, 272025002, nullptr, {});
        return std::nullopt;
    }
    Document* document = view->getDocument();
    if (document == nullptr || document->getFloorPlan(1) == nullptr) {
        getMessagingSystem().report(kPlanWindowCommandsSource, __LINE__, kError, 272025005, nullptr, {});
        return std::nullopt;
    }
    basePlan* sheet = view->getBasePlanPtr();
    if (sheet == nullptr) {
        return std::nullopt;
    }
    // Rebuilt before it is measured, so that the extents and the camera view both come from the
    // current model.
    document->BuildRoofFloorsCeilings(1, true);
    Location3 centre;
    Location3 extents;
    if (!computeSceneExtents(*view, sheet, true, centre, extents)) {
        // Without visible walls the origin is the centre and the minimum distance of 4 feet
        // applies, so the view still opens.
        centre = Location3();
        extents = Location3();
    }
    const OverviewCamera overview = overviewCameraFor(centre, extents);
    // The whole house is seen through a camera standing there.
    CameraViewPlacement placement;
    // Only x and y of the position are passed on; the overview's height is not part of the
    // placement set here.
    placement.eyeX = overview.position.x;
    placement.eyeY = overview.position.y;
    // The camera's focal point is the centre it looks at.
    placement.direction = Vector2(overview.direction.x, overview.direction.y, overview.distance);
    sheet->openCameraView(view, gFrameWindow, placement, kFullOverviewKind, kOverviewMode, 0, false, false, nullptr,
                          nullptr);
    // The camera is returned as it was computed, not read back from the view just opened.
    return overview;
}
