#pragma once
// Hills, valleys and raised or lowered regions: a closed spline outline with
// a signed height (the polyline's elevation) that adds a smooth bump to the
// ground inside it. A hill or valley reaches its full height at its centre;
// a region reaches it at a distance from the outline equal to the height and
// is level beyond.
#include "terrain/TerrainModifier.h"

namespace TerrainSpace {

class Hill : public TerrainModifier {
public:
    VISITABLE_AS(Hill, polyLineS2)

    // A hill read from a stream (its data follows).
    Hill() = default;
    // A new modifier of the commands: raised (positive default height) or
    // lowered, a region or a hill; the outline becomes a spline.
    Hill(bool raise, bool region);
    // A copy; with copyLoops each further loop becomes a hill of its own.
    Hill(const Hill& source, bool copyLoops);
    Hill& operator=(const Hill&) = delete;

    int16_t which() const override { return 260; }
    int16_t getRecordType() const override { return 260; }
    // "Hill", "Valley", "Raised Region" or "Lowered Region".
    int32_t getTypeNameStringId() const override;
    int32_t getTypeNameStringId2() const override { return 6260; }
    bool isWrittenAsRecord() const override { return isNotContained(); }
    lobject* clone() const override { return new Hill(*this, false); }
    Hill* copyWithLoops() const { return new Hill(*this, true); }
    // The hill dialog with its height page (defined beside it, so that the
    // terrain needs no window).
    int32_t openDialog(edit& controller) override;

    bool isRegion() const { return mRegion; }
    void setRegion(bool region) { mRegion = region; }
    double getHillHeight() const { return getElevation(); }
    void setHillHeight(double height) { setElevation(height); }

    // The height new hills start with (its magnitude), shared by all hills
    // while the program runs: two feet at start, then the magnitude of the
    // last height the user entered.
    static double getDefaultHeight();
    static void setDefaultHeight(double height);
    // The user's entry in the hill dialog: each hill takes the height, the
    // default height becomes its magnitude, and each hill marks its terrain.
    static void applyEnteredHeight(const std::vector<Hill*>& hills, double height);

    void modifyHeight(Location3& point) override;

    // The polyline data, then the region byte (files before 801 have none
    // and read as hill or valley).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // What follows the polyline part in a stream of the version.
    void readOwnPart(baseIOStream& stream, int32_t version);

private:
    bool mRegion = false;
};

} // namespace TerrainSpace
