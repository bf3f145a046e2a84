#!/usr/bin/python3
"""The anchor of TerrainContourBench: matplotlib's tricontour over the mesh
the bench wrote (points "x y z" lines, a blank line, triangles "a b c"
lines), at the levels given. Prints the seconds one contouring took (the
best of the repeats) and then, per level, "level segments"."""
import sys
import time

import numpy as np
import matplotlib

matplotlib.use("Agg")
import matplotlib.tri as mtri  # noqa: E402
from matplotlib import _tri  # noqa: E402


def main():
    mesh, repeats = sys.argv[1], int(sys.argv[2])
    levels = [float(v) for v in sys.argv[3:]]
    with open(mesh, encoding="ascii") as f:
        text = f.read()
    points_text, triangles_text = text.split("\n\n", 1)
    points = np.loadtxt(points_text.splitlines())
    triangles = np.loadtxt(triangles_text.splitlines(), dtype=np.int64)
    triangulation = mtri.Triangulation(points[:, 0], points[:, 1], triangles)
    generator = _tri.TriContourGenerator(triangulation.get_cpp_triangulation(), points[:, 2])
    best = None
    counts = []
    for _ in range(repeats):
        start = time.perf_counter()
        lines = [generator.create_contour(level) for level in levels]
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
        counts = [sum(len(segment) - 1 for segment in line[0]) for line in lines]
    print(best)
    for level, count in zip(levels, counts):
        print(level, count)


if __name__ == "__main__":
    main()
