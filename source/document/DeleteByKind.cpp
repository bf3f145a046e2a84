// Deleting every object of the chosen kinds from a floor in one operation.
#include <algorithm>
#include <vector>

#include "cabinets/cabinet.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "dimensions/dimenArc.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalConnection.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "images/BillBoard.h"
#include "openings/opening.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "shell/TovelView.h"
#include "terrain/Terrain.h"
#include "text/TextBox.h"
#include "text/textObj.h"
#include "wall/Wall.h"

namespace {

// "Deleting the roof planes stops them from shaping the rooms ..."
constexpr int kAskDeleteShapingRoofs = 272032268;

constexpr int32_t kRedrawArea = -1;
constexpr int32_t kRedrawWhole = 2;

// Kinds the bulk deletion of CAD objects leaves alone besides text: 38,
// roof planes, roof sections and framing members.
constexpr int16_t kKeptCadKinds[] = {38, 50, 53, 68};

bool isTextInDeleteByKind(const lobject* object)
{
    return dynamic_cast<const textObj*>(object) != nullptr || dynamic_cast<const TextBox*>(object) != nullptr;
}

// A closed polyline every vertex of which lies inside another closed outline
// of the picture.
bool isClosedInsideAnother(const lobject& object, const picture& frames)
{
    const auto* outline = dynamic_cast<const polyLine*>(&object);
    if (outline == nullptr || !outline->isClosed() || outline->numEdges() == 0) {
        return false;
    }
    const SparsePtrArray<lobject*>& objects = frames.getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        const auto* other = dynamic_cast<const polyLine*>(objects.getAt(i));
        if (other == nullptr || other == outline || !other->isClosed()) {
            continue;
        }
        bool inside = true;
        for (int32_t e = 0; e < outline->numEdges() && inside; ++e) {
            inside = other->isInside(outline->getLine(e).getPvector().getStart());
        }
        if (inside) {
            return true;
        }
    }
    return false;
}

} // namespace

void plan::deleteObjectsOfKinds(TovelView* view, int32_t* kinds)
{
    if (kinds == nullptr || *kinds == 0 || mDocument == nullptr) {
        return;
    }
    struct DisplayStateGuard {
        basePlan& sheet;
        explicit DisplayStateGuard(basePlan& s) : sheet(s) { sheet.setLayerDisplayState(2); }
        ~DisplayStateGuard() { sheet.setLayerDisplayState(0); }
    } displayState(*this);

    auto wipe = [this](lobject* object) {
        invalidateObject(object, kRedrawArea, true);
        delete object;
    };
    // Openings and electrical objects may be held by a free object of the
    // floor too, which lets go of them first.
    auto wipeHeld = [this, &wipe](lobject* object) {
        removeFreeObject(object);
        wipe(object);
    };
    // Deletes the CAD objects of the floor that the test picks, in slot order.
    auto wipeCadObjects = [this, &wipe](const auto& picks) {
        SparsePtrArray<lobject*>& objects = mPicture->getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            lobject* object = objects.getAt(i);
            if (object != nullptr && picks(*object)) {
                invalidateObject(object, kRedrawArea, true);
                mPicture->removeObject(object, 0);
                delete object;
            }
        }
    };

    if ((*kinds & kDeleteCabinets) != 0) {
        for (int32_t i = 0; i < mCabinets.size(); ++i) {
            cabinet* entry = mCabinets.getAt(i);
            if (entry != nullptr && entry->isDeletedWithKinds(*kinds)) {
                invalidateObject(entry, kRedrawArea, true);
                mCabinets.setAt(i, nullptr);
                delete entry;
            }
        }
    }
    if ((*kinds & kDeleteOpenings) != 0) {
        for (int32_t i = 0; i < mWalls.size(); ++i) {
            Wall* wall = mWalls.getAt(i);
            if (wall == nullptr) {
                continue;
            }
            std::vector<lobject*>& attached = wall->getOpeningList();
            std::vector<lobject*> openings;
            std::copy_if(attached.begin(), attached.end(), std::back_inserter(openings),
                         [](lobject* object) { return dynamic_cast<opening*>(object) != nullptr; });
            std::erase_if(attached, [](lobject* object) { return dynamic_cast<opening*>(object) != nullptr; });
            std::for_each(openings.begin(), openings.end(), wipeHeld);
        }
    }
    if ((*kinds & kDeleteElectrical) != 0) {
        std::vector<Electrical*> electricals;
        electricals.swap(mElectricals);
        std::for_each(electricals.begin(), electricals.end(), wipeHeld);
        for (int32_t i = 0; i < mWalls.size(); ++i) {
            Wall* wall = mWalls.getAt(i);
            if (wall == nullptr) {
                continue;
            }
            std::vector<lobject*> mounted;
            mounted.swap(wall->getMountedObjects());
            basePlan* wallPlan = wall->getBasePlanPtr();
            for (lobject* object : mounted) {
                if (wallPlan != nullptr) {
                    wallPlan->invalidateObject(object, kRedrawArea, true);
                }
                removeFreeObject(object);
                delete object;
            }
        }
        wipeCadObjects([](const lobject& object) { return dynamic_cast<const ElectricalConnection*>(&object) != nullptr; });
    }
    if ((*kinds & kDeleteText) != 0) {
        wipeCadObjects([](const lobject& object) { return isTextInDeleteByKind(&object); });
    }
    if ((*kinds & kDeleteBillboards) != 0) {
        std::vector<BillBoard*> billboards;
        billboards.swap(mBillboards);
        std::for_each(billboards.begin(), billboards.end(), wipe);
    }
    if ((*kinds & kDeleteDimensions) != 0) {
        std::vector<lobject*> dimensions;
        dimensions.swap(mDimensions);
        for (lobject* dimension : dimensions) {
            invalidateObject(dimension, kRedrawArea, true);
        }
        for (lobject* dimension : dimensions) {
            dimension->attachToPlan(nullptr);
            delete dimension;
        }
        std::vector<lobject*> arcs;
        std::copy_if(mObjects.begin(), mObjects.end(), std::back_inserter(arcs),
                     [](lobject* object) { return dynamic_cast<dimenArc*>(object) != nullptr; });
        std::erase_if(mObjects, [](lobject* object) { return dynamic_cast<dimenArc*>(object) != nullptr; });
        std::for_each(arcs.begin(), arcs.end(), wipe);
    }
    if ((*kinds & (kDeleteRoofPlanes | kDeleteSecondRoofPlanes)) != 0 && mDocument->hasRoofParms()) {
        roofParms& roofDefaults = mDocument->getRoofParms();
        if ((*kinds & kDeleteRoofPlanes) != 0 && (roofDefaults.getFlagWord() & roofParms::kAutoRebuildRoofs) != 0) {
            const int answer = getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kAskDeleteShapingRoofs,
                                                        kButtonsYesNo);
            if (answer == kAnswerYes) {
                roofDefaults.setFlagWord(roofDefaults.getFlagWord() & ~roofParms::kAutoRebuildRoofs);
            } else {
                *kinds &= ~kDeleteRoofPlanes;
            }
        }
        if ((*kinds & (kDeleteRoofPlanes | kDeleteSecondRoofPlanes)) != 0) {
            const bool first = (*kinds & kDeleteRoofPlanes) != 0;
            const bool second = (*kinds & kDeleteSecondRoofPlanes) != 0;
            mDocument->forEachFloor([&](plan& floor) {
                SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
                for (int32_t i = 0; i < objects.size(); ++i) {
                    auto* plane = dynamic_cast<Roof*>(objects.getAt(i));
                    if (plane == nullptr || (plane->getRoofFlags() & Roof::kTrussBasePlane) != 0) {
                        continue;
                    }
                    const bool secondKind = (plane->getRoofFlags() & Roof::kCeilingPlane) != 0;
                    if (secondKind ? second : first) {
                        floor.invalidateObject(plane, kRedrawArea, true);
                        floor.getPicture().removeObject(plane, 0);
                        delete plane;
                    }
                }
            });
            for (int32_t i = 0; i < roofParms::kEdgeLengthCount; ++i) {
                roofDefaults.setEdgeLength(i, 0.0);
            }
            if (first) {
                roofDefaults.rebuildGeneratedData();
            }
            mDocument->BuildRoofFloorsCeilings(mDocument->getRebuildFlags(), false);
            if (view != nullptr && view->getBasePlanPtr() != nullptr) {
                view->getBasePlanPtr()->invalidateObject(nullptr, kRedrawWhole, true);
            }
            mDocument->rebuild3D();
        }
    }
    if ((*kinds & kDeleteGeneratedRoofSections) != 0) {
        wipeCadObjects([](const lobject& object) {
            const auto* section = dynamic_cast<const roofSec*>(&object);
            return section != nullptr && section->which() == 53 && section->isGenerated();
        });
    }
    if ((*kinds & kDeleteCadObjects) != 0) {
        // The outlines inside others are found before anything goes.
        std::vector<const lobject*> kept;
        SparsePtrArray<lobject*>& objects = mPicture->getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            const lobject* object = objects.getAt(i);
            if (object != nullptr && isClosedInsideAnother(*object, *mPicture)) {
                kept.push_back(object);
            }
        }
        wipeCadObjects([&kept](const lobject& object) {
            const int16_t kind = object.which();
            return !isTextInDeleteByKind(&object) && std::find(std::begin(kKeptCadKinds), std::end(kKeptCadKinds), kind) ==
                                           std::end(kKeptCadKinds) &&
                   std::find(kept.begin(), kept.end(), &object) == kept.end();
        });
    }
    if ((*kinds & kDeleteTerrain) != 0) {
        if (genPlanInfo* info = getGenInfo(); info != nullptr && info->getTerrain() != nullptr) {
            TerrainSpace::Terrain* terrain = info->getTerrain();
            invalidateObject(terrain, kRedrawArea, true);
            // The user deletes the terrain: its elevation data goes with it.
            terrain->releaseElevationData();
            info->setTerrain(nullptr);
            // The floor that owns the terrain may list it too.
            if (basePlan* owner = terrain->getBasePlanPtr()) {
                owner->removeObject(terrain);
                if (picture* frames = owner->getSheetPicture();
                    frames != nullptr && frames->getObjectList().indexOf(terrain) >= 0) {
                    frames->removeObject(terrain, 0);
                }
            }
            delete terrain;
        }
    }
    mDocument->noteChange();
    setLayerDisplayState(0);
    invalidateObject(nullptr, kRedrawWhole, true);
}
