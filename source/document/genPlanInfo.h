#pragma once
// The per-plan defaults of a document: its display options and its plan
// materials.
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/rgbColor.h"
#include "model/PendingObject.h"

class matDesc;

// The arrowheads a new arrow line of the plan gets. A size of 0 stands for
// five unit lengths.
struct ArrowDefaults {
    int16_t kind = 11;
    int16_t size = 0;
    byLayerColor colour;
    int16_t styleValue = -1;
};

// The joist framing values of one floor, in plan units.
struct FramingDefaults {
    double floorJoistWidth = 0.0;
    double floorJoistDepth = 0.0;
    double floorJoistSpacing = 0.0;
    double ceilingJoistWidth = 0.0;
    double ceilingJoistDepth = 0.0;
    double ceilingJoistSpacing = 0.0;
};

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

    const ArrowDefaults& getArrowDefaults() const { return mArrowDefaults; }
    void setArrowDefaults(const ArrowDefaults& defaults) { mArrowDefaults = defaults; }
    // The framing values of a floor; floors without their own share one set.
    const FramingDefaults& getFramingDefaults(int32_t floor) const;
    void setFramingDefaults(int32_t floor, const FramingDefaults& values);

private:
    ArrowDefaults mArrowDefaults;
    FramingDefaults mSharedFraming;
    std::vector<FramingDefaults> mFraming;
    std::bitset<kDisplayOptionCount> gpiDisplayOptions;
    std::vector<std::shared_ptr<matDesc>> mMaterials;
};
