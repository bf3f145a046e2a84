#pragma once
// A 3D molding polyline: a 3D polyline along which its moldings are swept
// into faces, run by run of visible segments, with frames that follow the
// path in space and ends cut to linked neighbours. Gutters are chains of
// these pieces, linked end to end by their sequence numbers in the picture.
#include <cstdint>
#include <utility>

#include "cabinets/ArchitecturalBlockComponent.h"
#include "cad/PolyLine3DObject.h"
#include "materials/MaterialObject.h"
#include "document/SparsePtrArray.h"
#include "shape/ExtrusionObject.h"
#include "view3d/FaceObject.h"

class Extrusion;
class moldingObject;
class plan;
class plan3D;

class ExtrusionPolyLine3D : public PolyLine3DObject, public MaterialObject {
public:
    // The moldings: the extruded objects' molding part, held as a member
    // because its stream operations share their names with the plan
    // object's.
    class MoldingPart : public ExtrusionObject {
    public:
        explicit MoldingPart(ExtrusionPolyLine3D& owner) : mOwner(&owner) {}
        MoldingPart(const MoldingPart& other, ExtrusionPolyLine3D& owner) : ExtrusionObject(other), mOwner(&owner) {}
        // The sum of the lengths of the visible segments.
        double getMoldingRunLength() const override;
        void moveToPlan(plan* target, plan* source) override;
        void joinPlan(plan* target) override;

    private:
        ExtrusionPolyLine3D* mOwner;
    };

    static constexpr int16_t kTypeNumber = 274;
    // "3D Molding Polyline", "Exterior Fixture".
    static constexpr int32_t kTypeNameString = 8733;
    static constexpr int32_t kTypeNameString2 = 6274;
    static constexpr int16_t kDefaultLayer = 19;
    static constexpr int16_t kGeneratedLayer = -66;
    static constexpr int32_t kFaceType = 105;
    // Doubles of the profile buffer of one molding.
    static constexpr int32_t kProfileCapacity = 400;
    // The end code of no neighbour.
    static constexpr int32_t kNoNeighbourEnd = 2;

    ExtrusionPolyLine3D();
    ExtrusionPolyLine3D(const ExtrusionPolyLine3D& other);
    ~ExtrusionPolyLine3D() override;

    VISITABLE_AS(ExtrusionPolyLine3D, PolyLine3DObject)

    int16_t which() const override { return kTypeNumber; }
    int16_t getRecordType() const override { return kTypeNumber; }
    int32_t getTypeNameStringId() const override { return kTypeNameString; }
    int32_t getTypeNameStringId2() const override { return kTypeNameString2; }
    int16_t getDefaultLayer() const override { return generated ? kGeneratedLayer : kDefaultLayer; }
    bool isLocked() const override { return true; }
    PolyLine3DObject* getPolyLine() const override { return new ExtrusionPolyLine3D(*this); }
    lobject* getOwnerObject() override { return this; }

    MaterialObject* getMaterialObject() override { return this; }
    // The moldings are the material children; one materials-list row each.
    int32_t numMaterialChildren() const override { return mMoldings.countMoldings(); }
    lobject* getMaterialChild(int32_t index) override;
    const lobject* getMaterialChild(int32_t index) const override;
    void addMaterialListItems(matList& list) override { mMoldings.addMaterialListItems(list); }
    // Leaving its document (a library copy): its materials are copied out
    // of the document of its plan (its block's plan when it is in one), it
    // leaves its picture and its moldings let go of their identities.
    void updateMaterialFromOwner() override;
    // The moldings as sub-objects: the array to change (the molding bounds
    // are made again), the molding at an index appended to a list (false
    // for none), and a copy of a list in their place.
    using lobject::getSubObjects;
    SparsePtrArray<moldingObject*>& getSubObjects() { return mMoldings.getMoldings(); }
    bool appendSubObjectAt(int32_t index, std::vector<lobject*>& list) { return mMoldings.takeMoldingAt(index, list); }
    void setSubObjects(const SparsePtrArray<moldingObject*>& moldings) { mMoldings.setMoldings(moldings); }

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    void addToBounds(TovelView* view, BoundingBox& box) const override;
    void mirror(const Location2& lineStart, const Vector2& lineDirection) override;
    void reverse() override;
    bool joinEnds(int32_t thisEnd, PolyLine3DObject& other, int32_t otherEnd) override;
    void append(PolyLine3DObject& other) override;
    // A pick within the moldings' reach counts as one just inside the
    // tolerance.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // 0 in a floor plan; elsewhere the largest molding extent.
    double getPickMargin(const basePlan* plan) const override;

    void build3DFaces(plan3D& model) override;
    void setFacesValid(bool valid) override;

    MoldingPart& getMoldingPart() { return mMoldings; }
    const MoldingPart& getMoldingPart() const { return mMoldings; }
    SparsePtrArray<moldingObject*>& getMoldings() { return mMoldings.getMoldings(); }
    // Inside an architectural block only the picture link follows the floor
    // plan; otherwise the object moves with it. Then the moldings.
    void moveToPlan(basePlan* target, basePlan* source) override;
    void joinPlan(basePlan* target) override;
    // The block part while the object belongs to an architectural block,
    // else none. Copies belong to no block.
    ArchitecturalBlockComponent* getOwnerLink() const override;
    ArchitecturalBlockComponent* getOwnerLink2() const override { return getOwnerLink(); }
    bool isOwnerValid() const override { return getOwnerLink() == nullptr; }
    // Makes the object a member of the block (null: of none).
    void setBlockOwner(lobject* block) { mBlock.setOwner(block); }

    // --- Gutter chains ----------------------------------------------------------
    // This end links to the other's end, and the other's back.
    void linkEnds(int32_t end, ExtrusionPolyLine3D& other, int32_t otherEnd);
    // The piece linked at the end (0 start, 1 end) that links back, and its
    // end; (null, 2) when none.
    std::pair<ExtrusionPolyLine3D*, int32_t> findLinkedNeighbour(int32_t end) const;
    void computeJoinDrop(double raise, int32_t end, ExtrusionPolyLine3D& other);
    void raiseMoldings(double amount);
    // Lowers the moldings by the join drop and fills the gap beneath with a
    // rectangle molding "Filler" as wide as the moldings reach on their
    // side. A piece without moldings is only moved.
    void addFillerMolding();
    // The filler molding, then the moldings raised by the molding raise.
    void applyGutterOffsets();
    void extendFreeEnds(bool metric);

    // The cut of this end (0 start, 1 end) to the moldings of the linked
    // neighbour there: their profiles in the plane of the neighbour's end
    // frame. Inactive without a neighbour.
    void computeEndTrim(int32_t end, Extrusion& extrusion) const;
    // Sweeps every run of consecutive visible segments.
    void sweepVisibleRuns(plan3D* model, Extrusion& extrusion);
    // Sweeps points first..last: capped unless it is a whole closed path,
    // the frames following the path; without a model only the frames.
    void sweepRun(plan3D* model, int32_t first, int32_t last, Extrusion& extrusion);

    bool isGenerated() const { return generated; }
    void setGenerated(bool value) { generated = value; }
    int32_t getStartLink() const { return startLink; }
    int32_t getEndLink() const { return endLink; }
    void setStartLink(int32_t link) { startLink = link; }
    void setEndLink(int32_t link) { endLink = link; }
    double getMoldingRaise() const { return moldingRaise; }
    void setMoldingRaise(double raise) { moldingRaise = raise; }
    double getJoinDrop() const { return joinDrop; }
    void setJoinDrop(double drop) { joinDrop = drop; }

private:
    MoldingPart mMoldings{*this};
    // The architectural block the object belongs to; not copied.
    mutable ArchitecturalBlockComponent mBlock;
    double moldingRaise = 0.0;
    double joinDrop = 0.0;
    bool generated = false;
    int32_t startLink = -1;
    int32_t endLink = -1;
    // The points of the current path (vertex 0..n).
    std::vector<Location3> pathPoints() const;
};
