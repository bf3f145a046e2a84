#pragma once
// Architectural blocks: a group of plan objects kept, moved, stored,
// scheduled and exploded as one. The block is a cabinet whose box encloses
// its members; the members keep their own data and live inside the block
// instead of in the plan's lists.
#include <functional>
#include <set>
#include <vector>

#include "cabinets/cabinet.h"

class ArchitecturalBlock : public cabinet {
public:
    VISITABLE_AS(ArchitecturalBlock, cabinet)

    // The cabinet kind of blocks.
    static constexpr uint8_t kBlockKind = 6;
    // How a single-object block takes part in schedules: not at all, as a
    // cabinet, as a fixture, as furniture.
    static constexpr int32_t kScheduleAsCabinet = 1;
    static constexpr int32_t kScheduleAsFixture = 2;
    static constexpr int32_t kScheduleAsFurniture = 3;
    // A stored link to a fellow member: 10000 plus its index.
    static constexpr int32_t kMemberLinkBase = 10000;
    // The most members one stored block may hold.
    static constexpr int32_t kMostStoredMembers = 100000;

    ArchitecturalBlock();
    // The cabinet part, the four settings and a copy of every member: the
    // copied cabinets and components name the new block as their owner and
    // take its sequence number.
    ArchitecturalBlock(const ArchitecturalBlock& other);
    // A block read from the current record of an old record file into the
    // floor. With addToPlan it takes its stored slot in the floor's cabinet
    // list (the first free one when another cabinet holds that slot); a
    // block whose record could not be read whole joins no list and has the
    // sequence number kUnplacedRecord.
    ArchitecturalBlock(pictIO& file, plan* floor, bool addToPlan);
    ArchitecturalBlock& operator=(const ArchitecturalBlock&) = delete;
    lobject* clone() const override { return new ArchitecturalBlock(*this); }
    // Deletes its members, components and further contents.
    ~ArchitecturalBlock() override;

    // Kind 15 as every cabinet, stored as record 16.
    int16_t which() const override { return 15; }
    int16_t getRecordType() const override { return 16; }
    // "Architectural Block"
    int32_t getTypeNameStringId() const override { return 6016; }
    // Blocks go on a layer of their own.
    static constexpr int32_t kBlockLayer = -47;
    void getTypeLayerId(LayerID& id) const override { id = kBlockLayer; }

    bool acceptsSideLinks() const override { return false; }
    bool isPlainCabinet() const override { return false; }
    bool hasFront() const override { return false; }
    bool hasFrontToo() const override { return true; }

    // The member cabinets (blocks among them), the components and the
    // further contents; the block owns them all.
    std::vector<cabinet*>& getMembers() { return mMembers; }
    std::vector<lobject*>& getComponents() { return mComponents; }
    std::vector<lobject*>& getContents() { return mContents; }
    // Takes a cabinet or any other object as a member: it names the block
    // as its owner, and a cabinet is marked as in the block with the block's
    // sequence number.
    void addMember(cabinet* member);
    void addComponent(lobject* component);

    // The members in order, each nested block's members right after it; then
    // the components; then the further contents.
    void forEachMember(const std::function<void(lobject&)>& fn) const;
    // The members that are no cabinets: those of the nested blocks first
    // (each nested block's own nested blocks before it), then the block's
    // own, in order.
    void collectComponentsDeep(std::vector<lobject*>& out) const;
    // Every member cabinet, those of nested blocks before the block's own.
    void collectMemberCabinets(std::vector<cabinet*>& out) const;
    // Whether the block, or a block nested in it, holds a terrain object
    // (points, lines, modifiers and features of the terrain).
    bool containsTerrain() const;

    // Member cabinets report the block's layer as their own.
    bool getUseBlockLayer() const { return mUseBlockLayer != 0; }
    void setUseBlockLayer(bool use) { mUseBlockLayer = use ? 1 : 0; }
    // Drawn, collected, scheduled and counted as one object.
    bool actsAsSingleObject() const { return mActsAsSingleObject != 0; }
    void setActsAsSingleObject(bool single) { mActsAsSingleObject = single ? 1 : 0; }
    bool showsOwnOutline() const { return mShowsOwnOutline != 0; }
    void setShowsOwnOutline(bool shows) { mShowsOwnOutline = shows ? 1 : 0; }
    int32_t getScheduleAs() const { return mScheduleAs; }
    void setScheduleAs(int32_t scheduleAs) { mScheduleAs = scheduleAs; }

    // Another block of the same kind, size and members: each member the same
    // as the other block's member at the same offset from the insert point.
    bool isSameAs(const lobject* other) const override;

    // A block of managed members standing free: false inside another block.
    bool isLooseBlock() const;
    bool hasMembers() const;
    // The cabinets a schedule of the kind mask lists: a single-object block
    // scheduled as a cabinet lists itself for bit 0x40 (otherwise it loses
    // its schedule number and lists nothing); any other block asks its
    // member cabinets.
    void collectByKindMask(int32_t mask, std::vector<cabinet*>& list);
    // A single-object block scheduled as a fixture lists itself in fixture
    // schedules (class 3) of mask bit 0x20, one scheduled as furniture in
    // furniture schedules (class 4) of bit 4; any other block asks its
    // member cabinets.
    void collectMatchingSymbols(int32_t kindClass, uint32_t mask, std::vector<lobject*>& list) override;
    // Without all, the block's own box; with it, each member cabinet is
    // asked and the last hit answers.
    cabinet* pickByKind(const Location2& point, int32_t kindCode, double& pickDistance, bool& contained,
                        bool all) override;

    // The materials list: a block acting as one object is counted as one
    // cabinet; any other block lists what its members list, and not itself.
    void addMaterialListItems(matList& list) override;
    using cabinet::addMaterialListItems;

    // The block's 3D faces are its members' faces: each member builds its
    // own, and they are cleaned up together.
    void build3DFaces(plan3D& model) override;
    // The component members, then the member cabinets: they go where the
    // block goes, and their faces with the block's.
    void collectMembers(std::vector<lobject*>& members) override;

    // The block moves with its members.
    void move(const Location3& offset) override;
    // The members follow the matrix (the block's own box has no such
    // operation: the next update refits it).
    void transform(const ::transform& matrix) override;
    // The materials its members use: the block's own parts stand for none.
    void collectMaterialIdsDeep(std::set<int16_t>& ids) const override;
    // The box, every member cabinet and every other member reflected in the
    // line; then the joins are made again.
    void mirror(const pvector& line) override;
    // The block's own joins, each member cabinet's, then the links between
    // the members stored as numbers within the block.
    void reconnect() override;
    // The side of the block that faces along a direction from the block:
    // of straight down, straight up and the outward normals of sides 0 to 3
    // (their plan parts against the direction's), the one at the smallest
    // angle to it, ties to the earlier; down or up gives no side.
    HandleSide getSideFacing(const Location3& direction) const;
    // A block's handles stand for the side that faces the view, whatever
    // the edge: a 3D view (kind 90) looks along its camera, so the side
    // facing back along the camera's direction; any other view the side
    // facing along its view direction.
    HandleSide getSideHandleIdentity(int32_t handleEdge, const TovelView& view) const override;
    using cabinet::getSideHandleIdentity;
    // When the list is still empty: the member list of the block (this one
    // or one nested in it) that holds the cabinet.
    void collectSiblings(std::vector<cabinet*>& list, const cabinet& member) const override;
    // The member cabinets join (or, with null, leave) the plan with the block.
    void joinPlan(basePlan* plan) override;
    // Into a plan with its members: the member cabinets and components are
    // prepared for the plan and stay the block's, then the block takes its
    // slot in the plan's cabinet list.
    void moveToPlan(basePlan* target, basePlan* source) override;
    // The members share the block's slot number.
    void setSequenceNumber(int32_t number) override;
    // The members leave the document with the block.
    void releaseIdentity() override;
    // The block's own box, then every member's bounds.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The block's box (when it shows its own outline), then, unless it acts
    // as one object, every member: cabinets and nested blocks by their own
    // drawing, line objects with their pen.
    void drawObject(drawingContext& context) override;
    // The block's own size settings, then every member's, follow the unit
    // system.
    void adaptToUnits(bool objectIsMetric, bool both) override;
    // The cabinet's update, the members', then the box refitted to the
    // members' bounds (axis-aligned) and the member links stored.
    void update() override;
    // Sets the box from bounds: the depth line from (centre x, max y)
    // towards -y, the width and heights in integer steps over the floor.
    void setBoxFromBounds(double minX, double maxX, double minY, double maxY, double minZ, double maxZ);
    // The joins between member cabinets as numbers within the block; a link
    // to anything outside it is cut.
    void storeMemberLinks();
    // The joins again from the stored numbers, after reading.
    void linkAgainstObjects() override;

    // Old libraries and plans kept fixtures as cabinets: each member cabinet
    // whose fixture symbol is neither set into a countertop nor built in
    // becomes a placed symbol made from it, in its place (nested blocks
    // too). With registerSymbols the symbols are kept on the program's list
    // of loaded symbols.
    void convertSymbolCabinets(bool registerSymbols);

    // Puts the members back into the block's plan and answers them; the
    // block no longer holds them. Outside a plan nothing happens.
    std::vector<lobject*> explode();

    // The cabinet data, then the member cabinets, the other members, the
    // flags and the schedule mode, each by the stream's version. A member
    // entry that reads as no object or as no cabinet is not kept.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // What follows the cabinet data in a stream of the version.
    void readOwnPart(baseIOStream& stream, int32_t version);

private:
    // The member links to fellow members as they stand now, for one member.
    void storeLinksOf(cabinet& member);

    std::vector<cabinet*> mMembers;
    std::vector<lobject*> mComponents;
    std::vector<lobject*> mContents;
    uint8_t mUseBlockLayer = 0;
    uint8_t mActsAsSingleObject = 0;
    uint8_t mShowsOwnOutline = 1;
    int32_t mScheduleAs = 0;
};
