#pragma once
// Metafiles placed in plans: a box that shows a vector picture stretched into
// its rectangle. The box, the picture's own size and the stored picture are
// in place, so that the box can be edited in its dialog keeping the
// picture's aspect ratio and is saved and restored with its plan; drawing
// the metafile is not done yet.
#include <cstdint>
#include <vector>

#include "cad/BoxInterface.h"
#include "model/PendingObject.h"

class MetaFileBox : public PendingObject<MetaFileBox, "MetaFileBox", 295, 295, BoxInterface> {
public:
    MetaFileBox() = default;
    MetaFileBox(const MetaFileBox& other) = default;

    lobject* clone() const override { return new MetaFileBox(*this); }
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
    int32_t mPictureWidth = 0;
    int32_t mPictureHeight = 0;
    std::vector<uint8_t> mMetafile;
};
