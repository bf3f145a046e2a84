#pragma once
// Custom countertops.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"

#include "cad/ExtrusionPolyLine.h"
#include "model/SmartID.h"

class picture;

// A closed outline in the plan, extruded down from its top elevation by its
// thickness, that lies on base cabinets. Its holes (sink cut-outs) are
// countertops too, chained to it as its contained loops. The outline, the
// heights, the fitting options (the height default bits), the cabinet link
// (the first kind value) and the material all live in the polyline's record.
class CounterTop : public ExtrusionPolyLine {
public:
    static constexpr int16_t kType = 109;
    static constexpr uint8_t kCounterTopKind = 1;
    // Set in the polyline's flag word by every write; a record without it
    // comes from a version that could store the same hole twice.
    static constexpr uint16_t kWrittenWithoutDuplicates = 0x0080;

    // A closed countertop without edges, following the cabinets' heights,
    // linked to no cabinet.
    CounterTop();
    // A countertop of the polyline's outline and settings; with copyHoles
    // the loops of an outer polyline come along, each a countertop.
    CounterTop(const polyLineS2& src, bool copyHoles);
    // A copy belongs to no cabinet until the plan links it again.
    CounterTop(const CounterTop& other);
    CounterTop& operator=(const CounterTop&) = delete;
    ~CounterTop() override;

    VISITABLE_AS(CounterTop, ExtrusionPolyLine)

    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }

    // The molding polyline's record with the no-duplicates mark; nothing
    // more of its own.
    baseIOStream& write(baseIOStream& stream) override;
    // The molding polyline's record, then: a hole with an impossible
    // elevation takes the usual counter heights, and an older record loses
    // its duplicate holes.
    baseIOStream& read(baseIOStream& stream) override;
    // Of every later hole that has the same edges as an earlier one, the
    // later is deleted.
    void removeDuplicateHoles();
    // Files before countertops had their own record kept them as polylines
    // of the countertop kind: each becomes a countertop in its place.
    static void convertOldCountertops(picture& pict, int32_t version);

    // --- Merged parts --------------------------------------------------------------
    // Countertops merged into this one: they take its heights and fitting
    // options and die with it, or when the plan fits its countertops again.
    bool isMergedPart() const { return mIsMergedPart; }
    void setMergedPart(bool merged) { mIsMergedPart = merged; }
    // Takes the part over (it stays an object of its own plan list).
    void addMergedPart(CounterTop* part);
    size_t countMergedParts() const { return mMergedParts.size(); }
    // Deletes every merged part still alive.
    void deleteMergedParts();
    // Unlinks from its cabinet and forgets the parts merged into it.
    void unlink();

    // --- Materials -----------------------------------------------------------------
    // Material part 0 is the countertop's own; the others are the moldings'
    // parts, one lower.
    int32_t numMaterialParts() const override;
    using polyLineS2::getMaterialNumber;
    using polyLineS2::setMaterialNumber;
    int16_t getMaterialNumber(int32_t part) const override;
    void setMaterialNumber(int32_t part, int16_t number) override;
    // Material part 0 left unset takes the countertop material of its
    // floor's default base cabinet, else the floor's default countertop
    // material; outside a floor plan it stays unset.
    int16_t getDefaultMaterialNumber(int32_t part) const override;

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
    uint8_t getFitOptions() const { return uint8_t(getDefaultBits() & kFitOptionBits); }
    void setFitOptions(uint8_t options)
    {
        setDefaultBits(uint8_t((getDefaultBits() & ~kFitOptionBits) | (options & kFitOptionBits)));
    }
    // The sequence number of the cabinet it sits on; -1 for none.
    int32_t getCabinetIndex() const { return getTypeValue(1); }
    void setCabinetIndex(int32_t index) { setTypeValue(1, index); }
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
    static constexpr uint8_t kFitOptionBits = kElevationFollowsCabinets | kThicknessFollowsCabinets;
    // Kind, no cabinet, hidden molding outlines and closed: every way of
    // making a countertop ends here.
    void makeCountertop();
    void copyHolesAsCountertops(const polyLineS& src);

    bool mIsMergedPart = false;
    std::vector<SmartIDPtr<CounterTop>> mMergedParts;
    bool mCutOut = false;
    std::vector<uint8_t> mEdgeFlags;
};
