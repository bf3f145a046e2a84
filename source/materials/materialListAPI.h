#pragma once
// An object's part in the materials list.

class basePlan;

class materialListAPI {
public:
    virtual ~materialListAPI() = default;

    // Whether the object's items go into the materials list of a plan; with no
    // plan given, the object's own plan.
    virtual bool includeInMaterialsList(const basePlan* plan) const;
};
