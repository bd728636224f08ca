#!/usr/bin/env python3
"""Control points of circuits 1-5: closed parametric shapes sampled every few tens of metres.

Prints, per circuit, the lap length, the tightest radius and the steepest grade of the sampled curve, and
with --write puts the points into assets/circuits/circuitN.json (keeping every other key of the file).
"""
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


def pine_valley(t):
    # A flowing forest loop over rolling hills.
    r = 260 + 60 * math.sin(2 * t) + 35 * math.cos(3 * t + 0.6)
    return (r * math.cos(t), 6 * math.sin(2 * t) + 2 * math.sin(3 * t + 1), r * math.sin(t) * 0.8)


def red_canyon(t):
    # Long straights and tight ends: a stretched loop that drops into the canyon floor on its far side.
    x = 480 * math.cos(t) + 45 * math.cos(2 * t)
    z = 200 * math.sin(t) + 35 * math.sin(2 * t)
    y = -9 * (1 - math.cos(t)) / 2 + 1.5 * math.sin(3 * t)
    return (x, y, z)


def frost_peak(t):
    # A figure of eight whose two passes cross at the middle: one on a bridge over the other.
    a = 300
    x = a * math.sin(t)
    z = a * 0.62 * math.sin(t) * math.cos(t)
    y = 9 * (1 + math.cos(t)) / 2
    return (x, y, z)


def neon_city(t):
    # City blocks: a rounded square with one notch.
    c, s = math.cos(t), math.sin(t)
    p = 6
    r = 185 / (abs(c) ** p + abs(s) ** p) ** (1 / p)
    r -= 50 * math.exp(-((math.remainder(t - math.pi * 1.5, 2 * math.pi)) ** 2) / 0.25)
    return (r * c, 0, r * s)


def lava_ring(t):
    # A ring round the volcano that climbs its flank and comes down again.
    r = 300 + 40 * math.sin(3 * t)
    return (r * math.cos(t), 10 * math.sin(t) + 3 * math.sin(4 * t), r * math.sin(t))


# shape, control points, parameter at the start line
SHAPES = {
    1: (pine_valley, 24, 0.0),
    2: (red_canyon, 28, -math.pi / 2),
    3: (frost_peak, 32, math.pi / 2 + 0.9),
    4: (neon_city, 28, 0.0),
    5: (lava_ring, 26, 0.0),
}


def sample(fn, n, t0=0.0):
    # Driving order is clockwise seen from above (a positive turn is to the right), so t runs backwards.
    return [fn(t0 - 2 * math.pi * i / n) for i in range(n)]


def stats(fn, n=4000):
    pts = sample(fn, n)
    lap = 0
    minr = 1e9
    grade = 0
    for i in range(n):
        a, b, c = pts[i - 1], pts[i], pts[(i + 1) % n]
        d = math.dist(a, b)
        lap += d
        grade = max(grade, abs(b[1] - a[1]) / max(1e-6, math.hypot(b[0] - a[0], b[2] - a[2])))
        # radius in plan through three points
        ax, az, bx, bz, cx, cz = a[0], a[2], b[0], b[2], c[0], c[2]
        area = abs((bx - ax) * (cz - az) - (bz - az) * (cx - ax)) / 2
        if area > 1e-9:
            r = math.dist((ax, az), (bx, bz)) * math.dist((bx, bz), (cx, cz)) * math.dist((ax, az), (cx, cz)) / (4 * area)
            minr = min(minr, r)
    return lap, minr, grade


def main():
    write = "--write" in sys.argv
    for n, (fn, count, t0) in SHAPES.items():
        lap, minr, grade = stats(fn)
        print(f"circuit{n}: lap {lap:.0f} m, tightest radius {minr:.0f} m, steepest grade {grade * 100:.1f}%, "
              f"{count} points")
        if write:
            path = ROOT / "assets" / "circuits" / f"circuit{n}.json"
            data = json.loads(path.read_text()) if path.exists() else {}
            data["points"] = [[round(v, 1) for v in p] for p in sample(fn, count, t0)]
            path.write_text(json.dumps(data, indent=1) + "\n")


if __name__ == "__main__":
    main()
