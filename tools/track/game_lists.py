#!/usr/bin/env python3
"""Writes what follows from the game's facts (assets/facts.json) into the data that lists them, so a circuit or
a vehicle is added by its row alone:

  tools/track/game_lists.py BUILD_DIR      (`make facts` builds what it needs and runs it)

- the race scene's circuits, their track elements and opponents, and the race canvas's lists (level_track.py);
- the carousel's card per circuit (scenes/level_select.json);
- the garage's name, price tag and turntable model per vehicle (scenes/cars.json);
- the race's vehicle per vehicle (prefabs/PlayerVehicles.json): a new one starts as a copy of the last one of
  its kind, tuning and looks, to be tuned there; every circuit's grid takes it (scenes/level1.json), and the
  standings and the podium show its picture (scenes/resultados.json, scenes/podium.json);
- the pictures table of assets/ASSETS.md, from the art generator's --list, so the new cards, pictures and
  price tags are in the contract.

Running it again on unchanged facts changes nothing.
"""
import copy
import json
import subprocess
import sys
from pathlib import Path

import game_facts
import level_track

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"


def read(rel):
    return json.loads((ASSETS / rel).read_text())


def write(rel, doc):
    path = ASSETS / rel
    text = json.dumps(doc, indent=1, ensure_ascii=False) + "\n"
    if path.read_text() != text:
        path.write_text(text)
        print(f"wrote {rel}")


def components(node, kind):
    # Every component of type `kind` in an object tree.
    for comp in node.get("components", []):
        if comp.get("type") == kind:
            yield comp
    for child in node.get("children", []):
        yield from components(child, kind)


def only(doc, kind, rel):
    found = [c for o in doc.get("objects", [doc]) for c in components(o, kind)]
    if len(found) != 1:
        sys.exit(f"{rel}: expected one {kind}, found {len(found)}")
    return found[0]


def carousel(circuits):
    rel = "scenes/level_select.json"
    doc = read(rel)
    only(doc, "LevelController", rel)["circuitos"] = [f"cards/circuit_{i}.png" for i in range(len(circuits))]
    write(rel, doc)


def turntable_name(model):
    # The turntable's object for a model prefab: "VehicleBike2" stands there as "Bike2".
    return model[len("Vehicle"):] if model.startswith("Vehicle") else model


def garage(vehicles):
    rel = "scenes/cars.json"
    doc = read(rel)
    cars = only(doc, "CarsController", rel)
    table = next(o for o in doc["objects"] if o["name"] == "Garage")
    turntable = next(c for c in table["children"] if c["name"] == "Turntable")
    kept = [c for c in turntable["children"] if "prefab" not in c]
    placed = {}  # prefab -> its objects on the turntable, in order
    for c in turntable["children"]:
        if "prefab" in c:
            placed.setdefault(c["prefab"], []).append(c)
    models = []
    for i, v in enumerate(vehicles):
        # A model that an earlier vehicle already shows gets an object of its own.
        have = placed.get(v["model"], [])
        model = dict(have.pop(0)) if have else {"prefab": v["model"], "name": turntable_name(v["model"]),
                                                "position": [0, 0.3, 0]}
        if any(m["name"] == model["name"] for m in models):
            model["name"] = f"{model['name']}_{i}"
        if i == 0:
            model.pop("active", None)
        else:
            model["active"] = False
        models.append(model)
    turntable["children"] = kept + models
    cars["Vehiculos"] = [f"Garage/Turntable/{m['name']}" for m in models]
    cars["nombres"] = [v["name"] for v in vehicles]
    cars["precioMotos"] = [f"ui/price_{i}.png" for i in range(len(vehicles))]
    write(rel, doc)


def race_vehicles(vehicles):
    rel = "prefabs/PlayerVehicles.json"
    doc = read(rel)
    controller = next(c for c in doc["components"] if c["type"] == "GameController")
    have = {c["name"]: c for c in doc["children"]}
    kinds = {"hover": "HoverCar", "bike": "Bike"}
    children = []
    for i, v in enumerate(vehicles):
        name = f"Vehicle{i}"
        if name not in have:
            like = [c for c in children if c["prefab"] == kinds[v["kind"]]]
            if not like:
                sys.exit(f"{rel}: no {v['kind']} to start vehicle {i} ({v['name']}) from")
            have[name] = {**copy.deepcopy(like[-1]), "name": name}
        children.append(have[name])
    doc["children"] = children
    controller["coches"] = [c["name"] for c in children]
    write(rel, doc)


def race_lists(vehicles):
    # Every circuit of the race scene puts the chosen one of the player's vehicles on its grid.
    rel = "scenes/level1.json"
    doc = read(rel)
    for o in doc["objects"]:
        for circuit in components(o, "Circuit"):
            circuit["playerVehicles"] = [f"gamecontroller/Vehicle{i}" for i in range(len(vehicles))]
    write(rel, doc)


def result_screens(vehicles):
    # The standings show the player's vehicle picture, the podium its object (a copy of the last one for a
    # new vehicle, with its own picture).
    rel = "scenes/resultados.json"
    doc = read(rel)
    only(doc, "ResultadosController", rel)["spvehiculos"] = [f"vehicles/vehicle_{i}.png" for i in range(len(vehicles))]
    write(rel, doc)
    rel = "scenes/podium.json"
    doc = read(rel)
    canvas = next(o for o in doc["objects"] if o["name"] == "Canvas")
    holder = next(c for c in canvas["children"] if c["name"] == "Vehicles")
    have = {c["name"]: c for c in holder["children"]}
    rows = []
    for i in range(len(vehicles)):
        row = have.get(f"Vehicle{i}")
        if row is None:
            row = {**copy.deepcopy(rows[-1]), "name": f"Vehicle{i}"}
            for comp in row["components"]:
                if comp.get("type") == "Image":
                    comp["sprite"] = f"vehicles/vehicle_{i}.png"
        rows.append(row)
    holder["children"] = rows
    only(doc, "PodiumController", rel)["vehiculos"] = [f"Canvas/Vehicles/{r['name']}" for r in rows]
    write(rel, doc)


def pictures_table(build):
    # The rows between the table's header and the next blank line are the generator's own list.
    artgen = build / "tools" / "art" / "cr_artgen"
    font = build / "assets" / "fonts" / "DejaVuSans-Bold.ttf"
    rows = subprocess.run([str(artgen), "--font", str(font), "--facts", str(game_facts.FILE), "--list"], check=True,
                          capture_output=True, text=True).stdout.splitlines()
    path = ASSETS / "ASSETS.md"
    lines = path.read_text().split("\n")
    head = lines.index("| path | size | border (l b r t) | what it shows |") + 2
    end = lines.index("", head)
    lines[head:end] = rows
    text = "\n".join(lines)
    if path.read_text() != text:
        path.write_text(text)
        print("wrote ASSETS.md")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = Path(sys.argv[1]).resolve()
    facts = game_facts.load()
    level_track.main()
    carousel(facts["circuits"])
    garage(facts["vehicles"])
    race_vehicles(facts["vehicles"])
    race_lists(facts["vehicles"])
    result_screens(facts["vehicles"])
    pictures_table(build)


if __name__ == "__main__":
    main()
