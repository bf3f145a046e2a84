#pragma once
// Roof faces of the roof build that run on under another face of their roof.
#include <cstdint>
#include <vector>

class roofSurf;

// Faces of one roof (faces joined to one another through the edges they
// share) lose what of them lies under another face of that roof, so that
// each plan point shows the face on top: a wing's slope running on under
// the house's eave overhang beside a valley ends where that overhang
// covers it, a wing's eave overhang dipping under the house's roof ends
// where it passes under it. A face wholly under another goes (no edges).
// A roof of its own tucked under an eave (it shares no edge with the
// house's roof) keeps its shape; a face that a cut would part in two or
// leave with a hole is left as it is. Answers the number of faces cut.
int32_t trimFacesUnderTheirRoof(const std::vector<roofSurf*>& faces);
