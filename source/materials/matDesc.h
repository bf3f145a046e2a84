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

    // Adds the texture and bump image files.
    void collectImages(MaterialImageCollector& collector, int32_t extra) const;

private:
    std::string mTexturePath;
    std::string mBumpPath;
};
