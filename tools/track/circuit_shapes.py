#!/usr/bin/env python3
"""Circuits 1-5: closed parametric shapes sampled into control points, with each circuit's theme.

Prints, per circuit, the lap length, the tightest radius and the steepest grade of the sampled curve, and
with --write writes each one's road file (road format: engine/road/circuit_data.h). The circuits' names and
road files are the game's facts (assets/facts.json).
"""
import json
import math
import sys
from pathlib import Path

import game_facts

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


def theme(width, verge, colors, ground, scenery, water=None, arch=None):
    # `ground` is (margin, cell, hills, seed, blend); every circuit has its start arch over the start line.
    out = {"width": width, "verge": verge, "colors": colors,
           "ground": dict(zip(("margin", "cell", "hills", "seed", "blend"), ground)),
           "scenery": [{"shape": "start_arch", "at": "start", **(arch or {})}] + scenery}
    if water is not None:
        out["water"] = {"level": water}
    return out


def stands(at, across, seed, stand, board, left=True):
    # The start straight's grandstands (colours `stand`) and billboard (`board`): two stands 30 m apart from `at`
    # and a billboard 53 m on, on the right facing the road, and unless `left` is False the same turned round
    # on the left, 24 m back and 14 m apart, with its billboard 33 m on. Each piece its own seed from `seed`.
    def row(first, gap, board_at, x, turn, seed0):
        sign = 1 if x > 0 else -1
        return [{"shape": "grandstand", "at": first, "across": x, "turn": turn, "seed": seed0,
                 "color": stand[0], "color2": stand[1]},
                {"shape": "grandstand", "at": first - gap, "across": x, "turn": turn, "seed": seed0 + 2,
                 "color": stand[0], "color2": stand[1]},
                {"shape": "billboard", "at": board_at, "across": x - sign, "turn": turn, "seed": seed0 + 4,
                 "color": board[0], "color2": board[1]}]
    out = row(at, 30, at + 53, across, 0, seed + 1)
    if left:
        out += row(at - 24, 14, at + 33, -across, 180, seed)
    return out


def flags(at, across, seed, colors):
    # Four flags a side along the start straight (at, +7, +21 and +28 m), `across` metres out, facing the road,
    # their two colours swapping from flag to flag.
    out = []
    for side, turn in ((-1, -90), (1, 90)):
        for i, d in enumerate((0, 7, 21, 28)):
            a, b = colors if i % 2 == 0 else colors[::-1]
            out.append({"shape": "flag", "at": at + d, "across": across * side, "turn": turn, "seed": seed + i,
                        "color": a, "color2": b})
    return out


THEMES = {
    1: theme(13, 3.5,
             {"road": "#3f4147", "verge": "#6d8f4a", "ground": "#3f7a3a", "groundAlt": "#356b31",
              "barrier": "#2f7d4f", "barrierAlt": "#f2f2f2", "water": "#3b7fa8", "sand": "#b59d6a"},
             (160, 6, 18, 11, 50),
             [{"shape": "pine_tree", "count": 120, "from": 4, "to": 90, "seed": 12, "scale": [0.9, 1.8]},
              {"shape": "tree", "count": 35, "from": 6, "to": 50, "seed": 13, "scale": [0.9, 1.4], "color": "#4f8f3a"},
              {"shape": "rock", "count": 30, "from": 3, "to": 60, "seed": 14, "scale": [1.0, 2.2]},
              *stands(44, 16.5, 10, ("#3b4a5a", "#2f7d4f"), ("#3f9a4a", "#ffffff")),
              *flags(18, 12, 20, ("#ffffff", "#2f7d4f")),
              {"shape": "bush", "count": 55, "from": 1, "to": 30, "seed": 15, "scale": [0.8, 1.4], "color": "#3f8a3a"},
              {"shape": "cabin", "count": 10, "from": 18, "to": 55, "seed": 16, "scale": [0.9, 1.1], "color": "#9a6a3a", "color2": "#5a3a2a"},
              {"shape": "tyre_stack", "count": 12, "from": 0.5, "to": 2, "seed": 17, "color": "#2f7d4f"}],
             water=-6),
    2: theme(14, 4,
             {"road": "#5a4a44", "verge": "#d9a066", "ground": "#c0623a", "groundAlt": "#a9502f",
              "barrier": "#e07a1f", "barrierAlt": "#f6efe0", "sand": "#e8b878", "water": "#4f9fb0"},
             (180, 8, 30, 21, 40),
             [{"shape": "rock", "count": 130, "from": 3, "to": 110, "seed": 22, "scale": [1.2, 4.5], "color": "#9c4a2c"},
              {"shape": "traffic_cone", "count": 24, "from": 1, "to": 3, "seed": 23},
              *stands(57, 17.5, 20, ("#8a5a3a", "#e07a1f"), ("#e8453c", "#ffc93c")),
              *flags(31, 13, 40, ("#f6efe0", "#e07a1f")),
              {"shape": "cactus", "count": 55, "from": 2, "to": 45, "seed": 24, "scale": [0.8, 1.4], "color": "#4f8a3a"},
              {"shape": "bush", "count": 40, "from": 1, "to": 35, "seed": 25, "scale": [0.6, 1.1], "color": "#a8a04a"},
              {"shape": "tyre_stack", "count": 16, "from": 0.5, "to": 2, "seed": 26, "color": "#f6efe0"}]),
    3: theme(13, 3.5,
             {"road": "#4a5060", "verge": "#dfe8f0", "ground": "#eef3f8", "groundAlt": "#d9e3ee",
              "barrier": "#2f6fd0", "barrierAlt": "#ffffff", "sand": "#cfd8e2", "water": "#7fb0d8"},
             (170, 6, 26, 31, 45),
             [{"shape": "rock", "count": 40, "from": 3, "to": 70, "seed": 33, "scale": [1.0, 3.0], "color": "#8d98a8"},
              {"shape": "snow_pine", "count": 110, "from": 5, "to": 100, "seed": 32, "scale": [0.8, 1.7], "color": "#2e5e4e", "color2": "#f4f8fc"},
              *stands(43, 16.5, 30, ("#4a5a78", "#2f6fd0"), ("#2f6fd0", "#ffffff")),
              *flags(17, 12, 60, ("#ffffff", "#2f6fd0")),
              {"shape": "cabin", "count": 9, "from": 18, "to": 55, "seed": 34, "scale": [0.9, 1.1], "color": "#c0392b", "color2": "#f4f8fc"},
              {"shape": "bush", "count": 30, "from": 1, "to": 25, "seed": 35, "scale": [0.7, 1.2], "color": "#5a8a6a"},
              {"shape": "flag", "count": 16, "from": 1, "to": 4, "seed": 36, "color": "#2f6fd0", "color2": "#ffffff"}]),
    4: theme(14, 3,
             {"road": "#23232e", "line": "#ffe14d", "kerb": "#ff2fa8", "kerbAlt": "#1de9f6",
              "verge": "#3a3a4a", "ground": "#2a2a36", "groundAlt": "#30303e",
              "barrier": "#ff2fa8", "barrierAlt": "#1de9f6", "sand": "#44445a", "water": "#1b2a5a"},
             (120, 8, 0, 41, 30),
             [{"shape": "container", "count": 20, "from": 3, "to": 20, "seed": 43, "scale": [1, 1], "color": "#ff8a1d"},
              {"shape": "traffic_cone", "count": 20, "from": 1, "to": 3, "seed": 44},
              {"shape": "tower", "count": 60, "from": 10, "to": 70, "seed": 42, "scale": [1, 1.3], "color": "#3a3560", "color2": "#ffe14d"},
              *stands(53, 16.5, 40, ("#2a2a3a", "#ff2fa8"), ("#1de9f6", "#ff2fa8")),
              *flags(27, 12, 80, ("#1de9f6", "#ff2fa8")),
              {"shape": "lamp_post", "count": 50, "from": 0.3, "to": 1.2, "seed": 45, "color": "#3a3a4a", "color2": "#fff4c8"},
              {"shape": "billboard", "count": 14, "from": 4, "to": 12, "seed": 46, "color": "#ff2fa8", "color2": "#1de9f6"}],
             arch={"color": "#1de9f6", "color2": "#ff2fa8"}),
    5: theme(14, 3.5,
             {"road": "#2e2a2a", "verge": "#4a3a34", "ground": "#3a2f2c", "groundAlt": "#2c2422",
              "barrier": "#ff5a1f", "barrierAlt": "#2a2a2a", "sand": "#5a4038", "water": "#ff6a1a"},
             (170, 8, 34, 51, 45),
             [{"shape": "rock", "count": 130, "from": 3, "to": 110, "seed": 52, "scale": [1.2, 4.0], "color": "#2a2220"},
              {"shape": "cone", "count": 12, "from": 40, "to": 110, "seed": 53, "scale": [10, 24], "color": "#3a2a26"},
              *stands(51, 17, 50, ("#3a2f2c", "#ff5a1f"), ("#ff5a1f", "#ffc93c"), left=False),
              *flags(25, 12.5, 100, ("#2a2a2a", "#ff5a1f")),
              {"shape": "tyre_stack", "count": 18, "from": 0.5, "to": 2, "seed": 54, "color": "#ff5a1f"},
              {"shape": "bush", "count": 30, "from": 2, "to": 40, "seed": 55, "scale": [0.6, 1.0], "color": "#5a4a2a"},
              {"shape": "flag", "count": 14, "from": 1, "to": 4, "seed": 56, "color": "#ff5a1f", "color2": "#2a2a2a"}],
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
    data = {"name": game_facts.circuits()[n]["name"], "width": theme["width"], "verge": theme["verge"],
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
            path = ROOT / "assets" / game_facts.circuits()[n]["road"]
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(dumps(circuit(n)) + "\n")


if __name__ == "__main__":
    main()
