#pragma once
// Roof planes.
#include <cstdint>
#include <set>
#include <vector>

#include "cad/polyLine.h"
#include "model/PendingObject.h"
#include "model/SmartID.h"

class Line;
class Wall;
class edit;

class Roof : public PendingObject<Roof, "Roof", 50, 50, polyLineS> {
public:
    bool isSolid() const override { return true; }
    // The plane's faces of the face's kind and surface index; none for the
    // faces of kind 71, which stand alone.
    void collectRelatedFaces(const Face& face, std::set<Face*>& related) override;
    // A plane that only cuts a hole for a skylight.
    virtual bool isSkylightHole() const { return false; }
    // Whether the edit's selected curved edge can be made straight.
    virtual bool canStraightenSelectedEdge(edit&) const { return false; }
    // An edit takes the roof: it is to be rebuilt when the selection ends.
    void prepareSelection(edit&) { mRebuildAtSelectionEnd = true; }
    bool isRebuildAtSelectionEndDue() const { return mRebuildAtSelectionEnd; }

    // The roof's flag word; bit 25 tells that edges were put into its
    // outline since the roof was last generated.
    static constexpr uint32_t kEdgesChanged = 1u << 25;
    uint32_t getRoofFlags() const { return mRoofFlags; }
    void setRoofFlags(uint32_t flags) { mRoofFlags = flags; }
    bool haveEdgesChanged() const { return (mRoofFlags & kEdgesChanged) != 0; }
    void markEdgesChanged() { mRoofFlags |= kEdgesChanged; }
    // The height the plane stands at (model units); planes move with the
    // storeys under them.
    double getElevation() const override { return mElevation; }
    void setElevation(double elevation) override { mElevation = elevation; }

    // The plane's state word: bit 15 keeps it when roof planes are deleted
    // in bulk, bit 14 puts it among the planes deleted with the second roof
    // kind only.
    static constexpr uint32_t kStateKeptInBulkDelete = 1u << 15;
    static constexpr uint32_t kStateSecondRoofKind = 1u << 14;
    uint32_t getStateFlags() const { return mStateFlags; }
    void setStateFlags(uint32_t flags) { mStateFlags = flags; }

    // --- What the materials list reads --------------------------------------------
    // Planes flagged so stay out of the roof areas of the list.
    static constexpr uint32_t kNotCounted = 0x1;
    static constexpr uint32_t kNotCountedSecond = 0x4000;
    // The plane's pitch (radians from the horizontal).
    double getPitch() const { return mPitch; }
    void setPitch(double radians) { mPitch = radians; }
    // The lengths (base units) of the plane's edges of the two edge kinds the
    // list counts (ridges and hips, valleys).
    double getEdgeLength(int kind) const { return kind == 0 || kind == 1 ? mEdgeLengths[kind] : 0.0; }
    void setEdgeLength(int kind, double length)
    {
        if (kind == 0 || kind == 1) {
            mEdgeLengths[kind] = length;
        }
    }
    // The plane's covering material (part 0); 0x8000 for none of its own.
    int16_t getMaterialNumber(int32_t part) const override
    {
        return part == 0 ? mMaterialNumber : lobject::getMaterialNumber(part);
    }
    void setMaterialNumber(int32_t part, int16_t number) override
    {
        if (part == 0) {
            mMaterialNumber = number;
        } else {
            lobject::setMaterialNumber(part, number);
        }
    }
    // Whether the plane adds rows of its own to the list.
    bool isListed() const { return mListed; }
    void setListed(bool on) { mListed = on; }

    // --- The plane's surface --------------------------------------------------------
    // Flag bits that keep a plane from standing over walls and platforms.
    static constexpr uint32_t kNotAbove = 0x1 | (1u << 14) | (1u << 15);
    // The plane rises from its baseline (the outline's first edge), which
    // stands at the plane's elevation, at its pitch. The height of a surface
    // layer of the plane over a point (any surface index); the surface is
    // one sheet, so every layer answers the same.
    double getSurfaceHeightAt(const Location2& point, int32_t layer, int32_t surface) const;
    // The rise per unit run at the point; 0 for a flat plane.
    double getSlopeAt(const Location2& point, int32_t layer) const;
    // The direction along which the plane keeps its height: its baseline's;
    // (1, 0) without edges.
    Vector2 getLevelDirection() const;
    // From the distance start along the line (a line or an arc), where the
    // height of the surface layer next changes the way it runs: end, with
    // last set when no change comes before the line's end (end is then the
    // line's length). The plane is one sheet, so along a straight line its
    // height runs at one rate to the end; along an arc it bends all the way,
    // and is followed in sixteen equal steps of the arc's length.
    void findNextHeightChange(const Line& line, int32_t layer, double start, double& end, bool& last) const;

private:
    double mPitch = 0.0;
    double mEdgeLengths[2] = {0.0, 0.0};
    int16_t mMaterialNumber = static_cast<int16_t>(0x8000);
    bool mListed = false;
    uint32_t mRoofFlags = 0;
    uint32_t mStateFlags = 0;
    double mElevation = 0.0;
    bool mRebuildAtSelectionEnd = false;

public:
    // --- The walls whose heights the plane sets (RoofWalls.cpp) ---
    const std::vector<SmartIDPtr<Wall>>& getWalls() const { return mWalls; }
    void clearWalls() { mWalls.clear(); }
    // Adds the wall unless the list holds it already; answers whether it did.
    bool addWall(Wall* wall);
    // Whether a height segment of the wall other than its top comes from
    // this plane.
    bool setsHeightOf(const Wall& wall) const;

private:
    std::vector<SmartIDPtr<Wall>> mWalls;
};
