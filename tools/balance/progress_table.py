#!/usr/bin/env python3
"""Races the real game headless with the autopilot at the wheel and prints, per vehicle and upgrade level, the
place and the coins it takes on each circuit: the table of what a careful new player can earn.

  tools/balance/progress_table.py BUILD_DIR [--vehicles 0,1,2,3,4] [--levels 0,5] [--circuits 0-5]
                                            [--seeds 1,2,3] [--jobs 3] [--stats 0/0,5/0,0/5,5/5]

--stats takes acceleration/speed pairs in place of --levels (one level for both stats) and prints each cell's
mean race time beside the places: what each upgrade alone buys.

Each race goes the player's way: mode choice (single race), the carousel on the circuit, the garage with the
vehicle bought and at the level in both stats, then the race to its result panel; the autopilot drives from
the moment the lights release the field (2.8 s), not during the countdown. A race that ends in an
overturn or runs out of time counts as place 6 and no coins.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path


def numbers(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out += range(int(a), int(b) + 1)
        else:
            out.append(int(part))
    return out


def script(vehicle, level, circuit):
    accel, speed = level if isinstance(level, tuple) else (level, level)
    lines = [f"set-int LevelID {circuit}",
             f"set-int vehiculo{vehicle}accel {accel}",
             f"set-int vehiculo{vehicle}speed {speed}"]
    if vehicle > 0:
        lines.append(f"set-int Vehiculo{vehicle + 1}block 0")
    lines += ["until-scene SelectMode 10", "click modoJuego 0", "until-scene LevelSelect 10", "click elegirLVL",
              "until-scene Cars 10"]
    lines += ["click goDer"] * vehicle
    # The autopilot takes the wheel when the lights release the field, as a player who waits for green.
    lines += ["click onGoNext", "until-scene Level1 30", "wait 2.8", "autopilot on",
              "until-clickable UIController.resultados 600", "dump"]
    return "\n".join(lines) + "\n"


def race(binary, vehicle, level, circuit, seed):
    with tempfile.TemporaryDirectory() as home:
        path = Path(home) / "run.script"
        path.write_text(script(vehicle, level, circuit))
        env = dict(os.environ, HOME=home, XDG_DATA_HOME=home, XDG_CONFIG_HOME=home, ALSOFT_DRIVERS="null")
        run = subprocess.run([str(binary), "--headless", "--ads-fill", "0", "--offline", "--save",
                              "none", "--seed", str(seed), "--scene", "SelectMode", "--script", str(path)],
                             capture_output=True, text=True, env=env, timeout=1800)
    for line in run.stdout.splitlines():
        if line.startswith("{"):
            ui = json.loads(line)["race"]["UIController"]
            place = int(re.search(r"POSITION: (\d+)", ui["positionText"]).group(1))
            coins = int(re.search(r"COINS: (\d+)", ui["FinalMoneyText"]).group(1))
            return place, coins, ui["guiTime"]
    return 6, 0, None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("build")
    ap.add_argument("--vehicles", default="0-4")
    ap.add_argument("--levels", default="0,5")
    ap.add_argument("--circuits", default="0-5")
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--stats", default="", help="acceleration/speed pairs, such as 0/0,5/0 (over --levels)")
    a = ap.parse_args()
    binary = Path(a.build) / "circuitrush"
    vehicles, levels, circuits, seeds = (numbers(x) for x in (a.vehicles, a.levels, a.circuits, a.seeds))
    if a.stats:
        levels = [tuple(int(n) for n in pair.split("/")) for pair in a.stats.split(",")]
    runs = [(v, l, c, s) for v in vehicles for l in levels for c in circuits for s in seeds]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        futures = {pool.submit(race, binary, *r): r for r in runs}
        for f in concurrent.futures.as_completed(futures):
            results[futures[f]] = f.result()
            print(futures[f], results[futures[f]], file=sys.stderr, flush=True)
    print(f"seeds {','.join(map(str, seeds))}; each cell: places by seed, mean coins per race")
    print("| vehicle | level | " + " | ".join(f"circuit {c}" for c in circuits) + " |")
    print("|---|---|" + "---|" * len(circuits))
    for v in vehicles:
        for l in levels:
            cells = []
            for c in circuits:
                rs = [results[(v, l, c, s)] for s in seeds]
                places = " ".join("-" if p == 6 else str(p) for p, _, _ in rs)
                coins = sum(m for _, m, _ in rs) / len(rs)
                times = [t for _, _, t in rs if t is not None]
                time = f"; {sum(times) / len(times):.1f} s" if a.stats and times else ""
                cells.append(f"{places}; {coins:.0f}{time}")
            label = f"{l[0]}/{l[1]}" if isinstance(l, tuple) else l
            print(f"| {v} | {label} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
