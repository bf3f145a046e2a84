#pragma once
// What a document keeps of the objects dimensions attach to: they hold an
// identity in the document so that marks can name them, and when one leaves
// its plan the plan's dimensions let go of it.
#include <cstdint>
#include <memory>
#include <vector>

class Document;
class dimenArc;
class basePlan;
class lobject;

// The object can be named by the dimension marks of the document: it joins
// the document's identities when it has none there. Nothing without a
// document, or for an object that carries no identity.
void registerDimensionable(Document* document, lobject& object, basePlan* context);

// The object leaves its plan: every mark of the plan's dimensions that is
// attached to it is cleared (the dimension keeps where it stands) and the
// dimension is rebuilt. Mode 1 is the clean-up of a polyline's edge.
void cleanUpDimensionsOf(int16_t mode, const lobject& object, basePlan* plan);

// The object leaves the plan with every part it owns (a polyline's edges):
// marks of the plan's dimensions on the object or on any of its parts are
// cleared and those dimensions rebuilt. Nothing without a plan.
void cleanUpDimensionsOfParts(lobject& object, basePlan* plan);

// After an edit changed the objects: every dimension line of the plan that
// measures one of them (or is one of them) reads its marks again, so that
// it follows the objects and keeps its distance from them.
void updateDimensionsOfChanged(basePlan* plan, const std::vector<lobject*>& changed);

// After an edit changed the objects: the plan's angular dimensions that
// measure one of them are fitted to their legs again (those whose legs are
// gone or no longer meet go). A changed object that is itself such a
// dimension and has to go is taken out of the plan and handed back, so that
// the caller lets go of it before it is deleted.
std::vector<std::unique_ptr<dimenArc>> refitAngularDimensionsOfChanged(basePlan* plan,
                                                                       const std::vector<lobject*>& changed);

// The object goes for good: the marks on it (or on a part it owns) leave
// every dimension line of the plan, as long as a line keeps three marks
// (automatic lines) or two (the others); a line that would keep fewer
// measures nothing any more: it loses all its marks, becomes an invalid
// line, is no longer drawn or written, and goes with its plan. Lines read
// with marks by old references are left alone.
void removeMarksOfObject(basePlan& plan, const lobject& object);

// After a change across the plan: every dimension line of the plan reads
// its marks from their objects again (work flags cleared first). A line
// left with fewer than two marks measures nothing any more: it loses its
// marks and becomes an invalid line, no longer drawn or written (it stays in
// the list, where an edit may still name it). The others, but the edit's
// own kinds, are redrawn.
void updateDimensionLines(basePlan& plan);

// Callouts with a value that automatic dimensions made (their marker flag
// set) and that no mark of the plan's dimension lines refers to any more
// are taken out of the plan and deleted, each one's drawing invalidated
// first. Other callouts stay.
void deleteOrphanCallouts(basePlan& plan);
