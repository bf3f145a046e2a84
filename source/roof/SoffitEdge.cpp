/*
 * Copies the profile marks between edge records and attaches such a record on demand.
 */
#include "roof/SoffitEdge.h"

#include "cad/Line.h"

void SoffitEdge::copyFrom(const utility& record)
{
    if (const auto* other = dynamic_cast<const SoffitEdge*>(&record)) {
        mOnFaceProfile = other->mOnFaceProfile;
        mOnBottomProfile = other->mOnBottomProfile;
        mStartMitre = other->mStartMitre;
        mEndMitre = other->mEndMitre;
    }
}

SoffitEdge* SoffitEdge::of(Line& edge)
{
    if (auto* record = dynamic_cast<SoffitEdge*>(edge.getUtility())) {
        return record;
    }
    auto* record = new SoffitEdge;
    // The displaced record is deleted here, so pointers to it end with this call.
    delete edge.setUtility(record);
    return record;
}
