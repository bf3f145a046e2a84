#pragma once
// Text objects.
#include <cstdint>
#include <string>

#include "model/CADObject.h"
#include "model/PendingObject.h"

class textObj : public PendingObject<textObj, "textObj", 25, 25, CADObject> {
public:
    explicit textObj(Document*) {}

    const std::string& getText() const { return mText; }
    void setText(const std::string& text) { mText = text; }
    // Bit 0: the text is a room's label.
    static constexpr uint8_t kRoomLabel = 0x01;
    uint8_t getTextFlags() const { return mTextFlags; }
    void setTextFlags(uint8_t flags) { mTextFlags = flags; }
    // The number by which rooms name their label; -1 for none.
    int32_t getObjectId() const { return mObjectId; }
    void setObjectId(int32_t id) { mObjectId = id; }
    // The face of the text's font.
    const std::string& getFontFace() const { return mFontFace; }
    void setFontFace(const std::string& face) { mFontFace = face; }

private:
    std::string mText;
    uint8_t mTextFlags = 0;
    int32_t mObjectId = -1;
    std::string mFontFace = "Arial";
};
