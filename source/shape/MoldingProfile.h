#pragma once
// Molding profiles: closed polylines with a name.
#include <string>

#include "cad/polyLine.h"
#include "model/PendingObject.h"

class MoldingProfile : public PendingObject<MoldingProfile, "MoldingProfile", 122, 122, polyLineS> {
public:
    // --- The profile's name ------------------------------------------------------------
    const std::string& getProfileName() const { return mProfileName; }
    void setProfileName(const std::string& name) { mProfileName = name; }

private:
    std::string mProfileName;
};
