#pragma once
// The text part that every text-like plan object carries beside its
// geometry: the height of its characters, its font and whether it keeps its
// angle on the output whatever the view's rotation. It stores its own
// fields and, for files older than the one in which it did, the whole old
// header that texts and callouts shared.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/rgbColor.h"
#include "model/LayerID.h"

class arrowObj;
class baseIOStream;
class fontObj;
class Location2;

class rootTextObject {
public:
    // 4 unit lengths, the default font with its legacy-size flag set, not
    // upright.
    rootTextObject();
    rootTextObject(const rootTextObject& other);
    rootTextObject& operator=(const rootTextObject& other);
    virtual ~rootTextObject();

    virtual bool isTextObject() const { return true; }
    virtual const fontObj& getTextFont() const;
    virtual void setTextFont(const fontObj& font);
    fontObj& textFont() { return *mFont; }
    // Files of every version; the newest layout is size, font and a flag
    // byte whose bit 0 is the upright flag.
    virtual baseIOStream& readTextPart(baseIOStream& stream);
    virtual baseIOStream& writeTextPart(baseIOStream& stream);
    // The text size times the factor, at float precision, never below the
    // smallest positive double.
    virtual void scaleTextSize(double factor);
    virtual bool isUpright() const { return mUpright; }
    virtual void setUpright(bool upright) { mUpright = upright; }
    // The identity of the object, which files of some versions hold inside
    // the text part.
    virtual baseIOStream& readTextIdentity(baseIOStream& stream) = 0;
    // Where leader i of an old leader record read with the object leaves
    // its text; false for objects that keep no leaders (theirs are dropped).
    virtual bool getLeaderAttachPoint(const arrowObj&, int, Location2&) const { return false; }

    double getTextSize() const { return mTextSize; }
    // The absolute value, at least the smallest positive double.
    void setTextSize(double size);
    // 0.68 of the text size: the unit of tab stops and side margins.
    double getAverageCharWidth() const { return mTextSize * kAverageCharWidthRatio; }
    static constexpr double kAverageCharWidthRatio = 0.68;
    // Distance between the baselines of two lines, in text sizes.
    static constexpr double kLinePitchRatio = 1.55;

protected:
    // The header that texts and callouts shared in files before the text
    // part had its own layout; what belongs to the derived object goes to
    // it through the hooks below.
    void readLegacy(baseIOStream& stream);
    // Hooks of the old header, called in stream order; the defaults drop
    // the values.
    struct LegacyHeader {
        int32_t version = 0;
        // The text's length; below the counted-string layout its bytes come
        // after the whole record.
        int32_t textLength = 0;
        bool hasText = false;
        std::string text;
        bool hasDirection = false;
        double directionRadians = 0.0;
        bool hasFlags = false;
        int32_t flags = 0;
        bool hasOpaque = false;
        bool opaque = false;
        bool roomLabel = false;
        bool hasColor = false;
        byLayerColor color;
        bool hasLayerId = false;
        LayerID layerId;
        bool hasLayerNumber = false;
        int16_t layerNumber = 0;
        bool layoutLayer = false;
    };
    virtual void takeLegacyHeader(baseIOStream& stream, const LegacyHeader& header);

private:
    double mTextSize;
    std::unique_ptr<fontObj> mFont;
    bool mUpright = false;
};
