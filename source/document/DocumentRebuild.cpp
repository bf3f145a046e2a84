// The document-wide rebuild of derived objects: rooms, roofs, floor and
// ceiling platforms, fascia, gutters and deck framing, in one ordered pass
// that is timed step by step and never counts as a change.
#include <vector>

#include "shell/TovelView.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Timers.h"
#include "platform/AutomaticPlatforms.h"
#include "roof/RoofBuild.h"
#include "roof/roofParms.h"
#include "rooms/RoomCeilings.h"
#include "terrain/Terrain.h"

namespace {

// Option 37 of the defaults asks for every room ceiling to be repaired once.
constexpr int kDocumentRebuildOptionRepairRoomCeilings = 37;
constexpr int kNoAutomaticPlatforms = 272004824;

// Set while a rebuild after a change of floors runs.
bool gRebuildAfterFloorChange = false;

// Deck framing is owed while the decks are not built.
bool decksPending(const genPlanInfo* info)
{
    return info != nullptr && (info->getBuildFlags() & genPlanInfo::kDecksBuilt) == 0;
}

// The rebuild of what the document's state flags as stale; nothing when
// everything is valid.
void rebuildWhatIsFlagged(Document& document)
{
    if (document.roomsInvalid() || document.fasciaInvalid() || decksPending(document.getGenInfo())) {
        document.BuildRoofFloorsCeilings(document.getRebuildFlags(), true);
    }
}

} // namespace

bool Document::isChangingFloors()
{
    return gRebuildAfterFloorChange;
}

uint16_t Document::getRebuildFlags()
{
    genPlanInfo* info = getGenInfo();
    if (info == nullptr) {
        return 0;
    }
    const bool autoRoofs = hasRoofParms() && (getRoofParms().getFlagWord() & roofParms::kAutoRebuildRoofs) != 0;
    uint16_t flags = 0;
    if (roomsInvalid()) {
        flags |= kRebuildPlatforms;
    }
    if (fasciaInvalid() || decksPending(info)) {
        flags |= kRebuildFascia;
    }
    if (autoRoofs && roomsInvalid()) {
        flags |= kRebuildPlatforms | kRebuildRoofs | kRebuildFascia;
    }
    return flags;
}

int Document::BuildRoofFloorsCeilings(uint16_t flags, bool onlyIfNeeded)
{
    if (isLayout()) {
        return 0;
    }
    SelfLoggingDebugTimer timer("BuildRoofFloorsCeilings");
    const int32_t unsaved = getUnsavedChanges();
    genPlanInfo* info = getGenInfo();

    bool repairCeilings = false;
    if (info != nullptr && info->hasDisplayOption(kDocumentRebuildOptionRepairRoomCeilings)) {
        info->setDisplayOption(kDocumentRebuildOptionRepairRoomCeilings, false);
        repairCeilings = true;
    }
    const bool decksOwed = decksPending(info);
    const bool needed = roomsInvalid() || fasciaInvalid() || decksOwed;
    if (onlyIfNeeded && !needed && !repairCeilings) {
        return 0;
    }

    if (repairCeilings) {
        fixAllRoomCeilings(*this);
        timer.mark("room::fixAllRoomCeiling");
    }

    if ((flags & kRebuildRoofs) != 0) {
        std::vector<lobject*> roofObjects;
        collectRoofObjects(*this, roofObjects);
        // Every floor changes with its roofs (the count is put back below).
        noteChange();
        if ((flags & kRebuildPlatforms) != 0) {
            prepareRoofPlatforms();
        }
        buildRoofs(*this, static_cast<uint16_t>(flags & kRoofBuilderMask));
        if (info != nullptr) {
            info->clearFasciaValid();
        }
        finishRoofObjects(*this, roofObjects);
        timer.mark("makeAllRoofs");
    }

    if ((flags & kRebuildPlatforms) != 0) {
        timer.mark("Begin makeAllPlats");
        setRoomsValid();
        timer.mark("validateFloorsCeilings");
        makeAllPlats();
        timer.mark("makeAllPlats");
        timer.mark("updateAllSections");
        timer.mark("makeFootTopText");
        timer.mark("afterBFC");
        timer.mark("Finish makeAllPlats");
    }

    buildFasciaAndGutters();
    timer.mark("buildFascia");

    if (decksOwed) {
        autoFrameDecks();
        timer.mark("autoFrameDecks");
    }
    if ((flags & kRebuildPlatforms) != 0) {
        setRoomsValid();
    }
    invalidateViews();
    setUnsavedChanges(unsaved);
    return 0;
}

void Document::rebuildIfNeeded(TovelView* view)
{
    // An edit that changed walls, rooms or platforms changed what stands on
    // the terrain: the terrain hears of it once, as the edit is committed
    // (never on opening or saving, whose rebuilds change no building).
    const bool buildingsChanged = roomsInvalid();
    rebuildWhatIsFlagged(*this);
    if (buildingsChanged) {
        if (TerrainSpace::Terrain* terrain = getGenInfo() != nullptr ? getGenInfo()->getTerrain() : nullptr) {
            terrain->buildingsChanged();
        }
    }
    runFramingCommand();
    if (view != nullptr) {
        view->refresh();
    }
}

void Document::applyDefaults(TovelView* view)
{
    basePlan* shown = view != nullptr ? view->getBasePlanPtr() : nullptr;
    if (TerrainSpace::Terrain* terrain = shown != nullptr ? shown->getTerrain() : nullptr) {
        terrain->refresh();
    }
    // Only what the changed defaults flagged is rebuilt; the rebuild redraws
    // the views it changed.
    rebuildWhatIsFlagged(*this);
}

void Document::refreshFloors(TovelView* view, bool rebuild)
{
    if (rebuild) {
        gRebuildAfterFloorChange = true;
        if (genPlanInfo* info = getGenInfo()) {
            info->clearRoomsValid();
        }
        BuildRoofFloorsCeilings(getRebuildFlags(), false);
        gRebuildAfterFloorChange = false;
        fixAllRoomCeilings(*this);
    }
    checkViewFloors();
    if (view != nullptr) {
        view->refresh();
    }
}

void Document::rebuildRoomsAndPlatforms(bool reportNone, TovelView* view)
{
    if (view == nullptr || !view->is3DView()) {
        BuildRoofFloorsCeilings(getRebuildFlags(), false);
    }
    int32_t made = 0;
    for (int32_t floor = 0; floor + 1 < getFloorCount(); ++floor) {
        if (plan* floorPlan = getFloorPlan(floor)) {
            made += makeAutomaticPlatforms(*floorPlan);
        }
    }
    if (reportNone && made == 0) {
        getMessagingSystem().report("Document", __LINE__, kWarning, kNoAutomaticPlatforms, nullptr, {}, {made});
    }
}

void Document::runPendingRebuild(TovelView* view)
{
    if (isRebuildPending()) {
        rebuildRoomsAndPlatforms(false, view);
        setRebuildPending(false);
    }
}
