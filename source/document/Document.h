#pragma once
// An open plan or layout file: what the layer code asks of it so far, the
// names of its preset layer sets and its part as a layer owner. Its objects
// have identities in its id table (the managedDocument base).
#include <memory>
#include <string>
#include <vector>

#include "document/RelativeReferenceRegistry.h"
#include "model/LayerOwner.h"
#include "model/layerSetPreset.h"
#include "model/managedDocument.h"

class genPlanInfo;
class lobject;
class plan;
class roofParms;

class Document : public managedDocument, public LayerOwner {
public:
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() override;

    // --- Floors -------------------------------------------------------------
    // Floor 0 is the foundation, 1 the first floor; the last may be the attic.
    int32_t getFloorCount() const { return static_cast<int32_t>(mFloors.size()); }
    // The plan of a floor; null when the number is out of range or the slot
    // is empty.
    plan* getFloorPlan(int32_t floor) const;
    // Stores a floor (the document owns it) or empties the slot; the list
    // grows as needed, and every floor learns its number.
    void setFloorPlan(int32_t floor, std::unique_ptr<plan> floorPlan);
    // The short label of a floor: "Foundation", "Attic" (when asked to check
    // for it) or the number with its ordinal suffix ("1st", "22nd").
    void getFloorLabel(std::string& label, int32_t floor, bool checkAttic) const;
    // The label, and " Floor" after a numbered one ("2nd Floor").
    void getFloorName(std::string& name, int32_t floor, bool checkAttic) const;

    // The document's roof settings; made on first use.
    roofParms& getRoofParms();

    // The rooms (and the fascia) are detected again at the next rebuild.
    void invalidateRooms() { ++mRoomInvalidations; }
    void invalidateFascia() { ++mFasciaInvalidations; }
    int32_t getRoomInvalidations() const { return mRoomInvalidations; }
    int32_t getFasciaInvalidations() const { return mFasciaInvalidations; }

    // The per-plan defaults; null until set.
    genPlanInfo* getGenInfo() const { return mGenInfo.get(); }
    void setGenInfo(std::unique_ptr<genPlanInfo> info);

    // The default names of the preset layer sets 1 to 10.
    layerSetDefaults& getLayerSetDefaults() { return mLayerSetDefaults; }
    const layerSetDefaults& getLayerSetDefaults() const { return mLayerSetDefaults; }
    // The document's name for a preset kind.
    std::string getLayerSetPresetName(int kind) const { return mLayerSetDefaults.getName(kind); }

    // True for layout documents: their layer ids are never renumbered and
    // their layer sets get the layout upgrades.
    bool isLayout() const { return mLayout; }
    void setLayout(bool layout) { mLayout = layout; }

    // Set while the document writes or reads an undo snapshot: objects then
    // move without marker and length.
    bool isWritingUndo() const { return mWritingUndo; }
    void setWritingUndo(bool writing) { mWritingUndo = writing; }

    // Set while the layer table records of an old record file are still to
    // come; the first record of twenty named layers clears it.
    bool areOldLayerRecordsPending() const { return mOldLayerRecordsPending; }
    void setOldLayerRecordsPending(bool pending) { mOldLayerRecordsPending = pending; }

    // The object that holds the document's layer groups; without one the
    // document answers with the static default main group.
    LayerOwner* getPlanHolder() const { return mPlanHolder; }
    void setPlanHolder(LayerOwner* holder) { mPlanHolder = holder; }

    // Which objects hold relative references to which targets.
    RelativeReferenceRegistry& getRelativeReferences() { return mRelativeReferences; }
    const RelativeReferenceRegistry& getRelativeReferences() const { return mRelativeReferences; }
    // After the object changed: every holder of a reference to it resolves
    // its references again. Answers how many holders changed.
    int updateRelativeReferences(lobject& changed);

    const MainLayerGroup& getMainLayerGroupConst() const override;
    MainLayerGroup& getMainLayerGroup() override;
    const layerGroup& getLayerGroupConst() const override;
    layerGroup& getLayerGroup() override;
    // "Plan View".
    const std::string& getOwnerName() const override;

private:
    layerSetDefaults mLayerSetDefaults;
    RelativeReferenceRegistry mRelativeReferences;
    LayerOwner* mPlanHolder = nullptr;
    bool mLayout = false;
    bool mWritingUndo = false;
    bool mOldLayerRecordsPending = false;
    int32_t mRoomInvalidations = 0;
    int32_t mFasciaInvalidations = 0;
    std::unique_ptr<genPlanInfo> mGenInfo;
    std::unique_ptr<roofParms> mRoofParms;
    std::vector<std::unique_ptr<plan>> mFloors;
};
