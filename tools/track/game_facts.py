"""The game's facts as the track and scene tools read them: assets/facts.json (its format: game/state/game_facts.h).

A broken table stops the tool with the file and the field: "assets/facts.json: circuits[2].theme: is missing".
"""
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FILE = ROOT / "assets" / "facts.json"
REQUIRED = {
    "circuits": ("name", "theme", "scene", "road"),
    "vehicles": ("name", "kind", "price", "look", "color", "accent", "model"),
    "racers": ("name", "color"),
    "sounds": ("name",),
}


def load(path=FILE):
    # A broken table ends the tool with its message.
    where = path.relative_to(ROOT) if path.is_relative_to(ROOT) else path
    try:
        doc = json.loads(path.read_text())
    except (OSError, ValueError) as e:
        sys.exit(f"{where}: {e}")
    for key, fields in REQUIRED.items():
        items = doc.get(key) if isinstance(doc, dict) else None
        if not isinstance(items, list) or not items:
            sys.exit(f"{where}: {key}: must be a list that is not empty")
        for i, item in enumerate(items):
            for field in fields:
                if not isinstance(item, dict) or field not in item:
                    sys.exit(f"{where}: {key}[{i}].{field}: is missing")
    return doc


def circuits():
    return load()["circuits"]


def vehicles():
    return load()["vehicles"]
