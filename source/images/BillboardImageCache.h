#pragma once
// The pictures of billboards drawn in vector 3D views (the hidden-surface
// output), prepared once (masked, mirrored, greyed) and kept program-wide,
// most recently drawn first, at most 100 of them, so that the same picture
// is not loaded and prepared again for every face and every drawing.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "foundation/TransformTypes.h"
#include "foundation/rgbColor.h"

class BillBoard;
class Face;
class imageObj;

// What makes two prepared billboard pictures the same.
struct BillboardImageKey {
    std::string path;
    bool grey = false;
    bool transparent = false;
    int32_t tolerance = 0;
    rgbColor colour;
    bool mirror = false;

    static BillboardImageKey of(const BillBoard& board, bool grey);
    bool operator==(const BillboardImageKey& other) const;
};

class BillboardImageCache {
public:
    static constexpr size_t kMaxEntries = 100;

    // The program's cache.
    static BillboardImageCache& instance();

    // The picture stored under the key, which becomes the most recent; null
    // when there is none.
    std::shared_ptr<imageObj> find(const BillboardImageKey& key);
    // Stores the picture under the key (replacing one stored there) as the
    // most recent; beyond the limit the least recently drawn goes.
    void store(const BillboardImageKey& key, std::shared_ptr<imageObj> picture);
    size_t size() const { return mEntries.size(); }
    bool contains(const BillboardImageKey& key) const;
    void clear() { mEntries.clear(); }
    // How many pictures were prepared since the counter was last reset
    // (for measuring).
    size_t getPreparedCount() const { return mPrepared; }
    void countPrepared() { ++mPrepared; }
    void resetPreparedCount() { mPrepared = 0; }

private:
    std::list<std::pair<BillboardImageKey, std::shared_ptr<imageObj>>> mEntries;
    size_t mPrepared = 0;
};

// The billboard's picture prepared for drawing: its transparent colour (or
// else its top row's colour) masked, mirrored for a reversed picture, grey
// when asked; null when the file does not load.
std::shared_ptr<imageObj> prepareBillboardImage(const BillBoard& board, bool grey);

// The picture of a billboard's face from the cache, prepared and stored
// there when it is not yet; null for a face whose owner is no billboard or
// whose picture does not load (tried again next time).
std::shared_ptr<imageObj> findBillboardFaceImage(const Face& face, bool grey);

// The bounds of the face's projected points, each rounded to an integer;
// (0, 0, 0, 0) without points. A null face is a failed check.
IntRect getSurfaceBounds(const Face* face);
