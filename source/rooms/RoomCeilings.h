#pragma once
// Repairs of the ceilings of rooms, run by the document-wide rebuild.
class Document;

// Repairs every room ceiling of the document.
void fixAllRoomCeilings(Document& document);

class Location2;
class plan;
// The height (model units, absolute) of the ceiling surface over the point
// on the floor: the room's ceiling, a roof plane coming down below it (for
// rooms without a flat ceiling and outside rooms the plane itself), or the
// underside of a cabinet hung high there. normal (when given) gets the
// surface's normal, straight up for a flat ceiling.
double getCeilingSurfaceHeightAt(const Location2& point, plan* floor, double normal[3]);
