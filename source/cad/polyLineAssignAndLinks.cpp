// Assignment of closed polylines and polylines with heights, a polyline with
// heights made from one line or arc, and the chain links with their class
// check.
#include <memory>
#include <typeinfo>

#include "cad/polyLine.h"
#include "error/MessagingSystem.h"

namespace {

constexpr const char* kSource = "POLYLINS";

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
        getMessagingSystem().assertionFailed(kSource, __LINE__, -1, "_contained != this");
        return;
    }
    if (!noCheck && next != nullptr && typeid(*next) != typeid(*this)) {
        getMessagingSystem().assertionFailed(kSource, __LINE__, -1,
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
        getMessagingSystem().assertionFailed(kSource, __LINE__, -1, "typeid(_container) == typeid(*this)");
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
    }
    return *this;
}
