#!/usr/bin/env python3
"""Circuits 1-5: closed parametric shapes sampled into control points, with each circuit's theme.

Prints, per circuit, the lap length, the tightest radius and the steepest grade of the sampled curve, and
with --write writes assets/circuits/circuitN.json (road format: engine/road/circuit_data.h).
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
    # A bean-shaped loop that climbs high on the mountain's shoulder and drops back to the valley.
    r = 240 + 70 * math.cos(2 * t) + 30 * math.sin(3 * t)
    return (r * math.cos(t), 12 * math.sin(t) + 3 * math.sin(2 * t), r * math.sin(t) * 0.75)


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
    3: (frost_peak, 28, 0.0),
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


def triggers(lap):
    # Four checkpoints in track order, the finish line at the start, the opponents' finish pair.
    at = [round(lap * f) for f in (0.22, 0.45, 0.66, 0.86)]
    out = [{"group": "Checkpoints", "name": name, "at": d, "active": i == 0}
           for i, (name, d) in enumerate(zip(("Primero", "Segundo", "Tercero", "Cuarto"), at))]
    out += [{"group": "Checkpoints", "name": "Meta", "at": "start", "active": False},
            {"group": "FinishAI", "name": "activarfinia", "at": "split"},
            {"group": "FinishAI", "name": "FinIA", "at": "start", "active": False}]
    for t in out:
        if t.get("active") is True:
            del t["active"]
    return out


def scatter(shape, count, near, far, seed, scale=None, **colors):
    # `count` copies strewn between `near` and `far` metres beyond the barrier, sized by `scale` [min, max].
    item = {"shape": shape, "count": count, "from": near, "to": far, "seed": seed}
    if scale:
        item["scale"] = scale
    return {**item, **colors}


def theme(name, width, verge, colors, ground, scenery, water=None, arch=None):
    # `ground` is (margin, cell, hills, seed, blend); every circuit has its start arch over the start line.
    out = {"name": name, "width": width, "verge": verge, "colors": colors,
           "ground": dict(zip(("margin", "cell", "hills", "seed", "blend"), ground)),
           "scenery": [{"shape": "start_arch", "at": "start", **(arch or {})}] + scenery}
    if water is not None:
        out["water"] = {"level": water}
    return out


THEMES = {
    1: theme("Pine Valley", 13, 3.5,
             {"road": "#3f4147", "verge": "#6d8f4a", "ground": "#3f7a3a", "groundAlt": "#356b31",
              "barrier": "#2f7d4f", "barrierAlt": "#f2f2f2", "water": "#3b7fa8", "sand": "#b59d6a"},
             (160, 6, 18, 11, 50),
             [scatter("pine_tree", 160, 4, 90, 12, [0.9, 1.8]),
              scatter("tree", 40, 6, 50, 13, [0.9, 1.4], color="#4f8f3a"),
              scatter("rock", 40, 3, 60, 14, [1.0, 2.2])],
             water=-6),
    2: theme("Red Canyon", 14, 4,
             {"road": "#5a4a44", "verge": "#d9a066", "ground": "#c0623a", "groundAlt": "#a9502f",
              "barrier": "#e07a1f", "barrierAlt": "#f6efe0", "sand": "#e8b878", "water": "#4f9fb0"},
             (180, 8, 30, 21, 40),
             [scatter("rock", 180, 3, 110, 22, [1.2, 4.5], color="#9c4a2c"),
              scatter("traffic_cone", 24, 1, 3, 23)]),
    3: theme("Frost Peak", 13, 3.5,
             {"road": "#4a5060", "verge": "#dfe8f0", "ground": "#eef3f8", "groundAlt": "#d9e3ee",
              "barrier": "#2f6fd0", "barrierAlt": "#ffffff", "sand": "#cfd8e2", "water": "#7fb0d8"},
             (170, 6, 26, 31, 45),
             [scatter("pine_tree", 140, 5, 100, 32, [0.8, 1.7], color="#2e5e4e", color2="#f4f8fc"),
              scatter("rock", 50, 3, 70, 33, [1.0, 3.0], color="#8d98a8")]),
    4: theme("Neon City", 14, 3,
             {"road": "#23232e", "line": "#ffe14d", "kerb": "#ff2fa8", "kerbAlt": "#1de9f6",
              "verge": "#3a3a4a", "ground": "#2a2a36", "groundAlt": "#30303e",
              "barrier": "#ff2fa8", "barrierAlt": "#1de9f6", "sand": "#44445a", "water": "#1b2a5a"},
             (120, 8, 0, 41, 30),
             [scatter("box", 90, 8, 70, 42, [6, 22], color="#4a3f8a", color2="#1de9f6"),
              scatter("container", 30, 3, 20, 43, [1, 1], color="#ff8a1d"),
              scatter("traffic_cone", 20, 1, 3, 44)],
             arch={"color": "#1de9f6", "color2": "#ff2fa8"}),
    5: theme("Lava Ring", 14, 3.5,
             {"road": "#2e2a2a", "verge": "#4a3a34", "ground": "#3a2f2c", "groundAlt": "#2c2422",
              "barrier": "#ff5a1f", "barrierAlt": "#2a2a2a", "sand": "#5a4038", "water": "#ff6a1a"},
             (170, 8, 34, 51, 45),
             [scatter("rock", 170, 3, 110, 52, [1.2, 4.0], color="#2a2220"),
              scatter("cone", 12, 40, 110, 53, [10, 24], color="#3a2a26")],
             water=-9, arch={"color": "#2a2a2a", "color2": "#ff5a1f"}),
}

# Where the lap starts (the grid and the finish) and the split that opens the opponents' finish, as fractions
# of the lap from the first control point.
MARKS = {1: (0.02, 0.5), 2: (0.02, 0.5), 3: (0.02, 0.5), 4: (0.03, 0.5), 5: (0.02, 0.5)}
# Distance ranges (as lap fractions) that pass over or under another part of the road.
CROSSINGS = {}


def circuit(n):
    fn, count, t0 = SHAPES[n]
    lap, _, _ = stats(lambda t: fn(t0 - t))
    theme = THEMES[n]
    data = {"name": theme["name"], "width": theme["width"], "verge": theme["verge"],
            "barrier": {"height": 1.3, "thickness": 0.6},
            "points": [[round(v, 1) for v in p] for p in sample(fn, count, t0)]}
    if n in CROSSINGS:
        data["crossings"] = [[round(lap * a), round(lap * b)] for a, b in CROSSINGS[n]]
    start, split = MARKS[n]
    data["marks"] = {"start": round(lap * start), "split": round(lap * split)}
    data["triggers"] = triggers(lap)
    # The player starts at the front, with the opponents two by two behind.
    data["grid"] = {"at": "start", "slots": [[8, 0], [16, -3], [16, 3], [24, -3], [24, 3]]}
    data["racingLine"] = {"spacing": 8, "margin": 2.5}
    for key in ("colors", "ground", "water", "scenery"):
        if key in theme:
            data[key] = theme[key]
    return data


def dumps(data):
    # One key per line, with short lists (points, colours, ranges) and small objects kept on one line.
    def compact(v):
        return json.dumps(v, separators=(", ", ": "))

    lines = ["{"]
    items = list(data.items())
    for i, (key, value) in enumerate(items):
        comma = "," if i < len(items) - 1 else ""
        if isinstance(value, list) and value and isinstance(value[0], (list, dict)):
            lines.append(f'  "{key}": [')
            lines += [f"    {compact(v)}" + ("," if j < len(value) - 1 else "") for j, v in enumerate(value)]
            lines.append(f"  ]{comma}")
        else:
            lines.append(f'  "{key}": {compact(value)}{comma}')
    lines.append("}")
    return "\n".join(lines)


def main():
    write = "--write" in sys.argv
    for n, (fn, count, t0) in SHAPES.items():
        lap, minr, grade = stats(fn)
        print(f"circuit{n}: lap {lap:.0f} m, tightest radius {minr:.0f} m, steepest grade {grade * 100:.1f}%, "
              f"{count} points")
        if write:
            path = ROOT / "assets" / "circuits" / f"circuit{n}.json"
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(dumps(circuit(n)) + "\n")


if __name__ == "__main__":
    main()
