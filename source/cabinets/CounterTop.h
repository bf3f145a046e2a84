#pragma once
// Custom countertops.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"

#include "cad/ExtrusionPolyLine.h"
#include "model/PendingObject.h"

class CounterTop : public PendingObject<CounterTop, "CounterTop", 109, 109, ExtrusionPolyLine> {
public:
    CounterTop() = default;
    // A copy belongs to no cabinet until the plan links it again.
    CounterTop(const CounterTop& other);
    CounterTop& operator=(const CounterTop&) = delete;

    // Copies are countertops: a copy takes the outline with its holes, each
    // hole a countertop too, and belongs to no cabinet.
    lobject* clone() const override;
    polyLine* cloneEmpty() const override;
    polyLineS* copyAsLoop() const override;
    // "Custom countertop (polyline)", or "Hole in custom countertop
    // polyline" for a hole.
    int32_t getTypeNameStringId() const override;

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

    // --- Cut-outs of sinks and cooktops ------------------------------------------
    // The fitting cuts the outlines of the cabinets that ask for it into the
    // counter tops over them: each becomes a hole of the counter top, made
    // anew at every fitting and therefore never written.
    void addCutOut(const std::vector<Location2>& outline);
    // Deletes the holes the fitting made; the user's own holes stay.
    void clearCutOuts();
    bool isCutOut() const { return mCutOut; }
    bool skipWhenWritten() const override { return mCutOut; }

    // --- Edges -------------------------------------------------------------------
    // Flags of an edge by its slot: a backsplash runs along it, or it has no
    // finished edge (a side against a wall or another top).
    static constexpr uint8_t kBacksplashEdge = 0x08;
    static constexpr uint8_t kUnfinishedEdge = 0x10;
    uint8_t getEdgeFlags(int32_t edge) const
    {
        return edge >= 0 && static_cast<size_t>(edge) < mEdgeFlags.size() ? mEdgeFlags[size_t(edge)] : 0;
    }
    void setEdgeFlags(int32_t edge, uint8_t flags);

    // Counts the top's surface, its edge and its backsplash.
    void addMaterialListItems(matList& list) override;

private:
    uint8_t mFitOptions = 0;
    int32_t mCabinetIndex = -1;
    bool mCutOut = false;
    std::vector<uint8_t> mEdgeFlags;
};
