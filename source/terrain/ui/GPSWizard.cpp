// The GPS import wizard: its pages, its list of units and what Finish makes.
#include "terrain/ui/GPSWizard.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/frameWindow.h"
#include "cad/northPoint.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainCommands.h"
#include "terrain/TerrainImporter.h"
#include "text/specCallout.h"

namespace {

constexpr int kPrefGPSImportPath = 118;
constexpr int kWizardTitle = 8753;
constexpr int kFirstSubtitle = 10227;
constexpr int kGPSBrowseTitle = 8758;
constexpr int kGPSBrowseFilter = 8759;
constexpr int kNotGPXText = 3061;
constexpr int kNotGPXCaption = 3062;
constexpr int kUnreadableText = 3076;
constexpr int kUnreadableCaption = 3077;
constexpr int kPartlyReadText = 10235;
constexpr int kPartlyReadCaption = 10234;
constexpr int kOldVersionText = 10237;
constexpr int kOldVersionCaption = 10238;
constexpr int kNoElevationText = 8746;
constexpr int kNoElevationCaption = 8745;
constexpr int kGPSNameColumn = 10225;
constexpr int kGPSKindColumn = 10226;
constexpr int kWayPointsName = 10236;
// The default marker object of a plan.
constexpr int kDefaultMarkerObject = 29;
constexpr double kRadiansPerDegree = M_PI / 180.0;
constexpr double kSecondsPerRadian = 180.0 * 3600.0 / M_PI;

bool isWayPointsUnit(const GPSUnit& unit)
{
    return dynamic_cast<const WayPoint*>(&unit) != nullptr && unit.getName() == loadResourceString(kWayPointsName);
}

} // namespace

// --- The path field ------------------------------------------------------------------------

GPSPathEditControl::GPSPathEditControl()
    : PathEditControl(kChooseFile, loadResourceString(kGPSBrowseTitle), loadResourceString(kGPSBrowseFilter), 0, 0, 0,
                      false)
{
}

bool GPSPathEditControl::pathIsValid()
{
    return isGPXFile(mEditBox.getValue().str());
}

bool GPSPathEditControl::isGPXFile(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".gpx") {
        return false;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    return file.is_open();
}

// --- The list ------------------------------------------------------------------------------

void GPSUnitListBox::sortBy(int column)
{
    ascending = column != sortColumn ? true : !ascending;
    sortColumn = column;
    const auto byName = [](const GPSImportRow& a, const GPSImportRow& b) {
        return a.unit->getName() < b.unit->getName();
    };
    const auto byKind = [](const GPSImportRow& a, const GPSImportRow& b) { return a.importKind < b.importKind; };
    // Rows that compare equal keep their order.
    if (column == 0) {
        std::stable_sort(rows.begin(), rows.end(), [&](const GPSImportRow& a, const GPSImportRow& b) {
            return ascending ? byName(a, b) : byName(b, a);
        });
    } else if (column == 1) {
        std::stable_sort(rows.begin(), rows.end(), [&](const GPSImportRow& a, const GPSImportRow& b) {
            return ascending ? byKind(a, b) : byKind(b, a);
        });
    }
}

// --- The wizard ----------------------------------------------------------------------------

GPSWizard::GPSWizard(TovelView* view, edit* controller, coreWindow* owner)
    : wizardDlg(view, owner, kFirstTemplate), mController(controller)
{
    mRouteTable.routes.assign(1, wizardRoute());
    for (int16_t page = kWelcomePage; page <= kCompletePage; ++page) {
        // The transform page is not offered: the values keep their defaults.
        mRouteTable.routes[0].addStep(static_cast<int16_t>(kFirstTemplate + page), page, page != kTransformPage);
    }
    setRoutes(&mRouteTable);
    mPath.mEditBox.setValue(fileString(getPrefMgr().getText(kPrefGPSImportPath)));
    const basePlan* sheet = getPlanPtr();
    planHasTerrain = sheet != nullptr && sheet->getTerrain() != nullptr;
}

GPSWizard::~GPSWizard() = default;

void GPSWizard::showMessage(int textId, int captionId)
{
    messageBoxString(loadResourceString(textId), loadResourceString(captionId), 0, false);
}

bool GPSWizard::loadFile(const std::string& path)
{
    if (path.empty()) {
        showMessage(kUnreadableText, kUnreadableCaption);
        return false;
    }
    GPXFileContents read;
    switch (readGPXFile(path, getProgramFolder() + "gpx.xsd", read)) {
    case GPXReadResult::kOldVersion: showMessage(kOldVersionText, kOldVersionCaption); return false;
    case GPXReadResult::kUnreadable: showMessage(kUnreadableText, kUnreadableCaption); return false;
    case GPXReadResult::kRead: break;
    }
    if (read.extensionsSkipped) {
        // Parts of the file in namespaces of their own were passed over.
        showMessage(kPartlyReadText, kPartlyReadCaption);
    }
    mContents = std::move(read);
    getPrefMgr().setText(kPrefGPSImportPath, path);
    rowsNeedRebuild = true;
    mTransformSet = false;
    return true;
}

Location3 GPSWizard::toPlanPoint(const WayPoint& point) const
{
    return gpsToPlanPoint(point.getLatitude(), point.getLongitude(), point.getElevation(), originLatitude,
                          originLongitude, northRotation);
}

std::vector<std::shared_ptr<GPSUnit>> GPSWizard::rowUnits(const GPSImportRow& row) const
{
    if (row.unit == nullptr) {
        return {};
    }
    if (!isWayPointsUnit(*row.unit)) {
        return {row.unit};
    }
    std::vector<std::shared_ptr<GPSUnit>> units;
    for (const std::shared_ptr<GPSUnit>& unit : mContents.units) {
        if (dynamic_cast<const WayPoint*>(unit.get()) != nullptr) {
            units.push_back(unit);
        }
    }
    return units;
}

std::vector<std::shared_ptr<const WayPoint>> GPSWizard::collectPoints(const std::vector<std::shared_ptr<GPSUnit>>& units)
{
    std::vector<std::shared_ptr<const WayPoint>> points;
    const auto take = [&](WayPointList list) {
        for (std::unique_ptr<WayPoint>& point : list) {
            points.push_back(std::move(point));
        }
    };
    for (const std::shared_ptr<GPSUnit>& unit : units) {
        if (auto point = std::dynamic_pointer_cast<const WayPoint>(unit)) {
            points.push_back(std::move(point));
        } else if (const auto* route = dynamic_cast<const Route*>(unit.get())) {
            take(route->getPoints());
        } else if (const auto* track = dynamic_cast<const Track*>(unit.get())) {
            take(track->getPoints());
        }
    }
    return points;
}

namespace {

std::vector<Location2> planOutline(const GPSWizard& wizard, const std::vector<std::shared_ptr<const WayPoint>>& points)
{
    std::vector<Location2> outline;
    outline.reserve(points.size());
    for (const auto& point : points) {
        const Location3 at = wizard.toPlanPoint(*point);
        outline.emplace_back(at.x, at.y);
    }
    return outline;
}

} // namespace

bool GPSWizard::rowCanBePerimeter(const GPSImportRow& row) const
{
    const std::vector<Location2> outline = planOutline(*this, rowPoints(row));
    if (outline.size() < 3) {
        return false;
    }
    TerrainSpace::Terrain trial;
    trial.setFromPoints(outline, false, true);
    trial.setClosed(true);
    return trial.getArea() != 0.0;
}

BoundingBox GPSWizard::dataBounds() const
{
    BoundingBox box;
    for (const auto& point : collectPoints(mContents.units)) {
        box.extendPoint(toPlanPoint(*point));
    }
    return box;
}

std::vector<lobject*> GPSWizard::createObjects()
{
    std::vector<lobject*> made;
    basePlan* sheet = getPlanPtr();
    Document* document = sheet != nullptr ? sheet->getDocument() : getDocPtr();
    std::vector<const GPSImportRow*> checked;
    for (const GPSImportRow& row : mList.rows) {
        if (row.checked) {
            checked.push_back(&row);
        }
    }
    const auto rowsOf = [&](int32_t kind) {
        std::vector<const GPSImportRow*> rows;
        std::copy_if(checked.begin(), checked.end(), std::back_inserter(rows),
                     [kind](const GPSImportRow* row) { return row->importKind == kind; });
        return rows;
    };
    bool anyElevationPoint = false;
    for (const GPSImportRow* row : rowsOf(kGPSElevationPoint)) {
        for (const auto& point : rowPoints(*row)) {
            const Location3 at = toPlanPoint(*point);
            auto* elevation = new TerrainSpace::ElevationPoint(document, 0);
            elevation->setCentre(Location2(at.x, at.y));
            elevation->setElevation(at.z - elevationLowering);
            elevation->setLine1(point->getName());
            made.push_back(elevation);
            anyElevationPoint = true;
        }
    }
    const genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    for (const GPSImportRow* row : rowsOf(kGPSMarker)) {
        for (const auto& point : rowPoints(*row)) {
            const Location3 at = toPlanPoint(*point);
            const auto* model =
                info != nullptr ? dynamic_cast<const specCallout*>(info->getDefaultObject(kDefaultMarkerObject)) : nullptr;
            auto* marker = model != nullptr ? dynamic_cast<specCallout*>(model->clone()) : nullptr;
            if (marker == nullptr) {
                marker = new specCallout(document, nullptr);
            }
            marker->setCentre(Location2(at.x, at.y));
            marker->setValue(at.z - elevationLowering);
            marker->setLine1(point->getName());
            made.push_back(marker);
        }
    }
    for (const GPSImportRow* row : rowsOf(kGPSPolyline)) {
        const std::vector<Location2> outline = planOutline(*this, rowPoints(*row));
        if (outline.size() < 2) {
            continue;
        }
        auto* line = new polyLine();
        line->setFromPoints(outline, false, false);
        made.push_back(line);
    }
    if (!planHasTerrain) {
        std::vector<Location2> perimeter;
        for (const GPSImportRow* row : rowsOf(kGPSTerrainPerimeter)) {
            const std::vector<Location2> outline = planOutline(*this, rowPoints(*row));
            perimeter.insert(perimeter.end(), outline.begin(), outline.end());
        }
        if (perimeter.empty() && anyElevationPoint) {
            const BoundingBox box = dataBounds();
            perimeter = {{box.minX, box.minY}, {box.minX, box.maxY}, {box.maxX, box.maxY}, {box.maxX, box.minY}};
        }
        if (perimeter.size() >= 3) {
            auto* terrain = new TerrainSpace::Terrain();
            terrain->setFromPoints(perimeter, false, true);
            terrain->setClosed(true);
            made.push_back(terrain);
        }
    }
    if (northRotation != 0.0) {
        const BoundingBox box = dataBounds();
        const double d = 0.05 * std::hypot(box.maxX - box.minX, box.maxY - box.minY);
        const double direction = (northRotation + 90.0) * kRadiansPerDegree;
        auto* pointer = new northPoint();
        pointer->setPvector(pvector(Location2(-d, 0.0), Vector2(d * std::cos(direction), d * std::sin(direction))));
        pointer->setAngle(direction);
        made.push_back(pointer);
    }
    return made;
}

void GPSWizard::rebuildRows()
{
    mList.rows.clear();
    bool wayPointsListed = false;
    for (const std::shared_ptr<GPSUnit>& unit : mContents.units) {
        GPSImportRow row;
        row.checked = true;
        row.importKind = kGPSElevationPoint;
        if (dynamic_cast<const WayPoint*>(unit.get()) != nullptr) {
            if (wayPointsListed) {
                continue;
            }
            wayPointsListed = true;
            auto all = std::make_shared<WayPoint>(0.0, 0.0);
            all->setName(loadResourceString(kWayPointsName));
            row.unit = std::move(all);
        } else {
            row.unit = unit;
        }
        row.canBePerimeter = rowCanBePerimeter(row);
        mList.rows.push_back(std::move(row));
    }
    rowsNeedRebuild = false;
}

std::string GPSWizard::getRowText(const GPSImportRow& row) const
{
    if (row.unit == nullptr) {
        return {};
    }
    return isWayPointsUnit(*row.unit) ? row.unit->getName() : row.unit->getDescription();
}

std::vector<int32_t> GPSWizard::importAsKinds(const std::vector<size_t>& selected) const
{
    std::vector<int32_t> kinds{kGPSElevationPoint};
    const bool allCan = !selected.empty() && std::all_of(selected.begin(), selected.end(), [&](size_t index) {
        return index < mList.rows.size() && mList.rows[index].canBePerimeter;
    });
    if (!planHasTerrain && allCan) {
        kinds.push_back(kGPSTerrainPerimeter);
    }
    return kinds;
}

void GPSWizard::chooseImportKind(int32_t kind, const std::vector<size_t>& selected)
{
    if (selected.empty()) {
        return;
    }
    if (kind == kGPSTerrainPerimeter) {
        for (GPSImportRow& row : mList.rows) {
            if (row.importKind == kGPSTerrainPerimeter) {
                row.importKind = kGPSPolyline;
            }
        }
        if (selected.front() < mList.rows.size()) {
            mList.rows[selected.front()].importKind = kGPSTerrainPerimeter;
        }
        return;
    }
    for (size_t index : selected) {
        if (index < mList.rows.size()) {
            mList.rows[index].importKind = kind;
        }
    }
}

bool GPSWizard::checkedPointsLackElevation() const
{
    for (const GPSImportRow& row : mList.rows) {
        if (!row.checked || row.importKind != kGPSElevationPoint) {
            continue;
        }
        for (const auto& point : rowPoints(row)) {
            if (!point->hasElevation()) {
                return true;
            }
        }
    }
    return false;
}

void GPSWizard::setTransformDefaults()
{
    for (const GPSImportRow& row : mList.rows) {
        if (!row.checked) {
            continue;
        }
        const auto points = rowPoints(row);
        if (!points.empty()) {
            originLatitude = points.front()->getLatitude();
            originLongitude = points.front()->getLongitude();
        }
        break;
    }
    elevationLowering = 0.0;
    northRotation = 0.0;
    mTransformSet = true;
}

std::vector<lobject*> GPSWizard::finishImport()
{
    std::vector<lobject*> made = createObjects();
    basePlan* sheet = getPlanPtr();
    auto* floor = dynamic_cast<plan*>(sheet);
    if (floor == nullptr) {
        for (lobject* object : made) {
            delete object;
        }
        return {};
    }
    std::vector<lobject*> placed;
    std::vector<TerrainSpace::ElevationPoint*> points;
    TerrainSpace::Terrain* terrain = nullptr;
    for (lobject* object : made) {
        if (auto* pointer = dynamic_cast<northPoint*>(object)) {
            // The map's north: a plan keeps one pointer, which turns.
            floor->getPicture().setNorthAngle(
                static_cast<int32_t>(std::lround((pointer->getAngle() - M_PI / 2.0) * kSecondsPerRadian)));
            lobject* existing = nullptr;
            auto objects = floor->getPicture().getObjectList().objects();
            while (lobject* one = objects.next()) {
                if (dynamic_cast<northPoint*>(one) != nullptr) {
                    existing = one;
                    break;
                }
            }
            if (existing != nullptr) {
                static_cast<northPoint*>(existing)->setAngle(pointer->getAngle());
                delete pointer;
                continue;
            }
            pointer->initForPlan(floor, floor);
            floor->getPicture().addObject(pointer);
            placed.push_back(pointer);
            continue;
        }
        object->initForPlan(floor, floor);
        floor->addObject(object);
        placed.push_back(object);
        if (auto* point = dynamic_cast<TerrainSpace::ElevationPoint*>(object)) {
            points.push_back(point);
        } else if (auto* made = dynamic_cast<TerrainSpace::Terrain*>(object)) {
            terrain = made;
        }
    }
    TerrainSpace::joinTerrainData(*floor, terrain, points);
    floor->markDocumentChanged();
    if (mController != nullptr) {
        mController->selectObjects(placed);
    }
    return placed;
}

// --- Pages ---------------------------------------------------------------------------------

std::string GPSWizard::getPageTitle(int page) const
{
    // Page 0 is the caption; page i + 1 the title of page i.
    const int index = page == 0 ? 0 : page - 1;
    return index <= kTransformPage ? loadResourceString(kWizardTitle + index) : loadResourceString(kWizardTitle);
}

void GPSWizard::buildPage(int page, wxWindow* window)
{
    const auto subtitle = [](int index) { return loadResourceString(kFirstSubtitle + index); };
    switch (page) {
    case kWelcomePage:
        buildExteriorPage(window,
                        {"This wizard will import data from a GPX file as elevation data and/or as a terrain "
                         "perimeter.\n\nTo continue, click Next.",
                         "**Warning: Due to the lack of accuracy in some GPS systems, exact distances from this tool "
                         "are not guaranteed"});
        break;
    case kFilePage: {
        auto* column = new wxBoxSizer(wxVERTICAL);
        addPageHeading(window, column, getPageTitle(page + 1), subtitle(page));
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxTextCtrl(window, kPathItem, "", wxDefaultPosition, wxSize(360, -1)), 1, wxALL, 4);
        row->Add(new wxButton(window, kBrowseItem, "Browse..."), 0, wxALL, 4);
        column->Add(row, 0, wxEXPAND | wxALL, 4);
        window->SetSizer(column);
        break;
    }
    case kImportAsPage: {
        auto* column = new wxBoxSizer(wxVERTICAL);
        addPageHeading(window, column, getPageTitle(page + 1), subtitle(page));
        column->Add(new wxListCtrl(window, kListItem, wxDefaultPosition, wxSize(440, 200),
                                   wxLC_REPORT | wxLC_HRULES | wxLC_VRULES),
                    1, wxEXPAND | wxALL, 4);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(window, kImportAsLabelItem, "Import As"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        row->Add(new wxComboBox(window, kImportAsItem, "", wxDefaultPosition, wxSize(180, -1), 0, nullptr,
                                wxCB_READONLY),
                 0, wxALL, 4);
        column->Add(row, 0, wxALL, 4);
        window->SetSizer(column);
        break;
    }
    case kTransformPage: {
        auto* column = new wxBoxSizer(wxVERTICAL);
        addPageHeading(window, column, getPageTitle(page + 1), subtitle(page));
        auto* map = new wxBoxSizer(wxHORIZONTAL);
        map->Add(new wxStaticText(window, wxID_ANY, "Map"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        map->Add(new wxTextCtrl(window, kLatitudeItem, ""), 0, wxALL, 4);
        map->Add(new wxStaticText(window, wxID_ANY, "latitude,"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        map->Add(new wxTextCtrl(window, kLongitudeItem, ""), 0, wxALL, 4);
        map->Add(new wxStaticText(window, wxID_ANY, "longitude to origin (0, 0)."), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 4);
        column->Add(map);
        auto* lower = new wxBoxSizer(wxHORIZONTAL);
        lower->Add(new wxStaticText(window, wxID_ANY, "Lower elevation data by "), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        lower->Add(new wxTextCtrl(window, kLoweringItem, ""), 0, wxALL, 4);
        column->Add(lower);
        auto* rotate = new wxBoxSizer(wxHORIZONTAL);
        rotate->Add(new wxStaticText(window, wxID_ANY, "Rotate north counterclockwise by"), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, 4);
        rotate->Add(new wxTextCtrl(window, kRotationItem, ""), 0, wxALL, 4);
        rotate->Add(new wxStaticText(window, wxID_ANY, "degrees."), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
        column->Add(rotate);
        window->SetSizer(column);
        break;
    }
    case kCompletePage:
        buildExteriorPage(window,
                        {"You have set up all the options for importing your GPS data.  Click finish now to have the "
                         "data imported."});
        break;
    default: break;
    }
}

void GPSWizard::initPage(int page)
{
    wizardDlg::initPage(page);
    if (page == kFilePage) {
        mPath.attach(this, kPathItem, kBrowseItem);
        return;
    }
    if (page != kImportAsPage) {
        return;
    }
    mListControl = dynamic_cast<wxListCtrl*>(getItemHandle(kListItem, page));
    mImportAs = dynamic_cast<wxComboBox*>(getItemHandle(kImportAsItem, page));
    if (mListControl == nullptr || mImportAs == nullptr) {
        return;
    }
    mListControl->InsertColumn(0, wxString::FromUTF8(loadResourceString(kGPSNameColumn)), wxLIST_FORMAT_LEFT, 315);
    mListControl->InsertColumn(1, wxString::FromUTF8(loadResourceString(kGPSKindColumn)), wxLIST_FORMAT_LEFT, 100);
    mListControl->EnableCheckBoxes(true);
    const auto checkedChanged = [this](wxListEvent& event) {
        if (!mRefreshing && event.GetIndex() >= 0) {
            onRowChecked(static_cast<size_t>(event.GetIndex()), mListControl->IsItemChecked(event.GetIndex()));
        }
    };
    mListControl->Bind(wxEVT_LIST_ITEM_CHECKED, checkedChanged);
    mListControl->Bind(wxEVT_LIST_ITEM_UNCHECKED, checkedChanged);
    const auto selectionChanged = [this](wxListEvent& event) {
        event.Skip();
        if (!mRefreshing) {
            onSelectionChanged();
        }
    };
    mListControl->Bind(wxEVT_LIST_ITEM_SELECTED, selectionChanged);
    mListControl->Bind(wxEVT_LIST_ITEM_DESELECTED, selectionChanged);
    mListControl->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) {
        mList.sortBy(event.GetColumn());
        refreshList();
    });
    mImportAs->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { onImportAsChosen(); });
    mImportAs->Clear();
    enableItem(kImportAsLabelItem, page);
}

void GPSWizard::setCurrentPage(int page)
{
    wizardDlg::setCurrentPage(page);
    // The page's field or list takes the keys.
    if (page == kFilePage) {
        setItemFocus(kPathItem, page);
    } else if (page == kImportAsPage) {
        setItemFocus(kListItem, page);
    }
    if (page == kImportAsPage && rowsNeedRebuild && mListControl != nullptr) {
        rebuildRows();
        refreshList();
        if (!mList.rows.empty()) {
            mListControl->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        }
        onSelectionChanged();
    } else if ((page == kTransformPage || page == kCompletePage) && !mTransformSet) {
        setTransformDefaults();
    }
}

int GPSWizard::onNext(int page)
{
    if (page == kFilePage) {
        std::string path = mPath.mEditBox.getValue().str();
        if (!GPSPathEditControl::isGPXFile(path)) {
            showMessage(kNotGPXText, kNotGPXCaption);
            path.clear();
        }
        if (!loadFile(path)) {
            return -1;
        }
    } else if (page == kImportAsPage && checkedPointsLackElevation()) {
        showMessage(kNoElevationText, kNoElevationCaption);
    }
    return wizardDlg::onNext(page);
}

bool GPSWizard::canFinish(int page)
{
    if (isLastPage(page)) {
        finishImport();
    }
    return true;
}

std::vector<size_t> GPSWizard::selectedRows() const
{
    std::vector<size_t> selected;
    if (mListControl == nullptr) {
        return selected;
    }
    for (long item = mListControl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item >= 0;
         item = mListControl->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        selected.push_back(static_cast<size_t>(item));
    }
    return selected;
}

void GPSWizard::refreshList()
{
    if (mListControl == nullptr) {
        return;
    }
    const std::vector<size_t> selected = selectedRows();
    mRefreshing = true;
    mListControl->DeleteAllItems();
    for (size_t index = 0; index < mList.rows.size(); ++index) {
        const GPSImportRow& row = mList.rows[index];
        const long item = mListControl->InsertItem(static_cast<long>(index), wxString::FromUTF8(getRowText(row)));
        mListControl->SetItem(item, 1, wxString::FromUTF8(getGPSImportKindName(row.importKind)));
        mListControl->CheckItem(item, row.checked);
    }
    for (size_t index : selected) {
        if (index < mList.rows.size()) {
            mListControl->SetItemState(static_cast<long>(index), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
    }
    mRefreshing = false;
}

void GPSWizard::onRowChecked(size_t row, bool checked)
{
    if (row >= mList.rows.size()) {
        return;
    }
    mList.rows[row].checked = checked;
    const std::vector<size_t> selected = selectedRows();
    if (selected.size() < 2 || std::find(selected.begin(), selected.end(), row) == selected.end()) {
        return;
    }
    mRefreshing = true;
    for (size_t index : selected) {
        mList.rows[index].checked = checked;
        mListControl->CheckItem(static_cast<long>(index), checked);
    }
    mRefreshing = false;
}

void GPSWizard::onSelectionChanged()
{
    if (mImportAs == nullptr) {
        return;
    }
    const std::vector<size_t> selected = selectedRows();
    mImportAs->Clear();
    mImportAsKinds.clear();
    if (selected.empty()) {
        disableItem(kImportAsItem, kImportAsPage);
        disableItem(kImportAsLabelItem, kImportAsPage);
        return;
    }
    mImportAsKinds = importAsKinds(selected);
    for (int32_t kind : mImportAsKinds) {
        mImportAs->Append(wxString::FromUTF8(getGPSImportKindName(kind)));
    }
    enableItem(kImportAsItem, kImportAsPage);
    enableItem(kImportAsLabelItem, kImportAsPage);
    // The kind all selected rows share, when the box offers it.
    const int32_t first = mList.rows[selected.front()].importKind;
    const bool same = std::all_of(selected.begin(), selected.end(),
                                  [&](size_t index) { return mList.rows[index].importKind == first; });
    const auto entry = std::find(mImportAsKinds.begin(), mImportAsKinds.end(), first);
    mImportAs->SetSelection(same && entry != mImportAsKinds.end() ? static_cast<int>(entry - mImportAsKinds.begin())
                                                                  : wxNOT_FOUND);
}

void GPSWizard::onImportAsChosen()
{
    const int entry = mImportAs != nullptr ? mImportAs->GetSelection() : wxNOT_FOUND;
    if (entry < 0 || static_cast<size_t>(entry) >= mImportAsKinds.size()) {
        return;
    }
    chooseImportKind(mImportAsKinds[static_cast<size_t>(entry)], selectedRows());
    refreshList();
}

// --- The command ---------------------------------------------------------------------------

ImportGPSBehavior::ImportGPSBehavior(edit& owner) : EditCommandBehavior(owner, TerrainSpace::kImportGPSCommand) {}

bool ImportGPSBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    edit& controller = getEdit();
    if (controller.getView().getPlanPtr() == nullptr) {
        return false;
    }
    GPSWizard wizard(&controller.getView(), &controller, gFrameWindow);
    if (wizard.doModal() < 1) {
        return false;
    }
    // The new objects stay selected after the command.
    controller.setCommandMode(false);
    return true;
}
