#pragma once
// The framing of the small walls of bay and bow windows in the framing
// detail of the wall that holds them.
#include <cstdint>
#include <vector>

class Wall;
class bayWindow;
class bowWindow;
class cadDetail;
class frameBox;
class opening;
class pvector;
class wallFrameSpec;
struct WallFramingInfo;

// The window's place (from 1) among the bay and bow windows of its wall, in
// the wall's opening order; -1, reported, when its wall does not hold it.
int32_t bumpOutIndex(const opening& window);
// The member's axis laid on its wall in plan, along the middle of its depth;
// false for a member placed in no wall. The wall is the one whose framing
// detail holds the member (found through the detail when null).
bool memberPlanLine(const frameBox& member, pvector& line, Wall* host = nullptr);
// The headers and rough sills of a bay's side wall (0, 1 or the front wall
// 2) reach the lines where the next wall begins and are mitred there; the
// ends of the side walls at the host wall stay.
void mitreBayWindowPlates(const bayWindow* bay, const std::vector<frameBox*>& members, int side);
// The same for a bow's section: its inner ends reach the radial lines of
// its joints, the outer ends of the first and last sections stay.
void mitreBowWindowPlates(const std::vector<frameBox*>& members, const bowWindow* bow, int segment);
// Frames the small walls of every bay and bow window of the host wall into
// the host's framing detail, above the host's own framing; the members of
// each small wall name the window and the wall.
void frameBumpOutWindows(cadDetail& detail, WallFramingInfo& host, const wallFrameSpec& spec, Wall& hostWall);
