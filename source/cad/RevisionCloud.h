#pragma once
// Revision clouds: a closed outline that the user edits, drawn as scallops
// of circular arcs laid along it. The arcs vary in length and bulge by a
// seeded sequence, so that a cloud looks the same every time it is rebuilt,
// read or copied to the same place.
#include <cstdint>
#include <memory>
#include <random>

#include "cad/polyLine.h"

class RevisionCloud : public polyLine {
public:
    static constexpr int16_t kType = 297;
    static constexpr int32_t kNameId = 6077;
    static constexpr uint32_t kMinArcs = 3;
    static constexpr uint32_t kMaxArcs = 1000;

    // How the number of arcs is chosen.
    enum ArcMode : int16_t { kAutomaticCount = 0, kFixedLength = 1, kFixedCount = 2 };

    RevisionCloud();
    // Every setting; the sequence starts again, the outline is built anew,
    // and a copy of the plan defaults' cloud takes its own seed.
    RevisionCloud(const RevisionCloud& other);
    RevisionCloud& operator=(const RevisionCloud&) = delete;
    ~RevisionCloud() override;

    VISITABLE_AS(RevisionCloud, polyLine)
    lobject* clone() const override { return new RevisionCloud(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return kNameId; }
    int32_t getTypeNameStringId2() const override { return kNameId; }
    // A cloud is a mark over the drawing, never shown filled.
    bool canFill(const edit&) const override { return false; }
    bool needsJoinPlan() const override { return false; }

    // The polyline's layout, then the arc settings and the seed.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    void afterRead(baseIOStream& stream) override;
    void update() override;
    int32_t update(int32_t flags) override;

    // Lays the arcs out along the base outline anew.
    void rebuild();
    // The arcs go to the other side of the outline.
    bool reverseDirection();
    // Inside a block the number of arcs stays as it is.
    void onMovedIntoBlock();

    void drawObject(drawingContext& context) override;
    using polyLine::drawSelected;
    // Laid out anew, then drawn as a selected polyline draws (its arcs).
    void drawSelected(drawingContext& context, edit& controller) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;

    // --- Finding and snapping --------------------------------------------------------
    // The arcs answer a search, unless the cloud is being edited, has no
    // arcs laid out yet or the search is of mode 1, 3 or 4: the base
    // outline answers those. A hit on the arcs names the base edge nearest
    // the search point, the edge an edit of the cloud works on.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // After a search the arcs answered, they are tried first, the base
    // outline when they are not hit.
    bool hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind) override;
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    // Whether the last search was answered by the arcs.
    bool wasHitOnOutline() const { return mHitOutline != 0; }

    // The generated outline of arcs (never null).
    const polyLine& getOutline() const { return *mOutline; }

    ArcMode getArcMode() const { return mArcMode; }
    void setArcMode(ArcMode mode) { mArcMode = mode; }
    uint32_t getNumArcs() const { return mNumArcs; }
    void setNumArcs(uint32_t count) { mNumArcs = count; }
    double getArcLength() const { return mArcLength; }
    void setArcLength(double length) { mArcLength = length; }
    double getLengthSpread() const { return mLengthSpread; }
    void setLengthSpread(double spread) { mLengthSpread = spread; }
    double getMinBulge() const { return mMinBulge; }
    double getMaxBulge() const { return mMaxBulge; }
    void setBulges(double smallest, double largest)
    {
        mMinBulge = smallest;
        mMaxBulge = largest;
    }
    bool isReversed() const { return mReversed != 0; }
    uint32_t getSeed() const { return mSeed; }
    void setSeed(uint32_t seed) { mSeed = seed; }

    // The prototype the plan defaults keep: a 20 by 20 square about the
    // origin on the layer, seed 1.
    static std::unique_ptr<RevisionCloud> makeDefaultRevisionCloud(LayerID layer);

private:
    void seedRandom();
    void computeArcCount(double perimeter);
    // A number of the sequence in [0, 1).
    double nextUniform();

    ArcMode mArcMode = kAutomaticCount;
    uint32_t mNumArcs = 15;
    double mArcLength;
    double mLengthSpread = 0.4;
    double mMinBulge = 0.3;
    double mMaxBulge = 0.5;
    uint8_t mReversed = 0;
    uint32_t mSeed = 0;
    std::mt19937 mRandom{5489u};
    std::unique_ptr<polyLine> mOutline;
    uint8_t mEditing = 0;
    uint8_t mHitOutline = 1;
};
