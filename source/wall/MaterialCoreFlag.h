#pragma once
// The core flag of a wall's layer material, which the wall-height and
// platform passes ask: whether the main layer is a core that floors and walls
// stop at rather than a framing that they pass.
class matDesc;

// Set for every material type but framing: the stored type byte that follows
// the material's colours.
bool hasMaterialCoreFlag(const matDesc& material);
