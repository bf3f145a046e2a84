// The terrain in plan files: its stream in every layout, and its part of the
// document's after-read pass.
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "cad/picture.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "terrain/Interpolator.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainContour.h"
#include "terrain/TerrainModifier.h"
#include "terrain/TerrainObject.h"
#include "terrain/TerrainPolygon.h"
#include "terrain/TerrainSurface.h"

namespace TerrainSpace {

namespace {

// Padding of the oldest layouts.
constexpr size_t kOldTerrainPadding = 156;
constexpr size_t kOldTerrainTrailer[] = {4, 16, 1};
constexpr size_t kOldTerrainLastPadding = 4;
// Plain closed polylines of this kind in old files were terrain perimeters.
constexpr uint8_t kOldTerrainPerimeterKind = 2;
constexpr int16_t kPlainClosedPolylineType = 49;
constexpr int32_t kLastFileWithStrayPerimeters = 1410;
constexpr int kStrayPerimeterDemoted = 272032022;
// The stages a stored surface with triangles already answers for.
constexpr uint32_t kStagesOfAStoredSurface = 0x0F;

} // namespace

baseIOStream& Terrain::read(baseIOStream& stream)
{
    mReading = true;
    VIX_ASSERT(stream.getVersion() >= kVersionTerrainOldest);
    polyLineS2::read(stream);
    // Older files may hold another kind in the terrain's polyline record.
    setPolyType(kTerrainPolyType);
    readOwnPart(stream);
    return stream;
}

void Terrain::readOwnPart(baseIOStream& stream)
{
    mReading = true;
    const int32_t version = stream.getVersion();
    mSurface->clear();
    if (version >= kVersionTerrainSurface) {
        mSurface->read(stream);
    }
    if (version >= kVersionTerrainDirtyFlags) {
        uint32_t flags = 0;
        for (int byte = 0; byte < 4; ++byte) {
            flags |= uint32_t(stream.readUInt8()) << (8 * byte);
        }
        mStageFlags = flags;
    } else {
        mStageFlags = kAllDirty;
        if (mSurface->getTriangleTree().getCount() > 0) {
            mStageFlags &= ~kStagesOfAStoredSurface;
        }
    }
    if (version < kVersionTerrainSettingsLayout) {
        stream.skip(kOldTerrainPadding);
    }
    mProperties.read(stream);
    if (version < kVersionTerrainSkirtMaterial) {
        mProperties.skirtMaterial = int16_t(getMaterialNumber());
    }
    if (version < kVersionTerrainSettingsLayout) {
        for (const size_t padding : kOldTerrainTrailer) {
            stream.skip(padding);
        }
    }
    if (version < kVersionTerrainUnpadded) {
        stream.skip(kOldTerrainLastPadding);
    }
    if (version >= kVersionTerrainSurface) {
        getMasterInterpolator().read(stream);
        mContours->read(stream);
    }
    // The pads under the buildings; older files have none (the next rebuild
    // makes them when the settings ask for them).
    mModifiers->clear();
    if (version >= kVersionTerrainPads) {
        mModifiers->read(stream);
    }
}

baseIOStream& Terrain::write(baseIOStream& stream)
{
    polyLineS2::write(stream);
    mSurface->write(stream);
    for (int byte = 0; byte < 4; ++byte) {
        stream.writeUInt8(uint8_t(mStageFlags >> (8 * byte)));
    }
    mProperties.write(stream);
    getMasterInterpolator().write(stream);
    mContours->write(stream);
    mModifiers->write(stream);
    return stream;
}

void Terrain::afterDocumentRead(int32_t version)
{
    (void)version;
    // The modifiers of the plan and the stored pads apply again, as they
    // were when the terrain was stored; they are prepared by the next
    // rebuild of the surface.
    mModifiers->collect(true);
    mReading = false;
}

void Terrain::convertDocumentTerrain(Document& document, int32_t version)
{
    noteStep("Terrain::convertDocumentTerrain");
    genPlanInfo* info = document.getGenInfo();
    if (info != nullptr && info->getTerrain() == nullptr && anyAlive()) {
        // A terrain read with a floor becomes the document's terrain (the
        // first, should a damaged file hold more). The object's kind picks
        // the candidates: a cast of every object of a plan of many lines
        // would cost more than all the rest of this pass, and with no terrain
        // alive there is nothing to find.
        document.forEachFloor([info](plan& floor) {
            for (lobject* object : floor.getAnnotationList()) {
                if (info->getTerrain() != nullptr) {
                    return;
                }
                auto* found = object != nullptr && object->which() == kTerrainKind ? dynamic_cast<Terrain*>(object)
                                                                                   : nullptr;
                if (found != nullptr) {
                    info->setTerrain(found);
                    found->joinPlan(&floor);
                }
            }
        });
    }
    if (Terrain* terrain = info != nullptr ? info->getTerrain() : nullptr) {
        // Elevation data read before the terrain was known to its plan joins
        // it now, so that later edits of it mark the terrain out of date.
        if (basePlan* home = terrain->getBasePlanPtr()) {
            for (lobject* object : home->getAnnotationList()) {
                if (auto* data = dynamic_cast<TerrainObject*>(object)) {
                    data->linkToPlanTerrain(home);
                }
            }
        }
        terrain->afterDocumentRead(version);
        return;
    }
    if (version > kLastFileWithStrayPerimeters) {
        return;
    }
    auto demote = [](lobject* object) {
        auto* line = dynamic_cast<polyLineS2*>(object);
        if (line != nullptr && line->which() == kPlainClosedPolylineType &&
            line->getPolyType() == kOldTerrainPerimeterKind) {
            line->setPolyType(0);
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kStrayPerimeterDemoted);
        }
    };
    document.forEachFloor([&demote](plan& floor) {
        for (lobject* object : floor.getAnnotationList()) {
            demote(object);
        }
        SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            demote(objects.getAt(i));
        }
    });
}

} // namespace TerrainSpace
