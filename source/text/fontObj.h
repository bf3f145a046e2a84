#pragma once
// Fonts of text objects and the font table of a document.
#include "model/PendingObject.h"

#include <cstdint>
#include <string>

// A text font: its face and weight.
class fontObj : public PendingObject<fontObj, "fontObj", 218> {
public:
    const std::string& getFaceName() const { return mFaceName; }
    void setFaceName(const std::string& face) { mFaceName = face; }
    int32_t getWeight() const { return mWeight; }
    void setWeight(int32_t weight) { mWeight = weight; }

private:
    std::string mFaceName = "Arial";
    int32_t mWeight = 400;
};

// The document's table of fonts.
class fontTable : public PendingObject<fontTable, "fontTable", 266> {
};
