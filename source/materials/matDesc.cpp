#include "materials/matDesc.h"

#include <algorithm>

#include "materials/MaterialImageCollector.h"

void matDesc::collectImages(MaterialImageCollector& collector, int32_t) const
{
    collector.addImageFile(mTexturePath);
    collector.addImageFile(mBumpPath);
}

void MaterialImageCollector::addImageFile(const std::string& file)
{
    if (file.empty() || std::find(mFiles.begin(), mFiles.end(), file) != mFiles.end()) {
        return;
    }
    mFiles.push_back(file);
}
