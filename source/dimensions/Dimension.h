#pragma once
// The attribute part of every linear dimension: how its arrow ends look, how
// its numbers are formatted and placed, which signs a rounded number gets,
// and, group by group, whether the plan's dimension defaults govern instead
// of the dimension's own values. A setting that follows the defaults stores a
// marker (255 for the style, 32766 for the size, the flag of the colour) and
// is resolved against a fresh copy of the plan's defaults each time.
#include <cstdint>

#include "cad/ArrowInterface.h"
#include "foundation/lengthFormat.h"
#include "foundation/rgbColor.h"

class baseIOStream;
class basePlan;

class Dimension : public ArrowInterface {
public:
    static constexpr uint8_t kDefaultArrowStyle = 255;
    static constexpr uint16_t kDefaultArrowSize = 32766;

    // Everything follows the plan's defaults; layer -1.
    Dimension();
    // The style and size given, a black colour of its own, default formats,
    // nothing shown, placement 0 and all three groups from the given value.
    Dimension(uint8_t arrowStyle, uint16_t arrowSize, bool fromDefaults);
    Dimension(const Dimension& other) = default;
    Dimension& operator=(const Dimension& other) = default;
    ~Dimension() override = default;

    // The stored part (see writeDimensionPart); a derived record that owns
    // more leads both to its own read and write.
    virtual baseIOStream& read(baseIOStream& stream);
    virtual baseIOStream& write(baseIOStream& stream);
    void readDimensionPart(baseIOStream& stream);
    void writeDimensionPart(baseIOStream& stream) const;

    // --- Arrow ends ------------------------------------------------------------
    // The stored value, or the plan's default when it stands for it and a
    // plan is given.
    uint8_t getArrowStyle(const basePlan* plan) const;
    // Stores the marker instead of a value equal to the plan's default.
    void setArrowStyle(const basePlan* plan, uint8_t style);
    virtual uint8_t getDefaultArrowStyle(const basePlan* plan) const;
    void setArrowColor(const basePlan* plan, const byLayerColor& colour);
    void setArrowSize(const basePlan* plan, uint16_t size);
    bool usesDefaultArrowSize() const { return mArrowSize == kDefaultArrowSize; }

    virtual bool isDefaultArrowStyle(const basePlan* plan, uint8_t style) const;
    virtual bool isDefaultArrowSize(const basePlan* plan, uint16_t size) const;
    // Compares the channels only.
    virtual bool isDefaultArrowColor(const basePlan* plan, const byLayerColor& colour) const;

    // --- Numbers ---------------------------------------------------------------
    // The dimension's own values; a dimension line answers its plan's
    // defaults where the group follows them.
    virtual bool showsSecondary(const basePlan* plan) const;
    virtual lengthFormat getPrimaryFormat(const basePlan* plan) const;
    virtual lengthFormat getSecondaryFormat(const basePlan* plan) const;
    // 0 in the line, 1 above it, 2 below it.
    virtual int32_t getTextPlacement(const basePlan* plan) const;
    virtual bool showsRoundingSign(const basePlan* plan) const;
    virtual bool showsApproximateSign(const basePlan* plan) const;

    int32_t getLayer() const { return mLayer; }
    void setLayer(int32_t layer) { mLayer = layer; }

    // --- The arrow-ends face that dialogs and drawing code share ----------------
    bool canHaveArrows() const override { return true; }
    bool offersArrowDefaults() const override { return true; }
    bool reservedArrowQueryA() const override { return true; }
    bool hasArrows() const override { return true; }
    void setHasArrows(bool, const basePlan*) override {}
    int16_t getArrowKind(const basePlan* plan) const override { return getArrowStyle(plan); }
    void setArrowKind(int16_t kind) override { setArrowStyle(getDimensionPlan(), static_cast<uint8_t>(kind)); }
    int16_t getDefaultArrowKind(const basePlan* plan) const override { return getDefaultArrowStyle(plan); }
    byLayerColor getArrowColor(const basePlan* plan) const override;
    void setArrowColor(const byLayerColor& colour) override { setArrowColor(getDimensionPlan(), colour); }
    byLayerColor getDefaultArrowColor(const basePlan* plan) const override;
    int16_t getArrowSize(const basePlan* plan) const override;
    int16_t getMaxArrowSize() const override { return 32767; }
    void setArrowSize(int16_t size) override { setArrowSize(getDimensionPlan(), static_cast<uint16_t>(size)); }
    int16_t getDefaultArrowSize(const basePlan* plan) const override;
    bool reservedArrowQueryB() const override { return false; }
    int16_t getArrowStyleValue() const override { return -1; }
    void setArrowStyleValue(int16_t) override {}
    int16_t getDefaultArrowStyleValue() const override { return -1; }
    bool allowsArrowBothEnds() const override { return true; }
    bool isArrowBothEndsFixed() const override { return true; }
    bool getArrowBothEnds() const override { return true; }
    void setArrowBothEnds(bool) override {}
    bool reservedArrowQueryC() const override { return false; }
    bool reservedArrowQueryD() const override { return false; }
    void reservedArrowCommand(int32_t) override {}
    bool offersArrowFlag() const override { return false; }
    bool getArrowFlag() const override { return false; }
    void setArrowFlag(bool) override {}
    const RelativeReference& getEndAttachment() const override;
    void setEndAttachment(const RelativeReference&) override {}
    Location2 getArrowEndPoint() const override;
    const RelativeReference& getStartAttachment() const override;
    void setStartAttachment(const RelativeReference&) override {}
    Location2 getArrowStartPoint() const override;

    int32_t mLayer = -1;
    uint8_t mArrowStyle = kDefaultArrowStyle;
    uint16_t mArrowSize = kDefaultArrowSize;
    byLayerColor mArrowColor;
    lengthFormat mPrimaryFormat;
    lengthFormat mSecondaryFormat;
    uint8_t mShowSecondary = 0;
    int32_t mTextPlacement = 0;
    uint8_t mShowRoundingSign = 0;
    uint8_t mShowApproximateSign = 0;
    uint8_t mPrimaryFromDefaults = 1;
    uint8_t mSecondaryFromDefaults = 1;
    uint8_t mIndicatorsFromDefaults = 1;

protected:
    // The plan the setters without a plan argument resolve against: none for
    // a bare attribute part, the object's plan for a dimension object.
    virtual const basePlan* getDimensionPlan() const { return nullptr; }
};
