#pragma once
// Routines the roof, wall, deck and platform framing share: a scan over
// object lists that skips empty places, cutting a member where it crosses
// another, fitting floor and ceiling members to trusses, and the framing
// reference marker that sets the origin of joist layouts.
#include <cstdint>
#include <list>
#include <vector>

#include "foundation/Location2.h"

class Document;
class basePlan;
class frameBox;
class lobject;

// A forward scan over a list that skips null elements.
class ListScan {
public:
    explicit ListScan(const std::list<lobject*>* items) : mItems(items) {}
    // The next non-null element, null at the end. A scan without a list
    // reports an internal error and ends.
    lobject* next();

private:
    const std::list<lobject*>* mItems;
    std::list<lobject*>::const_iterator mAt;
    bool mStarted = false;
};

// Cuts a member where it crosses the cutter: the part on the far side of
// the cutter from the member's nearer end goes on as a new piece (added to
// the member's picture), the nearer part stops at the cutter's facing side;
// pieces shorter than 2 in are deleted. Mode 0 leaves members alone whose
// tops differ by more than 4 in at the crossing (unless the cutter is a
// truss), mode 1 members that do not overlap the cutter in height. Answers
// the new piece when both parts stay, else the member, or null when it was
// deleted.
frameBox* cutMemberAtMember(frameBox* member, const frameBox& cutter, int mode);

// Takes the member out of its picture and deletes it.
void deleteFramingMember(frameBox* member);

// Mode 1: the rafters and ridges of roof framing are cut back at the roof
// trusses (fitRoofFramingToTrusses). Mode 2: the floor and ceiling members
// of every floor are cut back where they run into the trusses: a part of
// more than 1.7 ft on a side stays, the part across the trusses goes. Other
// modes change nothing.
void fitFramingToTrusses(Document& document, int mode);
void fitRoofFramingToTrusses(Document& document);
// The trusses of every floor, floor by floor in list order.
std::vector<frameBox*> documentTrusses(Document& document);

// The framing reference marker: request 1 collects the markers (callouts of
// shape 23) of the plan, or of floor 1 when it has none; request 2 answers
// the position of the last one collected, (0, 0) without one; request -1
// forgets them. The point must not be null.
Location2 framingReference(basePlan* plan, int request, const Location2* point);

// The marker shape of framing reference markers.
constexpr int16_t kFramingReferenceShape = 23;
