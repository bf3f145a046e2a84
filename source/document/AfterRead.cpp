// The conversion of a document read from an older file into the current
// model, step by step, with the upgrades of its layer sets, floors, stairs
// and fonts, the repairs of older files and the passes over every floor.
// Steps that belong to other parts of the model call those parts' own
// operations; the order and the version gates are kept here.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "shell/MissingFileSearch.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "cabinets/CounterTop.h"
#include "cad/Slab.h"
#include "cad/cadDetail.h"
#include "cad/northPoint.h"
#include "cad/picture.h"
#include "shell/ProgressShow.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "roof/RoofReturns.h"
#include "roof/SoffitOutlines.h"
#include "roof/curveRoofJoins.h"
#include "document/FileVersions.h"
#include "document/StepTrace.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/FreePlanObject.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalConnection.h"
#include "electrical/ElectricalDefaultInfo.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "host/FontFaces.h"
#include "materials/matDesc.h"
#include "model/LegacyLayerUpgrade.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "openings/door.h"
#include "roof/Gutter.h"
#include "roof/dormerBox.h"
#include "roof/roofParms.h"
#include "rooms/room.h"
#include "stairs/StairLegacyRecords.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "terrain/RoadPolyLine.h"
#include "terrain/Terrain.h"
#include "text/arrowObj.h"
#include "text/schedule.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "wall/WallFurring.h"

namespace {

// Display option 37: the room ceilings are repaired at the next rebuild.
constexpr int kOptionRepairRoomCeilings = 37;
constexpr int kDefaultSetString = 8516;
constexpr int kAerialViewSetString = 8521;
constexpr int kFramingSetString = 8520;
constexpr int kBuildFasciaString = 8113;
constexpr int kPrefLegacyPurge = 158;
constexpr uint32_t kDocFlagInternalCopy = 0x1;
constexpr int kStairOptionCleaned = 4;

void progressTo(ProgressShow* progress, double value)
{
    noteStep("progress " + std::to_string(static_cast<int>(value)));
    if (progress != nullptr) {
        progress->setValue(value);
    }
}

// Every wall of every floor.
template <class Fn>
void forEachWall(Document& document, Fn&& fn)
{
    document.forEachFloor([&](plan& floorPlan) {
        auto walls = floorPlan.getWalls().objects();
        while (Wall* wall = walls.next()) {
            fn(*wall);
        }
    });
}

// Every object of the floor's picture that is of class T, in slot order.
template <class T, class Fn>
void forEachInPicture(plan& floorPlan, Fn&& fn)
{
    auto objects = floorPlan.getPicture().getObjectList().objects();
    while (T* object = objects.template nextOf<T>()) {
        fn(*object);
    }
}

void clearFasciaAndRepairCeilings(genPlanInfo& info)
{
    info.clearFasciaValid();
    info.setDisplayOption(kOptionRepairRoomCeilings, true);
}

// The plan-level dimension conversions of a sheet.
void convertDimensions(basePlan& sheet, int32_t version)
{
    sheet.resolveOldDimensionMarks(version);
    sheet.convertOldDimensions(version);
}

std::string upperAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

// --- Passes of a floor ------------------------------------------------------------

void basePlan::resolveOldDimensionMarks(int32_t version)
{
    // Marks read from the file name their objects by identity.
    for (lobject* object : getDimensionList()) {
        if (auto* line = dynamic_cast<dimenLine*>(object)) {
            line->resolveMarkedObjects();
        }
    }
    if (version < kVersionDimensionMarksResolved) {
        noteStep("basePlan::resolveOldDimensionMarks");
    }
}

void basePlan::convertOldDimensions(int32_t version)
{
    if (version < kVersionDimensionsCurrent) {
        noteStep("basePlan::convertOldDimensions");
    }
}

void plan::deleteFreeObjects()
{
    while (!mFreeObjects.empty()) {
        delete mFreeObjects.back();
        mFreeObjects.pop_back();
    }
}

void plan::reseatElectricals()
{
    // Electrical objects do not ask to be re-seated until their placement
    // is read; the copy keeps the walk safe once they do.
    const std::vector<Electrical*> objects(mElectricals);
    noteStep("plan::reseatElectricals");
}

void plan::removeEmptyStairSections()
{
    SparsePtrArray<lobject*>& objects = mPicture->getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        const auto* section = dynamic_cast<const stairSection*>(objects.getAt(i));
        if (section != nullptr && section->getCount() <= 0) {
            mPicture->deleteObjectAt(i);
        }
    }
}

void plan::refreshDoors()
{
    auto walls = mWalls.objects();
    while (Wall* wall = walls.next()) {
        for (lobject* attached : wall->getOpeningList()) {
            if (auto* theDoor = dynamic_cast<door*>(attached)) {
                theDoor->refreshGeometry();
            }
        }
    }
}

bool plan::highestTopAt(const Location2& point, int32_t& top) const
{
    top = -32766;
    bool found = false;
    const double factor = gLengthSubdivisions;
    auto objects = mPicture->getObjectList().objects();
    while (lobject* object = objects.next()) {
        if (const auto* step = dynamic_cast<const landing*>(object)) {
            if (!step->isInside(point)) {
                continue;
            }
            const auto landingTop = static_cast<int32_t>(step->getElevation() * factor);
            if (landingTop > top) {
                top = landingTop;
                found = true;
            }
        } else if (dynamic_cast<const CounterTop*>(object) != nullptr || dynamic_cast<const Slab*>(object) != nullptr) {
            const auto* outline = dynamic_cast<const polyLine*>(object);
            if (outline == nullptr || !outline->isInside(point)) {
                continue;
            }
            const auto* shaped = dynamic_cast<const polyLineS2*>(object);
            const double elevation = shaped != nullptr ? shaped->getElevation() : 0.0;
            top = std::max(top, static_cast<int32_t>(elevation * factor));
            found = true;
        }
    }
    return found;
}

// --- Stairs -------------------------------------------------------------------------

void pairStairsAndLandings(picture& floorPicture)
{
    // A link read from a file stands only where both sides name each other:
    // the landing's edge names the section and its end, and the section
    // names the landing at that end. Anything else reads as no link.
    SparsePtrArray<lobject*>& objects = floorPicture.getObjectList();
    std::vector<std::array<bool, 2>> named(size_t(std::max(objects.size(), 0)), {false, false});
    for (int32_t slot = 0; slot < objects.size(); ++slot) {
        auto* step = dynamic_cast<landing*>(objects.getAt(slot));
        if (step == nullptr) {
            continue;
        }
        for (int32_t e = 0; e < step->numEdges(); ++e) {
            landEdge* record = step->getEdgeRecord(e);
            if (record == nullptr || record->sectionIndex < 0) {
                continue;
            }
            const int32_t index = record->sectionIndex;
            auto* section = index < objects.size() ? dynamic_cast<stairSection*>(objects.getAt(index)) : nullptr;
            const int16_t end = record->sectionEnd;
            if (section == nullptr || (end != 0 && end != 1) || section->getJunctionIndex(end) != slot ||
                named[size_t(index)][size_t(end)]) {
                record->sectionIndex = -1;
                continue;
            }
            named[size_t(index)][size_t(end)] = true;
        }
    }
    for (int32_t slot = 0; slot < objects.size(); ++slot) {
        if (auto* section = dynamic_cast<stairSection*>(objects.getAt(slot))) {
            for (int end = 0; end < 2; ++end) {
                if (!named[size_t(slot)][size_t(end)]) {
                    section->setJunctionIndex(end, -1);
                }
            }
        }
    }
}

void Document::relinkLooseStairSections()
{
    forEachFloor([this](plan& floorPlan) {
        forEachInPicture<stairSection>(floorPlan, [this](stairSection& section) {
            if (section.getStartLink() == -1) {
                section.relinkInDocument(*this);
            }
        });
    });
}

void Document::connectStairSectionEnds()
{
    forEachFloor([](plan& floorPlan) {
        forEachInPicture<stairSection>(floorPlan, [](stairSection& section) {
            section.findEndObject(0);
            section.connectTo(section.findEndObject(1));
        });
    });
}

// --- Repairs of older files -----------------------------------------------------------

void Document::adoptRoomNamesFromLabels(int32_t version)
{
    if (version >= kVersionRoomNamesStored) {
        return;
    }
    const std::string suffix = mGenInfo ? mGenInfo->getRoomLabelSuffix() : std::string();
    forEachFloor([&suffix](plan& floorPlan) {
        forEachInPicture<textObj>(floorPlan, [&](textObj& label) {
            if ((label.getTextFlags() & textObj::kRoomLabel) == 0) {
                return;
            }
            auto rooms = floorPlan.getRooms().objects();
            while (room* labelled = rooms.next()) {
                if (labelled->getLabelId() == -1 || label.getObjectId() == -1 ||
                    labelled->getLabelId() != label.getObjectId()) {
                    continue;
                }
                std::string name = label.getText();
                if (!suffix.empty()) {
                    const auto at = name.find(suffix);
                    if (at != std::string::npos) {
                        name.erase(at);
                    }
                }
                if (upperAscii(labelled->getTypeDefaultName()) == name) {
                    labelled->setUsesDefaultName(true);
                } else {
                    labelled->setUsesDefaultName(false);
                    labelled->setOwnName(name);
                }
            }
        });
    });
}

void Document::applyRoofDefaultsToGutters(int32_t version)
{
    if (version >= kVersionGutterSettingsStored || !hasRoofParms()) {
        return;
    }
    const roofParms& defaults = getRoofParms();
    forEachFloor([&defaults](plan& floorPlan) {
        forEachInPicture<Gutter>(floorPlan, [&defaults](Gutter& gutter) { gutter.takeRoofDefaults(defaults); });
    });
}

void Document::checkDeviceTransform(int32_t version)
{
    if (version > kVersionDevTransChecked) {
        return;
    }
    const DoubleRect extent = mDeviceTransform.getDeviceRect();
    const double first = extent.x0;
    const double second = extent.y0;
    if (first < 0.0) {
        resetDeviceTransform();
    }
    if (second > 0.0) {
        resetDeviceTransform();
    }
    if (std::isnan(first) || std::isnan(second)) {
        resetDeviceTransform();
    }
}

void Document::cleanUpFloorObjects(int32_t, plan* floorPlan, int32_t version)
{
    if (floorPlan == nullptr) {
        return;
    }
    picture& floorPicture = floorPlan->getPicture();
    SparsePtrArray<lobject*>& objects = floorPicture.getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        lobject* object = objects.getAt(i);
        if (auto* section = dynamic_cast<stairSection*>(object)) {
            section->setOptionBit(kStairOptionCleaned, true);
            if (section->getCount() == 0 && section->getStartLink() == -1 && section->getEndLink() == -1) {
                floorPicture.deleteObjectAt(i);
            }
        } else if (auto* loops = dynamic_cast<polyLineS*>(object)) {
            polyLineS* loop = loops->getNextLoop();
            while (loop != nullptr) {
                polyLineS* next = loop->getNextLoop();
                if (loop->numEdges() == 0) {
                    loops->deleteLoop(loop);
                }
                loop = next;
            }
        } else if (auto* dormer = dynamic_cast<dormerBox*>(object)) {
            dormer->resolveReferences(*this, *floorPlan, version);
        }
    }
}

void Document::relinkFramingToRoofPlanes()
{
    noteStep("Document::relinkFramingToRoofPlanes");
}

// --- Layer sets, floors and fonts -----------------------------------------------------

void Document::upgradeLayerSets(int32_t version)
{
    MainLayerGroup& group = getMainLayerGroup();
    const std::string defaultName = loadResourceString(kDefaultSetString);
    if (group.findSet(defaultName) == nullptr) {
        group.registerSet(std::make_shared<layerSet>());
    }
    if (mGenInfo) {
        MainLayerGroup& defaults = mGenInfo->getLayerGroup();
        if (mIsLayout) {
            defaults.upgradeLayoutSets(version);
        } else {
            planDisplayOptions options;
            options.words = mGenInfo->getDisplayOptions();
            const bool otherProduct = (mGenInfo->getCreatorProduct() & genPlanInfo::kProductFamilyBit) == 0;
            defaults.upgradePlanSets(version, options, otherProduct, nullptr);
        }
    }
    if (version < kVersionSheetLayerSetsKept) {
        // Sheets that own a layer group take their sets from it again.
        forEachFloor([](plan& floorPlan) {
            auto details = floorPlan.getCadDetails().objects();
            while (cadDetail* detail = details.next()) {
                detail->getLayerGroup().dropCachedSet();
            }
        });
    }
    if ((mIsLayout && version < kVersionLayoutLayersKept) ||
        (!mIsLayout && version < kVersionPlanLayersKept && getPrefMgr().getFlag(kPrefLegacyPurge))) {
        group.purgeUnusedLayers();
    }
    if (mGenInfo) {
        MainLayerGroup& defaults = mGenInfo->getLayerGroup();
        const std::string aerialSet = loadResourceString(kAerialViewSetString);
        if (defaults.findSet("Aerial View") != nullptr && defaults.findSet(aerialSet) == nullptr) {
            defaults.renameSet("Aerial View", aerialSet);
        }
    }
    if (version < kVersionLayerSet6) {
        addNamedLayerSet(6, true);
    }
    if (version < kVersionLayerSets2And7) {
        addNamedLayerSet(2, true);
        addNamedLayerSet(7, true);
        if (const std::shared_ptr<layerSet> framing = group.findSet(loadResourceString(kFramingSetString))) {
            for (const auto& entry : framing->getSpecs()) {
                if (entry.second) {
                    entry.second->setColor(rgbColor());
                }
            }
        }
    }
    addStandardLayerSets();
    if (version < kVersionLayerSets11And12) {
        addNamedLayerSet(11, false);
        addNamedLayerSet(12, false);
    }
}

void Document::afterReadFloor(plan* floorPlan, int32_t version, bool mayHoldRoads)
{
    if (floorPlan == nullptr) {
        getMessagingSystem().assertionFailed("Document", 3704, -1, "pln != NULL");
        return;
    }
    floorPlan->removeMarkedLights();
    floorPlan->reseatElectricals();
    for (const auto& held : floorPlan->getCadPlans()) {
        if (held) {
            convertDimensions(*held, version);
        }
    }
    auto details = floorPlan->getCadDetails().objects();
    while (cadDetail* detail = details.next()) {
        convertDimensions(*detail, version);
    }
    cleanUpFloorObjects(floorPlan->getFloorNumber(), floorPlan, version);
    if (!mayHoldRoads) {
        return;
    }
    TerrainSpace::attachReadMedians(*floorPlan);
    // Roads meet where they were joined when saved.
    TerrainSpace::restoreListedRoadJoints(floorPlan->getAnnotationList());
}

void Document::substituteMissingFonts()
{
    std::set<std::string> faces;
    forEachObject([&faces](lobject& object) {
        if (const auto* text = dynamic_cast<const textObj*>(&object)) {
            faces.insert(text->getFontFace());
        }
    });
    std::map<std::string, std::string> substitutes;
    for (const std::string& face : faces) {
        if (!host::isFontFaceAvailable(face)) {
            substitutes[face] = "Arial";
        }
    }
    if (substitutes.empty()) {
        return;
    }
    forEachObject([&substitutes](lobject& object) {
        if (auto* text = dynamic_cast<textObj*>(&object)) {
            const auto found = substitutes.find(text->getFontFace());
            if (found != substitutes.end()) {
                text->setFontFace(found->second);
            }
        }
    });
}

void Document::buildFasciaAndGutters()
{
    if (!mGenInfo || !fasciaInvalid()) {
        return;
    }
    noteStep(loadResourceString(kBuildFasciaString));
    mGenInfo->setBuildFlags(mGenInfo->getBuildFlags() | genPlanInfo::kFasciaValid);
    noteStep("Document::buildSoffitSurfaces");
    noteStep("Document::buildSoffitPolylines");
    if (hasRoofParms()) {
        markRakeContinuations();
        cleanRoofPlanes();
        getRoofParms().updateRoofs();
        getRoofParms().analyseRoofEdges(false, true);
        bool returnsChanged = false;
        roof_returns::rebuildRoofReturns(*this, &returnsChanged);
        if (returnsChanged) {
            // The return planes and the stepped eaves learn their edges.
            getRoofParms().analyseRoofEdges(false, false);
        }
        rebuildSoffits(nullptr);
    }
    noteStep("Document::buildEaveSoffitPolylines");
    forEachFloorObject([](lobject& object) { object.setFacesValid(false); }, VisitReach::member);
    if (hasRoofParms()) {
        getRoofParms().buildGutters();
        getRoofParms().buildFriezes();
    }
    ++mUnsavedChanges;
    ++mChangeCount;
    forEachFloor([](plan& floorPlan) { floorPlan.invalidateBounds(); });
}

void Document::collectMaterialImages(MaterialImageCollector& collector, int32_t extra) const
{
    if (!mGenInfo) {
        getMessagingSystem().assertionFailed("Document", 5247, -1, "mGenInfo != NULL");
    }
    forEachFloor([&](plan& floorPlan) { floorPlan.collectMaterialImages(collector, extra); });
    for (const auto& held : getCadPlans()) {
        if (held) {
            held->collectMaterialImages(collector, extra);
        }
    }
    if (!mGenInfo) {
        return;
    }
    for (int kind = 0; kind < genPlanInfo::kDefaultMaterialCount; ++kind) {
        const int16_t number = mGenInfo->getDefaultMaterialNumber(kind);
        if (number == genPlanInfo::kNoMaterial) {
            continue;
        }
        if (const matDesc* material = mGenInfo->getMatDesc(number)) {
            material->collectMaterialImages(collector, extra);
        }
    }
}

void Document::collectDormers(std::vector<dormerBox*>& dormers)
{
    for (int32_t floor = 0; floor < getFloorCount(); ++floor) {
        if (plan* floorPlan = getFloorPlan(floor)) {
            forEachInPicture<dormerBox>(*floorPlan, [&](dormerBox& dormer) {
                dormer.prepareForRoofRebuild(static_cast<int16_t>(floor));
                dormers.push_back(&dormer);
            });
        }
    }
}

// --- The pass ---------------------------------------------------------------------------

void Document::afterRead(int32_t version, bool isUndo, ProgressShow* progress, const FloorsRead* read)
{
    UnitSystemGuard units(isMetric());

    // Every document has its plan defaults.
    progressTo(progress, 100);
    if (!mGenInfo) {
        createGenPlanInfo(nullptr);
    }
    genPlanInfo& info = *mGenInfo;
    // Fascia built before 1200 is built again; invalid fascia repairs the
    // room ceilings too.
    if (version < kVersionFasciaKept) {
        info.clearFasciaValid();
    }
    if (fasciaInvalid()) {
        info.setDisplayOption(kOptionRepairRoomCeilings, true);
    }
    // The default objects of every kind exist.
    info.ensureDefaultObjects();
    // The dimensions of the CAD drawings take today's form.
    for (const auto& held : getCadPlans()) {
        if (held) {
            convertDimensions(*held, version);
        }
    }
    // The foundation mark is not stored: floor 0 is the foundation, and no
    // other floor is.
    for (int32_t i = 0; i < getFloorCount(); ++i) {
        if (plan* floorPlan = getFloorPlan(i)) {
            floorPlan->setFoundationFloor(i == 0);
        }
    }
    // Each floor finishes its own reading. A floor just read holds a road
    // only if one was made since the read began: plans of plain lines are
    // not walked for roads they cannot hold.
    const auto mayHoldRoads = [read](const plan& floorPlan) {
        return read == nullptr || TerrainSpace::RoadPolyLine::madeCount() != read->roadsMadeBefore ||
               std::find(read->floors.begin(), read->floors.end(), &floorPlan) == read->floors.end();
    };
    forEachFloor([&](plan& floorPlan) { afterReadFloor(&floorPlan, version, mayHoldRoads(floorPlan)); });
    // Walls of files up to 1333 take today's form.
    if (version < kVersionWallsCurrent) {
        Wall::convertDocumentWalls(*this, version);
    }
    // The rooms of every floor are found again from its walls.
    forEachFloor([version](plan& floorPlan) { floorPlan.rebuildRooms(version); });
    // The roof planes, their framing and surfaces are linked again.
    if (version < kVersionRoofPlanesLinked && hasRoofParms()) {
        if (getRoofParms().hasRoofSet()) {
            getRoofParms().relinkRoofPlanes();
            relinkFramingToRoofPlanes();
            getRoofParms().dropCachedRoofSurfaces();
        }
    } else if (version < kVersionRoofFramingLinked) {
        relinkFramingToRoofPlanes();
    }
    // Curved roof planes meet their neighbours along the curves of today's
    // geometry.
    rejoinCurvedRoofsAfterRead(*this);
    soffits::placeSoffitsAfterRead(*this);
    // Gutters of old files were closed polylines of their kind.
    forEachFloor([version](plan& floorPlan) { Gutter::convertLegacyGutters(floorPlan.getPicture(), version); });
    progressTo(progress, 104);
    // The floors' dimensions take today's form, old stairs are converted,
    // and stairs are paired with their landings.
    forEachFloor([&](plan& floorPlan) {
        convertDimensions(floorPlan, version);
        if (version < kVersionStairsCurrent) {
            convertOldStairs(floorPlan, *this);
            floorPlan.removeEmptyStairSections();
        }
        pairStairsAndLandings(floorPlan.getPicture());
    });
    // Old stair sections parked for floors that the file did not hold go
    // with the read.
    dropParkedStairs(*this);
    // The upper-floor CAD objects of files below 1200 stay where they
    // were read; CAD objects do not carry their upper-floor marks yet.
    // Rooms take their names from their old labels.
    adoptRoomNamesFromLabels(version);
    // Files of the odd versions 153 to 187 take the materials of the old
    // wall layers.
    if (version >= kVersionWallLayerMaterialsFirst && version <= kVersionWallLayerMaterialsLast && version % 2 == 1) {
        genPlanInfo temporary(this);
        temporary.buildLegacyWallLayerMaterials(getFloorPlan(1));
        for (int16_t n = 0; n <= 64; ++n) {
            matDesc* target = info.getMatDesc(n);
            const matDesc* source = temporary.getMatDesc(n);
            if (target != nullptr && source != nullptr) {
                target->resetFrom(*source);
            }
        }
    }
    // Fascia of files before 1370 is built again and ceilings repaired.
    if (version < kVersionFasciaAndCeilingsKept) {
        clearFasciaAndRepairCeilings(info);
    }
    // Material fixes the reading left pending, and objects it discarded go.
    forEachFloor([](plan& floorPlan) {
        floorPlan.applyPendingMaterialFixes();
        floorPlan.deleteDiscardedObjects();
    });
    // The terrain takes today's form.
    progressTo(progress, 108);
    TerrainSpace::Terrain::convertDocumentTerrain(*this, version);
    const bool internalCopy = (mDocFlags & kDocFlagInternalCopy) != 0;
    // Objects that belong nowhere go, and the symbol drawings no symbol
    // uses, except in a copy made inside the program.
    if (!internalCopy) {
        forEachFloor([](plan& floorPlan) { floorPlan.deleteFreeObjects(); });
        info.purgeSymbolDxfMap();
    }
    // The leaders that the texts of older files brought with them follow
    // their texts now that every object has its identity.
    arrowObj::attachReadLeaders(*this);
    // Layer sets, wall types, gutters and schedules take today's form.
    upgradeLayerSets(version);
    info.ensureWallTypes(version);
    applyRoofDefaultsToGutters(version);
    fixScheduleColumns();
    // Every schedule shows the plan as read, and the listed objects their
    // numbers.
    rebuildAllSchedules(*this);
    {
        const bool wasCurrent = mSchedulesCurrent;
        mSchedulesCurrent = true;
        noteStep("refreshDimensionDefaults");
        mSchedulesCurrent = wasCurrent;
    }
    progressTo(progress, 112);
    // The electrical defaults take their items from the libraries, except in
    // an undo step or a copy made inside the program, which hold the items.
    if (!isUndo && !internalCopy) {
        if (auto* defaults = ElectricalDefaultInfo::of(info)) {
            defaults->resolveAll(this, false);
        }
    }
    // Links between the electrical items of files before 1320 become wires.
    Electrical::convertLegacyElectricalLinks(*this, version);
    // Electrical objects take the document's settings.
    if (!mIsLayout && !internalCopy) {
        Electrical::applyDefaultSettings(*this);
    }
    // Electrical objects of files before 1320 take today's form.
    if (version < kVersionElectricalCurrent) {
        Electrical::convertObjectsBefore1320(*this, 1);
        Electrical::convertObjectsBefore1320(*this, 2);
    }
    progressTo(progress, 116);
    // Missing fonts are replaced and skipped files reported, when the user
    // can be told.
    if (!isUndo && getMessagingSystem().currentMode() == kModeDialog) {
        substituteMissingFonts();
        getMissingFileSearch().reportSkippedFiles();
    }
    // Walls of files 1284 to 1348 get their reading repair.
    if (version >= kVersionWallReadRepairFirst && version <= kVersionWallReadRepairLast) {
        forEachWall(*this, [](Wall& wall) { wall.applyReadRepair(); });
    }
    // A north pointer sets the north of the whole document. With no north
    // pointer alive there is nothing to find, and a plan of many lines is
    // not walked.
    if (northPoint* north = northPoint::findNorthPointer(*this)) {
        northPoint::setNorthFromPointer(*this, *north);
    }
    // Material kinds and names of files up to 1367 are put right, and
    // electrical objects before 1368 take today's form.
    if (version < kVersionMaterialKindsNormal) {
        info.normalizeMaterialKinds();
        info.makeMaterialNamesUnique();
    }
    if (version < kVersionElectricalSecondForm) {
        forEachFloor([](plan& floorPlan) {
            for (Electrical* electrical : std::vector<Electrical*>(floorPlan.getElectricals())) {
                if (electrical != nullptr) {
                    electrical->convertBefore1368();
                }
            }
        });
    }
    // Wires of files 1104 to 1370 are repaired.
    if (version >= kVersionWireRepairFirst && version <= kVersionWireRepairLast) {
        forEachFloor([](plan& floorPlan) {
            forEachInPicture<ElectricalConnection>(floorPlan,
                                                   [](ElectricalConnection& wire) { wire.repairAfterRead(); });
        });
        progressTo(progress, 120);
    }
    // Walls of files before 1370 take today's form.
    if (version < kVersionWallsSecondForm) {
        forEachWall(*this, [version](Wall& wall) { wall.convertBefore1370(version); });
    }
    // The step that gives the doors of files up to 1488 a swing of 90
    // degrees; only its name is noted here.
    if (version < kVersionDoorSwingStored) {
        noteStep("door::setSwingAngle 90");
    }
    // Every wall updates itself after the reading.
    forEachWall(*this, [](Wall& wall) { wall.updateAfterRead(); });
    // Roofs before 1507 and walls before 1515 take today's form.
    if (version < kVersionRoofsCurrent && hasRoofParms()) {
        getRoofParms().convertDocumentRoofs(version);
    }
    if (version < kVersionWallsJoinedCurrent) {
        forEachWall(*this, [version](Wall& wall) { wall.convertBefore1515(version); });
        Wall::rejoinDocumentWalls(*this);
        // Their connectors were plain invisible walls: marked now, after the
        // joins that would unmark them, and made again by the rebuild below.
        markLegacyFurringConnectors(*this);
    }
    // Fascia of files before 1532 is built again.
    if (version < kVersionFasciaKeptValid) {
        info.clearFasciaValid();
    }
    // The document-wide rebuild; objects on their way through the clipboard
    // are rebuilt in the plan they are pasted into.
    if ((mDocFlags & kClipboardDocumentFlag) == 0) {
        BuildRoofFloorsCeilings(getRebuildFlags(), true);
    }
    progressTo(progress, 124);
    // The document is as read: no changes, and an undo snapshot to come.
    mUnsavedChanges = 0;
    if (!isUndo) {
        deferSnapshot(true);
    }
    progressTo(progress, 125);
}
