#!/usr/bin/env python3
"""The balance table and timeline of autoplay runs, from their `suds --summary` files.

    python3 scripts/balance_report.py [--png FILE] seed1.json seed2.json ...

Prints one line per run against the shop's balance targets and, where matplotlib is installed,
draws money and every purchase over game time, one line per seed. Exits 1 when a target is missed.
"""
import argparse
import json
import os
import re
import sys

FIRST_PURCHASE = 60        # seconds
EARLY_SPAN = 30 * 60       # purchases come at most GAP apart in this first span
GAP = 5 * 60
AREA_OPEN = {2: 20 * 60, 3: 40 * 60, 4: 60 * 60}
ALL_BOUGHT = 120 * 60


def minutes(seconds):
    return "-" if seconds is None else f"{seconds / 60:.1f}"


def longest_early_gap(run):
    times = [0.0] + [e["seconds"] for e in run["events"] if e["seconds"] <= EARLY_SPAN]
    later = [e["seconds"] for e in run["events"] if e["seconds"] > EARLY_SPAN]
    end = min(EARLY_SPAN, later[0] if later else run["game_seconds"])
    times.append(end)
    return max(b - a for a, b in zip(times, times[1:]))


def misses(run):
    out = []
    first = run["first_purchase_seconds"]
    if first is None or first > FIRST_PURCHASE:
        out.append("first purchase")
    if longest_early_gap(run) > GAP:
        out.append("early gap")
    for area, limit in AREA_OPEN.items():
        at = run["area_open_seconds"].get(str(area))
        if at is None or at > limit:
            out.append(f"area {area}")
    if run["all_bought_seconds"] is None or run["all_bought_seconds"] > ALL_BOUGHT:
        out.append("all bought")
    if run["lowest_money"] < 0:
        out.append("money < 0")
    if run["stranded_kinds"]:
        out.append("stranded " + ",".join(str(k) for k in run["stranded_kinds"]))
    return out


def seed_of(path):
    m = re.search(r"(\d+)\.json$", os.path.basename(path))
    return int(m.group(1)) if m else path


def table(runs):
    header = ("seed", "first s", "gap s", "area 2", "area 3", "area 4", "all bought", "machines",
              "upgrades", "served", "misses")
    rows = []
    for seed, run in runs:
        areas = run["area_open_seconds"]
        rows.append((str(seed), f"{run['first_purchase_seconds'] or 0:.0f}", f"{longest_early_gap(run):.0f}",
                     minutes(areas.get("2")), minutes(areas.get("3")), minutes(areas.get("4")),
                     minutes(run["all_bought_seconds"]),
                     f"{run['machines_active']}/{run['machines_total']}",
                     f"{run['upgrades_bought']}/{run['upgrades_total']}", str(run["customers_served"]),
                     ", ".join(misses(run)) or "ok"))
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    line = lambda r: "  ".join(c.rjust(w) if i < len(r) - 1 else c for i, (c, w) in enumerate(zip(r, widths)))
    print("areas and all-bought in game minutes; gap: longest wait between purchases in the first 30 min")
    print(line(header))
    for r in rows:
        print(line(r))


def draw(runs, path):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print(f"balance: matplotlib is missing (scripts/setup installs python3-matplotlib); no {path}")
        return
    fig, (money_ax, spent_ax) = plt.subplots(2, 1, figsize=(12, 8), dpi=100, sharex=True)
    markers = {"machine": "o", "expansion": "*", "hire": "^", "upgrade": "s"}
    # Money while there is still something to buy; after that it only climbs.
    last = max((e["seconds"] for _, run in runs for e in run["events"]), default=0)
    top = max((m for _, run in runs for t, m in run["money_samples"] if t <= last), default=1)
    for seed, run in runs:
        samples = run["money_samples"]
        line, = money_ax.plot([t / 60 for t, _ in samples], [m for _, m in samples], linewidth=1, label=f"seed {seed}")
        spent, xs, ys = 0, [0.0], [0]
        for e in run["events"]:
            xs.append(e["seconds"] / 60)
            ys.append(spent)
            spent += e["price"]
            xs.append(e["seconds"] / 60)
            ys.append(spent)
            spent_ax.plot(e["seconds"] / 60, spent, markers.get(e["kind"], "x"), color=line.get_color(),
                          markersize=10 if e["kind"] == "expansion" else 4)
        xs.append(run["game_seconds"] / 60)
        ys.append(spent)
        spent_ax.plot(xs, ys, color=line.get_color(), linewidth=1)
    money_ax.set_ylim(0, top * 1.15)
    for ax in (money_ax, spent_ax):
        for area, limit in AREA_OPEN.items():
            ax.axvline(limit / 60, color="grey", linestyle=":", linewidth=0.8)
        ax.grid(alpha=0.3)
    for area, limit in AREA_OPEN.items():
        money_ax.text(limit / 60, top * 1.12, f" area {area} by", va="top", fontsize=8, color="grey")
    for kind, m in markers.items():
        spent_ax.plot([], [], m, color="black", label=kind)
    money_ax.set_ylabel("money in the purse")
    money_ax.set_title("Autoplay: money and purchases over game time")
    money_ax.legend(loc="upper left", fontsize=8)
    spent_ax.set_ylabel("money spent (each mark a purchase)")
    spent_ax.set_xlabel("game minutes")
    spent_ax.legend(loc="upper left", fontsize=8)
    fig.tight_layout()
    fig.savefig(path)
    print(f"timeline: {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--png", help="where to draw the timeline")
    parser.add_argument("summaries", nargs="+")
    args = parser.parse_args()
    runs = []
    for path in args.summaries:
        with open(path) as f:
            runs.append((seed_of(path), json.load(f)))
    table(runs)
    if args.png:
        draw(runs, args.png)
    return 1 if any(misses(run) for _, run in runs) else 0


if __name__ == "__main__":
    sys.exit(main())
