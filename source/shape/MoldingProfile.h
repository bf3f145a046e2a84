#pragma once
// Molding profiles: closed polylines with a name.
#include <string>

#include "cad/polyLine.h"
#include "model/PendingObject.h"

class MoldingProfile : public PendingObject<MoldingProfile, "MoldingProfile", 122, 122, polyLineS> {
public:
    MoldingProfile() = default;
    // A profile of the outline's edges.
    explicit MoldingProfile(const polyLine& outline)
    {
        copyEdgesFrom(outline);
        setClosed(outline.isClosed());
        recalculate();
    }
    lobject* clone() const override { return new MoldingProfile(*this); }

    // --- The profile's name ------------------------------------------------------------
    const std::string& getProfileName() const { return mProfileName; }
    void setProfileName(const std::string& name) { mProfileName = name; }

private:
    std::string mProfileName;
};
