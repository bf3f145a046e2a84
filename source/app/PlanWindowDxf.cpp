// File > Export > DXF Drawing... and File > Import > DXF Drawing... of the
// plan windows.
#include <string>

#include "app/basePlanWindow.h"
#include "app/frameWindow.h"
#include "dialogs/FileChooser.h"
#include "dialogs/MessageBoxes.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "dwg/DxfExchange.h"
#include "edit/UndoSnapshot.h"
#include "shell/TovelView.h"

namespace {

// The folders the two file choosers start in, kept between runs.
constexpr int kDxfExportFolderPreference = 86;
constexpr int kDxfImportFolderPreference = 87;

constexpr const char* kDxfFilter = "DXF Drawings (*.dxf),*.dxf";
constexpr const char* kDxfImportFilter = "DXF Drawings (*.dxf),*.dxf,DWG Drawings (*.dwg),*.dwg,All Files (*.*),*.*";

} // namespace

void basePlanWindow::onExportDxf()
{
    TovelView* view = getViewPtr();
    basePlan* floor = view != nullptr ? view->getBasePlanPtr() : nullptr;
    if (floor == nullptr) {
        return;
    }
    std::string path;
    if (!chooseFile(gFrameWindow, kChooseFileSave, path, {}, {}, kDxfExportFolderPreference, "Export DXF Drawing File",
                    kDxfFilter)) {
        return;
    }
    if (path.find('.', path.find_last_of('/') + 1) == std::string::npos) {
        path += ".dxf";
    }
    const DWGDirectToolkit::DxfExportReport report = DWGDirectToolkit::exportPlanToDxf(*view, *floor, path);
    if (!report.written) {
        showWarning(gFrameWindow, "The DXF drawing could not be written to " + path + ".", "Export DXF Drawing");
    } else if (report.refused > 0) {
        showWarning(gFrameWindow,
                    std::to_string(report.refused) + " objects could not be placed in the drawing and were left out.",
                    "Export DXF Drawing");
    }
}

void basePlanWindow::onImportDxf()
{
    TovelView* view = getViewPtr();
    basePlan* floor = view != nullptr ? view->getBasePlanPtr() : nullptr;
    if (floor == nullptr) {
        return;
    }
    std::string path;
    if (!chooseFile(gFrameWindow, kChooseFileOpen, path, {}, {}, kDxfImportFolderPreference, "Import DXF Drawing File",
                    kDxfImportFilter)) {
        return;
    }
    resetEdit();
    const DWGDirectToolkit::DxfImportReport report = DWGDirectToolkit::importDxfIntoPlan(path, *floor);
    if (!report.ok()) {
        showWarning(gFrameWindow, DWGDirectToolkit::dxfReadProblemText(report.problem), "Import DXF Drawing");
        return;
    }
    if (report.limited) {
        showWarning(gFrameWindow,
                    "The drawing holds more than " + std::to_string(report.objects) +
                        " objects: only the first ones were imported.",
                    "Import DXF Drawing");
    }
    if (report.objects > 0) {
        if (Document* document = view->getDocument()) {
            document->countChange();
            document->setModified(true);
            // One undo step takes the whole drawing out again.
            takeUndoSnapshot(*document);
        }
        refreshWindow();
    }
    restoreModeIfIdle();
}
