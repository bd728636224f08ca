#!/usr/bin/env python3
"""Puts circuits 1 on and every circuit's track elements into the race scene (assets/scenes/level1.json).

  tools/track/level_track.py BUILD_DIR      (BUILD_DIR holds tools/track/cr_trackplace)

Each circuit root "CircuitN" (N >= 1) is written whole, after "Circuit0": its Circuit component, its sun and
sky, a "TrackElements" child and its four opponents; circuit 0 gets its "TrackElements" child and its four
opponents. Where the race canvas is in the scene, its circuit list and opponent lists are filled too. Elements stand on the road at
a distance along the lap (a fraction of it below 1, metres above) and `across` metres right of the centre, in
a holder turned to the road, so their movement reads in road terms: x across, y up, z forward. Run it again
after changing a circuit's centre line. The circuits, their root names and road files are the game's facts
(assets/facts.json); each one's sun and sky come from its theme.
"""
import json
import subprocess
import sys
from pathlib import Path

import game_facts

ROOT = Path(__file__).resolve().parents[2]
SCENE = ROOT / "assets" / "scenes" / "level1.json"
CIRCUITS = game_facts.circuits()

# Sun and sky of each theme (circuit 0 keeps its own, written by hand).
THEMES = {
    "forest": {"sun": {"rotation": [42, 30, 0], "color": "#fff2d6", "intensity": 1.0, "ambientColor": "#7f9a8a"},
        "sky": {"skyColor": "#4f8fd8", "horizonColor": "#cfe6f2", "groundColor": "#4a6a4a", "fogColor": "#c9dde0",
                "fogStartDistance": 120, "fogEndDistance": 620}},
    "desert": {"sun": {"rotation": [55, -120, 0], "color": "#ffe0b0", "intensity": 1.15, "ambientColor": "#a07a6a"},
        "sky": {"skyColor": "#5a8fd0", "horizonColor": "#f6d2a2", "groundColor": "#8a5a40", "fogColor": "#f0c898",
                "fogStartDistance": 180, "fogEndDistance": 800}},
    "snow": {"sun": {"rotation": [25, 150, 0], "color": "#e8f0ff", "intensity": 0.95, "ambientColor": "#9aa8c0"},
        "sky": {"skyColor": "#8fb0d8", "horizonColor": "#eef4fa", "groundColor": "#c8d4e0", "fogColor": "#e6eef6",
                "fogStartDistance": 80, "fogEndDistance": 480}},
    "city": {"sun": {"rotation": [60, 20, 0], "color": "#b0a0ff", "intensity": 0.55, "ambientColor": "#4a3f7a"},
        "sky": {"skyColor": "#0b0a24", "horizonColor": "#5a2a7a", "groundColor": "#1a1530", "fogColor": "#2a1a4a",
                "fogStartDistance": 90, "fogEndDistance": 520}},
    "volcano": {"sun": {"rotation": [30, -40, 0], "color": "#ffb080", "intensity": 0.9, "ambientColor": "#7a3a2a"},
        "sky": {"skyColor": "#3a1a1a", "horizonColor": "#ff7a3a", "groundColor": "#3a1a12", "fogColor": "#a0402a",
                "fogStartDistance": 100, "fogEndDistance": 560}},
}

# Elements per circuit: (kind, where along the lap, metres right of the centre, fields of its behaviour). The
# racing line keeps to the right of these loops (the inside), so the elements stand in the right-hand lane
# where the cars meet them; the ramps slide across it. A container that comes down on a car squeezes it out
# sideways.
LAYOUT = {
    0: [("tube", 0.10, 0, {"speed": 25})],
    1: [
        ("tube", 0.08, 0, {"speed": 20}),
        ("barrier", 0.30, 4.5, {}),
        ("barrier", 0.33, 4.5, {"startY": -1.35, "endY": 0, "speed": 0.5}),
        ("tube", 0.50, 0, {"speed": -30}),
        ("barrier", 0.74, 4.5, {}),
        ("barrier", 0.77, 4.5, {"speed": 0.5}),
    ],
    2: [
        ("ramp", 0.28, 0, {"startX": -4, "endX": 4, "speed": 1.2}),
        ("container", 0.40, 4, {}),
        ("container", 0.42, 4, {"startY": 0, "endY": 9, "speed": 1.5}),
        ("ramp", 0.62, 0, {"startX": 4, "endX": -4, "speed": 2}),  # quick: it crosses the racing line as the field comes by
        ("tube", 0.80, 0, {"speed": 15}),
    ],
    3: [
        ("bridge", 0.15, 0, {}),
        ("elevator", 0.55, 3, {}),
        ("tube", 0.70, 0, {"speed": -20}),
        ("elevator", 0.78, 3, {"startY": -0.45, "endY": -0.1, "speed": 0.2}),
    ],
    4: [
        # The trap sections on the two straights after the notch, where their runs (64 m back for the first
        # trap of slot 2, TRAP_RUN on) stay within half a metre of the centre line.
        ("traps", 660, 0, {"speed": 8}),
        ("tube", 0.35, 0, {"speed": 40}),
        ("container", 0.45, 4, {}),
        ("traps", 990, 0, {"speed": 8}),
        ("tube", 0.85, 0, {"speed": -40}),
    ],
    5: [
        ("barrier", 0.20, 4.5, {}),
        ("ramp", 0.35, 0, {"startX": -4.5, "endX": 4.5, "speed": 1.5}),
        ("bridge", 0.52, 0, {"startMarker": None}),
        ("container", 0.68, 4, {}),
        ("elevator", 0.82, 0, {}),
        ("tube", 0.93, 0, {"speed": 30}),
    ],
}

PREFAB = {"barrier": "TrackBarrier", "container": "TrackContainer", "ramp": "TrackRamp", "elevator": "TrackElevator",
          "tube": "TrackTube", "bridge": "TrackBridge", "traps": "TrapSection"}
BEHAVIOUR = {"barrier": "BarreraCarretera", "container": "ContainerScript", "ramp": "RampElevatedItems",
             "elevator": "AscensorScript", "tube": "TuboScript", "traps": "CarreteraTramp"}
BRIDGE_DOWN, BRIDGE_UP = 3.4, 9.0  # the lift bridge's deck underside over the road, lowered and raised
TRAP_RUN = 100  # metres the traps travel: the road there must be straight and flat
# Metres before the gate where a car sets the traps off. It catches the trap that leaves the gate ahead of it
# in trigger / (its speed - the trap's) seconds (about 2 s: time to see it and change lanes); the next car to
# come through makes a new pair, so a short catch lets each car of a close pack meet its own.
TRAP_TRIGGER = 20


def place(tool, circuit, distances):
    args = [str(tool), str(ROOT / "assets" / CIRCUITS[circuit]["road"])]
    args += [f"{d}:{a}" for d, a in distances]
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def r(v):
    return [round(x, 3) for x in v]


def element(kind, index, frame, fields):
    name = f"{kind.capitalize()}{index}"
    holder = {"name": name, "position": r(frame["at"]), "rotation": r(frame["euler"])}
    prefab = {"prefab": PREFAB[kind], "name": kind.capitalize()}
    fields = {k: v for k, v in fields.items() if v is not None}
    if kind == "ramp":
        prefab["scale"] = [1, 0.6, 1]  # 0.9 m high: a jump, not a wall
    if kind == "tube":
        prefab["position"] = [0, 5, 0]
        prefab["overrides"] = {"Model": {"scale": [2.1, 2.1, 1.2]}}
    if kind == "bridge":
        # World markers: the deck above the holder along the road's up, where the prefab puts it, raised and
        # lowered (straight up would be off by the road's grade, and the deck would jump as it first moves).
        at, up = frame["at"], frame["up"]
        fields = {"startMarker": r([a + u * BRIDGE_UP for a, u in zip(at, up)]),
                  "endMarker": r([a + u * BRIDGE_DOWN for a, u in zip(at, up)]),
                  "speed": fields.get("speed", 1.5)}
        prefab["rotation"] = [0, 90, 0]
        prefab["overrides"] = {"Bridge": {"position": [0, BRIDGE_UP, 0], "components": {"PuenteVertical": fields}},
                               "Trigger": {"position": [40, 0, 0]}}
        holder["children"] = [prefab]
        return holder
    if kind == "traps":
        holder["rotation"] = r(frame["eulerAcross"])
        prefab["overrides"] = {"": {"components": {"CarreteraTramp": {"endX": -TRAP_RUN, **fields},
                                                   "BoxCollider": {"center": [TRAP_TRIGGER, 2, 0]}}},
                               "End": {"position": [-TRAP_RUN - 10, 0, 0]}}
        holder["children"] = [prefab]
        return holder
    if fields:
        prefab.setdefault("overrides", {})[""] = {"components": {BEHAVIOUR[kind]: fields}}
    holder["children"] = [prefab]
    return holder


def elements(tool, circuit):
    layout = LAYOUT.get(circuit, [])
    lap = place(tool, circuit, [])["lap"]
    at = [(d * lap if d < 1 else d, a) for _, d, a, _ in layout]
    frames = place(tool, circuit, at)["places"]
    children = []
    for i, ((kind, _, _, fields), frame) in enumerate(zip(layout, frames), 1):
        children.append(element(kind, i, frame, fields))
    return {"name": "TrackElements", "children": children}, lap


# The opponents' pace per circuit: the leader's top speed (m/s) and skill on circuit 0 and what each later
# circuit adds, and what each place down the field takes off. The first circuits leave a clean driver in the
# free car a podium; the later ones ask for an upgraded or a better vehicle.
PACE = {"top": 15.8, "top_per_circuit": 0.45, "top_per_rank": 0.6,
        "skill": 0.7, "skill_per_circuit": 0.045, "skill_per_rank": 0.17}


def pace(n, k):
    # Opponent k (1-4) on circuit n: its CarController top speed and WaypointDriver skill.
    rank = k - 1
    top = PACE["top"] + PACE["top_per_circuit"] * n - PACE["top_per_rank"] * rank
    skill = PACE["skill"] + PACE["skill_per_circuit"] * n - PACE["skill_per_rank"] * rank
    return round(top, 2), round(min(max(skill, 0.0), 1.0), 2)


def opponents(n):
    # A circuit's own four opponents, on its own racing line; the circuit puts them on its grid when it starts.
    scene = CIRCUITS[n]["scene"]
    cars = []
    for k in range(1, 5):
        top, skill = pace(n, k)
        cars.append({"prefab": f"OpponentCar{k}", "name": f"OpponentCar{k}",
                     "overrides": {"": {"components": {
                         "WaypointDriver": {"waypoints": f"{scene}/Waypoints", "skill": skill},
                         "CarController": {"topSpeed": top}}}}})
    return cars


def circuit_root(tool, n, template):
    track, lap = elements(tool, n)
    theme = THEMES[CIRCUITS[n]["theme"]]
    scene = CIRCUITS[n]["scene"]
    sun = {"name": "Sun", "rotation": theme["sun"]["rotation"],
           "components": [{"type": "Light", **{k: v for k, v in theme["sun"].items() if k != "rotation"}}]}
    sky = {"name": "Sky", "components": [{"type": "Environment", **theme["sky"]}]}
    circuit = {k: v for k, v in template.items() if k != "opponents"}
    circuit["circuit"] = CIRCUITS[n]["road"]
    circuit["opponents"] = [f"{scene}/OpponentCar{k}" for k in range(1, 5)]
    root = {"name": scene, "active": False, "components": [circuit],
            "children": [sun, sky, track] + opponents(n)}
    return root, lap


def component_paths(node, wanted, path=""):
    # Paths inside a prefab of the objects carrying each wanted component type.
    found = {}
    for comp in node.get("components", []):
        if comp.get("type") in wanted:
            found[comp["type"]] = path
    for child in node.get("children", []):
        name = child.get("name", "")
        found.update(component_paths(child, wanted, f"{path}/{name}" if path else name))
    return found


def race_lists(objects):
    # Where the race canvas is in the scene, the race controller shows circuit N of `circuitos` and the
    # countdown holds opponents cochesN+1 of circuit N; it has six lists, so the cars of a circuit past the
    # sixth join the first list (each entry is held on its own).
    canvas = next((o for o in objects if o.get("prefab") == "RaceCanvas"), None)
    if not canvas:
        return
    prefab = json.loads((ROOT / "assets" / "prefabs" / "RaceCanvas.json").read_text())
    paths = component_paths(prefab, {"UIController", "CuentaAtras"})
    overrides = canvas.setdefault("overrides", {})
    if "UIController" in paths:
        ui = overrides.setdefault(paths["UIController"], {}).setdefault("components", {}).setdefault("UIController", {})
        ui["circuitos"] = [c["scene"] for c in CIRCUITS]
    if "CuentaAtras" in paths:
        ca = overrides.setdefault(paths["CuentaAtras"], {}).setdefault("components", {}).setdefault("CuentaAtras", {})
        for n in range(6):
            ca[f"coches{n + 1}"] = []
        for n, c in enumerate(CIRCUITS):
            ca[f"coches{n + 1 if n < 6 else 1}"] += [f"{c['scene']}/OpponentCar{k}" for k in range(1, 5)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tool = Path(sys.argv[1]) / "tools" / "track" / "cr_trackplace"
    scene = json.loads(SCENE.read_text())
    objects = scene["objects"]
    names = [o.get("name") for o in objects]
    first = CIRCUITS[0]["scene"]
    c0 = objects[names.index(first)]
    template = next(c for c in c0["components"] if c["type"] == "Circuit")
    track0, lap0 = elements(tool, 0)
    kept = [c for c in c0.get("children", []) if c.get("name") != "TrackElements" and "OpponentCar" not in c.get("name", "")]
    c0["children"] = kept + [track0] + opponents(0)
    template["opponents"] = [f"{first}/OpponentCar{k}" for k in range(1, 5)]
    print(f"circuit0: lap {lap0:.0f} m, {len(track0['children'])} elements")
    objects[:] = [o for o in objects if o.get("name") not in {c["scene"] for c in CIRCUITS[1:]}]
    at = [o.get("name") for o in objects].index(first) + 1
    for n in range(1, len(CIRCUITS)):
        root, lap = circuit_root(tool, n, template)
        objects.insert(at, root)
        at += 1
        print(f"circuit{n}: lap {lap:.0f} m, {len(root['children'][2]['children'])} elements")
    race_lists(objects)
    SCENE.write_text(json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
