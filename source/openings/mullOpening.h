#pragma once
// Mulled units of several openings: a window that owns the windows, doors
// and further units it is made of, set side by side along its wall or
// stacked one above the other.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/TypedObject.h"
#include "openings/nwindow.h"

class mullOpening : public TypedObject<mullOpening, "mullOpening", 55, 55, nwindow> {
public:
    // Mulled units take 3 nominal inches for unset casings and lintels.
    bool hasUnitTrimDefaults() const override { return true; }
    // The most parts a unit holds.
    static constexpr int32_t kMostParts = 20;
    // An edge height that is not set.
    static constexpr int32_t kEdgeNotSet = 2147483647;

    explicit mullOpening(Document* document);
    // The window part of the other unit, and a clone of each of its parts,
    // a member of this unit (a part of a class that cannot copy itself is
    // not taken along). Nothing is shared with the other unit.
    mullOpening(const mullOpening& other);
    mullOpening& operator=(const mullOpening&) = delete;
    // Deletes its parts.
    ~mullOpening() override;
    lobject* clone() const override { return new mullOpening(*this); }
    int32_t getTypeNameStringId() const override { return 6055; }
    int32_t getTypeNameStringId2() const override { return 6055; }

    // The openings the unit is made of, in order along the wall (or from the
    // bottom of a stack); owned. The wall's list holds the unit, not them.
    std::vector<opening*> getParts() const;
    // The number of parts, and the entry at an index (null past them or for
    // an empty entry).
    int32_t getNopens() const { return mNopens; }
    opening* getPart(int32_t index) const
    {
        return index >= 0 && index < mNopens ? mOpenA[static_cast<size_t>(index)] : nullptr;
    }
    // The entry at an index below kMostParts; an index beyond reports
    // "element < mOpenA.size()" and answers null.
    opening* getOpening(int32_t index) const;
    // Takes the opening as the unit's last part: it becomes a member of the
    // unit, in the unit's wall. Null (and the part deleted) for no part or
    // when the unit holds kMostParts already.
    opening* addPart(std::unique_ptr<opening> part);
    // A unit lists the doors and windows it is made of, each in its own
    // row (a unit within the unit lists its own members).
    void addSymbolMaterials(matList& list) override;
    // Takes the part out of the unit (owned by the caller) and leaves its
    // entry empty, as a member lost in an edit does; the count stays.
    std::unique_ptr<opening> releasePart(int32_t index);
    // The parts in the other order (the wall turned end for end).
    void reverseParts();

    // The layout word: bit 0 the members are stacked from the bottom (else
    // side by side in order along the wall), bit 1 the unit's top is level,
    // bit 2 its bottom is flat, bit 6 it holds a door.
    static constexpr uint32_t kStacked = 0x1;
    static constexpr uint32_t kFlatHead = 0x2;
    static constexpr uint32_t kFlatBottom = 0x4;
    static constexpr uint32_t kHoldsDoor = 0x40;
    uint32_t getUnitFlags() const { return mLayoutFlags; }
    void setUnitFlags(uint32_t flags) { mLayoutFlags = flags; }
    bool isStacked() const { return (mLayoutFlags & kStacked) != 0; }
    bool hasFlatHead() const override { return (mLayoutFlags & kFlatHead) != 0; }
    bool hasFlatBottom() const override { return (mLayoutFlags & kFlatBottom) != 0; }
    // The unit's option bits: it shows one label for the whole unit (and is
    // edited as one opening), it cuts one hole, its label stands on the
    // layer of door labels.
    static constexpr uint32_t kOneLabelFlag = 0x8000000;
    static constexpr uint32_t kOneHoleFlag = 0x10000000;
    static constexpr uint32_t kDoorLabelLayerFlag = 0x40000000;
    bool isSingleUnit() const { return (getStateFlags() & kOneLabelFlag) != 0; }
    void setSingleUnit(bool on) { setStateFlags(kOneLabelFlag, on); }

    // Stored sizes: an auxiliary size, the top and bottom edges at the two
    // jambs above the unit's bottom (fine units and lengths), the mullion
    // offsets of the two wall faces and two materials.
    int16_t getAuxSize() const { return mAuxSize; }
    void setAuxSize(int16_t size) { mAuxSize = size; }
    int32_t getTopEdge(int jamb) const { return mTopEdge.at(static_cast<size_t>(jamb)); }
    int32_t getBottomEdge(int jamb) const { return mBottomEdge.at(static_cast<size_t>(jamb)); }
    void setTopEdge(int jamb, int32_t height) { mTopEdge.at(static_cast<size_t>(jamb)) = height; }
    void setBottomEdge(int jamb, int32_t height) { mBottomEdge.at(static_cast<size_t>(jamb)) = height; }
    double getTopEdgeLength(int jamb) const { return mTopEdgeLength.at(static_cast<size_t>(jamb)); }
    double getBottomEdgeLength(int jamb) const { return mBottomEdgeLength.at(static_cast<size_t>(jamb)); }
    int16_t getMullionSize(int face) const { return mMullionSizes.at(static_cast<size_t>(face)); }
    void setMullionSize(int face, int16_t size) { mMullionSizes.at(static_cast<size_t>(face)) = size; }
    int16_t getDoorMaterial() const { return mDoorMaterial; }
    void setDoorMaterial(int16_t material) { mDoorMaterial = material; }
    int16_t getAuxMaterial() const { return mAuxMaterial; }
    void setAuxMaterial(int16_t material) { mAuxMaterial = material; }

    // The record: the window part, then the layout word, the count, the
    // sizes and materials and each member as a tagged object. The count
    // written is the number of members written; a count read beyond
    // kMostParts or beyond what the record can hold is refused.
    baseIOStream& read(baseIOStream& stream) override;
    // Record files before 900 keep the members in the records after the
    // unit's own (units, doors and windows): they join the unit in order.
    // A record of another kind ends them, left for the next reader.
    void convertAfterRead(pictIO& file) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The same unit, or one of the same layout (row or stack) and door
    // material that holds as many openings, each the same as this unit's
    // at its place.
    bool isSameAs(const lobject* other) const override;

    // The parts take the wall first, then the unit.
    void setWall(Wall* wall) override;
    // Every opening of the unit moves along the wall with it.
    void moveAlongWall(double distance) override;
    // Every opening of the unit moves up or down by the change of the top,
    // top and bottom alike; a new bottom keeps the unit's height.
    void setTop(int32_t top);
    void setBottom(int32_t bottom);
    // The unit's side and each part's.
    void setExteriorSide(int16_t side) override;
    // The unit's option bits and each member's.
    void setFlag(uint32_t mask, bool on);
    // Mirrored in its wall: the members of a unit side by side come in the
    // other order, each at the place mirrored about the unit's middle, with
    // its side flags (bits 0 and 1, 2 and 3) exchanged. Nothing without a
    // wall.
    void mirrorSides();
    // The window's conversion, the unit's sizes and every member's.
    void convertUnits(bool toMetric) override;
    // The edges and heights taken again from the members after a change
    // (inner units first): the top and bottom edges at each jamb from the
    // first and last (or top and lowest) member, the top the highest member
    // top and the bottom the lowest member bottom.
    void updateEdges();
    // The level-top bit taken again from the members: a stack's follows
    // its top member's head; a row's is set when every member has a level
    // head at the top of the one before it. Then the same for the units
    // that hold this one. Answers whether any unit's bit changed.
    bool refreshFlatTop();

    // The unit's own members in order (an inner unit names its own): they
    // go wherever the unit goes.
    void collectMembers(std::vector<lobject*>& members) override;
    // A unit flagged so labels itself on the layer of door labels.
    LayerID getLabelLayer() const override;

    // The unit's own extent and that of every opening it holds, so that
    // what the members draw beyond the unit's box (a door's swing, the
    // trim of a wider unit inside it) lies within the unit's bounds.
    void addToBounds(TovelView* view, BoundingBox& box) const override;

    // In plan every window and door of the unit draws itself (of a stack
    // the lowest only), its own label left out.
    void drawObject(drawingContext& context) override;
    // In 3D every window and door of the unit builds its own body, and a
    // mullion stands between each pair of neighbours.
    void buildKindFaces(plan3D& model) override;

    // The openings that cut their own holes in the wall for the unit: the
    // unit itself when it has an arch of its own, else each window and door
    // of it in order, so that members of different heights leave the wall
    // standing above and below the shorter ones. With oneHoleWhenFlagged a
    // unit (this or one inside it) that is set to cut one hole is taken
    // whole.
    std::vector<const opening*> getHoleOpenings(bool oneHoleWhenFlagged) const;
    // A rough opening the wall framing leaves for the unit: an opening that
    // cuts its own hole (see getHoleOpenings), or neighbours that meet
    // across a mullion and match on that side (a row's of the same bottom
    // and top under level heads, a stack's of the same width) joined into
    // one. Its box runs along the wall from the wall's start, its heights
    // above the unit's floor, in model units. Where it meets a neighbour of
    // another size (at its low or its high end along the wall, at its head
    // or at its bottom) it ends at the middle of the mullion between them,
    // meetAt giving that place along the wall or height.
    struct FramedHole {
        static constexpr size_t kLowEnd = 0;
        static constexpr size_t kHighEnd = 1;
        static constexpr size_t kHead = 2;
        static constexpr size_t kBottom = 3;
        std::vector<const opening*> openings;
        double left = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        double top = 0.0;
        std::array<bool, 4> meets{};
        std::array<double, 4> meetAt{};
        // The width along the wall, to the mullions' middles where it meets.
        double framedWidth() const
        {
            return (meets[kHighEnd] ? meetAt[kHighEnd] : right) - (meets[kLowEnd] ? meetAt[kLowEnd] : left);
        }
    };
    // The unit's rough openings in the order of its holes; none for a unit
    // set to cut one hole or with an arch of its own, which is framed round
    // its box.
    std::vector<FramedHole> getFramedHoles() const;
    // The wall framing leaves the unit's rough openings (getFramedHoles),
    // each framed as a lone opening of its size is, with no trimmers, header
    // or sill where it meets another, so that the wall is framed above and
    // below a shorter one.
    int16_t addFramingOutline(std::vector<OpeningOutlineRecord>& records, int16_t side, double lineOffset,
                              double lineRadius, int16_t levelCode, const FramingOutlineOptions& options,
                              const double* roomLimits) override;
    // The wall cut between two neighbouring openings of a unit, where the
    // mullion stands: along the wall from the wall's start and heights, in
    // model units.
    struct MullionHole {
        double left = 0.0;
        double right = 0.0;
        double bottom = 0.0;
        double top = 0.0;
    };
    // One hole between each pair of neighbours of the unit and of each unit
    // inside it that cuts holes member by member: in a row between the
    // facing jambs over the heights both share, in a stack between the
    // lower one's top and the upper one's bottom across the width both
    // share. A row's gap narrower than kNarrowestMullion is none, and
    // neighbouring holes of a row whose tops (or bottoms) lie within
    // kMullionAlignmentInches nominal inches of each other take the lower
    // top (the higher bottom), so that the mullions of a row line up.
    static constexpr double kNarrowestMullion = 0.01;
    static constexpr double kMullionAlignmentInches = 3.0;
    void buildMullionHoles(std::vector<MullionHole>& holes, bool oneHoleWhenFlagged) const;
    // The area of the wall the unit cuts away: its holes' and its mullions'
    // (as buildMullionHoles and getHoleOpenings give them), each hole no
    // wider than the wall's length given.
    double getCutArea(double wallLength) const;

    // Adds the face areas of the unit's doors to doors and of its windows to
    // windows, those of units inside it included; other parts add nothing.
    // A missing part throws.
    void sumOpeningAreas(double& doors, double& windows) const;

private:
    // The level-top bit of this unit alone; whether it changed.
    bool updateOwnFlatTop();
    // The holes between this unit's own neighbours.
    void addOwnMullionHoles(std::vector<MullionHole>& holes) const;
    // The holes of this unit and of every unit inside it but those holding
    // a bit of stop.
    void collectMullions(std::vector<MullionHole>& holes, uint32_t stop) const;
    // A box for each mullion of the unit (and of the units inside it),
    // filling the wall's hole between neighbours from face to face, each
    // face's mullion offset in.
    void buildMullions3D(plan3D& model, int16_t wallIndex);
    // Every opening of the unit, the unit itself first (for moves that take
    // them all alike).
    std::vector<opening*> everyOpening();

    uint32_t mLayoutFlags = 0;
    int16_t mNopens = 0;
    // The members counted by an old record, which follow it in records of
    // their own; 0 once they are read.
    int16_t mLegacyMemberCount = 0;
    std::array<opening*, kMostParts> mOpenA{};
    int16_t mAuxSize = 0;
    std::array<int32_t, 2> mTopEdge{};
    std::array<int32_t, 2> mBottomEdge{};
    std::array<double, 2> mTopEdgeLength{};
    std::array<double, 2> mBottomEdgeLength{};
    std::array<int16_t, 2> mMullionSizes{};
    int16_t mDoorMaterial = kMaterialFromDefault;
    int16_t mAuxMaterial = kMaterialFromDefault;
};
