#pragma once
// The queries the layout of a wall's platform openings asks of the floor
// platforms and the rooms along the wall, and the openings platform edges
// leave on walls.
#include <cstdint>

class Wall;
class plan;
class platForm;
class platOpen;

// The floor platform under the point at position along the wall, and in
// start and end the stretch of the wall that crosses it, widened at each
// crossing by the outer layers of the wall that the crossing edge runs along
// (within 6 in). Null when there is none or no crossing pair holds position.
platForm* findFloorPlatformAcross(double position, double& start, double& end, const Wall& wall);

// The top an opening over [start, end] of the wall may reach: top, unless
// the wall faces outside on one side all along (probed at 0.2, 0.5 and 0.8 of
// the stretch), an ordinary room of the inside lies across, and the floor
// below carries a platform just beyond that outside face whose underside lies
// between the railing height over base and top: then that underside.
double getOpeningTopLimit(double top, double base, double start, double end, const Wall& wall);

// The opening a platform's edge leaves on the wall over [from, to] along it
// (either order): ends within 6.1 in of the wall's ends move onto them, and
// the opening is marked as a floor platform's (kind 2) or another
// platform's. An opening of the same mark over the same stretch is taken
// again, with the kind value given, rather than doubled. The stretch taken
// comes back in from and to, ascending.
platOpen* makePlatformEdgeOpening(Wall& wall, double& from, double& to, plan& floor, int16_t type,
                                  const platForm& platform);

// Moves the opening's ends to [left, right] along the wall, keeping the
// wall's openings in order along it.
void placePlatformOpeningOver(Wall& wall, platOpen& gap, double left, double right);

// Deletes the platform openings that platform edges left on the wall (either
// mark and no other, no rise): the platform rebuild makes each of them
// again.
void removePlatformEdgeOpenings(Wall& wall);
