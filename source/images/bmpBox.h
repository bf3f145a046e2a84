#pragma once
// Picture boxes: a rectangle of a plan that shows a raster picture stretched
// and turned with it. The box keeps the path of its picture and may keep the
// picture itself inside the plan file (embedded, stored as PNG or JPEG). Five
// display adjustments (mirror, grey, black and white, contrast, brightness)
// are applied to a prepared copy of the picture, which also takes the box's
// aspect and turn, made again only when one of them changes.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "cad/BoxInterface.h"
#include "shell/fileString.h"

class TovelView;
class imageObj;
class picture;

// What the picture boxes share: the size of their content and the geometry
// a new box starts from, and the fitting of a new box into a view.
class ImageBox : public BoxInterface {
public:
    VISITABLE_AS(ImageBox, BoxInterface)

    // The content's size in its own pixels or units; (0, 0) for none.
    virtual std::pair<int32_t, int32_t> getContentSize() const = 0;
    // The axis a new box of the kind starts from.
    virtual pvector getDefaultBox() const = 0;
    bool isFilled() const override { return true; }

    // The box takes the content's shape at 85 % of the view in the
    // direction that limits it, centred in the view. Without a view only
    // the default axis is taken.
    void fitToView(TovelView* view);

    // The copy an edit drags: a copy of the box that shows its outline, in
    // the same picture (linked to it without joining its document).
    EditObjectCopy makeEditCopy() const override;

protected:
    ImageBox();
    ImageBox(const ImageBox& other);
};

class bmpBox : public ImageBox {
public:
    static constexpr const char* kClassName = "bmpBox";
    static constexpr int16_t kType = 75;
    // The file-list kind of picture box files.
    static constexpr int32_t kPictureFileKind = 6;

    bmpBox();
    bmpBox(const bmpBox& other);
    bmpBox& operator=(const bmpBox&) = delete;
    ~bmpBox() override;

    VISITABLE_AS(bmpBox, ImageBox)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new bmpBox(*this); }
    int32_t getTypeNameStringId() const override { return 6075; }
    int32_t getTypeNameStringId2() const override { return 6075; }
    bool isManagedObject() const override { return true; }
    int32_t openDialog(edit& controller) override;

    // A new box's state: no picture, the axis pointing down the plan (a
    // negative length turned round), no adjustment.
    void resetNew();

    // --- Picture ----------------------------------------------------------------
    std::string getPath() const { return mFile.getPath(); }
    // Takes the path; the picture is loaded from it, except that an embedded
    // picture stays when the file is not there.
    void setFile(const std::string& path);
    // Loads the picture from the path, found again through the document's
    // folder and the picture folders when it has moved, and else, when
    // asking is allowed, where the user says (once a file while the program
    // runs). Without a path, when asking is allowed, the user is asked for
    // a picture file; cancelled, the box stays without one. A picture that
    // cannot be found or decoded leaves the box without one.
    void loadImage(const std::string& documentPath, bool allowAsk = true);
    // Loads once, with the folder of the box's document searched; nothing
    // is asked (drawing and writing load on demand, and a question inside a
    // painting would paint again under itself).
    void ensureLoaded();
    const imageObj* getImage() const { return mImage.get(); }
    // Takes a copy of the picture as the box's own (embedded).
    void setImage(const imageObj* image);
    bool isLoaded() const { return mLoaded; }

    std::pair<int32_t, int32_t> getContentSize() const override;
    pvector getDefaultBox() const override;

    // --- Storage and adjustments ---------------------------------------------
    bool isEmbedded() const { return mEmbedded; }
    void setEmbedded(bool on) { mEmbedded = on; }
    // False without a picture; else true unless it is stored without loss
    // (BMP, GIF, PNG, PCX); a picture of unknown kind counts as lossy.
    bool isLossy() const;
    void setStoredAsJpeg(bool jpeg);
    int32_t getJpegQuality() const;
    void setJpegQuality(int32_t quality);

    bool isBlackWhite() const { return mBlackWhite; }
    void setBlackWhite(bool on) { mBlackWhite = on; }
    bool isGrey() const { return mGrey; }
    void setGrey(bool on) { mGrey = on; }
    bool isMirrored() const { return mMirrored; }
    void setMirrored(bool on) { mMirrored = on; }
    int32_t getContrast() const { return mContrast; }
    void setContrast(int32_t contrast) { mContrast = contrast; }
    int32_t getBrightness() const { return mBrightness; }
    void setBrightness(int32_t brightness) { mBrightness = brightness; }

    // Grey when asked, or on a context without colour unless pictures are
    // always shown in colour.
    bool isDrawnGrey(const drawingContext& context) const;
    // Whether the picture drawn differs from the box's own picture: it is
    // adjusted, turned or stretched.
    bool needsTransform(const drawingContext& context) const;
    // Device pixels per picture pixel across and along the box; 0 without a
    // picture.
    double getScaleX(const drawingContext& context) const;
    double getScaleY(const drawingContext& context) const;
    // The counter-clockwise turn of the picture on the device: 0 for a box
    // whose axis points down an unturned view.
    double getDrawAngle(const drawingContext& context) const;
    // How many times the adjusted copy was made (for the tests of its reuse).
    int32_t getPreparedCount() const { return mPreparedCount; }

    // --- Plan object --------------------------------------------------------------
    void drawObject(drawingContext& context) override;
    // The outline only.
    void drawSelected(drawingContext& context, int16_t handle) override;
    void drawSelected(drawingContext& context, edit& controller) override;
    // The box mirrored, and its picture with it.
    void mirror(const pvector& axis) override;
    // The picture file travels with the plan's other pictures.
    void collectMaterialImages(MaterialImageCollector& collector, int32_t extra) const override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // The picture's part of a record of the file version, after the box.
    void readPicturePart(baseIOStream& stream, int32_t version);

private:
    // The copy of the picture last drawn, with the adjustments it was made
    // with.
    struct DrawCache {
        bool blackWhite = false;
        bool grey = false;
        bool mirrored = false;
        int32_t contrast = 0;
        int32_t brightness = 0;
        double aspect = 1.0;
        double angle = 0.0;
        std::unique_ptr<imageObj> image;
    };
    bool isAdjusted(const drawingContext& context) const;
    // The picture to draw: the box's own when nothing changes it, else the
    // copy adjusted, given the aspect of the two scales and turned, kept
    // until one of those changes; null when it cannot be made.
    const imageObj* preparedImage(const drawingContext& context, const Location2& centre, double scaleX,
                                  double scaleY, double angle);
    void drawPicture(drawingContext& context);
    std::string documentFolderPath() const;

    DrawCache mDrawCache;
    int32_t mPreparedCount = 0;
    bool mLoaded = false;
    bool mEmbedded = false;
    bool mBlackWhite = false;
    bool mGrey = false;
    bool mMirrored = false;
    int32_t mContrast = 0;
    int32_t mBrightness = 0;
    std::unique_ptr<imageObj> mImage;
    fileObjectRef mFile;
};

// A new picture box for a picture file (its picture loaded); a metafile or
// any other kind gives null.
ImageBox* createPictureBoxFromFile(const std::string& path);
bmpBox* createBmpBoxFromFile(const std::string& path);
// A picture box of the view's plan for the picture (embedded), fitted to the
// view and put on the default layer; null (nothing added) without a plan,
// without a picture or when the layer is refused.
bmpBox* createBmpBoxFromImage(TovelView* view, const imageObj* image);
// The box fitted to the view and added to the view's plan on its layer;
// the box placed, or null (the box deleted) without a plan or when the
// layer is refused.
ImageBox* placeImageBox(TovelView* view, std::unique_ptr<ImageBox> box);
