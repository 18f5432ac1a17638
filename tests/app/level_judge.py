#!/usr/bin/env python3
"""Judges levels by the report the bot's judge writes (slowshot --autoplay-report FILE).

Usage: level_judge.py REPORT CONTENT_DIR [--levels 1,2,...]

Every level the report shows (or each one named by --levels) is held to the rules of
content/levels/README.md:
  - it is won;
  - everything the bot fired at in an aim window was whole in view for the whole window, and
    the hero was whole on screen through it and never off screen for long while running;
  - no enemy or boss is left standing at the win;
  - each barrel blows up and kills every enemy it lists; each spike trap falls and kills;
  - a level with mirrors is won with at least one shot that bounced off one;
  - a boss fight lasts at least BOSS_WINDOWS aim windows in which the boss is shot at, and the
    boss shoots back (aimed shots or volleys of decoys, over all attempts).
Prints one line per level and one line per fault; exits 1 when there is a fault.
"""
import argparse
import json
import os
import sys

# A hero partly off screen for longer than this, in one stretch, is a fault (seconds).
HERO_OUT_LONGEST = 0.5
BOSS_WINDOWS = 3
BOSS_SHOTS = 1
# How far a blast's or fall's place may lie from the barrel or trap in the level file.
PLACE_TOLERANCE = 0.6


def load_report(path):
    lines = []
    with open(path) as f:
        for number, text in enumerate(f, 1):
            text = text.strip()
            if not text:
                continue
            try:
                lines.append(json.loads(text))
            except json.JSONDecodeError as e:
                raise SystemExit(f"{path}:{number}: not a JSON line: {e}")
    return lines


def load_levels(content_dir):
    folder = os.path.join(content_dir, "levels")
    chapters = json.load(open(os.path.join(folder, "chapters.json")))
    levels = {}
    for chapter in chapters["chapters"]:
        for name in chapter["maps"]:
            doc = json.load(open(os.path.join(folder, name)))
            levels[doc["id"]] = (name, doc)
    return levels


def where(p):
    return f"[{p[0]:.1f}, {p[1]:.1f}]"


def judge_level(number, name, doc, lines, faults):
    say = lambda text: faults.append(f"level {number} ({name}): {text}")
    mine = [l for l in lines if l["level"] == number]
    wins = [l for l in mine if l["event"] == "win"]
    losses = [l for l in mine if l["event"] == "lose"]
    windows = [l for l in mine if l["event"] == "window"]
    if not wins:
        say(f"not won ({len(losses)} loss(es), {len(windows)} aim window(s) played)")
    # The windows of every attempt are judged, won or lost; the rest by the first win.
    won = wins[0] if wins else None

    for w in windows:
        tag = f"attempt {w['attempt']}, aim window {w['window']} (at {w['start']:.1f} s)"
        if w["heroWhole"] < 1.0:
            say(f"{tag}: the hero was whole on screen for only {w['heroWhole']:.0%} of the window")
        for t in w["targets"]:
            if t["whole"] < 1.0:
                shot = "whole" if t["wholeAtShot"] else "not whole"
                say(f"{tag}: the {t['kind']} at {where(t['at'])} was whole in view for only {t['whole']:.0%} "
                    f"of the window ({shot} when fired at)")
    if not won:
        # What stood in the way: bodies within the furthest view of an aim window, still standing
        # at the last loss, that the bot never had whole in view on its aim line.
        whole = [t["at"] for w in windows for t in w["targets"] if t["whole"] >= 1.0]
        reached = max((w["view"][1][1][0] for w in windows), default=float("-inf"))
        for body in (losses[-1]["alive"] if losses else []):
            if body["at"][0] <= reached and not any(abs(p[0] - body["at"][0]) < PLACE_TOLERANCE for p in whole):
                say(f"the {body['kind']} at {where(body['at'])} was standing at every loss: "
                    "the bot never had it whole in view on its aim line")
        return f"level {number}: not won in {len(losses)} attempt(s), {len(windows)} aim window(s)"
    attempt = won["attempt"]
    if won["heroOutLongest"] > HERO_OUT_LONGEST:
        say(f"the hero was partly off screen for {won['heroOutLongest']:.1f} s in a row "
            f"({won['heroOutSeconds']:.1f} s in all) while running")
    for body in won["alive"]:
        say(f"the {body['kind']} at {where(body['at'])} was left standing at the win: "
            "the bot never had it whole in view on its aim line")

    blasts = [l for l in mine if l["event"] == "barrel"]
    for barrel in doc.get("barrels", []):
        near = [b for b in blasts if abs(b["at"][0] - barrel["at"][0]) <= PLACE_TOLERANCE]
        listed = len(barrel.get("enemies", []))
        # A barrel that lists no enemy kills what its radius takes, or only hurts the boss.
        wanted = listed if listed else (0 if barrel.get("boss") else 1)
        if not near:
            say(f"the barrel at {where(barrel['at'])} never blew up")
        elif max(b["killed"] for b in near) < wanted:
            best = max(b["killed"] for b in near)
            say(f"the barrel at {where(barrel['at'])} killed {best} of the {listed} enemies it lists")
    falls = [l for l in mine if l["event"] == "trap"]
    for trap in doc.get("spikeTraps", []):
        near = [f for f in falls if abs(f["at"][0] - trap["at"][0]) <= PLACE_TOLERANCE]
        if not near:
            say(f"the spike trap at {where(trap['at'])} never fell")
        elif max(f["killed"] for f in near) < 1:
            say(f"the spike trap at {where(trap['at'])} fell on nothing")

    shots = [t for w in windows for t in w["targets"]]
    mirrored = [t for t in shots if t["mirror"]]
    if doc.get("mirrors") and not mirrored:
        say("no shot went by a mirror, though the level has one")

    summary = (f"level {number}: won on attempt {attempt}, {len(windows)} aim window(s), "
               f"{len(shots)} target(s) fired at, {len(mirrored)} by a mirror, "
               f"{len(blasts)} barrel blast(s), {len(falls)} trap fall(s)")
    if doc.get("boss"):
        boss_windows = [w for w in windows if w["attempt"] == attempt and any(t["kind"] == "boss" for t in w["targets"])]
        # An attempt's counts run on through its revives: take each attempt's last.
        per_attempt = {}
        for l in mine:
            if l["event"] in ("win", "lose"):
                per_attempt[l["attempt"]] = l.get("bossShots", 0) + l.get("bossVolleys", 0)
        mine_ends = list(per_attempt)
        boss_shots = sum(per_attempt.values())
        if len(boss_windows) < BOSS_WINDOWS:
            say(f"the boss fell within {len(boss_windows)} aim window(s); a fight lasts at least {BOSS_WINDOWS}")
        if boss_shots < BOSS_SHOTS:
            say(f"the boss never shot back in {len(mine_ends)} attempt(s)")
        summary += (f", the boss shot at in {len(boss_windows)} window(s) of the won attempt and shooting back "
                    f"{boss_shots} time(s) over {len(mine_ends)} attempt(s)")
    return summary


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("report")
    parser.add_argument("content_dir")
    parser.add_argument("--levels", help="comma-separated level numbers that must be judged (default: those in the report)")
    args = parser.parse_args()
    lines = load_report(args.report)
    levels = load_levels(args.content_dir)
    if args.levels:
        wanted = [int(n) for n in args.levels.split(",")]
    else:
        wanted = sorted({l["level"] for l in lines})
    faults = []
    for number in wanted:
        if number not in levels:
            faults.append(f"level {number}: no such level in {args.content_dir}")
            continue
        name, doc = levels[number]
        print(judge_level(number, name, doc, lines, faults))
    for fault in faults:
        print(f"FAIL: {fault}")
    if not wanted:
        print("FAIL: the report shows no level played")
        return 1
    print(f"{len(wanted)} level(s) judged, {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
