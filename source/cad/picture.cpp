#include "cad/picture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cad/Point.h"
#include "model/CADObject.h"

namespace {

// The queues of all pictures: made before the program starts, gone at exit.
std::map<const picture*, std::vector<lobject*>>& queues()
{
    static std::map<const picture*, std::vector<lobject*>> all;
    return all;
}

void setSequence(lobject* object, int32_t index)
{
    if (auto* cad = dynamic_cast<CADObject*>(object)) {
        cad->setPictureIndex(index);
    }
}

int32_t sequenceOf(const lobject* object)
{
    const auto* cad = dynamic_cast<const CADObject*>(object);
    return cad != nullptr ? cad->getPictureIndex() : -1;
}

} // namespace

picture::~picture()
{
    queues().erase(this);
    mObjects.deleteAll();
    // Each point unlinks itself as it goes.
    while (!mPoints.empty()) {
        delete mPoints.back();
    }
}

point* picture::createPointAt(const Location2& spot)
{
    point* found = nullptr;
    for (point* marker : mPoints) {
        const Location2 at = marker->getPosition();
        if (std::fabs(at.x - spot.x) + std::fabs(at.y - spot.y) < 0.001) {
            found = marker;
            break;
        }
    }
    if (found == nullptr) {
        found = new point(spot);
        found->setOwnerPicture(this);
        mPoints.push_back(found);
    }
    for (point* marker : mPoints) {
        marker->setSelected(marker == found);
    }
    return found;
}

void picture::deletePoint(point* marker)
{
    if (std::find(mPoints.begin(), mPoints.end(), marker) != mPoints.end()) {
        delete marker;
    }
}

void picture::removePoint(point* marker)
{
    if (mCurrentPoint == marker) {
        mCurrentPoint = nullptr;
    }
    const auto at = std::find(mPoints.begin(), mPoints.end(), marker);
    if (at == mPoints.end()) {
        return;
    }
    mPoints.erase(at);
    if (marker->isSelected()) {
        marker->setSelected(false);
        if (!mPoints.empty()) {
            mPoints.front()->setSelected(true);
        }
    }
}

void picture::deleteObjectAt(int32_t index)
{
    delete takeObjectAt(index);
}

int32_t picture::addObject(lobject* object, int32_t index, int16_t flag)
{
    if (object == nullptr) {
        return -1;
    }
    if (index < 0) {
        index = sequenceOf(object) >= 0 ? sequenceOf(object) : mObjects.size();
    }
    if (mObjects.getAt(index) != nullptr && mObjects.getAt(index) != object) {
        queueObject(object);
        return -1;
    }
    const int32_t slot = mObjects.setAt(index, object);
    setSequence(object, slot);
    // The object takes the picture link (and the plan) from its slot; a
    // closed polyline brings its holes along.
    if (auto* cad = dynamic_cast<CADObject*>(object)) {
        cad->attachToOwner(this, flag);
    }
    return slot;
}

int32_t picture::removeObject(lobject* object, int16_t)
{
    for (int32_t i = 0; i < mObjects.size(); ++i) {
        if (mObjects.getAt(i) == object) {
            mObjects.setAt(i, nullptr);
            setSequence(object, -1);
            return i;
        }
    }
    unqueueObject(object);
    return -1;
}

bool picture::moveToEnd(lobject* object)
{
    if (object == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < mObjects.size(); ++i) {
        if (mObjects.getAt(i) == object) {
            mObjects.setAt(i, nullptr);
            setSequence(object, mObjects.setAt(mObjects.size(), object));
            return true;
        }
    }
    return false;
}

bool picture::moveBack(lobject* object, int32_t index)
{
    const int32_t from = mObjects.indexOf(object);
    if (from < 0 || index < 0 || index >= from) {
        return false;
    }
    for (int32_t slot = from; slot > index; --slot) {
        lobject* moved = mObjects.getAt(slot - 1);
        mObjects.setAt(slot, moved);
        if (moved != nullptr) {
            setSequence(moved, slot);
        }
    }
    mObjects.setAt(index, object);
    setSequence(object, index);
    return true;
}

void picture::queueObject(lobject* object)
{
    if (object == nullptr) {
        return;
    }
    setSequence(object, -1);
    std::vector<lobject*>& queue = queues()[this];
    if (std::find(queue.begin(), queue.end(), object) == queue.end()) {
        queue.push_back(object);
    }
}

void picture::flushQueue()
{
    const auto found = queues().find(this);
    if (found == queues().end()) {
        return;
    }
    const std::vector<lobject*> queue = std::move(found->second);
    queues().erase(found);
    for (lobject* object : queue) {
        bool listed = false;
        for (int32_t i = 0; i < mObjects.size() && !listed; ++i) {
            listed = mObjects.getAt(i) == object;
        }
        if (!listed) {
            setSequence(object, mObjects.setAt(mObjects.size(), object));
        }
    }
}

void picture::unqueueObject(lobject* object)
{
    const auto found = queues().find(this);
    if (found != queues().end()) {
        std::erase(found->second, object);
    }
}

const std::vector<lobject*>& picture::getQueue() const
{
    static const std::vector<lobject*> none;
    const auto found = queues().find(this);
    return found != queues().end() ? found->second : none;
}
