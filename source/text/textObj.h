#pragma once
// Text objects.
#include <cstdint>
#include <string>

#include "foundation/Location2.h"
#include "model/CADObject.h"
#include "model/PendingObject.h"

class textObj : public PendingObject<textObj, "textObj", 25, 25, CADObject> {
public:
    explicit textObj(Document*) {}

    virtual bool hasHyperlink() const { return false; }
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

    // --- The one-line text ----------------------------------------------------------
    // Where the text sits (the middle of its line's base), the direction it
    // runs in (radians; a room's label takes -pi/2, read horizontally) and
    // its height in plan units (the document's default text size unless set).
    Location2 getPosition() const override { return mPosition; }
    void setPosition(const Location2& position) { mPosition = position; }
    double getDirection() const { return mDirection; }
    void setDirection(double radians) { mDirection = radians; }
    double getTextHeight() const { return mTextHeight; }
    void setTextHeight(double height) { mTextHeight = height; }
    // The angle the text is read at, in degrees counter-clockwise: a text
    // running along -pi/2 (a room label) reads horizontally.
    double getReadingAngleDegrees() const;
    // The text's width along its direction, in plan units, by the metrics
    // of its font.
    double getTextWidth() const;
    // Widens [low, high] along x by the text's extent about its position.
    void addExtentTo(double range[2]) const;
    // A label that has never been shown: cleared when its room shows it.
    bool isNeverDisplayed() const { return mNeverDisplayed; }
    void setNeverDisplayed(bool on) { mNeverDisplayed = on; }
    // One line in the default font, centred on the position.
    void drawObject(drawingContext& context) override;
    // (TextObjCopies.cpp) A copy of a text of exactly this class; classes
    // derived from it that have no copy of their own answer null, as they
    // would lose their own fields.
    lobject* clone() const override;
    // A text of exactly this class with the same CAD
    // attributes, words, flags, font, position, direction and height. The
    // number by which a room names its label and whether it was ever shown
    // take no part.
    bool isEqualTo(const lobject& other) const override;

private:
    std::string mText;
    uint8_t mTextFlags = 0;
    int32_t mObjectId = -1;
    std::string mFontFace = "Arial";
    Location2 mPosition;
    double mDirection = 0.0;
    double mTextHeight = 12.0;
    bool mNeverDisplayed = false;
};
