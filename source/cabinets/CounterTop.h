#pragma once
// Custom countertops.
#include <cstdint>

#include "cad/ExtrusionPolyLine.h"
#include "model/PendingObject.h"

class CounterTop : public PendingObject<CounterTop, "CounterTop", 109, 109, ExtrusionPolyLine> {
public:
    // Fitting options: the elevation follows the cabinets below, and the
    // thickness does.
    static constexpr uint8_t kElevationFollowsCabinets = 0x1;
    static constexpr uint8_t kThicknessFollowsCabinets = 0x2;
    uint8_t getFitOptions() const { return mFitOptions; }
    void setFitOptions(uint8_t options) { mFitOptions = options; }
    // The slot in its floor's cabinets of the cabinet it sits on; -1 for none.
    int32_t getCabinetIndex() const { return mCabinetIndex; }
    void setCabinetIndex(int32_t index) { mCabinetIndex = index; }
    // A counter top inside another outline is not fitted on its own.
    bool isExcludedFromFitting() const { return isContained(); }

private:
    uint8_t mFitOptions = 0;
    int32_t mCabinetIndex = -1;
};
