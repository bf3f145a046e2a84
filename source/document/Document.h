#pragma once
// An open plan or layout file: what the layer code asks of it so far, the
// names of its preset layer sets and its part as a layer owner. Its objects
// have identities in its id table (the managedDocument base).
#include <string>

#include "document/RelativeReferenceRegistry.h"
#include "model/LayerOwner.h"
#include "model/layerSetPreset.h"
#include "model/managedDocument.h"

class lobject;

class Document : public managedDocument, public LayerOwner {
public:
    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() override = default;

    // The default names of the preset layer sets 1 to 10.
    layerSetDefaults& getLayerSetDefaults() { return mLayerSetDefaults; }
    const layerSetDefaults& getLayerSetDefaults() const { return mLayerSetDefaults; }
    // The document's name for a preset kind.
    std::string getLayerSetPresetName(int kind) const { return mLayerSetDefaults.getName(kind); }

    // True for layout documents: their layer ids are never renumbered and
    // their layer sets get the layout upgrades.
    bool isLayout() const { return mLayout; }
    void setLayout(bool layout) { mLayout = layout; }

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
    bool mOldLayerRecordsPending = false;
};
