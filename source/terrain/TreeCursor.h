#pragma once
// Walks every item of a terrain tree in pre-order (a node's own items, then
// its left subtree, then its right subtree) without recursion and without
// allocating. Interpolator weights are stored in this order.
//
//     TreeCursor<Location3> cursor{tree.getRootSlot()};
//     for (Location3* p = cursor.first(); p != nullptr; p = cursor.next()) ...
#include <cstddef>

#include "terrain/TBspTree.h"

namespace TerrainSpace {

template <class Item>
struct TreeCursor {
    using Node = TBspNode<Item>;

    Node* const* rootSlot = nullptr;
    Node* node = nullptr;
    size_t position = 0;

    static bool hasChildren(const Node* n) { return n->getLeft() != nullptr || n->getRight() != nullptr; }

    Item* first()
    {
        node = rootSlot != nullptr ? *rootSlot : nullptr;
        if (node == nullptr) {
            return nullptr;
        }
        position = 0;
        if (!node->getItems().empty() && node->getItems().front() != nullptr) {
            return node->getItems().front();
        }
        while (node != nullptr) {
            if (Item* item = next()) {
                return item;
            }
        }
        return nullptr;
    }

    Item* next()
    {
        if (node == nullptr) {
            return nullptr;
        }
        if (position < node->getItems().size()) {
            ++position;
        }
        while (position >= node->getItems().size()) {
            // The tree's nodes have both children or none.
            if (hasChildren(node)) {
                node = node->getLeft();
            } else {
                while (node->getParent() != nullptr && node == node->getParent()->getRight()) {
                    node = node->getParent();
                }
                if (node->getParent() == nullptr) {
                    node = nullptr;
                    return nullptr;
                }
                node = node->getParent()->getRight();
            }
            position = 0;
        }
        return node->getItems()[position];
    }
};

} // namespace TerrainSpace
