// The terrain import wizard: the file and its layout, the units of the
// coordinates, and Finish placing the points into the plan.
#include "terrain/ui/ImportTerrainWizard.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/basePlan.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "terrain/TerrainCommands.h"

namespace TerrainSpace {

namespace {

constexpr int kPrefTerrainImportPath = 117;
constexpr int kWizardTitle = 6700;
constexpr int kFileFilter = 6701;
constexpr int kBrowseTitle = 6702;
constexpr int kFileTitle = 6711;
constexpr int kFileSubtitle = 6721;
constexpr int kScaleTitle = 6713;
constexpr int kScaleSubtitle = 6723;
constexpr int kSummaryFormat = 6752;
constexpr int kCannotOpenStart = 6402;
constexpr int kCannotOpenEnd = 6403;
// Terrain data go into a plan view only.
constexpr int kNoPlanToImportInto = 272032041;
// The point file could not be read at a line.
constexpr int kPointFileUnreadable = 272032042;

bool endsWithSeparator(const std::string& path)
{
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// The summary format takes the point count (%d) and then six values (%lf),
// in that order; anything else in it stands as it is.
std::string formatSummary(const std::string& format, size_t count, const double (&values)[6])
{
    std::string text;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 2, "%d") == 0) {
            text += std::to_string(count);
            ++i;
        } else if (format.compare(i, 3, "%lf") == 0 && next < 6) {
            char number[64];
            std::snprintf(number, sizeof number, "%f", values[next++]);
            text += number;
            i += 2;
        } else {
            text.push_back(format[i]);
        }
    }
    return text;
}

} // namespace

ImportTerrainWizard::ImportTerrainWizard(TovelView* view, coreWindow* owner)
    : wizardDlg(view, owner, kFirstTemplate),
      mPath(PathEditControl::kChooseFile, loadResourceString(kBrowseTitle), loadResourceString(kFileFilter), 0, 0, 0,
            false)
{
    mRouteTable.routes.assign(1, wizardRoute());
    const int16_t templates[] = {1528, 1529, 1531, 1532};
    for (int16_t page = kWelcomePage; page <= kCompletePage; ++page) {
        mRouteTable.routes[0].addStep(templates[page], page, true);
    }
    setRoutes(&mRouteTable);
    unitConv& units = getUnitConv();
    for (std::string& unit : mUnits) {
        unit = units.getUnitName(gUseMetric != 0 ? kUnitMetre : kUnitFoot);
    }
}

ImportTerrainWizard::~ImportTerrainWizard() = default;

std::string ImportTerrainWizard::getPageTitle(int page) const
{
    switch (page) {
    case kFilePage + 1: return loadResourceString(kFileTitle);
    case kScalePage + 1: return loadResourceString(kScaleTitle);
    default: return loadResourceString(kWizardTitle);
    }
}

void ImportTerrainWizard::buildPage(int page, wxWindow* window)
{
    switch (page) {
    case kWelcomePage:
        buildExteriorPage(window, {"This wizard will import terrain data from external files.",
                                   "You will be given an opportunity to filter and scale the data.",
                                   "To continue, click Next."});
        break;
    case kFilePage: {
        auto* column = new wxBoxSizer(wxVERTICAL);
        addPageHeading(window, column, loadResourceString(kFileTitle), loadResourceString(kFileSubtitle));
        auto* grid = new wxFlexGridSizer(3, 4, 4);
        grid->Add(new wxStaticText(window, wxID_ANY, "File:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(window, kPathItem, "", wxDefaultPosition, wxSize(320, -1)));
        grid->Add(new wxButton(window, kBrowseItem, "Browse..."));
        grid->Add(new wxStaticText(window, wxID_ANY, "Format:"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxChoice(window, kLayoutItem, wxDefaultPosition, wxSize(320, -1)));
        column->Add(grid, 0, wxALL, 8);
        column->Add(new wxCheckBox(window, kPerimeterItem, "Generate terrain perimeter to enclose data."), 0, wxALL, 8);
        window->SetSizer(column);
        break;
    }
    case kScalePage: {
        auto* column = new wxBoxSizer(wxVERTICAL);
        addPageHeading(window, column, loadResourceString(kScaleTitle), loadResourceString(kScaleSubtitle));
        column->Add(new wxStaticText(window, kSummaryItem, "\n\n\n\n"), 0, wxALL, 8);
        auto* grid = new wxFlexGridSizer(2, 4, 4);
        const std::pair<const char*, int32_t> axes[] = {{"X:", kXUnitItem}, {"Y:", kYUnitItem}, {"Z:", kZUnitItem}};
        for (const auto& [label, id] : axes) {
            grid->Add(new wxStaticText(window, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(new wxChoice(window, id, wxDefaultPosition, wxSize(200, -1)));
        }
        column->Add(grid, 0, wxALL, 8);
        window->SetSizer(column);
        break;
    }
    case kCompletePage:
        buildExteriorPage(window, {"You have set up all the options for importing your terrain. Click finish now to "
                                   "have the terrain imported."});
        break;
    default: break;
    }
}

std::string ImportTerrainWizard::getSummaryText() const
{
    const TerrainImporter::Bounds bounds = mImporter.getBounds();
    const double values[6] = {bounds.xMin, bounds.xMax, bounds.yMin, bounds.yMax, bounds.zMin, bounds.zMax};
    return formatSummary(loadResourceString(kSummaryFormat), bounds.count, values);
}

void ImportTerrainWizard::initPage(int page)
{
    wizardDlg::initPage(page);
    if (page == kFilePage) {
        mPath.attach(this, kPathItem, kBrowseItem);
        std::string shown = mFilePath;
        if (shown.empty()) {
            shown = getPrefMgr().getText(kPrefTerrainImportPath);
            // A remembered folder opens as a folder.
            if (!shown.empty() && fileString(shown).getExtension().empty() && !endsWithSeparator(shown)) {
                shown.push_back('/');
            }
        }
        mPath.mEditBox.setValue(fileString(shown));
        auto* layouts = dynamic_cast<wxChoice*>(getItemHandle(kLayoutItem, page));
        if (layouts != nullptr) {
            for (const PointFileLayout& layout : pointFileLayouts()) {
                layouts->Append(wxString::FromUTF8(loadResourceString(layout.nameId)));
            }
            layouts->SetSelection(mLayoutIndex);
        }
        setItemValue(kPerimeterItem, mGeneratePerimeter, page);
        return;
    }
    if (page != kScalePage) {
        return;
    }
    std::vector<std::string> names;
    if (!getUnitConv().listUnitsLike(mUnits[0], names, true)) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "converter.findUnits(xUnits, units, true)");
        return;
    }
    const int32_t ids[] = {kXUnitItem, kYUnitItem, kZUnitItem};
    for (int axis = 0; axis < 3; ++axis) {
        auto* choice = dynamic_cast<wxChoice*>(getItemHandle(ids[axis], page));
        if (choice == nullptr) {
            continue;
        }
        for (const std::string& name : names) {
            choice->Append(wxString::FromUTF8(name));
        }
        choice->SetStringSelection(wxString::FromUTF8(mUnits[axis]));
    }
}

int ImportTerrainWizard::onCommand(int32_t itemId, uint32_t, wxWindow* control, int)
{
    switch (itemId) {
    case kLayoutItem:
        if (auto* layouts = dynamic_cast<wxChoice*>(control); layouts != nullptr && layouts->GetSelection() >= 0) {
            mLayoutIndex = layouts->GetSelection();
        }
        break;
    case kPerimeterItem:
        if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
            mGeneratePerimeter = box->GetValue();
        }
        break;
    case kXUnitItem:
    case kYUnitItem:
    case kZUnitItem:
        if (auto* choice = dynamic_cast<wxChoice*>(control); choice != nullptr && choice->GetSelection() >= 0) {
            mUnits[itemId - kXUnitItem] = choice->GetStringSelection().ToStdString(wxConvUTF8);
        }
        break;
    default: break;
    }
    return 1;
}

bool ImportTerrainWizard::readChosenFile()
{
    const std::string path = mPath.mEditBox.getValue().str();
    if (path.empty() || endsWithSeparator(path)) {
        return false;
    }
    std::error_code error;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, error)) {
        file.open(path, std::ios::binary);
    }
    if (!file.is_open()) {
        messageBoxString(loadResourceString(kCannotOpenStart) + path + loadResourceString(kCannotOpenEnd),
                         loadResourceString(kWizardTitle), 0, false);
        return false;
    }
    file.close();
    mFilePath = path;
    getPrefMgr().setText(kPrefTerrainImportPath, path);
    const int32_t result = mImporter.readFile(path, pointFileLayouts().at(static_cast<size_t>(mLayoutIndex)));
    if (result != 0) {
        if (result > 0) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kPointFileUnreadable, nullptr, {},
                                        MessageValues{MessageValue(result)});
        }
        return false;
    }
    return true;
}

void ImportTerrainWizard::takeUnits()
{
    mImporter.setTransform(0.0, 0.0, mUnits[0], mUnits[1], mUnits[2], 1.0, 1.0, 1.0, 0.0);
}

int ImportTerrainWizard::onNext(int page)
{
    if (page == kFilePage) {
        if (!readChosenFile()) {
            return -1;
        }
        // The points as read, before any unit applies.
        mImporter.setTransform(0.0, 0.0, "", "", "", 1.0, 1.0, 1.0, 0.0);
    } else if (page == kScalePage) {
        takeUnits();
    }
    return wizardDlg::onNext(page);
}

void ImportTerrainWizard::setCurrentPage(int page)
{
    wizardDlg::setCurrentPage(page);
    // The summary tells of the file as it was read last.
    if (page == kScalePage) {
        setItemString(kSummaryItem, getSummaryText(), page);
        if (wxWindow* window = getPageNativeWindow(page)) {
            window->Layout();
        }
    }
}

int ImportTerrainWizard::onBack(int page)
{
    if (page == kScalePage) {
        takeUnits();
    }
    return wizardDlg::onBack(page);
}

bool ImportTerrainWizard::canFinish(int page)
{
    if (!isLastPage(page)) {
        return true;
    }
    basePlan* sheet = getPlanPtr();
    plan* floor = sheet != nullptr ? sheet->getPlanPtr() : nullptr;
    if (floor != nullptr) {
        mImporter.importInto(*floor, mGeneratePerimeter);
        floor->markDocumentChanged();
    }
    return true;
}

bool importTerrainWizard(TovelView* view, coreWindow* owner)
{
    if (view == nullptr || view->getBasePlanPtr() == nullptr || view->getBasePlanPtr()->getPlanPtr() == nullptr) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNoPlanToImportInto, nullptr, {});
        return false;
    }
    ImportTerrainWizard wizard(view, owner);
    return wizard.doModal() > 0;
}

} // namespace TerrainSpace
