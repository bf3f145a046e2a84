/*
 * Finds, opens, creates and saves the documents behind plan windows. Opening looks through the
 * view slots before it reads the file, so a file already on screen yields the document its views
 * share instead of a second copy. A new document is an opened template whose file name has been
 * cleared, or a blank one when no template loads. The cleared name matters later: a save that
 * finds no usable name asks for one, stores it in the document, and only then writes the file. A
 * save that fails puts the former name back.
 */
#include "document/PlanFileCommands.h"

#include "text/InstalledFonts.h"

#include "shell/AppPaths.h"
#include "shell/CommandIds.h"
#include "shell/MissingFileSearch.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "shell/fileString.h"
#include "shell/WindowShell.h"
#include "shell/FileChooser.h"
#include "document/Document.h"
#include "document/FileKind.h"
#include "document/TemplatePaths.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageLog.h"
#include "edit/WaitCursorManager.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/FileUtils.h"
#include "foundation/Units.h"

namespace {

constexpr int kNoViewOrDocument = 314007759;
constexpr int kReadOnlyUseSaveAs = 272015533;
constexpr int kShownInAnotherWindow = 272030021;
constexpr int kImperialTemplateWhileMetric = 272020803;
constexpr int kMetricTemplateWhileImperial = 272020804;
constexpr int kPlanFilterString = 2392;
constexpr int kLayoutFilterString = 2393;
constexpr int kSavePlanTitleString = 8003;
constexpr int kPlanFileCommandsPrefPlanSaveDirectory = 103;
constexpr int kPlanFileCommandsPrefUseLastOpenDirectory = 127;
constexpr int kPlanFileCommandsPlanViewType = 1;
constexpr int kNullPlanCode = 272000004;
constexpr int kTemplateMissing = 272011641;
constexpr int kPlanWordString = 8906;
constexpr int kLoadedTemplateString = 10205;
constexpr int kSystemDefaultsString = 10206;

// Whether a view counts as open for the file commands.
bool isOpenView(const TovelView& view)
{
    return view.isWindowValid();
}

} // namespace

// Walks all view slots and stops at the first plan view of the file. A match in another kind of
// view is only remembered, so it is returned when no later slot holds a plan view.
std::shared_ptr<Document> findOpenDocument(const std::string& path)
{
    std::shared_ptr<Document> candidate;
    for (int slot = 0; slot < kMaxViews; ++slot) {
        TovelView* view = getViewSlot(slot);
        if (view == nullptr || !isOpenView(*view) || view->getDocument() == nullptr) {
            continue;
        }
        Document* document = view->getDocument();
        if (!isSameDocumentFile(fileString(document->getFileName()), fileString(path))) {
            continue;
        }
        // The view hands out a raw pointer, so shared ownership is recovered through the document
        // itself. The lock gives an empty pointer when no shared_ptr owns the document, and the
        // search then goes on.
        candidate = document->weak_from_this().lock();
        if (candidate && view->getViewType() == kPlanFileCommandsPlanViewType) {
            return candidate;
        }
    }
    return candidate;
}

// Hands back the shared document when the file is already open, so edits made in one window and
// the caller's work apply to the same object. Only a file no view shows is read from disk.
bool openDocument(const std::string& path, std::shared_ptr<Document>& ref)
{
    const ScopedWaitCursorDisable waitCursor;

    // Cleared before the first check, so that every early return leaves the caller with an empty
    // pointer and not the document it passed in.
    ref.reset();
    // A name whose extension has fewer than four characters is turned down before the search
    // caches are cleared or any file is touched.
    if (fileString(path).getExtension().size() < 4) {
        return false;
    }
    // What was found or skipped for the plans opened before is searched for
    // afresh: this plan's files may lie elsewhere.
    getMissingFileSearch().clearFileCaches();
    if (std::shared_ptr<Document> found = findOpenDocument(path)) {
        ref = std::move(found);
        return true;
    }
    ref = std::make_shared<Document>();
    if (!ref->open(path, true)) {
        ref.reset();
        return false;
    }
    // Reached only for a document just read; one that was already open has returned above and is
    // not asked about again.
    offerFontReplacements(*ref);
    return true;
}

// The 0 returned without a view or document is also what savePlanCommand takes for success, so a
// caller that needs to know whether a file was written must rule out both cases first, as
// savePlanCommand does.
int saveViewDocument(TovelView* view)
{
    if (view == nullptr || view->getDocument() == nullptr) {
        return 0;
    }
    return view->getDocument()->save(false);
}

// Runs in a fixed order: refuse a read-only file, find the floor to save, settle the name, write,
// then refresh the titles. The titles are refreshed after a failed write too, once the old name is
// back.
bool savePlanCommand(TovelView* view, int commandId)
{
    if (view == nullptr || view->getDocument() == nullptr) {
        reportInternalErrorCode("Plan", __LINE__, kNoViewOrDocument);
        return false;
    }
    Document& document = *view->getDocument();
    // Save As is exempt because it can write to another name, which is the way out the message
    // offers for a read-only file.
    if (commandId != kCommandSaveAs) {
        const std::string name = document.getFileName();
        if (name.size() > 4 && fileExists(name) && !isFileWritable(name)) {
            getMessagingSystem().report("Plan", __LINE__, kWarning, kReadOnlyUseSaveAs, nullptr, {}, {name});
            return false;
        }
    }
    // A 3D view saves the plan of the floor it shows; a window without a
    // plan of its own (a materials list) saves its document all the same.
    plan* floorPlan = view->getPlanPtr();
    if (floorPlan == nullptr && view->getBasePlanPtr() == nullptr) {
        floorPlan = document.getFloorPlan(1);
    }
    if (floorPlan == nullptr) {
        VIX_THROW(kNullPlanCode, "pPtr");
    }
    // Copied before choosePlanSaveName or the extension check can rename the document, since this
    // copy is what a failed save restores.
    const std::string name = document.getFileName();
    bool saved = false;
    // The user is asked for a name when the file lies in the archives folder, when the command is
    // not a plain Save, or when the name has four characters or fewer, as the empty name of a new
    // document does. The write runs only if the choice returned 0, so a cancelled choice (-2)
    // never reaches the disk.
    if (isInArchivesFolder(name) || commandId != kCommandSave || name.size() <= 4) {
        saved = choosePlanSaveName(*floorPlan) == 0 && saveViewDocument(view) == 0;
    } else {
        // The extension check works on a copy. A result of 2 or more leaves before the document is
        // renamed, so there is nothing to restore.
        fileString checked(name);
        if (checkPlanExtension(checked) >= 2) {
            return false;
        }
        document.setFileName(checked.str());
        saved = saveViewDocument(view) == 0;
    }
    // A save that did not write the file leaves the document with the name
    // and file it had: the window keeps showing what is on the disk.
    if (!saved) {
        document.setFileName(name);
    }
    // Every window of the plan (its floors, 3D views, materials lists) names
    // the file it now shows; the saving window last, so that the frame's
    // title is its own.
    for (int i = 0; i < kMaxViews; ++i) {
        TovelView* other = getViewSlot(i);
        if (other != nullptr && other != view && other->getDocument() == &document && other->getMdiWindow() != nullptr) {
            other->updateWindowTitle();
        }
    }
    if (view->getMdiWindow() != nullptr) {
        view->updateWindowTitle();
    }
    return saved;
}

// Only renames the document; writing it is left to the caller, which must also restore the old
// name if that write fails. All refusals come before the rename, so a nonzero result means the
// name is unchanged.
int choosePlanSaveName(plan& floorPlan)
{
    Document* document = floorPlan.getDocument();
    // With neither a main window nor a chooser hook there is no way to ask, so this gives up with
    // -1 before showing anything.
    if (document == nullptr || (frameMainWindow() == nullptr && !hasFileChooserHook())) {
        return -1;
    }
    VIX_ASSERT(document->getFloorPlan(1) != NULL);
    const std::string filter = loadResourceString(document->isLayout() ? kLayoutFilterString : kPlanFilterString);
    const std::string current = document->getFileName();
    const fileString proposed(document->getFileNameOrTitle());
    PrefMgr& prefs = getPrefMgr();
    // The dialog starts in the remembered save folder when that preference is set, otherwise in
    // the folder of the document's present name or title.
    const std::string folder =
        prefs.getInt(kPlanFileCommandsPrefUseLastOpenDirectory) != 0 ? prefs.getText(kPlanFileCommandsPrefPlanSaveDirectory) : proposed.getFolder();
    std::string chosen;
    if (!chooseFile(frameMainWindow(), kChooseFileSave, chosen, folder, proposed.getFileName(), kPlanFileCommandsPrefPlanSaveDirectory,
                    loadResourceString(kSavePlanTitleString), filter)) {
        return -2;
    }
    // Saving over the template of the units in use is allowed; over the
    // other system's it would give new plans the wrong units.
    const bool metric = gUseMetric != 0;
    if (metric && isTemplatePath(chosen, false, false)) {
        getMessagingSystem().report("Plan", __LINE__, kWarning, kImperialTemplateWhileMetric);
        return -1;
    }
    if (!metric && isTemplatePath(chosen, true, false)) {
        getMessagingSystem().report("Plan", __LINE__, kWarning, kMetricTemplateWhileImperial);
        return -1;
    }
    fileString path(chosen);
    if (checkPlanExtension(path) == kPlanExtensionDeclined) {
        return -1;
    }
    // The document's own name is exempt: its own window would match in the loop, and saving back
    // over the same file would be refused.
    if (!(path == fileString(current))) {
        for (int slot = 0; slot < kMaxViews; ++slot) {
            TovelView* view = getViewSlot(slot);
            if (view != nullptr && isOpenView(*view) && view->getDocument() != nullptr &&
                isSameDocumentFile(fileString(view->getDocument()->getFileName()), path)) {
                getMessagingSystem().report("Plan", __LINE__, kWarning, kShownInAnotherWindow);
                return -1;
            }
        }
    }
    document->setFileName(path.str());
    return 0;
}

// The units are switched to the user's preference first, and the same flag picks the template, so
// the two agree. A missing layout template is passed over without a warning; the log notes either
// outcome.
bool loadTemplateDocument(std::shared_ptr<Document>& holder, bool isLayout)
{
    const bool metric = getPrefMgr().getFlag(kPrefMetric);
    setMetricUnits(metric);
    const std::string path = getTemplatePath(metric, isLayout);
    bool loaded = false;
    if (!fileExists(path)) {
        if (!isLayout) {
            getMessagingSystem().report("Plan", __LINE__, kWarning, kTemplateMissing, nullptr, {},
                                        {path, loadResourceString(kPlanWordString)});
        }
    } else if (openDocument(path, holder)) {
        loaded = true;
        holder->setModified(false);
        holder->setUnsavedChanges(0);
        // With an empty name the first Save has to ask for one, so it cannot overwrite the
        // template. The path is kept apart as the template path.
        holder->setFileName({});
        holder->setTemplatePath(path);
    }
    getMessageLog().appendText(loaded ? loadResourceString(kLoadedTemplateString) + path
                                      : loadResourceString(kSystemDefaultsString));
    return loaded;
}

void newDocument(std::shared_ptr<Document>& holder, bool isLayout)
{
    // A failed load may leave holder empty or, when the template is missing, untouched;
    // newBlankDocument replaces it in both cases.
    if (loadTemplateDocument(holder, isLayout)) {
        return;
    }
    newBlankDocument(holder, isLayout);
}

// The steps build on each other: the general info is created from floor 1, so that floor must
// exist, and the palette must be in place before the default materials are made from it.
void newBlankDocument(std::shared_ptr<Document>& holder, bool isLayout, bool withPalette)
{
    holder = std::make_shared<Document>();
    holder->setLayout(isLayout);
    holder->setFloorPlan(1, std::make_unique<plan>(holder.get()));
    if (withPalette) {
        holder->getFloorPlan(1)->ensureLegacyInfo();
    }
    if (holder->getGenInfo() == nullptr) {
        holder->createGenPlanInfo(holder->getFloorPlan(1));
    }
    if (isLayout) {
        holder->getFloorPlan(1)->applyLayoutDefaults();
    }
    // Runs the same completion step as a file read, at the current version. The undo snapshot
    // comes last so that it holds the finished defaults.
    holder->afterRead(Document::kCurrentFileVersion, false, nullptr);
    holder->takeUndoSnapshot(true);
}
