#pragma once
// Metafiles placed in plans: a picture box that shows a vector picture
// stretched into its rectangle, edited in its dialog keeping the picture's
// aspect ratio and saved and restored with its plan. A box the view shows
// unturned plays the metafile as vectors at any zoom; a turned one draws a
// picture rendered from it, made again only when its size or turn changes.
#include <cstdint>
#include <string>
#include <vector>

#include "images/EnhMetaFile.h"
#include "images/bmpBox.h"

class MetaFileBox : public ImageBox {
public:
    static constexpr const char* kClassName = "MetaFileBox";
    static constexpr int16_t kType = 295;
    // "The file %1% does not contain a picture that can be used."
    static constexpr int kUnreadableMetafileMessage = 272032186;

    MetaFileBox() = default;
    MetaFileBox(const MetaFileBox& other) = default;

    VISITABLE_AS(MetaFileBox, ImageBox)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return 6127; }
    int32_t getTypeNameStringId2() const override { return 6127; }
    lobject* clone() const override { return new MetaFileBox(*this); }
    // The metafile's size; (0, 0) for none.
    std::pair<int32_t, int32_t> getContentSize() const override { return {mPictureWidth, mPictureHeight}; }
    // Up the plan from the origin, one unit long.
    pvector getDefaultBox() const override;
    // The fill, the metafile, then the outline.
    void drawObject(drawingContext& context) override;
    // It keeps the aspect ratio of its picture.
    bool isMetaFile() const override { return true; }
    // It opens its own dialog.
    bool isManagedObject() const override { return true; }

    // The picture's size in its own units; 0 for an empty picture.
    int32_t getPictureWidth() const { return mPictureWidth; }
    int32_t getPictureHeight() const { return mPictureHeight; }
    void setPictureSize(int32_t width, int32_t height)
    {
        mPictureWidth = width;
        mPictureHeight = height;
    }

    // How many times the turned picture was made (for the tests of its reuse).
    int32_t getRenderCount() const { return mPlayed.getRenderCount(); }

    // The "Metafile Box Specification" dialog over the selection; its answer.
    int32_t openDialog(edit& controller) override;

    // The box, then the metafile as a 32-bit byte count and its raw bytes.
    // A count of 0 leaves the metafile as it was; a record written without
    // data by earlier builds keeps the defaults.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The stored metafile, raw; empty for a box without picture.
    const std::vector<uint8_t>& getMetafileBytes() const { return mMetafile; }
    // Takes the metafile's bytes; the picture's size follows from its header
    // (0 by 0 when they hold no metafile header).
    void setMetafileBytes(std::vector<uint8_t> bytes);

private:
    void drawMetafile(drawingContext& context);

    int32_t mPictureWidth = 0;
    int32_t mPictureHeight = 0;
    std::vector<uint8_t> mMetafile;
    // The stored bytes when they are a sound metafile (else empty), with
    // the turned picture last drawn of it.
    EnhMetaFile mPlayed;
};

// A new metafile box holding the metafile of the file (placeable Windows
// metafiles converted); a file that gives none is reported and null
// answered.
MetaFileBox* createMetaFileBoxFromFile(const std::string& path);
