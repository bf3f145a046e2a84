#pragma once
// Backdrops: the picture behind the 3D views of a document.
#include <cstdint>
#include <string>

#include "model/PendingObject.h"

class Backdrop : public PendingObject<Backdrop, "Backdrop", 72> {
public:
    lobject* clone() const override { return new Backdrop(*this); }
    // Stored form: the image path as a counted string, the two values as
    // int32 and the flag byte.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    const std::string& getImagePath() const { return mImagePath; }
    void setImagePath(const std::string& path) { mImagePath = path; }
    // Old files give the picture's path with two values.
    void setFromLegacy(const std::string& path, int32_t first, int32_t second)
    {
        mImagePath = path;
        mValues[0] = first;
        mValues[1] = second;
    }
    // Takes the picture and the settings of another backdrop (the library's,
    // applied to a document).
    void takeSettingsOf(const Backdrop& other)
    {
        mImagePath = other.mImagePath;
        mValues[0] = other.mValues[0];
        mValues[1] = other.mValues[1];
        mFlag = other.mFlag;
    }
    int32_t getValue(int n) const { return mValues[n == 0 ? 0 : 1]; }
    // A spherical panorama: the picture wraps round the eye as a band of
    // the horizontal and vertical angles (whole degrees) the two values
    // hold, when the flag byte is set.
    bool isSphericalPanorama() const { return mFlag != 0; }
    int32_t getHorizontalAngle() const { return mValues[0]; }
    int32_t getVerticalAngle() const { return mValues[1]; }
    uint8_t getFlag() const { return mFlag; }
    void setFlag(uint8_t flag) { mFlag = flag; }

    // The same picture with the same settings.
    bool operator==(const Backdrop& other) const
    {
        return mImagePath == other.mImagePath && mValues[0] == other.mValues[0] && mValues[1] == other.mValues[1] &&
               mFlag == other.mFlag;
    }

private:
    std::string mImagePath;
    int32_t mValues[2] = {360, 360};
    uint8_t mFlag = 0;
};
