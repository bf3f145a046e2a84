#pragma once
// The edge record of a roof plane: attached to every edge line of a plane,
// it keeps what the roof edge analysis and roof generation learn of the edge.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location3.h"
#include "model/SmartID.h"
#include "model/utility.h"

class Line;
class Roof;
class curveRoofEdge;
class polyLine;
class Vector2;
class pvector;
class Location2;

class roofEd final : public utility {
public:
    static constexpr const char* kClassName = "roofEd";
    static constexpr int16_t kRecordType = 262;
    // Joined-plane codes: not yet looked at, joined to another edge of the
    // plane's own loops; 0 and more the list index of the joining plane.
    static constexpr int32_t kUntouched = -20;
    static constexpr int32_t kJoinedOwnLoop = -10;
    // A cut value that cuts nothing.
    static constexpr double kNoCut = 10000.0;
    // One curved edge a roof layer kind.
    static constexpr size_t kCurvedSlots = 4;

    // The flag bytes in stored order: free, level, joined, counted,
    // wall-junction, start-cap, end-cap, partial-join, a further flag,
    // start-corner, end-corner; then the wall-split and no-edge-face flags.
    enum Flag : size_t {
        kFree,
        kLevel,
        kJoined,
        kCounted,
        kWallJunction,
        kStartCap,
        kEndCap,
        kPartialJoin,
        kFurther,
        kStartCorner,
        kEndCorner,
        kWallSplit,
        kNoEdgeFace,
        kFlagCount
    };

    roofEd() = default;
    // Every stored field; the curved edges are copied deep, each naming the
    // new record; the scratch pointer starts empty.
    roofEd(const roofEd& other);
    // Every field and the scratch pointer; the target lets go of its curved
    // edges and takes none.
    roofEd& operator=(const roofEd& other);
    // A record its edge still holds is reported; the curved edges forget it.
    ~roofEd() override;

    VISITABLE_AS(roofEd, utility)
    int16_t which() const override { return 0; }
    int16_t getRecordType() const override { return kRecordType; }
    int16_t getUtilityType() const override { return kRoofEdge; }
    // The record as a roof edge record, or null: told by its type code, as
    // no class derives from this one (cheaper than a cast search where
    // records are looked up by the thousand).
    static roofEd* of(utility* record)
    {
        return record != nullptr && record->getUtilityType() == kRoofEdge ? static_cast<roofEd*>(record) : nullptr;
    }
    lobject* clone() const override { return new roofEd(*this); }
    void copyFrom(const utility& record) override;
    void releaseIdentity() override;
    void setDocument(managedDocument& document) override;

    // The newest layout on write; every layout from the first curved roofs
    // on read. A curved slot holding another class stays empty.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // A new edge line along the segment holding a new record.
    static Line* makeEdgeLine(const pvector& segment);
    // A new edge line from the start along the unit direction for the
    // length, holding a new record, appended as the outline's last edge;
    // null, with nothing made, when the outline does not take it.
    static Line* appendEdgeLine(polyLine& outline, const Location2& start, const Vector2& direction, double length);
    // Every edge line of the plane (its holes left to themselves) without a
    // record gets a new one.
    static void attachMissingRecords(Roof& plane);

    int32_t getJoinedPlane() const { return mJoinedPlane; }
    void setJoinedPlane(int32_t code) { mJoinedPlane = code; }
    uint8_t getFlag(Flag flag) const { return flag < kFlagCount ? mFlags[flag] : uint8_t(0); }
    void setFlag(Flag flag, uint8_t value)
    {
        if (flag < kFlagCount) {
            mFlags[flag] = value;
        }
    }
    double getLowerOffset() const { return mLowerOffset; }
    void setLowerOffset(double offset) { mLowerOffset = offset; }
    // end 0 the start, any other the end.
    double getCut(int end) const { return end == 0 ? mStartCut : mEndCut; }
    void setCut(int end, double value) { (end == 0 ? mStartCut : mEndCut) = value; }
    // Lines of other objects that lie along this edge.
    std::vector<SmartIDPtr<ManagedObject>>& getAlongLines() { return mAlongLines; }
    const std::vector<SmartIDPtr<ManagedObject>>& getAlongLines() const { return mAlongLines; }
    // Appends the references of the list whose objects the list along the
    // edge does not hold yet.
    void addAlongLines(const std::vector<SmartIDPtr<ManagedObject>>& lines);
    // Takes every reference to the line out of the list along the edge,
    // the others keeping their order.
    void removeAlongLine(const Line& line);
    const Location3& getPoint() const { return mPoint; }
    void setPoint(const Location3& point) { mPoint = point; }
    // Transient working data of a pass; never stored.
    void* getScratch() const { return mScratch; }
    void setScratch(void* scratch) { mScratch = scratch; }
    // The curved edge of a slot (null for none or a slot out of range).
    curveRoofEdge* getCurvedEdge(size_t slot) const { return slot < kCurvedSlots ? mCurvedEdges[slot].get() : nullptr; }
    // Takes the curved edge into the slot (naming this record as its own);
    // the one there before lets go.
    void setCurvedEdge(size_t slot, std::shared_ptr<curveRoofEdge> curve);
    void clearCurvedEdge(size_t slot);
    // The edges meeting this one at its start (0) and end (1), each with a
    // count; the stored form keeps the references.
    Line* getEndLink(int end) const { return mEndLinks[end == 0 ? 0 : 1].edge; }
    int32_t getEndLinkCount(int end) const { return mEndLinks[end == 0 ? 0 : 1].count; }
    void setEndLink(int end, Line* edge, int32_t count);
    const SmartIDPtr<ManagedObject>& getEndLine(int end) const { return mEndLinks[end == 0 ? 0 : 1].line; }

private:
    struct EndLink {
        Line* edge = nullptr;
        int32_t count = 0;
        SmartIDPtr<ManagedObject> line;
    };
    void copyStoredFields(const roofEd& other);

    int32_t mJoinedPlane = kUntouched;
    void* mScratch = nullptr;
    std::array<uint8_t, kFlagCount> mFlags{};
    double mLowerOffset = 0.0;
    double mStartCut = kNoCut;
    double mEndCut = kNoCut;
    std::vector<SmartIDPtr<ManagedObject>> mAlongLines;
    std::array<EndLink, 2> mEndLinks{};
    std::array<std::shared_ptr<curveRoofEdge>, kCurvedSlots> mCurvedEdges{};
    Location3 mPoint;
};
