#pragma once
// The one picture class of the program: the pixels of a picture (kept in a
// toolkit image behind this header, so model code needs no toolkit headers),
// with a separate 8-bit alpha plane, the kind of file it came from, the JPEG
// quality it is stored with, the size written in its file name and a
// load-failure flag.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/rgbColor.h"

class wxImage;
class baseIOStream;
class coreWindow;
class drawingContext;
struct ContextRect;
struct IntRect;

// How a picture reached the device: not at all (no device, no size or out
// of sight), scaled whole, or only the part in sight cut out first.
enum class PictureDrawPath { None, Whole, VisiblePart };

class imageObj {
public:
    // File kinds, numbered as the toolkit's bitmap types.
    static constexpr int32_t kTypeBmp = 1;
    static constexpr int32_t kTypeTif = 11;
    static constexpr int32_t kTypeGif = 13;
    static constexpr int32_t kTypePng = 15;
    static constexpr int32_t kTypeJpeg = 17;
    static constexpr int32_t kTypePcx = 21;
    // Any kind: found from the bytes.
    static constexpr int32_t kTypeAny = 50;
    static constexpr int32_t kDefaultJpegQuality = 75;
    // Reported when a picture file exists but cannot be decoded.
    static constexpr int kUnreadablePictureMessage = 272003806;
    // Reported when a picture file claims more pixels than a picture may
    // hold; it is not decoded.
    static constexpr int kPictureTooLargeMessage = 272003808;

    imageObj();
    // The pixels of a toolkit image (shared by reference, as the toolkit
    // shares them); attributes as for an empty picture.
    explicit imageObj(const wxImage& image);
    // Loads the picture of the path (loadFromPath); callers test isOk().
    imageObj(const std::string& path, bool quiet);
    // A deep copy of the pixels and the attributes.
    imageObj(const imageObj& other);
    // Shares the other's pixels (by reference count) and copies its attributes.
    imageObj& operator=(const imageObj& other);
    virtual ~imageObj();

    // Copies every attribute but the kept drawing bitmap, which is dropped
    // here and never shared.
    void copyAttributes(const imageObj& other);

    // The pixels as the toolkit holds them.
    wxImage& getWxImage() { return *mImage; }
    const wxImage& getWxImage() const { return *mImage; }
    bool isOk() const;
    int getWidth() const;
    int getHeight() const;

    // Loads a picture file or a member of an archive (a name holding the
    // archive marker); the ending of the name chooses the kind, else the
    // kind given. The toolkit's own load messages are suppressed.
    bool loadFile(const std::string& name, int32_t type, int index = -1);
    // Loads picture bytes: every load ends here. Only the picture kinds the
    // program reads are tried. An alpha channel moves into the alpha plane
    // and becomes the mask; a masked picture without a complete plane gets
    // one of 0 and 255 values. Bytes whose header claims more pixels than a
    // picture may hold are refused before any decoder sees them
    // (refusedAsTooLarge then tells their size).
    bool loadFromBytes(const uint8_t* bytes, size_t count, int32_t type, int index = -1);
    // Loads a file that exists, taking the size written in its name. A file
    // that does not exist: false, nothing changed, nothing reported. One
    // that does not decode: an empty picture, a warning unless quiet, and
    // loadFailed set.
    bool loadFromPath(const std::string& path);
    // The size written in a file name, as in "brick (12x8).jpg" or
    // "tile(w10.5h10.5).png"; a missing side follows the picture's shape.
    bool parseSizeFromName(const std::string& path, double& width, double& height) const;
    // The size from the name in the integer length steps of the dialogs; 0
    // when the name carried none.
    int32_t getNameWidthInUnits() const;
    int32_t getNameHeightInUnits() const;
    // Loads the path when it exists as a file or an archive member; false
    // without loading or reporting otherwise.
    bool loadIfExists(const std::string& path);
    // Pictures of these kinds are stored as JPEG, the others as PNG.
    bool isLossyType() const;

    // The picture as a member of an object stream.
    void write(baseIOStream& stream) const;
    // A damaged byte count, or bytes that are no picture, throw the stream's
    // bad-data error; the stream stands after the picture's bytes when the
    // count was sound.
    void read(baseIOStream& stream);

    double getNameWidth() const { return mNameWidth; }
    double getNameHeight() const { return mNameHeight; }
    bool getHasNameSize() const { return mHasNameSize; }
    bool getLoadFailed() const { return mLoadFailed; }
    // Whether the last load refused bytes as too large, and the size their
    // header claimed.
    bool refusedAsTooLarge(uint64_t& width, uint64_t& height) const;
    int32_t getJpegQuality() const { return mJpegQuality; }
    void setJpegQuality(int32_t quality) { mJpegQuality = quality; }
    int32_t getFileType() const { return mFileType; }
    void setFileType(int32_t type) { mFileType = type; }
    bool isQuiet() const { return mQuiet; }
    void setQuiet(bool quiet) { mQuiet = quiet; }
    bool getKeepDib() const { return mKeepDib; }
    // With keep, the blended pixels made for drawing are made once and kept
    // for the next drawing (the picture is not changed any more); any kept
    // ones are dropped either way. Copies never share them.
    void setKeepDib(bool keep);
    // Pixel adjustments. Mask pixels (those of the mask colour exactly while
    // the picture has a mask) keep their colour in all but the mirror.
    // Grey by the luminance weights.
    void toGrey();
    // Every channel becomes offset + gain x channel, limited to 0..255 and
    // rounded half up.
    void adjustLevels(double gain, double offset);
    // -100..100 around mid grey 128: -100 makes every pixel 128.
    void adjustContrast(int contrast);
    // -100..100 of full brightness added to every channel.
    void adjustBrightness(int brightness);
    // Left to right, the alpha plane along when it is complete.
    void mirror();
    // Error-diffused to pure black and white, the mask pixels kept.
    void ditherBlackWhite();

    // Rescales the picture; a complete alpha plane is rescaled alike, a
    // stale one left as it is. The same size changes nothing.
    void resize(int width, int height);
    // Turns the picture counter-clockwise by the angle in radians about the
    // point: quarter and half turns exactly, other angles filling the
    // uncovered corners with the mask colour (or black) and, in a complete
    // alpha plane, with transparency.
    void rotate(double angle, int centreX, int centreY, bool interpolate);

    // Scales the picture to round(width x scaleX) by round(height x scaleY)
    // and turns it about its middle; the answer is the top-left corner that
    // puts its middle on the centre. A side that would come to 0 or less:
    // ok false, the picture unchanged.
    Location2 resizeAndRotate(const Location2& centre, double scaleX, double scaleY, double angle, bool interpolate,
                              bool& ok);
    // Gives the picture the aspect of the two scales at the resolution of
    // the larger one (the drawing then applies that one to both axes) and
    // turns it; false when a scale is 0 or a side would vanish.
    bool fitResizeRotate(const Location2& centre, double scaleX, double scaleY, double angle);

    // Keeps the alpha plane in step with the mask: without keepAlpha a fresh
    // plane of 0 for mask pixels and 255 elsewhere, unless the plane is
    // already complete; with keepAlpha the mask pixels are punched into the
    // plane as it is. Nothing without a mask.
    void applyMaskToAlpha(bool keepAlpha);
    // The colour becomes the mask colour; pixels whose channels differ from
    // it by at most the tolerance in sum become transparent in the alpha
    // plane (and, with snap, take the colour exactly), the others opaque.
    void maskFromColor(uint8_t red, uint8_t green, uint8_t blue, int tolerance, bool snap);

    // Colours the picture with the hue and saturation of the colour, keeping
    // its light and dark: grey first, then every pixel (mask pixels too)
    // moved to the colour's lightness about the picture's average grey.
    void tint(const rgbColor& colour);
    // The average of the pixels that are not masked (black when all are);
    // false for an empty picture.
    bool averageColor(rgbColor& out) const;
    // Whether any pixel is not masked.
    bool hasUnmaskedPixels() const;
    // Only for a picture with a mask: the mask is turned off (its colour
    // stays stored) and the pixels of the mask colour are painted in the
    // colour. False without a mask.
    bool unmaskWithColor(const rgbColor& colour);
    // Only for a picture without a mask: the most frequent colour of the top
    // row (of equally frequent ones the smallest packed value) becomes the
    // mask colour, and the mask is turned on.
    void maskFromFirstRow();
    // 1: the mask from the top row; 2: white; 3: black; 4: the colour given;
    // other kinds change nothing.
    void setMaskKind(int kind, const rgbColor& colour);
    // The colour met most often on the four borders (the corners counted
    // twice), the first in colour order among equally frequent ones; false
    // for an empty picture.
    bool mostFrequentBorderColor(rgbColor& out) const;
    // A new picture of the part inside the rectangle (clipped to the
    // picture), a complete alpha plane cut alike; the other attributes are
    // those of a new picture.
    imageObj subImage(int x, int y, int width, int height) const;

    // Drawing onto a context's device, in device pixels: centred on the
    // point, so many device pixels per picture pixel along each axis, turned
    // counter-clockwise by the angle in radians. A picture mostly out of
    // sight (at most a tenth of its bounds visible) is cut to the part in
    // sight before it is scaled, so zoomed-in views build no huge pictures;
    // one wholly out of sight is not drawn. Turned pictures leave their
    // uncovered corners transparent. Without colour the picture is drawn
    // grey unless pictures always keep their colour.
    PictureDrawPath draw(drawingContext& context, const Location2& centre, double scaleX, double scaleY,
                         double angle) const;
    // The per cent of the bounds of the scaled and turned picture that lies
    // inside the visible rectangle (device pixels, top above bottom); 0 for
    // a picture of no size.
    double visiblePercent(const ContextRect& visible, const Location2& centre, double scaleX, double scaleY,
                          double angle) const;
    // The corner that puts the middle of the scaled picture on the centre.
    Location2 topLeftForCentre(const Location2& centre, double scaleX, double scaleY) const;
    // The picture scaled from its top-left corner, its transparency (alpha
    // plane, else mask) blended over what the device shows. A context whose
    // raster operation draws black shows the picture's black silhouette:
    // white pixels left out, every other pixel that is not wholly
    // transparent black.
    void drawScaled(drawingContext& context, const Location2& topLeft, double scaleX, double scaleY) const;
    // The picture stretched over the window's client area, centred on the
    // middle of the rectangle (of the client area without one). Nothing
    // without a window or a picture.
    void drawFittedToWindow(drawingContext& context, const coreWindow* window, const IntRect* rect) const;

    // Pixel buffers for the drawing device and the texture code.
    // With dibLayout: rows top-down, blue, green, red, each row padded to a
    // multiple of 4 bytes. Without: red, green, blue, rows bottom-up, no
    // padding.
    std::vector<uint8_t> makeRgbBuffer(bool dibLayout) const;
    // Four bytes a pixel, rows bottom-up: red, green, blue, alpha (straight)
    // or blue, green, red premultiplied by alpha, alpha. The alpha comes
    // from a complete alpha plane, else the mask (0 for mask pixels), else
    // 255. With padToEight the sides are rounded up to multiples of 8, the
    // picture centred among padding pixels of alpha 0.
    std::vector<uint8_t> makeRgbaBuffer(bool straight, bool padToEight) const;

    // One byte per pixel, rows top-down, 0 transparent and 255 opaque.
    const std::vector<uint8_t>& getAlpha() const { return mAlpha; }
    std::vector<uint8_t>& getAlpha() { return mAlpha; }
    // The plane holds one value per pixel; any other plane counts as none.
    bool hasCompleteAlpha() const;

private:
    std::unique_ptr<wxImage> mImage;
    double mNameWidth = 0.0;
    double mNameHeight = 0.0;
    bool mHasNameSize = false;
    bool mLoadFailed = false;
    int32_t mJpegQuality = kDefaultJpegQuality;
    int32_t mFileType = kTypeAny;
    std::vector<uint8_t> mAlpha;
    bool mQuiet = false;
    bool mKeepDib = false;
    void drawScaledColor(drawingContext& context, const Location2& topLeft, double scaleX, double scaleY) const;

    // The premultiplied pixels kept for drawing while mKeepDib is set.
    mutable std::vector<uint8_t> mKeptPixels;
    uint64_t mRefusedWidth = 0;
    uint64_t mRefusedHeight = 0;
};

// The packed colour (red + 256 green + 65536 blue) met most often among the
// values; of equally frequent ones the smallest. 0 for none.
uint32_t mostFrequentPackedColour(std::vector<uint32_t> colours);

// The packed colour met most often in the top row of a toolkit picture, as
// mostFrequentPackedColour chooses it.
uint32_t mostFrequentTopRowColour(const wxImage& image);

// Draws the picture into the rectangle of device pixels (right and bottom
// exclusive), turned counter-clockwise by the angle in degrees about the
// rectangle's middle: as large as fits keeping its shape, or filling the
// rectangle with stretch. Transparency first: mask kind 5 the colour within
// the tolerance, other kinds as setMaskKind (no colour stands for black);
// then mirrored when asked. The picture is changed by both: callers pass a
// picture of their own. False for an empty picture.
bool drawImageInRect(drawingContext& context, const IntRect& rect, imageObj& picture, int angleDegrees, bool stretch,
                     int maskKind, const rgbColor* maskColour, int tolerance, bool mirror);
// The same for a picture file, loaded without a message; a file that is no
// picture is drawn as a metafile when it is one. False when it is neither.
bool drawImageFileInRect(drawingContext& context, const IntRect& rect, const std::string& path,
                         int angleDegrees = 0, bool stretch = false, int maskKind = 0,
                         const rgbColor* maskColour = nullptr, int tolerance = 0, bool mirror = false);
// A metafile file (placeable Windows metafiles by their ending) played into
// the rectangle; false when the file holds no sound metafile or the context
// has no device.
bool drawMetafileFileInRect(const std::string& path, const IntRect& rect, drawingContext& context);

// Pictures reach a context without colour grey, unless the preference
// "Always Display Images In Color" keeps their colour.
bool drawsPicturesGrey(const drawingContext& context);

// The average colour of a picture file (loaded as any picture is, so a file
// that does not decode is reported); false when it does not load.
bool getImageFileAverageColor(const std::string& path, rgbColor& out);

// The size written in a picture file's name, in the integer length steps of
// the dialogs; false when the file does not load or its name has no size.
bool getImageFileSize(const std::string& path, int32_t& width, int32_t& height);
