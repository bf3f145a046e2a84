#pragma once
// The moldings of an extruded plan object: a sparse array of moldings that
// run along it, with cached bounds (the largest projections inside and
// outside, the highest top and the lowest bottom). A secondary base of the
// extruded polylines; the owner forwards its events and streams it inside
// its own record.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/SparsePtrArray.h"

class Document;
class baseIOStream;
class basePlan;
class lobject;
class matList;
class matRecord;
class moldingObject;
class plan;

class ExtrusionObject {
public:
    // The materials-list category of molding rows.
    static constexpr int32_t kMoldingCategory = 16;
    // The record type of molding rows.
    static constexpr int32_t kMoldingRowType = 11;

    ExtrusionObject();
    ExtrusionObject(const ExtrusionObject& other);
    ExtrusionObject& operator=(const ExtrusionObject& other);
    virtual ~ExtrusionObject();

    // Every molding lets go of its symbol's identity, or attaches it to the
    // document.
    virtual void releaseMoldingIdentities();
    virtual void setMoldingDocument(Document& document);
    // From the molding-list version on the stored array replaces the current
    // one; a damaged array is refused (the stream's error) and the current
    // moldings stay. Older streams carry none here.
    // (Named apart from the owner's own read and write, which call them.)
    virtual void readMoldingList(baseIOStream& stream);
    virtual void writeMoldingList(baseIOStream& stream);
    // The array, for the caller to change: the bounds are recomputed next.
    virtual SparsePtrArray<moldingObject*>& getMoldings();
    // A clone of the given array replaces the moldings (nothing for the
    // object's own array).
    virtual void setMoldings(const SparsePtrArray<moldingObject*>& moldings);
    // Appends the molding at the index to the list; false when there is none.
    virtual bool takeMoldingAt(int32_t index, std::vector<lobject*>& list);
    // One row a molding.
    virtual void addMaterialListItems(matList& list);
    // The row's kind (100 for index -1, else 10 x (index + 11)) and its
    // description from the material data file; answers the category.
    virtual int32_t setMaterialRowKind(matRecord& row, const moldingObject& molding);
    virtual int32_t countMoldings() const;
    // Null for a negative or too large index.
    virtual moldingObject* getMoldingAt(int32_t index) const;
    // The length along which the moldings run.
    virtual double getMoldingRunLength() const = 0;
    virtual void moveToPlan(plan* target, plan* source) = 0;
    virtual void joinPlan(plan* target) = 0;

    // Recomputes the bounds unless they are current.
    void updateMoldingBounds();
    // At the array's first free slot.
    void addMolding(moldingObject* molding);
    // Flips the side of every molding (the owner was mirrored or reversed).
    void toggleMoldingSides();
    void initMoldingsForPlan(basePlan* target, basePlan* source);

    bool areBoundsCurrent() const { return boundsCurrent; }
    double getInnerProjection() const { return innerProjection; }
    double getOuterProjection() const { return outerProjection; }
    double getMoldingTop() const { return moldingTop; }
    double getMoldingBottom() const { return moldingBottom; }

    // The size a molding row shows for a molding height: in imperial units
    // whole inches ((sixteenths + 9) / 16, 5 shown as 6), in metric units the
    // stored divisions.
    static int16_t moldingRowSize(double height);

private:
    std::unique_ptr<SparsePtrArray<moldingObject*>> moldings;
    bool boundsCurrent = false;
    double innerProjection = 0.0;
    double outerProjection = 0.0;
    double moldingTop = 0.0;
    double moldingBottom = 0.0;

    void deleteMoldings();
};
