#pragma once
// The edges of curved roofs.
#include "cad/polyLine.h"
#include "model/PendingObject.h"

class roofEd;

class curveRoofEdge : public PendingObject<curveRoofEdge, "curveRoofEdge", 273, 273, polyLine> {
public:
    curveRoofEdge() = default;
    // A copy names no edge record until one takes it.
    curveRoofEdge(const curveRoofEdge& other) : PendingObject(other) {}
    curveRoofEdge& operator=(const curveRoofEdge&) = delete;

    // The edge record that holds this curved edge; null for none.
    roofEd* getEdgeRecord() const { return mEdgeRecord; }
    void setEdgeRecord(roofEd* record) { mEdgeRecord = record; }

private:
    roofEd* mEdgeRecord = nullptr;
};
