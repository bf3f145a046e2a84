#pragma once
// The distance the wall code works with while it edits walls; wall operations
// set it around their work. Segment classification falls back on it when the
// caller's own tolerance is too small to use.
extern double wallDefaultDistance;
