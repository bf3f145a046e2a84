#pragma once
// The truss details of a document: named details ("TR-12 (Fink)") that
// trusses are built to, kept in one container on the first floor.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/PendingObject.h"

class Document;

class trussDetail {
public:
    explicit trussDetail(std::string name = {}) : mName(std::move(name)) {}
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }

private:
    std::string mName;
};

// The container of the truss details: an object of kind 3 in the object
// list of floor 1.
class trussDetails : public PendingObject<trussDetails, "trussDetails", 3> {
public:
    std::vector<trussDetail>& getDetails() { return mDetails; }
    const std::vector<trussDetail>& getDetails() const { return mDetails; }
    lobject* clone() const override { return new trussDetails(*this); }

private:
    std::vector<trussDetail> mDetails;
};

// The first object of kind 3 in the object list of the document's floor 1;
// null when there is none.
trussDetails* findTrussDetails(Document& document);
// The detail whose name starts with "TR-" or "FTR-" (in any case) and whose
// first number is the truss number; null for none. A null container is a
// failed check.
const trussDetail* findTrussDetail(int32_t number, const trussDetails* container);
