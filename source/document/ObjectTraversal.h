#pragma once
// The one order in which the objects of a floor and of a document are
// visited, and the typed lookups by id and from streams.
#include <cstdint>
#include <functional>
#include <memory>

#include "model/TaggedObjectStream.h"
#include "model/idManager.h"

class baseIOStream;
class genPlanInfo;
class lobject;

// How far a traversal reaches. Callers with a plain function and a user
// value reach everything: block members, the electrical parts inside
// blocks, the CAD details and CAD plans with their contents and the free
// objects. Plain functions without a user value reach the same but the CAD
// plan objects themselves. Member-function callers reach the floors' lists
// only, blocks without their members. Own lists reach what plain reaches
// but the cameras of the document's open views: a document being closed
// asks none of its views, which may have gone already.
enum class VisitReach { withUser, plain, member, ownLists };

using ObjectVisitor = std::function<void(lobject&)>;

// The objects of a sparse list that are of class T, one a call; null at the
// end.
template <class T, class Array>
class SparsePtrArrayCastIterator {
public:
    explicit SparsePtrArrayCastIterator(const Array& array) : mIterator(array.objects()) {}
    T* next() { return mIterator.template nextOf<T>(); }

private:
    typename Array::iterator mIterator;
};

// The object of the id in the identity table, as class T; empty when it is
// missing or of another class.
template <class T>
std::shared_ptr<T> findObjectAs(const idManager& manager, simpleID id)
{
    return manager.findObject<T>(id);
}

// A presence byte, then (when not 0) a tagged genPlanInfo read with its
// marker; null when absent or not a genPlanInfo.
genPlanInfo* readOptionalGenPlanInfo(baseIOStream& stream);

// A set of 32 flags in a stream: four single bytes, flags 8k to 8k + 7 in
// byte k, flag 8k in its lowest bit (the set as a little-endian int32).
void writeFlagSet32(baseIOStream& stream, uint32_t flags);
uint32_t readFlagSet32(baseIOStream& stream);
