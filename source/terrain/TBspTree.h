#pragma once
// The binary space partition in which the terrain keeps its sample points and
// surface triangles. Leaves hold items until they hold more than the
// capacity, then split at the middle of the longer side of their box. All
// comparisons are in plan coordinates (x, y); z rides along.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "terrain/TerrainBox.h"

namespace TerrainSpace {

// Where an item lies in the plan. Points answer their own x and y; other
// item types (the surface's triangles) specialise this. Items with an extent
// (the triangles' circumscribed circles) also answer their radius: such an
// item goes to one side of a split line only when it lies wholly there, and
// stays in the inner node when it lies across the line or touches it.
template <class Item>
struct TBspItemTraits {
    static double x(const Item& item) { return item.x; }
    static double y(const Item& item) { return item.y; }
};

template <class Traits, class Item>
concept TBspItemWithExtent = requires(const Item& item) { Traits::radius(item); };

template <class Item>
class TBspTree;

template <class Item>
class TBspNode {
public:
    TBspNode(const TerrainBox& box, TBspNode* parent) : mBox(box), mParent(parent) {}
    ~TBspNode()
    {
        mLeft.reset();
        mRight.reset();
        for (Item* item : mItems) {
            delete item;
        }
    }
    TBspNode(const TBspNode&) = delete;
    TBspNode& operator=(const TBspNode&) = delete;

    bool hasChildren() const { return mLeft != nullptr || mRight != nullptr; }
    TBspNode* getLeft() const { return mLeft.get(); }
    TBspNode* getRight() const { return mRight.get(); }
    TBspNode* getParent() const { return mParent; }
    const TerrainBox& getBox() const { return mBox; }
    const std::vector<Item*>& getItems() const { return mItems; }
    // Where each item of the list lies, in the same order: the searches
    // compare these without reaching into every item.
    struct Place {
        double x;
        double y;
        // The squared radius of an item with an extent (0 for points).
        double radiusSquared = 0.0;
    };
    const std::vector<Place>& getPlaces() const { return mPlaces; }
    int32_t getItemCount() const { return mItemCount; }
    const Location3& getLineStart() const { return mLineStart; }
    const Location3& getLineEnd() const { return mLineEnd; }
    // A vertical split line has both points at the same x.
    bool isVerticalSplit() const { return mLineStart.x == mLineEnd.x; }

    // Side 0 of a vertical line is x < line x, side 1 x ≥ line x; of a
    // horizontal line likewise in y.
    int sideOf(double x, double y) const
    {
        return isVerticalSplit() ? (x >= mLineStart.x ? 1 : 0) : (y >= mLineStart.y ? 1 : 0);
    }
    // How far a point lies from the split line, across it.
    double distanceToSplit(double x, double y) const
    {
        return isVerticalSplit() ? x - mLineStart.x : y - mLineStart.y;
    }
    TBspNode* getChild(int side) const { return side == 0 ? mLeft.get() : mRight.get(); }

    // The side of an item: 0 or 1 as for its place; for an item with an
    // extent 0 or 1 only when it lies wholly on that side, else 2 (across).
    int sideOfItem(const Item& item) const
    {
        using Traits = TBspItemTraits<Item>;
        if constexpr (TBspItemWithExtent<Traits, Item>) {
            // A circle computed a rounding away from touching the line
            // counts as touching it, so that its corners find it.
            const double c0 = isVerticalSplit() ? Traits::x(item) : Traits::y(item);
            const double r = Traits::radius(item) * (1.0 + 1.0e-12) + 1.0e-12 * std::fabs(c0);
            const double line = isVerticalSplit() ? mLineStart.x : mLineStart.y;
            const double c = isVerticalSplit() ? Traits::x(item) : Traits::y(item);
            if (line > c + r) {
                return 0;
            }
            if (line <= c - r) {
                return 1;
            }
            return 2;
        } else {
            return sideOf(Traits::x(item), Traits::y(item));
        }
    }

private:
    friend class TBspTree<Item>;

    void append(Item* item)
    {
        using Traits = TBspItemTraits<Item>;
        mItems.push_back(item);
        double radiusSquared = 0.0;
        if constexpr (TBspItemWithExtent<Traits, Item>) {
            radiusSquared = Traits::radius(*item) * Traits::radius(*item);
        }
        mPlaces.push_back(Place{Traits::x(*item), Traits::y(*item), radiusSquared});
        ++mItemCount;
    }

    // Halves the box into two children and moves the items, in list order,
    // to the child on their side. Children are not split while they fill;
    // the next insertion that reaches an overfull child splits it. Splitting
    // a node that has children is a fault of the caller unless forced: it is
    // reported and the split goes on into the children it has (the same
    // halves of the same box), so no item is lost.
    void split(bool _force)
    {
        VIX_ASSERT(!hasChildren() || _force);
        if (!hasChildren()) {
            TerrainBox lower;
            TerrainBox upper;
            mBox.split(lower, upper, mLineStart, mLineEnd);
            if constexpr (TBspItemWithExtent<TBspItemTraits<Item>, Item>) {
                // Items with an extent are found by their circles, not by
                // stored weights: their halves keep the whole height, so
                // that the lines keep crossing both ways and few circles
                // lie across them.
                upper.yTo = mBox.yTo;
            }
            mLeft = std::make_unique<TBspNode>(lower, this);
            mRight = std::make_unique<TBspNode>(upper, this);
        }
        size_t kept = 0;
        for (size_t i = 0; i < mItems.size(); ++i) {
            const int side = sideOfItem(*mItems[i]);
            if (side == 2) {
                mItems[kept] = mItems[i];
                mPlaces[kept] = mPlaces[i];
                ++kept;
                continue;
            }
            getChild(side)->append(mItems[i]);
            --mItemCount;
        }
        mItems.resize(kept);
        mPlaces.resize(kept);
    }

    // Takes the items for which the test (of the item and its place) holds
    // out of the list, in list order, appending them to out.
    template <class Test>
    void takeOut(Test&& test, std::vector<Item*>& out)
    {
        // Most lists keep every item: nothing is moved until the first one
        // goes.
        size_t first = 0;
        while (first < mItems.size() && !test(*mItems[first], mPlaces[first])) {
            ++first;
        }
        if (first == mItems.size()) {
            return;
        }
        size_t kept = first;
        for (size_t i = first; i < mItems.size(); ++i) {
            if (test(*mItems[i], mPlaces[i])) {
                out.push_back(mItems[i]);
                --mItemCount;
                continue;
            }
            mItems[kept] = mItems[i];
            mPlaces[kept] = mPlaces[i];
            ++kept;
        }
        mItems.resize(kept);
        mPlaces.resize(kept);
    }

    TerrainBox mBox;
    TBspNode* mParent;
    std::unique_ptr<TBspNode> mLeft;
    std::unique_ptr<TBspNode> mRight;
    Location3 mLineStart;
    Location3 mLineEnd;
    std::vector<Item*> mItems;
    std::vector<Place> mPlaces;
    int32_t mItemCount = 0;
};

template <class Item>
class TBspTree {
public:
    using Node = TBspNode<Item>;
    using Traits = TBspItemTraits<Item>;

    // Within this horizontal distance two points are the same point.
    static constexpr double kSamePointDistanceSquared = 1.0e-6;

    explicit TBspTree(int32_t capacity = 64) : mCapacity(capacity) {}
    ~TBspTree() { clear(); }
    TBspTree(const TBspTree&) = delete;
    TBspTree& operator=(const TBspTree&) = delete;

    // The root leaf over the box; a tree has one root only.
    void createRoot(const TerrainBox& box)
    {
        if (mRoot != nullptr) {
            VIX_ASSERT(0);
            return;
        }
        mRoot = new Node(box, nullptr);
    }

    // Deletes every node with its items; the tree has no root afterwards.
    void clear()
    {
        delete mRoot;
        mRoot = nullptr;
        mCount = 0;
    }

    Node* getRoot() const { return mRoot; }
    // The slot the cursor walks from: it sees the root the tree has when it
    // starts its walk.
    Node* const* getRootSlot() const { return &mRoot; }
    int32_t getCapacity() const { return mCapacity; }
    int32_t getCount() const { return mCount; }

    // Stores the item (the tree owns it from now on) in the leaf of its
    // side, splitting the leaf when it holds more than the capacity. Without
    // a root nothing is stored and the item is deleted.
    bool insert(Item* item)
    {
        if (mRoot == nullptr) {
            delete item;
            return true;
        }
        Node* node = mRoot;
        while (node->hasChildren()) {
            const int side = node->sideOfItem(*item);
            if (side == 2) {
                break;
            }
            node = node->getChild(side);
        }
        node->append(item);
        ++mCount;
        if (!node->hasChildren() && node->getItemCount() > mCapacity) {
            splitNode(node, false);
        }
        return true;
    }

    // Takes the item out of the tree (the caller owns it again); false when
    // it is not stored where its place leads.
    bool remove(Item* item)
    {
        for (Node* node = mRoot; node != nullptr;) {
            const auto& items = node->getItems();
            for (size_t i = 0; i < items.size(); ++i) {
                if (items[i] == item) {
                    std::vector<Item*> taken;
                    node->takeOut([item](const Item& candidate, const auto&) { return &candidate == item; }, taken);
                    --mCount;
                    return true;
                }
            }
            if (!node->hasChildren()) {
                return false;
            }
            const int side = node->sideOfItem(*item);
            node = side == 2 ? nullptr : node->getChild(side);
        }
        return false;
    }

    // Takes out of the tree (the caller owns them from now on), on the way
    // from the root to the leaf of the point's side, each item whose
    // circumscribed circle strictly contains the point; true when any was.
    bool takeTrianglesAt(double x, double y, std::vector<Item*>& list)
    {
        const size_t before = list.size();
        for (Node* node = mRoot; node != nullptr;) {
            // The places hold each circle, so the items are not read.
            node->takeOut(
                [x, y](const Item&, const typename Node::Place& place) {
                    const double dx = x - place.x;
                    const double dy = y - place.y;
                    return place.radiusSquared - (dx * dx + dy * dy) > 0.0;
                },
                list);
            node = node->hasChildren() ? node->getChild(node->sideOf(x, y)) : nullptr;
        }
        mCount -= int32_t(list.size() - before);
        return list.size() > before;
    }

    // Calls visit for every item on the way from the root to the leaf of the
    // point's side, in that order; the walk ends when visit answers true.
    template <class Visit>
    Item* findOnPath(double x, double y, Visit&& visit) const
    {
        for (Node* node = mRoot; node != nullptr;) {
            for (Item* item : node->getItems()) {
                if (visit(*item)) {
                    return item;
                }
            }
            node = node->hasChildren() ? node->getChild(node->sideOf(x, y)) : nullptr;
        }
        return nullptr;
    }

    // The stored point equal to (x, y, z) exactly, or null: a point that
    // differs in z only is another point.
    Item* findSamePoint(double x, double y, double z) const
    {
        for (const Node* node = mRoot; node != nullptr;) {
            const auto& places = node->getPlaces();
            for (size_t i = 0; i < places.size(); ++i) {
                if (places[i].x == x && places[i].y == y && node->getItems()[i]->z == z) {
                    return node->getItems()[i];
                }
            }
            node = node->hasChildren() ? node->getChild(node->sideOf(x, y)) : nullptr;
        }
        return nullptr;
    }

    // The first stored item equal in x and y (z ignored), walking like
    // findPoint; null when none is.
    Item* findPointExact(double x, double y) const
    {
        for (const Node* node = mRoot; node != nullptr;) {
            const auto& places = node->getPlaces();
            for (size_t i = 0; i < places.size(); ++i) {
                if (places[i].x == x && places[i].y == y) {
                    return node->getItems()[i];
                }
            }
            node = node->hasChildren() ? node->getChild(node->sideOf(x, y)) : nullptr;
        }
        return nullptr;
    }

    void splitNode(Node* node, bool force) { node->split(force); }

    // The first stored item less than 0.001 away horizontally, or null.
    Item* findPoint(double x, double y) const { return mRoot ? findPointIn(mRoot, x, y) : nullptr; }

    // The stored item nearest to (x, y) if nearer than bestDistance, which
    // becomes its distance; null (bestDistance unchanged) when none is.
    Item* findNearest(double x, double y, double& bestDistance) const
    {
        return mRoot ? findNearestIn(mRoot, x, y, bestDistance) : nullptr;
    }
    Item* findNearest(double x, double y) const
    {
        double best = std::numeric_limits<double>::max();
        return findNearest(x, y, best);
    }

    // Appends, on the way from the root to the leaf of the point's side, each
    // item whose circumscribed circle strictly contains the point (the
    // traits' inCircleMargin: squared radius minus squared distance to the
    // centre). True when the list is not empty.
    bool collectTrianglesAt(double x, double y, std::vector<Item*>& list) const
    {
        for (Node* node = mRoot; node != nullptr;) {
            for (Item* item : node->getItems()) {
                if (Traits::inCircleMargin(*item, x, y) > 0.0) {
                    list.push_back(item);
                }
            }
            node = node->hasChildren() ? node->getChild(node->sideOf(x, y)) : nullptr;
        }
        return !list.empty();
    }

private:
    static Item* scanForPoint(const Node* node, double x, double y)
    {
        const auto& places = node->getPlaces();
        for (size_t i = 0; i < places.size(); ++i) {
            const double dx = places[i].x - x;
            const double dy = places[i].y - y;
            if (dx * dx + dy * dy < kSamePointDistanceSquared) {
                return node->getItems()[i];
            }
        }
        return nullptr;
    }

    static Item* findPointIn(const Node* node, double x, double y)
    {
        while (node->hasChildren()) {
            const double across = node->distanceToSplit(x, y);
            if (across * across < kSamePointDistanceSquared) {
                // The point may have a match on either side of the line.
                if (Item* found = scanForPoint(node, x, y)) {
                    return found;
                }
                if (Item* found = findPointIn(node->getLeft(), x, y)) {
                    return found;
                }
                return findPointIn(node->getRight(), x, y);
            }
            node = node->getChild(node->sideOf(x, y));
        }
        return scanForPoint(node, x, y);
    }

    static Item* findNearestIn(const Node* node, double x, double y, double& bestDistance)
    {
        Item* result = nullptr;
        if (node->hasChildren()) {
            const double across = std::fabs(node->distanceToSplit(x, y));
            const int side = node->sideOf(x, y);
            result = findNearestIn(node->getChild(side), x, y, bestDistance);
            if (across < bestDistance) {
                if (Item* other = findNearestIn(node->getChild(1 - side), x, y, bestDistance)) {
                    result = other;
                }
            }
            if (!(across < bestDistance)) {
                return result;
            }
        }
        const auto& places = node->getPlaces();
        for (size_t i = 0; i < places.size(); ++i) {
            const double dx = places[i].x - x;
            const double dy = places[i].y - y;
            const double distance = std::sqrt(dx * dx + dy * dy);
            if (distance < bestDistance) {
                bestDistance = distance;
                result = node->getItems()[i];
            }
        }
        return result;
    }

    Node* mRoot = nullptr; // owned
    int32_t mCapacity;
    int32_t mCount = 0;
};

// A point's place in the plan, for the walk order below.
struct TBspPlace {
    double x;
    double y;
};

// The order in which a TreeCursor walks a tree of points with a root over
// the box and this capacity, the points inserted one after another in the
// order given: the indices of the places in that order. It is found without
// building the tree, so that a caller that needs only the order saves the
// tree's nodes and its descents. It follows the tree's rules: a leaf splits
// at the insertion that takes it over the capacity, its items move to the
// halves in list order, and a half that was filled by the split splits only
// at the next insertion that reaches it. A place is anything with an x
// and a y (a TBspPlace, a Location3).
template <class Place>
std::vector<uint32_t> tbspInsertionWalk(const TerrainBox& box, int32_t capacity, const std::vector<Place>& places)
{
    // The points are moved about with their places, so that each pass over
    // a node's points reads them in a row. A node's points lie at the same
    // range in one of two buffers; its split writes them to the other one,
    // the lower side's forwards from the range's start and the upper side's
    // backwards from its end, so that each pass reads and writes every
    // point once. A range written backwards is read backwards.
    // The points move with their places rounded to floats, half the bytes
    // to move: rounding keeps order, so a rounded place on the far side of
    // the rounded line is on that side; only one rounded to the line itself
    // is looked at in full.
    struct Entry {
        float x;
        float y;
        uint32_t index;
    };
    const size_t count = places.size();
    std::unique_ptr<Entry[]> buffers[2] = {std::make_unique_for_overwrite<Entry[]>(count),
                                           std::make_unique_for_overwrite<Entry[]>(count)};
    for (size_t i = 0; i < count; ++i) {
        buffers[0][i] = Entry{float(places[i].x), float(places[i].y), uint32_t(i)};
    }
    std::vector<uint32_t> order;
    order.reserve(count);
    // A node: its box, its points in insertion order (a range of a
    // buffer), and how many of them it held when it was made.
    struct Pending {
        TerrainBox box;
        size_t begin;
        size_t end;
        size_t heldAtStart;
        uint8_t buffer;
        bool backwards;
    };
    std::vector<Pending> stack{Pending{box, 0, count, 0, 0, false}};
    while (!stack.empty()) {
        const Pending node = stack.back();
        stack.pop_back();
        const Entry* from = buffers[node.buffer].get();
        const size_t held = node.end - node.begin;
        const auto itemAt = [&node, from](size_t k) -> const Entry& {
            return node.backwards ? from[node.end - 1 - k] : from[node.begin + k];
        };
        // The insertion that splits the node: the first one that leaves it
        // with more than the capacity.
        const size_t splitAt = std::max(size_t(std::max(capacity, 0)) + 1, node.heldAtStart + 1);
        if (held < splitAt) {
            for (size_t k = 0; k < held; ++k) {
                order.push_back(itemAt(k).index);
            }
            continue;
        }
        TerrainBox lower;
        TerrainBox upper;
        Location3 lineStart;
        Location3 lineEnd;
        node.box.split(lower, upper, lineStart, lineEnd);
        const bool vertical = lineStart.x == lineEnd.x;
        Entry* to = buffers[1 - node.buffer].get();
        size_t lowEnd = node.begin;
        size_t highBegin = node.end;
        size_t lowAtSplit = 0;
        // Each point is written at both sides' next places, and the side
        // it is on moves on: which side a point is on is not predictable,
        // and a branch on it would be missed half the time. The other place
        // is one no point has taken yet.
        const double line = vertical ? lineStart.x : lineStart.y;
        const auto roundedLine = float(line);
        for (size_t k = 0; k < held; ++k) {
            const Entry item = itemAt(k);
            const float rounded = vertical ? item.x : item.y;
            size_t upperSide = rounded > roundedLine ? 1 : 0;
            if (rounded == roundedLine) [[unlikely]] {
                const Place& place = places[item.index];
                upperSide = (vertical ? place.x : place.y) >= line ? 1 : 0;
            }
            to[lowEnd] = item;
            to[highBegin - 1] = item;
            lowEnd += 1 - upperSide;
            highBegin -= upperSide;
            lowAtSplit += (1 - upperSide) & (k < splitAt ? 1 : 0);
        }
        const uint8_t other = uint8_t(1 - node.buffer);
        stack.push_back(Pending{upper, lowEnd, node.end, splitAt - lowAtSplit, other, true});
        stack.push_back(Pending{lower, node.begin, lowEnd, lowAtSplit, other, false});
    }
    return order;
}

} // namespace TerrainSpace
