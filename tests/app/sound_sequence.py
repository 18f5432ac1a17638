#!/usr/bin/env python3
"""Plays level 1 headless with the bot and checks that what it heard matches what happened.

Usage: sound_sequence.py SLOWSHOT

The run writes its debug log (the game's events and each sound and music it asked for, with the
clip picked) and --sound-log (what the recording backend was given). Checked:
  - every shot of the hero, enemy hit, checkpoint and win popup sounds its name, in order,
    right beside the log line of the event, and no such sound plays without its event;
  - the menu music is asked for with the Start state and the level music as the level runs;
  - the backend was given exactly the clips the game picked, in the same order, at times that
    never go back;
  - the hero's footsteps and the coins flying in sound.
Prints each fault and exits 1 when there is one.
"""
import os
import re
import subprocess
import sys
import tempfile

FRAMES = 2400
LINE = re.compile(r"^\[[^]]*\] \[(\w+)\] (.*)$")
SOUND = re.compile(r"^sound (\S+) \((\S+)\)$")
MUSIC = re.compile(r"^music (\S+) \((\S+)\)$")

# Event line (its start) -> the sound that must sound right after it.
AFTER = {
    "hero fires ": ("Player_Ban_Cung",),
    "fx blood at ": ("Enemy_Hit", "Head_Shot"),
    "popup PopupGameWin opens": ("Pop_Win_Open",),
}
# Event line -> the sound that must sound right before it.
BEFORE = {"di qua checkpoint": ("Check_Point",)}


def run(slowshot, folder):
    sounds = os.path.join(folder, "sounds.txt")
    subprocess.run([slowshot, "--headless", "--level", "1", "--autoplay", "--frames", str(FRAMES),
                    "--data-dir", folder, "--log-level", "debug", "--sound-log", sounds],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    messages = []
    with open(os.path.join(folder, "slowshot.log"), encoding="utf-8") as log:
        for text in log:
            m = LINE.match(text.rstrip("\n"))
            if m:
                messages.append(m.group(2))
    with open(sounds, encoding="utf-8") as f:
        played = [line.split() for line in f if line.strip()]
    return messages, played


def check(messages, played):
    faults = []
    asked = [(i, *SOUND.match(m).groups()) for i, m in enumerate(messages) if SOUND.match(m)]
    music = [(i, *MUSIC.match(m).groups()) for i, m in enumerate(messages) if MUSIC.match(m)]

    def neighbour(index, step):
        j = index + step
        while 0 <= j < len(messages):
            s = SOUND.match(messages[j])
            if s:
                return s.group(1)
            j += step
        return None

    paired = {}
    for rules, step in ((AFTER, 1), (BEFORE, -1)):
        for start, names in rules.items():
            events = [i for i, m in enumerate(messages) if m.startswith(start)]
            if not events:
                faults.append(f"no '{start}' event in the run")
            for i in events:
                heard = neighbour(i, step)
                if heard not in names:
                    faults.append(f"'{messages[i]}' is {'followed' if step > 0 else 'preceded'} by sound {heard}, "
                                  f"not {' or '.join(names)}")
            for name in names:
                paired[name] = paired.get(name, 0)
            paired[names[0]] += len(events)
    for name, events in paired.items():
        if name in ("Enemy_Hit", "Head_Shot"):
            continue
        count = sum(1 for _, n, _ in asked if n == name)
        if count != events:
            faults.append(f"{count} {name} sounds for {events} events")
    hits = sum(1 for _, n, _ in asked if n in ("Enemy_Hit", "Head_Shot"))
    if hits != paired["Enemy_Hit"]:
        faults.append(f"{hits} hit sounds for {paired['Enemy_Hit']} blood effects")

    # The track is asked for as the state changes: the music line nearest the state's line.
    for state, track in (("state Menu -> Start", "Nhac_Menu"), ("state Start -> Running", "Nhac_Nen")):
        at = next((i for i, m in enumerate(messages) if m == state), None)
        near = min(music, key=lambda entry: abs(entry[0] - at))[1] if at is not None and music else None
        if near != track:
            faults.append(f"beside '{state}' the music asked for is {near}, not {track}")

    for name in ("Player_Chay", "Get_Coin"):
        if not any(n == name for _, n, _ in asked):
            faults.append(f"no {name} sound in the run")

    given = [clip for _, kind, clip, _ in played if kind == "sound"]
    picked = [clip for _, _, clip in asked]
    if given != picked:
        faults.append(f"the backend was given {len(given)} sounds, the game picked {len(picked)}; "
                      f"first difference at {next((k for k, (a, b) in enumerate(zip(given, picked)) if a != b), min(len(given), len(picked)))}")
    tracks = [clip for _, kind, clip, _ in played if kind == "music"]
    if tracks != [clip for _, _, clip in music]:
        faults.append(f"the backend started music {tracks}, the game asked for {[c for _, _, c in music]}")
    times = [float(t) for t, _, _, _ in played]
    if any(b < a for a, b in zip(times, times[1:])):
        faults.append("the sound log goes back in time")
    return faults, len(asked)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as folder:
        messages, played = run(sys.argv[1], folder)
    faults, count = check(messages, played)
    for fault in faults:
        print(fault)
    print(f"level 1: {count} sounds checked against the run's events, {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
