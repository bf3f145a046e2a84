#pragma once
// Rooms.
#include <cstdint>
#include <string>

#include "model/PendingObject.h"

class room : public PendingObject<room, "room", 23> {
public:
    // The id of the text that labels the room; -1 for none.
    int32_t getLabelId() const { return mLabelId; }
    void setLabelId(int32_t id) { mLabelId = id; }
    // The default name of the room's type ("Kitchen").
    const std::string& getTypeDefaultName() const { return mTypeDefaultName; }
    void setTypeDefaultName(const std::string& name) { mTypeDefaultName = name; }
    // Whether the room goes by its type's name, and its own name otherwise.
    bool usesDefaultName() const { return mUsesDefaultName; }
    void setUsesDefaultName(bool on) { mUsesDefaultName = on; }
    const std::string& getOwnName() const { return mOwnName; }
    void setOwnName(const std::string& name) { mOwnName = name; }

private:
    int32_t mLabelId = -1;
    std::string mTypeDefaultName;
    bool mUsesDefaultName = true;
    std::string mOwnName;
};
