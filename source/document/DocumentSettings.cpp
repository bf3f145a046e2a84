// What a document answers for its per-plan defaults: build flags, wall
// types, display options, distances, which objects it takes and shows, and
// its layer sets.
#include <algorithm>
#include <memory>

#include "shell/StringTable.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "roof/roofParms.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSetPreset.h"
#include "model/layerSpec.h"
#include "model/lobject.h"

namespace {

constexpr int kDocumentSettingsDefaultSetString = 8516;
constexpr int kSectionViewSetString = 8519;
// Default material kinds that new defaults leave without a material.
constexpr int kUnsetDefaultMaterialKinds[] = {29, 30, 33};
// The helper layers of a template, hidden once a template is opened.
constexpr int kTemplateHelperLayers[] = {1, 2, 3, 32, 31, 4, 5, 28, 29, 27};

void failedCheckInDocumentSettings(const char* expression, int line)
{
    getMessagingSystem().assertionFailed("Document", line, -1, expression);
}

} // namespace

void Document::createGenPlanInfo(plan* floorPlan)
{
    auto info = std::make_unique<genPlanInfo>(this);
    info->buildLegacyWallLayerMaterials(floorPlan);
    info->ensureWallFrameSpec();
    info->ensureTrussFrameSpecs();
    info->createDefaultMaterialCategories();
    info->buildLegacyDefaultMaterials(floorPlan);
    for (const int kind : kUnsetDefaultMaterialKinds) {
        info->setDefaultMaterialNumber(kind, -1);
    }
    info->ensureWallTypes(kCurrentFileVersion);
    // New defaults keep the display options they are made with; the fix-ups
    // of options belong to reading a file.
    setGenInfo(std::move(info));
    // The roof settings keep one record per floor slot, as reading gives
    // them: the floors made before the defaults count too.
    roofParms& roof = getRoofParms();
    roof.resizeFloorParms(getFloorCount(), true);
}

void Document::ensureGenPlanInfo()
{
    if (!mGenInfo) {
        createGenPlanInfo(nullptr);
    }
}

void Document::setGenPlanInfo(std::unique_ptr<genPlanInfo> info)
{
    setGenInfo(std::move(info));
}

void Document::invalidateRooms()
{
    ++mRoomInvalidations;
    if (mGenInfo) {
        mGenInfo->clearRoomsValid();
    }
}

void Document::invalidateFascia()
{
    ++mFasciaInvalidations;
    if (mGenInfo) {
        mGenInfo->clearFasciaValid();
    }
}

void Document::setRoomsValid()
{
    if (mGenInfo) {
        mGenInfo->setBuildFlags(mGenInfo->getBuildFlags() | genPlanInfo::kRoomsValid);
    }
}

bool Document::roomsInvalid() const
{
    return mGenInfo && (mGenInfo->getBuildFlags() & genPlanInfo::kRoomsValid) == 0;
}

bool Document::fasciaInvalid() const
{
    return mGenInfo && (mGenInfo->getBuildFlags() & genPlanInfo::kFasciaValid) == 0;
}

void Document::invalidateDecks()
{
    if (mGenInfo) {
        mGenInfo->setBuildFlags(mGenInfo->getBuildFlags() & static_cast<uint8_t>(~genPlanInfo::kDecksBuilt));
    }
}

void Document::setDecksBuilt()
{
    if (mGenInfo) {
        mGenInfo->setBuildFlags(mGenInfo->getBuildFlags() | genPlanInfo::kDecksBuilt);
    }
}

const WallType& Document::getWallType(int32_t i) const
{
    static const WallType defaultType;
    if (!mGenInfo) {
        failedCheckInDocumentSettings("false", 5457);
        return defaultType;
    }
    const WallType* type = mGenInfo->getWallType(i);
    if (type == nullptr) {
        failedCheckInDocumentSettings("wallType != NULL", 5457);
        return defaultType;
    }
    return *type;
}

const WallTypeLayer* Document::getLayerFromMain(int32_t typeIndex, int16_t side, int32_t steps) const
{
    if (typeIndex == 0 || !mGenInfo) {
        return nullptr;
    }
    const WallType& type = mGenInfo->getWallTypeAt(typeIndex);
    const int16_t typeSide = typeIndex < 0 ? static_cast<int16_t>(1 - side) : side;
    const int32_t main = type.getMain();
    const int32_t lastReal = std::max(type.getLineCount() - 2, 0);
    const int32_t entry = typeSide == 1 ? std::min(main + steps, lastReal) : std::max(main - steps, 0);
    return &type.getLine(entry);
}

bool Document::hasThickMainLayer(int32_t typeIndex) const
{
    return mGenInfo && mGenInfo->getWallTypeAt(typeIndex).hasThickMainLayer();
}

bool Document::hasDisplayOption(int n) const
{
    if (n < 0 || n >= genPlanInfo::kDisplayOptionCount) {
        throw std::out_of_range("display option " + std::to_string(n));
    }
    if (!mGenInfo) {
        failedCheckInDocumentSettings("mGenInfo != NULL", __LINE__);
        return false;
    }
    return mGenInfo->hasDisplayOption(n);
}

bool Document::isMetric() const
{
    return mGenInfo && mGenInfo->hasDisplayOption(genPlanInfo::kOptionMetric);
}

double Document::getSmallDistance() const
{
    return (mIsLayout ? 0.05 : 2.5) * gRoundUnitsPerInch;
}

void Document::resetDeviceTransform()
{
    // A 400 x 300 device over as many plan units, scaled to one device unit
    // per length unit on both axes, with the plan origin at the centre of the
    // device.
    devTrans transform(400.0, 300.0, 400.0, 300.0);
    const double scale = 1.0 / gRoundUnitsPerInch;
    transform.scaleBy(scale, scale);
    transform.centreOnOrigin();
    mDeviceTransform = transform;
}

bool Document::acceptsObject(const lobject& object) const
{
    return !mIsLayout || object.getLayerNumber() == gDefaultLayoutLayer;
}

bool Document::showsObject(const lobject& object) const
{
    return acceptsObject(object) || object.getLayerNumber() == 0;
}

std::string Document::getLayerSetName(int kind) const
{
    if (!mGenInfo || kind < kFirstPresetKind || kind > kLastPresetKind) {
        return {};
    }
    return getLayerSetDefaults().getName(kind);
}

layerSetDefaults& Document::getLayerSetDefaults()
{
    return mGenInfo ? mGenInfo->getLayerSettings() : mLayerSetDefaults;
}

const layerSetDefaults& Document::getLayerSetDefaults() const
{
    return mGenInfo ? static_cast<const genPlanInfo&>(*mGenInfo).getLayerSettings() : mLayerSetDefaults;
}

void Document::addNamedLayerSet(int kind, bool option)
{
    if (mIsLayout) {
        return;
    }
    getLayerGroup().createPresetSet(kind, getLayerSetName(kind), option);
}

void Document::addStandardLayerSets()
{
    for (int kind = 1; kind <= layerSetDefaults::kCount; ++kind) {
        addNamedLayerSet(kind, false);
    }
}

void Document::prepareFromTemplate()
{
    const std::shared_ptr<layerSet> set = getLayerGroup().getLayerSet();
    if (set) {
        for (const int id : kTemplateHelperLayers) {
            if (const std::shared_ptr<layerSpec> layer = set->getLayer(LayerID(id))) {
                layer->setDisplayed(false);
            }
        }
    }
    if (mGenInfo) {
        mGenInfo->initUserInfoFromPreferences();
    }
}

void addCadPlanLayerSet(layerGroup& group)
{
    const std::string current = group.getCurrentSetName();
    const std::string name =
        current == loadResourceString(kDocumentSettingsDefaultSetString) ? loadResourceString(kSectionViewSetString) : current + " 3D";
    if (!group.isRegistered(name)) {
        if (const std::shared_ptr<const layerSet> source = group.getLayerSetConst()) {
            auto copy = std::make_shared<layerSet>(*source);
            copy->setName(name);
            group.registerSet(copy);
        }
    }
    group.setCurrentSet(name);
}
