#pragma once
// Backdrops: the picture behind the model in 3D views (a sky, a landscape, a
// panorama). A backdrop is a library element and the backdrop setting of a
// document; the renderer draws it as the window's background or, as a
// panorama, on a sphere round the viewer.
#include <cstdint>
#include <string>

#include "model/lobject.h"
#include "shell/fileString.h"

class Backdrop : public lobject {
public:
    static constexpr const char* kClassName = "Backdrop";
    static constexpr int16_t kType = 72;
    // The file-list kind of backdrop pictures.
    static constexpr int32_t kImageFileKind = 8;

    Backdrop() = default;
    // The same values; the picture's file is registered again.
    Backdrop(const Backdrop& other);
    // Copies the three values and the file; assigning a backdrop to itself
    // changes nothing.
    Backdrop& operator=(const Backdrop& other);
    ~Backdrop() override = default;

    VISITABLE_AS(Backdrop, lobject)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new Backdrop(*this); }
    int32_t getTypeNameStringId() const override { return 6128; }
    int32_t getTypeNameStringId2() const override { return 6128; }

    // Stored form, the same at every version: the path as a counted string,
    // the panorama byte and the two spans as int32.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    std::string getImagePath() const { return mFile.getPath(); }
    // Registers the path; with reload it is looked up (a stale path may be
    // found again).
    void setPath(const std::string& path, bool reload);
    void setImagePath(const std::string& path) { setPath(path, false); }
    void reloadImage() override;
    // The picture's file, looked up again first, for the files that go with
    // the backdrop (a library export); nothing without a picture.
    void collectMaterialImages(MaterialImageCollector& collector, int32_t extra) const override;

    // Old files give the picture's path with the two spans.
    void setFromLegacy(const std::string& path, int32_t horizontal, int32_t vertical)
    {
        setPath(path, false);
        mHorizontalSpan = horizontal;
        mVerticalSpan = vertical;
    }
    // Takes the picture and the settings of another backdrop (the library's,
    // applied to a document).
    void takeSettingsOf(const Backdrop& other) { *this = other; }
    int32_t getValue(int n) const { return n == 0 ? mHorizontalSpan : mVerticalSpan; }
    // A panorama: the picture wraps round the eye as a band of the
    // horizontal and vertical spans (whole degrees).
    bool isSphericalPanorama() const { return mPanoramic; }
    int32_t getHorizontalAngle() const { return mHorizontalSpan; }
    int32_t getVerticalAngle() const { return mVerticalSpan; }
    void setSpans(int32_t horizontal, int32_t vertical)
    {
        mHorizontalSpan = horizontal;
        mVerticalSpan = vertical;
    }
    uint8_t getFlag() const { return mPanoramic ? 1 : 0; }
    void setFlag(uint8_t flag) { mPanoramic = flag != 0; }

    // The same panorama flag, spans and path.
    bool isSameBackdrop(const Backdrop& other) const;
    bool operator==(const Backdrop& other) const { return isSameBackdrop(other); }

    // The library's preview: framed, the picture inside a margin of 5
    // pixels; unframed, the ".thm" thumbnail beside the picture when there
    // is one, else the picture.
    void drawPreview(drawingContext& context, const IntRect& rectangle) override;
    void drawPreview(drawingContext& context, const IntRect& rectangle, bool framed);
    // The file the preview draws.
    std::string getPreviewPath(bool framed) const;

private:
    bool mPanoramic = false;
    int32_t mHorizontalSpan = 360;
    int32_t mVerticalSpan = 360;
    fileObjectRef mFile;
};
