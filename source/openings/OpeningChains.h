#pragma once
// Chains of joined openings along a wall: the windows, doors and mulled
// units joined one to the next that build their side faces as one, the
// chain that meets them around a wall corner, and the trim where two such
// chains meet at the corner.
#include <cstddef>
#include <cstdint>
#include <vector>

class opening;
class plan3D;

namespace OpeningChains {

// The most openings one chain takes.
constexpr size_t kMaxChainLength = 48;

// How the chain's side faces are built: 0 it starts at a corner (another
// chain builds the corner), 1 it turns a corner into the chain found on the
// joined wall, 2 it stands alone, 4 it reaches a corner where no chain is
// found.
enum Mode { kStartsAtCorner = 0, kTurnsCorner = 1, kAlone = 2, kCornerNotFound = 4 };

// The chain that starts at the opening (steps along the joined-to-next
// bits, at most kMaxChainLength); empty when the opening takes no chain:
// its build-skip bit is set, or it reaches no corner and its next neighbour
// is missing or cannot be joined.
std::vector<opening*> collectChain(opening& first);
// The chain collected from the head of the joined run that holds the
// opening, when the opening is in it but not its first: its faces come with
// that chain.
bool isBuiltWithEarlierOpening(const opening& member);
// The corner value of an opening for a side: on side 0 the corners 0 and 1
// swap.
int16_t sideCornerValue(const opening& placed, int16_t side);
// The chain's mode for the side, with the chain found around the corner
// and the joined wall's matching side when the corner search succeeds.
// The two impossible corner combinations are reported (314003929 a chain
// reaching the far corner first, 314003928 one ending at the near corner).
Mode chooseMode(int16_t side, const std::vector<opening*>& chain, std::vector<opening*>& found, int16_t& cornerSide);
// The chain on the wall joined at the corner the opening reaches that
// reaches the same corner; false for none.
bool findCornerChain(const opening& from, int16_t side, std::vector<opening*>& found, int16_t& cornerSide);
// Builds the chain that starts at the opening on the side; 0 when it takes
// none, 1 when it built it.
int addOpeningChain(plan3D& model, int16_t side, opening& start);
// The trim width (model units) at a corner where two openings meet: each
// opening's own width, doubled for casing kinds 6, 7 and 18, for kind 16
// when the first reaches its wall's end or the second its wall's start,
// and for kind 17 the other way round; the larger of the two.
double cornerTrimWidth(const opening& first, const opening& second);
// The trim faces between the first opening (in its wall, on the side) and
// the second (in the wall joined at the corner, on the corner side).
void addJoinedOpeningTrim(plan3D& model, int16_t side, int16_t cornerSide, opening& first, opening& second);

} // namespace OpeningChains
