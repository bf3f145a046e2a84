#pragma once
// Soffits: the parts of a roof plane's plan outline that overhang the
// building, kept as polygons of their own (roof planes marked as soffits)
// and rebuilt from the planes, the walls and the roof sections.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class Document;
class Roof;
class polyLine;

namespace soffits {

// (plane, outline): an outline to use for a plane's soffits in its place.
using OutlinePairs = std::vector<std::pair<Roof*, Roof*>>;
// Temporary polygons of the building under the roof, highest first.
using Footprints = std::vector<std::unique_ptr<Roof>>;

// Replaces the plane's four soffits. The lower planes it passes over are
// those whose boxes come near its own (through the roof plane index of a
// live RoofPlaneIndexScope, else a scan of every plane).
void buildPlaneSoffits(Document& document, Roof& plane, const Footprints& footprints, const OutlinePairs& pairs);

// Adds the polygon to the list, uniting it with every entry it overlaps;
// the list owns it from now on.
void addEavePolygon(Roof* polygon, std::vector<Roof*>& eavePA);
// The polygon's parts narrower than twice min(d, area / (4 perimeter))
// vanish and its narrow necks fall apart: the pieces go to out (new
// polygons of its class).
void openPolygon(const Roof& polygon, double d, std::vector<Roof*>& out);
// Whether the plan boxes of the two lie farther apart than the margin.
bool boundsApart(const polyLine& a, const polyLine& b, double margin);
// Erases the null entries, keeping the order of the rest.
void removeNullPolygons(std::vector<Roof*>& list);
// The soffit's edges turn round until the edge whose start lies first
// along the plane's level line comes first.
void rotateToBaselineStart(Roof& soffit, const Roof& plane);

// Where the plane's hip or valley comes down onto a lower plane whose
// soffits are level (and this plane's are not), its soffit under that edge
// is carried out to 6 units beyond the lower soffit's baseline and united
// with the overlap; the lower soffit keeps what lies outside it.
void trimSoffitsAtLowerPlanes(Document& document, Roof& plane);

// After a read: the soffits, stored inside their planes' records, stand
// in their planes' pictures again at the places they were stored at.
void placeSoffitsAfterRead(Document& document);

// The flag bits that keep a plane out of all soffit work.
constexpr uint32_t kNoSoffitFlags = 0xc001;

} // namespace soffits
