#pragma once
// In which kinds of 3D view and with which rendering techniques the
// backdrop picture is shown, and the background colour used when it is not.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

#include "foundation/rgbColor.h"

class baseIOStream;

class BackdropSettings {
public:
    // The four view switches, in stored order.
    static constexpr int kInElevations = 0;
    static constexpr int kInOrthographicOverviews = 1;
    static constexpr int kInCameraViews = 2;
    static constexpr int kInPerspectiveOverviews = 3;

    // The backdrop is shown in camera views, with techniques 0, 2, 5, 6
    // and 7.
    BackdropSettings();

    // Stored form: the colour, the four switches a byte each, an int32
    // count and per technique, in order, its int32 number and a byte.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // Takes the channels of a colour.
    void setColor(const rgbColor& colour) { mBackgroundColor = rgbColor(colour.red, colour.green, colour.blue); }
    const rgbColor& getColor() const { return mBackgroundColor; }
    // A view switch (kInElevations ...), 0 or 1.
    uint8_t getFlag(int n) const { return mSwitches.at(static_cast<size_t>(n)); }
    void setFlag(int n, uint8_t value) { mSwitches.at(static_cast<size_t>(n)) = value != 0 ? 1 : 0; }
    bool showInElevations() const { return getFlag(kInElevations) != 0; }
    bool showInOrthographicOverviews() const { return getFlag(kInOrthographicOverviews) != 0; }
    bool showInCameraViews() const { return getFlag(kInCameraViews) != 0; }
    bool showInPerspectiveOverviews() const { return getFlag(kInPerspectiveOverviews) != 0; }
    // Whether views of the rendering technique show the backdrop; a
    // technique without an entry never does.
    bool showsTechnique(int32_t technique) const;
    void setTechnique(int32_t technique, bool shown) { mTechniques[technique] = shown; }
    const std::map<int32_t, bool>& getTechniques() const { return mTechniques; }

    bool operator==(const BackdropSettings& other) const
    {
        return mBackgroundColor == other.mBackgroundColor && mSwitches == other.mSwitches &&
               mTechniques == other.mTechniques;
    }

private:
    // The sky colour behind a rendered model.
    rgbColor mBackgroundColor{192, 255, 255};
    std::array<uint8_t, 4> mSwitches{0, 0, 1, 0};
    std::map<int32_t, bool> mTechniques;
};
