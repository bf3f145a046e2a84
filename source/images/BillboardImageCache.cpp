/*
 * Turns a billboard's picture file into a drawable image and keeps the result for later faces.
 * findBillboardFaceImage builds a key from the billboard's current settings, asks the cache, and
 * on a miss prepares and stores the picture. The key is taken afresh on each call, so a changed
 * setting leads to another entry and the old one ages out at the back of the list. List order is
 * the sole record of recency, and lookups walk it from the front.
 */
#include "images/BillboardImageCache.h"

#include <algorithm>
#include <cmath>

#include "foundation/ExpressionFailed.h"
#include "images/BillBoard.h"
#include "images/imageFiles.h"
#include "images/imageObj.h"
#include "view3d/Face.h"

BillboardImageKey BillboardImageKey::of(const BillBoard& board, bool grey)
{
    BillboardImageKey key;
    key.path = board.getImagePath();
    key.grey = grey;
    key.transparent = board.usesCustomTransparency();
    key.tolerance = board.getTransparencyTolerance();
    key.colour = board.getTransparencyColor();
    key.mirror = board.isReverseImage();
    return key;
}

bool BillboardImageKey::operator==(const BillboardImageKey& other) const
{
    return path == other.path && grey == other.grey && transparent == other.transparent &&
           tolerance == other.tolerance && colour == other.colour && mirror == other.mirror;
}

BillboardImageCache& BillboardImageCache::instance()
{
    static BillboardImageCache cache;
    return cache;
}

std::shared_ptr<imageObj> BillboardImageCache::find(const BillboardImageKey& key)
{
    const auto it = std::find_if(mEntries.begin(), mEntries.end(), [&](const auto& entry) { return entry.first == key; });
    if (it == mEntries.end()) {
        return nullptr;
    }
    // The node is relinked, not copied, so the entry keeps its address; for an entry already in
    // front this changes nothing.
    mEntries.splice(mEntries.begin(), mEntries, it);
    return mEntries.front().second;
}

bool BillboardImageCache::contains(const BillboardImageKey& key) const
{
    // Leaves the order alone, unlike find, so that asking does not make an entry recent.
    return std::any_of(mEntries.begin(), mEntries.end(), [&](const auto& entry) { return entry.first == key; });
}

void BillboardImageCache::store(const BillboardImageKey& key, std::shared_ptr<imageObj> picture)
{
    const auto it = std::find_if(mEntries.begin(), mEntries.end(), [&](const auto& entry) { return entry.first == key; });
    if (it != mEntries.end()) {
        it->second = std::move(picture);
        mEntries.splice(mEntries.begin(), mEntries, it);
        return;
    }
    mEntries.emplace_front(key, std::move(picture));
    // A store adds at most one entry, so a single removal restores the limit: 101 entries become
    // 100.
    if (mEntries.size() > kMaxEntries) {
        mEntries.pop_back();
    }
}

std::shared_ptr<imageObj> prepareBillboardImage(const BillBoard& board, bool grey)
{
    const std::string path = board.getImagePath();
    if (path.empty()) {
        return nullptr;
    }
    std::shared_ptr<imageObj> picture = loadImageFile(locateTextureFile(path), nullptr);
    if (picture == nullptr || !picture->isOk()) {
        return nullptr;
    }
    BillboardImageCache::instance().countPrepared();
    if (board.usesCustomTransparency()) {
        // The mask comes before the grey step, because the key colour is compared with the colours
        // of the file; greyed pixels would no longer match it.
        const rgbColor& key = board.getTransparencyColor();
        picture->maskFromColor(key.red, key.green, key.blue, board.getTransparencyTolerance(), true);
    } else {
        picture->setMaskKind(1, rgbColor());
    }
    if (board.isReverseImage()) {
        picture->mirror();
    }
    if (grey) {
        picture->toGrey();
    }
    picture->setKeepDib(true);
    return picture;
}

std::shared_ptr<imageObj> findBillboardFaceImage(const Face& face, bool grey)
{
    // A face without an owner ends here too, since the cast of a null pointer gives null.
    const auto* board = dynamic_cast<const BillBoard*>(face.getOwnerObject());
    if (board == nullptr) {
        return nullptr;
    }
    BillboardImageCache& cache = BillboardImageCache::instance();
    const BillboardImageKey key = BillboardImageKey::of(*board, grey);
    if (std::shared_ptr<imageObj> known = cache.find(key)) {
        return known;
    }
    std::shared_ptr<imageObj> made = prepareBillboardImage(*board, grey);
    if (made != nullptr) {
        cache.store(key, made);
    }
    return made;
}

IntRect getSurfaceBounds(const Face* face)
{
    checkNotNull(face, "surf", "source/imgutils", __LINE__);
    const std::vector<Location3>& points = face->getProjected();
    IntRect out;
    if (points.empty()) {
        return out;
    }
    // The first point seeds the bounds. Starting from zero would pull the origin in: points (5, 7)
    // and (9, 12) would get left 0 instead of 5.
    double minX = points.front().x;
    double minY = points.front().y;
    double maxX = minX;
    double maxY = minY;
    for (const Location3& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    out.left = static_cast<int32_t>(std::lround(minX));
    out.top = static_cast<int32_t>(std::lround(minY));
    out.right = static_cast<int32_t>(std::lround(maxX));
    out.bottom = static_cast<int32_t>(std::lround(maxY));
    return out;
}
