#pragma once
// A room's floor or ceiling platform is made again from its room at every
// rebuild, so deleting the platform alone would last only until the next
// one. The deletion goes to the room instead: it goes without that platform
// from then on, as when the user clears "Floor Under This Room" or "Ceiling
// Over This Room", and Undo gives both back with the room's settings.
class platForm;

// Tells the platform's room to go without it: a ceiling (of the room below
// or of a top-storey room) sets the room's no-ceiling flag, a floor its
// no-floor flag; the document's rooms are marked for rebuilding. Answers
// whether the platform's room was found (false for a platform made from no
// room, which the rebuild does not make again from one).
bool keepDeletedPlatformAway(platForm& platform);
