#pragma once
// Surface material descriptions.
#include <cstdint>
#include <string>

#include "model/PendingObject.h"

class MaterialImageCollector;

class matDesc : public PendingObject<matDesc, "matDesc", 57> {
public:
    // The image files of the material's texture and bump map; empty for none.
    const std::string& getTexturePath() const { return mTexturePath; }
    void setTexturePath(const std::string& path) { mTexturePath = path; }
    const std::string& getBumpPath() const { return mBumpPath; }
    void setBumpPath(const std::string& path) { mBumpPath = path; }

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    // A deleted material keeps its number but is never matched again.
    bool isDeleted() const { return mDeleted; }
    void setDeleted(bool deleted) { mDeleted = deleted; }
    // Whether the other describes the same material: name and images.
    bool sameMaterial(const matDesc& other) const
    {
        return mName == other.mName && mTexturePath == other.mTexturePath && mBumpPath == other.mBumpPath;
    }
    lobject* clone() const override { return new matDesc(*this); }

    // Adds the texture and bump image files.
    void collectImages(MaterialImageCollector& collector, int32_t extra) const;

private:
    std::string mName;
    bool mDeleted = false;
    std::string mTexturePath;
    std::string mBumpPath;
};
