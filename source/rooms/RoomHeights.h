#pragma once
// Heights that the room rebuild settles for a whole floor.
class plan;

// Rooms bounded mostly by railings take the highest ceiling and the lowest
// floor of the rooms across the railings that hand them on; rooms along no
// wall whose links changed since the floor's last rebuild are left as they
// are.
void applyRailingRoomHeights(plan& floor);
