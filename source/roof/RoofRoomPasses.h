#pragma once
// The room passes the roof code runs before it reads the super rooms.
#include <functional>
#include <unordered_set>
#include <vector>

class Document;

// Rebuilds the super rooms the roofs are built over: the list is emptied
// and the mode-202 pass run, then again (at most 10 more times) while the
// status check answers 2: the check runs after every pass, at most eleven
// times. Without a check the pass runs once.
void rebuildAllRoofs(Document& document, const std::function<int()>& statusCheck = {});
// The two passes by room class: mode 300 (roofsDirty -11) and 301 (-12).
void rebuildRoofRoomClasses(Document& document, bool second);

class room;
class roofMaster;
class roofSec;

// A new roof section (owned by the caller) along a room's outline at its
// ceiling: every edge a surface at the roof defaults' pitch, running with
// the room on its right; null for a room of fewer than three corners and
// for a room without a roof ("Roof Over This Room" cleared). Along a room
// of the same roof group with a higher ceiling (not the outside, not an
// attic, not a room without a roof) the edge is vertical; equal ceilings
// there are traced as an internal fault (314000783) and slope. An edge
// along a curved wall takes the index of that wall side among the room's
// as its wall index (the curved mark); one along a railing is marked
// roofSurf::kSpecialWallSide. Doors and windows with a gable over them
// split the edge along them (applyOpeningGables); their small gable roofs
// go to gableSections, or are dropped without it; a small gable that
// would rise through the eave over it becomes part of the room's roof:
// its section, at the room's height, goes to joiningSections (with the
// others when that is not given).
roofSec* makeSectionFromRoom(room& r, Document& document, std::vector<roofSec*>* gableSections = nullptr,
                             std::vector<roofSec*>* joiningSections = nullptr);
// Where the outline of a section of the master pinches to less than 2.1
// units it becomes one section each side of the pinch (the edge closing a
// pinch slopes like the one before it); a piece under 24 square units is
// too small to roof and goes, as does a section that small. A section
// without a pinch stays as it is (the split is tried on a copy); one that
// splits or goes is deleted.
void splitSectionAtPinches(roofMaster& master, roofSec* section);
// Raises one section of the master to its next event, or to the height of
// a higher section of the master that its next level can be united with,
// and adds the sections of the next level it leaves to the master, united
// with those at their height (never with the settled ones, those already
// raised); answers whether every surface of the section is vertical (so it
// built no roof).
bool processSectionLevel(roofMaster& master, roofSec& section,
                         const std::unordered_set<const roofSec*>* settled = nullptr);
// Every super room without a roof that lies wholly inside the super room,
// on its floor and at its ceiling (a court the ring round it leaves open),
// becomes a hole of the room's section, its surfaces at the default pitch.
void addCourtsToSection(roofSec& section, room& ring, Document& document);
// The roofs built from the super rooms of the document: a section per
// super room into a new master (kept by the roof defaults), the sections
// raised level by level in height order, and a roof plane for every sloped
// surface that starts a roof face, styled like the default plane and put in
// the plan of its floor. The planes a previous build made go first. With
// sectionsToPlans the sections are put in the plans as kept sections and no
// plane is made; with fromKept the sections are copies of the kept ones.
// Answers the number of planes made.
int32_t generateRoofs(Document& document, bool sectionsToPlans, bool fromKept);
// A fresh roof master of the roof defaults takes the sections a build would
// start from; no plane is made or removed.
void collectRoofSections(Document& document);
