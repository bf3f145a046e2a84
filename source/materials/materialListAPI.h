#pragma once
// An object's part in the materials list.
#include <cstdint>
#include <string>

class basePlan;

// One row an object gives the materials list.
struct matRecord {
    std::string text;
};

class materialListAPI {
public:
    virtual ~materialListAPI() = default;

    // Whether the object's items go into the materials list of a plan; with no
    // plan given, the object's own plan.
    virtual bool includeInMaterialsList(const basePlan* plan) const;
    // The object's value of a materials-list kind (5 description, 16, 17 and
    // 18 the values schedules show); empty when the object has none.
    virtual std::string getMaterialListValue(int32_t kind) const;
    // The record the object gives for a custom column name; false when none.
    virtual bool findMaterialListRecord(const std::string& name, matRecord& record) const;
};

// Objects that keep the rows they gave the materials list; the rows are made
// again after the object changed.
class materialListComponentObj {
public:
    virtual ~materialListComponentObj() = default;

    bool hasCachedRows() const { return mCachedRows; }
    void setCachedRows(bool cached) { mCachedRows = cached; }

private:
    bool mCachedRows = false;
};
