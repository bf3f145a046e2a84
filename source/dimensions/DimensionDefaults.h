#pragma once
// The dimension settings of a plan: the attribute part new and following
// dimensions take (arrow ends, number formats, placement, indicators), the
// extension-line values new marks take, the distance of a new dimension line
// from what it measures, the reference-mark rule and the font of dimension
// text. Plans hand out short-lived copies; a dimension whose settings follow
// the defaults asks for a fresh copy whenever it needs a value.
#include <cstdint>

#include "dimensions/Dimension.h"
#include "model/lobject.h"
#include "text/fontObj.h"

class DimensionDefaults : public lobject, public Dimension {
public:
    // The extension values, the line offset and the two flags, in the order
    // the older document headers stored them: gap, overshoot, length, line
    // offset; extend to object, first mark is the reference.
    static constexpr int kLengthCount = 4;
    static constexpr int kFlagCount = 2;

    // The values of the current unit system: style 0, size 5 inches' worth
    // of size units, nothing from defaults, the default formats, extension
    // values of 3 and a line offset of 12 nominal inches.
    DimensionDefaults();
    DimensionDefaults(const DimensionDefaults& other) : lobject(other), Dimension(other) { assign(other); }
    DimensionDefaults& operator=(const DimensionDefaults& other)
    {
        assign(other);
        return *this;
    }
    ~DimensionDefaults() override = default;

    // Copies the attribute part, the extension values, the flags and the font.
    void assign(const DimensionDefaults& other);

    // The attribute part, the extension values, the line offset, the flags
    // and the font.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // Sets both number formats to the document's defaults (feet and inches
    // with a millimetre alternative, or millimetres).
    void setDefaultFormats();
    // The number settings of plans older than stored formats, from their two
    // option words.
    void setFromLegacyFlags(uint32_t w0, uint32_t w1);

    // A record of defaults never follows a plan: its defaults are its own
    // values, and no value of it stands for a default.
    uint8_t getDefaultArrowStyle(const basePlan*) const override { return getArrowStyle(nullptr); }
    byLayerColor getDefaultArrowColor(const basePlan*) const override { return getArrowColor(nullptr); }
    int16_t getDefaultArrowSize(const basePlan*) const override { return getArrowSize(nullptr); }
    bool isDefaultArrowStyle(const basePlan*, uint8_t) const override { return false; }
    bool isDefaultArrowSize(const basePlan*, uint16_t) const override { return false; }
    bool isDefaultArrowColor(const basePlan*, const byLayerColor&) const override { return false; }

    // Value n in the order of kLengthCount and flag n in that of kFlagCount.
    double getLength(int n) const;
    void setLength(int n, double value);
    uint8_t getFlag(int n) const;
    void setFlag(int n, uint8_t value);

    const fontObj& getFont() const { return mFont; }
    // Takes a copy of the font.
    void setFont(const fontObj& font)
    {
        mFont.setFaceName(font.getFaceName());
        mFont.setWeight(font.getWeight());
    }

    double mExtensionGap = 0.0;
    double mExtensionOvershoot = 0.0;
    double mExtensionLength = 0.0;
    double mLineOffset = 0.0;
    uint8_t mExtendToObject = 1;
    uint8_t mFirstMarkIsReference = 0;

private:
    fontObj mFont;
};
