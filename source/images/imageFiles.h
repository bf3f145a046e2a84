#pragma once
// Loading picture files and finding texture pictures. Kept apart from the
// picture class so that model code needs no toolkit headers.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/rgbColor.h"

class imageObj;
struct IntRect;
namespace host {
class Device;
}

// The picture of a file; null when the file cannot be read as a picture.
// With a tint, every pixel is multiplied channel by channel with the colour.
std::shared_ptr<imageObj> loadImageFile(const std::string& path, const rgbColor* tint);

// The physical size a picture file records, in length steps of the current
// unit system; false when the file does not load or records no size.
bool getImagePhysicalSize(const std::string& path, int32_t& width, int32_t& height);

// Writes pixels (0x00RRGGBB, rows top-down) as a picture file of the type
// its name's extension names (.bmp, .jpg, .png, .tif, .pcx ...); false when
// the extension names no type or the file cannot be written.
bool savePixelsAsImageFile(int32_t width, int32_t height, const std::vector<uint32_t>& pixels,
                           const std::string& path);

// Writes a loaded picture as a JPEG file; false when it cannot be written.
bool saveImageAsJpeg(const imageObj& image, const std::string& path);
// The picture as the bytes of a JPEG file, at its own quality; false for an
// empty picture or one that cannot be encoded.
bool encodeImageAsJpeg(const imageObj& image, std::vector<uint8_t>& bytes);

// Where a texture picture is now (resolveImagePath without questions to the
// user): the path as given when the file exists there, the file found for it
// elsewhere, or the path unchanged.
std::string locateTextureFile(const std::string& path);

// The size of a loaded picture in pixels; 0 by 0 for none.
int imageWidth(const imageObj* image);
int imageHeight(const imageObj* image);

// Draws the picture scaled into the rectangle of the device (right and
// bottom exclusive) and turned by the angle about the rectangle's centre,
// each pixel taken from the picture pixel under its centre.
void drawImageInto(host::Device& device, const imageObj& image, const IntRect& rectangle, double degrees = 0.0);

// Which pixels of a picture are left out when it is drawn as a billboard's
// picture: those of a chosen colour (the sum of the three channel
// differences at most the tolerance), or else those the picture makes
// transparent itself (its alpha or mask), or, for a picture with neither,
// those of the most frequent colour of its top row; with opaque set, none
// (a picture drawn whole, as backdrops are).
struct PictureTransparency {
    bool opaque = false;
    bool custom = false;
    rgbColor colour;
    int32_t tolerance = 0;
};

// Draws the picture into the rectangle keeping its shape, as large as fits
// and centred, leaving the transparent pixels as they are; false when the
// file does not load. Mirrored, its left and right sides change places.
bool drawImageFileFitted(host::Device& device, const std::string& path, const IntRect& rectangle,
                         const PictureTransparency& transparency, bool mirrored = false);

// Draws the picture onto the quadrilateral whose corners (device
// coordinates) take the picture's top-left, top-right, bottom-right and
// bottom-left corners, in perspective: each pixel whose centre lies inside
// takes the picture pixel under it, the transparent ones left out. Nothing
// for a quadrilateral without area.
void drawImageOnQuad(host::Device& device, const imageObj& picture, const std::array<Location2, 4>& corners,
                     const PictureTransparency& transparency);
