// Assignment of closed polylines and polylines with heights, a polyline with
// heights made from one line or arc, and the chain links with their class
// check.
#include <memory>
#include <typeinfo>
#include <vector>

#include "cad/picture.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"

namespace {

constexpr const char* kPolyLineAssignAndLinksSource = "POLYLINS";

} // namespace

polyLineS& polyLineS::operator=(const polyLineS& src)
{
    if (this != &src) {
        polyLine::operator=(src);
        mIsHole = src.mIsHole;
    }
    return *this;
}

void polyLineS::setContained(polyLineS* next, bool noCheck)
{
    if (next == this) {
        getMessagingSystem().assertionFailed(kPolyLineAssignAndLinksSource, __LINE__, -1, "_contained != this");
        return;
    }
    if (!noCheck && next != nullptr && typeid(*next) != typeid(*this)) {
        getMessagingSystem().assertionFailed(kPolyLineAssignAndLinksSource, __LINE__, -1,
                                             "!_contained || typeid(*_contained) == typeid(*this)");
    }
    mContained = next;
    clearCache();
}

void polyLineS::setContainer(polyLineS* outer, bool noCheck)
{
    // Without a container a polyline is its own.
    if (outer == nullptr) {
        outer = this;
    }
    if (!noCheck && typeid(*outer) != typeid(*this)) {
        getMessagingSystem().assertionFailed(kPolyLineAssignAndLinksSource, __LINE__, -1, "typeid(_container) == typeid(*this)");
    }
    mContainer = outer;
    clearCache();
}

polyLineS2::polyLineS2(const CADObject* object)
{
    resetFields();
    if (object != nullptr) {
        copyAttributesFrom(*object);
        std::unique_ptr<lobject> copy(object->clone());
        if (auto* edge = dynamic_cast<Line*>(copy.get())) {
            copy.release();
            appendEdge(edge);
        }
    }
    attachAllEdges(true);
    setClosed(false);
}

polyLineS2& polyLineS2::operator=(const polyLineS2& src)
{
    if (this != &src) {
        polyLineS::operator=(src);
        MaterialObject::operator=(src);
        copyFieldsFrom(src);
        setClosed(src.isClosed());
        copySplineFrom(src);
    }
    return *this;
}

polyLineS* polyLineS::convertHoleClass(polyLineS* hole, polyLineS* outer)
{
    if (hole == nullptr || outer == nullptr || !hole->isContained() || hole->mContainer != outer->mContainer) {
        return nullptr;
    }
    polyLineS* container = hole->mContainer;
    polyLineS* before = hole->getLoopBefore();
    if (before == nullptr) {
        return nullptr;
    }
    std::unique_ptr<polyLine> empty(outer->cloneEmpty());
    auto* replacement = dynamic_cast<polyLineS*>(empty.get());
    if (replacement == nullptr) {
        return nullptr;
    }
    empty.release();
    replacement->BoxInterface::operator=(*hole);
    for (Line* edge : hole->takeAllEdges()) {
        replacement->appendEdge(edge);
    }
    replacement->setClosed(hole->isClosed());
    replacement->mIsHole = hole->mIsHole;

    polyLineS* after = hole->mContained;
    hole->mContained = nullptr;
    hole->mContainer = hole;
    picture* pict = hole->getPicture();
    int32_t slot = -1;
    if (pict != nullptr && hole->getPictureIndex() >= 0) {
        slot = pict->removeObject(hole, 0);
    }
    delete hole;

    before->setContained(replacement, true);
    replacement->setContained(after, true);
    for (polyLineS* loop = replacement; loop != nullptr; loop = loop->mContained) {
        loop->setContainer(container, true);
    }
    if (pict != nullptr && slot >= 0) {
        replacement->setOwner(pict, false);
        pict->addObject(replacement, slot, 0);
    }
    replacement->recalculate();
    return replacement;
}

void polyLineS::normalizeHoles(picture& pict)
{
    std::vector<polyLineS*> outers;
    const SparsePtrArray<lobject*>& objects = pict.getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* poly = dynamic_cast<polyLineS*>(objects.getAt(i));
        if (poly != nullptr && !poly->isContained() && poly->mContained != nullptr) {
            outers.push_back(poly);
        }
    }
    for (polyLineS* outer : outers) {
        polyLineS* loop = outer->mContained;
        while (loop != nullptr) {
            if (typeid(*loop) != typeid(*outer)) {
                if (polyLineS* replacement = convertHoleClass(loop, outer)) {
                    loop = replacement;
                }
            }
            if (loop->getSignedArea() > 0.0) {
                loop->reverse();
            }
            loop = loop->mContained;
        }
    }
}

polyLine* polyLineS::copyAsClassOf(const polyLine& src) const
{
    if (&src == this || typeid(src) == typeid(*this)) {
        return dynamic_cast<polyLine*>(src.clone());
    }
    std::unique_ptr<polyLine> empty(cloneEmpty());
    auto* result = dynamic_cast<polyLineS*>(empty.get());
    if (result == nullptr) {
        return nullptr;
    }
    empty.release();
    result->copyEdgesFrom(src);
    // The class changes, not whether the polyline is a hole.
    result->mIsHole = src.isHole();
    const auto* outer = dynamic_cast<const polyLineS*>(&src);
    if (outer == nullptr || outer->isContained()) {
        return result;
    }
    for (const polyLineS* loop = outer->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        auto* hole = dynamic_cast<polyLineS*>(copyAsClassOf(*loop));
        if (hole == nullptr) {
            continue;
        }
        hole->setFillStyleNumber(0);
        result->addContained(hole, true);
    }
    return result;
}
