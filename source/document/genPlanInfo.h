#pragma once
// The per-plan defaults of a document: its display options and its plan
// materials.
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/PendingObject.h"

class matDesc;

class genPlanInfo : public PendingObject<genPlanInfo, "genPlanInfo", 210> {
public:
    static constexpr int kDisplayOptionCount = 128;
    // Options the drawing contexts read: one-unit pens with the dash scale of
    // 300 dots per inch; referenced plans drawn in the plain raster mode;
    // referenced plans drawn with their fills.
    static constexpr int kOptionUnitPens = 81;
    static constexpr int kOptionReferencedPlainRaster = 86;
    static constexpr int kOptionReferencedFills = 87;

    explicit genPlanInfo(Document*) {}
    ~genPlanInfo() override;

    // Display option n; n of 128 or more throws std::out_of_range.
    bool hasDisplayOption(int n) const { return gpiDisplayOptions.test(static_cast<size_t>(n)); }
    void setDisplayOption(int n, bool on) { gpiDisplayOptions.set(static_cast<size_t>(n), on); }

    // The description of material number n; null for "no material" (any
    // number with bit 15 set) and beyond the list.
    matDesc* getMatDesc(int16_t n) const;
    // Appends a description and answers its number.
    int16_t addMatDesc(std::shared_ptr<matDesc> material);

private:
    std::bitset<kDisplayOptionCount> gpiDisplayOptions;
    std::vector<std::shared_ptr<matDesc>> mMaterials;
};
