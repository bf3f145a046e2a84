// The terrain dialog and its building pad page.
#include "terrain/ui/TerrainPropertiesDialog.h"

#include <cfloat>

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/Document.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "shell/StringTable.h"
#include "terrain/Terrain.h"

namespace TerrainSpace {

namespace {

constexpr int kTerrainCaption = 2772;
constexpr int kGeneralPageTitle = 2773;
// The shared pages of a terrain: line style, fill and materials.
constexpr int32_t kTerrainPanels = 14;

} // namespace

SurfacePanel::SurfacePanel(modalDialog* owner, Terrain& terrain)
    : dialogPanel(owner), mTerrain(terrain), mProperties(terrain.getProperties()),
      mPanelTitle(loadResourceString(kGeneralPageTitle))
{
}

void SurfacePanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* pad = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Building Pad");
    pad->Add(new wxCheckBox(pad->GetStaticBox(), kFlattenPadItem, "Flatten Pad"), 0, wxALL, 4);
    pad->Add(new wxCheckBox(pad->GetStaticBox(), kAutoElevationItem, "Auto Calculate Elevation"), 0, wxALL, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(pad->GetStaticBox(), kElevationLabelItem, "Elevation"), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(new wxTextCtrl(pad->GetStaticBox(), kElevationItem, "", wxDefaultPosition, wxSize(120, -1)), 0, wxALL, 4);
    pad->Add(row);
    column->Add(pad, 0, wxEXPAND | wxALL, 8);
    pageWindow->SetSizer(column);
}

int SurfacePanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* owner = getOwner();
    owner->setItemValue(kFlattenPadItem, mProperties.flattenPad, page);
    owner->setItemValue(kAutoElevationItem, mProperties.autoElevation, page);
    owner->setItemDouble(kElevationItem, mProperties.terrainElevation, page);
    enableElevation();
    return 1;
}

void SurfacePanel::enableElevation()
{
    const bool given = !getOwner()->isItemChecked(kAutoElevationItem, getPage());
    setItemEnabled(kElevationItem, given);
    setItemEnabled(kElevationLabelItem, given);
}

void SurfacePanel::itemClicked(int32_t itemId, wxWindow*)
{
    if (itemId == kAutoElevationItem) {
        enableElevation();
    }
}

void SurfacePanel::apply()
{
    modalDialog* owner = getOwner();
    TerrainProperties& properties = mTerrain.getProperties();
    if (isInitialised()) {
        properties.flattenPad = owner->isItemChecked(kFlattenPadItem, getPage());
        properties.autoElevation = owner->isItemChecked(kAutoElevationItem, getPage());
        properties.terrainElevation = owner->getItemDouble(kElevationItem, getPage());
    }
    // The other pages change the properties themselves: what differs from
    // the opening values tells the stale stages.
    uint32_t stale = 0;
    if (properties.triangleCountMode != mProperties.triangleCountMode ||
        properties.fastInterpolation != mProperties.fastInterpolation ||
        properties.radialBasisKernel != mProperties.radialBasisKernel) {
        stale |= Terrain::kDirtyInterpolation;
    }
    if (properties.terrainElevation != mProperties.terrainElevation || properties.skirtDepth != mProperties.skirtDepth ||
        properties.skirtFollowsEdge != mProperties.skirtFollowsEdge) {
        stale |= Terrain::kDirtyFaces;
    }
    if (properties.cutBuildingFootprints != mProperties.cutBuildingFootprints ||
        properties.autoElevation != mProperties.autoElevation || properties.flattenPad != mProperties.flattenPad) {
        stale |= Terrain::kDirtySurface;
    }
    mTerrain.setStageFlags(mTerrain.getStageFlags() | stale);
    mProperties = properties;
}

TerrainPropertiesDialog::TerrainPropertiesDialog(edit& controller, coreWindow* owner)
    : PolyLineDialog(controller, owner, kTerrainPanels)
{
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* terrain = dynamic_cast<Terrain*>(object)) {
            mTerrain = terrain;
            break;
        }
    }
    setTitle(loadResourceString(kTerrainCaption));
    if (mTerrain == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "!terrains.empty()");
        return;
    }
    mSavedMaterial = mTerrain->getMaterialNumber();
    mSavedSkirtMaterial = mTerrain->getProperties().skirtMaterial;
    addPanel(std::make_shared<SurfacePanel>(this, *mTerrain));
}

TerrainPropertiesDialog::~TerrainPropertiesDialog() = default;

int TerrainPropertiesDialog::doModal()
{
    const int result = PolyLineDialog::doModal();
    if (mTerrain == nullptr) {
        return result;
    }
    if (result <= 0) {
        // The materials page changes the parts while the dialog is open.
        mTerrain->setMaterialNumber(mSavedMaterial);
        mTerrain->getProperties().skirtMaterial = mSavedSkirtMaterial;
        return result;
    }
    if (mTerrain->getMaterialNumber() != mSavedMaterial ||
        mTerrain->getProperties().skirtMaterial != mSavedSkirtMaterial) {
        mTerrain->setStageFlags(mTerrain->getStageFlags() | Terrain::kDirtyFaces);
    }
    basePlan* sheet = mTerrain->getBasePlanPtr();
    if (!mTerrain->rebuildIfNeeded() && (mTerrain->getStageFlags() & Terrain::kDirtyFaces) != 0 && sheet != nullptr) {
        sheet->invalidateObject(mTerrain, 2, true);
        if (Document* document = sheet->getDocument()) {
            document->invalidateDecks();
        }
    }
    return result;
}

int32_t Terrain::openDialog(edit& controller)
{
    TerrainPropertiesDialog dialog(controller, nullptr);
    return dialog.doModal();
}

} // namespace TerrainSpace
