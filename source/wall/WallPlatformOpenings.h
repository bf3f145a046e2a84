#pragma once
// The queries the layout of a wall's platform openings asks of the floor
// platforms and the rooms along the wall.

class Wall;
class platForm;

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
