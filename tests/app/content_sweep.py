#!/usr/bin/env python3
"""Damages the shipped content in many ways, one damage at a time, and runs the content check
(and, for a share of the cases, the game) on each damaged copy.

Every case must end in a verdict: exit 0 with the one summary line, or exit 1 with fault lines of
the form "<file>: <field>: <what is wrong>", each naming a file of the copy, none twice. An abort,
a signal, a hang, a sanitizer report or any other exit code fails the sweep. With --play-every K
the game is started too: on every copy the check passed, playing 40 s of the level that uses the
damaged file with the bot, where it must exit 0; and on every Kth refused copy, where it must
refuse with the same lines.

Usage: content_sweep.py BINARY CONTENT_DIR [--per-file N] [--seed S] [--sample N] [--jobs J] [--play-every K]
"""

import argparse
import copy
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor

# Read by tests and benchmarks only: the game and its check never open it.
NOT_READ = {"skeletons/sample_figure.json"}
# The check names their faults, but the game plays on without them (no house adverts), saying so
# in one line that gives the check's first fault.
PLAYS_WITHOUT = {"ads/ads.json"}

SANITIZER = re.compile(r"Sanitizer|runtime error|terminate called|Assertion .* failed")
CHECK_TIMEOUT = 30
GAME_TIMEOUT = 120


def json_files(root):
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if name.endswith(".json"):
                rel = os.path.relpath(os.path.join(folder, name), root)
                if rel not in NOT_READ:
                    yield rel


def places(value, pointer=()):
    """Every value of the document with the path of keys and indices that reaches it."""
    yield pointer, value
    if isinstance(value, dict):
        for key, child in value.items():
            yield from places(child, pointer + (key,))
    elif isinstance(value, list):
        for index, child in enumerate(value):
            yield from places(child, pointer + (index,))


def replaced(doc, pointer, new):
    out = copy.deepcopy(doc)
    if not pointer:
        return new
    target = out
    for step in pointer[:-1]:
        target = target[step]
    target[pointer[-1]] = new
    return out


def removed(doc, pointer):
    out = copy.deepcopy(doc)
    target = out
    for step in pointer[:-1]:
        target = target[step]
    del target[pointer[-1]]
    return out


# Values of the wrong type, out of every range, or simply absurd, by the kind of value they replace.
NUMBER_DAMAGE = ["7", True, None, [], {}, 1e308, -1e308, 1e9, -1, 2147483648, 18446744073709551615, 0.5, 1e-300]
TEXT_DAMAGE = [5, None, "", "Nope", True, [], "x" * 300]
BOOL_DAMAGE = [1, "true", None]
LIST_DAMAGE = [{}, None, "x", []]
OBJECT_DAMAGE = [[], None, "x", {}]


def value_cases(rel, doc, per_file, rng):
    """(description, text) for damaged values at places drawn from the document."""
    spots = list(places(doc))
    rng.shuffle(spots)
    for pointer, value in spots[:per_file]:
        where = "/".join(str(p) for p in pointer) or "(top)"
        if isinstance(value, bool):
            damage = BOOL_DAMAGE
        elif isinstance(value, (int, float)):
            damage = NUMBER_DAMAGE
        elif isinstance(value, str):
            damage = TEXT_DAMAGE
        elif value is None:
            damage = [5, "x", [], {}]
        elif isinstance(value, list):
            damage = LIST_DAMAGE + ([value + [None], value + [1e308]] if value else [])
        else:
            damage = OBJECT_DAMAGE + [dict(value, zzzUnknown=1)]
        for new in damage:
            yield f"{rel} {where} = {json.dumps(new)[:40]}", json.dumps(replaced(doc, pointer, new))
        if pointer:
            yield f"{rel} {where} removed", json.dumps(removed(doc, pointer))


def text_cases(rel, text):
    """Damage to the file's text: cut short, emptied, garbled, numbers beyond the double range."""
    for share in (0.1, 0.5, 0.9):
        yield f"{rel} cut at {int(share * 100)}%", text[: int(len(text) * share)]
    yield f"{rel} last character gone", text.rstrip()[:-1]
    yield f"{rel} empty", ""
    yield f"{rel} null", "null"
    yield f"{rel} a list", "[]"
    yield f"{rel} not text", b"\x00\xff\xfe garbage \x01"
    number = re.compile(r"(?<=[:\[,\s])-?\d+(\.\d+)?(?=[,\]\s}])")
    if number.search(text):
        yield f"{rel} infinity", number.sub("Infinity", text, count=1)
        yield f"{rel} 1e400", number.sub("1e400", text, count=1)
        yield f"{rel} -1e400", number.sub("-1e400", text, count=1)
    yield f"{rel} deep", "[" * 100000 + "]" * 100000


# What may stand where the file should be.
KIND_CASES = ["missing", "folder", "pipe", "device", "huge"]


def make_kind(path, kind):
    os.remove(path)
    if kind == "folder":
        os.mkdir(path)
    elif kind == "pipe":
        os.mkfifo(path)
    elif kind == "device":
        os.symlink("/dev/zero", path)
    elif kind == "huge":
        with open(path, "wb") as f:
            f.truncate(17 << 20)


def undo_kind(path, original):
    if os.path.islink(path) or os.path.isfile(path) or (os.path.exists(path) and not os.path.isdir(path)):
        os.remove(path)
    elif os.path.isdir(path):
        os.rmdir(path)
    with open(path, "w") as f:
        f.write(original)


def levels_using(content):
    """The first level that brings each file's body to life: the level files themselves, the
    enemy, boss and hostage rigs and skeletons; everything else is seen in level 1."""
    uses = {}
    bodies = {"Dung": "enemy_dung", "Bay": "enemy_bay", "DuDay": "enemy_duday"}
    bosses = {"Normal": "boss_brute", "ThangDung": "boss_storm"}
    for rel in sorted(json_files(content)):
        if not rel.startswith("levels/level_"):
            continue
        with open(os.path.join(content, rel)) as f:
            level = json.load(f)
        uses.setdefault(rel, level["id"])
        names = [bodies.get(e.get("kind")) for e in level.get("enemies", [])]
        boss = level.get("boss") or {}
        names.append(None if boss.get("rig") else bosses.get(boss.get("kind")))
        names.append("hostage" if level.get("hostages") else None)
        for name in filter(None, names):
            for suffix in (".json", "_rig.json"):
                uses.setdefault("skeletons/" + name + suffix, level["id"])
        # A boss drawn by a rig of the level's own: that table and the skeleton it names.
        if boss.get("rig"):
            uses.setdefault(boss["rig"], level["id"])
            with open(os.path.join(content, boss["rig"])) as f:
                skeleton = json.load(f).get("skeleton", "")
            uses.setdefault(os.path.normpath(os.path.join(os.path.dirname(boss["rig"]), skeleton)), level["id"])
    return uses


class Sweep:
    def __init__(self, binary, content, jobs, play_every):
        self.uses = levels_using(content)
        self.binary = binary
        self.content = content
        self.play_every = play_every
        self.work = tempfile.mkdtemp(prefix="slowshot-sweep-")
        self.copies = []
        for i in range(jobs):
            folder = os.path.join(self.work, f"copy{i}", "content")
            shutil.copytree(content, folder)
            self.copies.append(folder)
        self.free = list(range(jobs))
        self.lock = threading.Lock()
        self.env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                        ASAN_OPTIONS="exitcode=97:detect_leaks=1:malloc_context_size=8", UBSAN_OPTIONS="exitcode=98:print_stacktrace=1")
        self.failures = []
        self.passed = []
        self.elsewhere = []
        self.lineCounts = []
        self.counts = {"cases": 0, "refused": 0, "passed": 0, "games": 0, "named elsewhere": 0}

    def take(self):
        with self.lock:
            return self.free.pop()

    def give(self, i):
        with self.lock:
            self.free.append(i)

    def fail(self, case, why, out="", err=""):
        with self.lock:
            self.failures.append(f"{case}: {why}\n  stdout: {out[-600:]}\n  stderr: {err[-600:]}")

    def run(self, args, timeout):
        try:
            p = subprocess.run([self.binary] + args, capture_output=True, timeout=timeout, env=self.env)
        except subprocess.TimeoutExpired:
            return None
        return p.returncode, p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace")

    def check(self, slot, number, case, rel, kind=None, text=None):
        folder = self.copies[slot]
        path = os.path.join(folder, rel)
        with open(os.path.join(self.content, rel)) as f:
            original = f.read()
        try:
            if kind:
                make_kind(path, kind)
            else:
                with open(path, "wb") as f:
                    f.write(text if isinstance(text, bytes) else text.encode())
            self.verdict(slot, number, case, rel, folder, text)
        finally:
            if kind:
                undo_kind(path, original)
            else:
                with open(path, "w") as f:
                    f.write(original)

    def verdict(self, slot, number, case, rel, folder, text):
        result = self.run(["check-content", "--content-dir", folder], CHECK_TIMEOUT)
        with self.lock:
            self.counts["cases"] += 1
        if result is None:
            return self.fail(case, f"the check did not end within {CHECK_TIMEOUT} s")
        code, out, err = result
        if SANITIZER.search(err) or code not in (0, 1):
            return self.fail(case, f"the check exited {code}", out, err)
        lines = out.splitlines()
        if code == 0:
            with self.lock:
                self.counts["passed"] += 1
                self.passed.append(case)
            if len(lines) != 1 or not lines[0].endswith(": ok"):
                return self.fail(case, "the check passed without its one summary line", out, err)
        else:
            with self.lock:
                self.counts["refused"] += 1
            if not lines:
                return self.fail(case, "the check refused with no fault line", out, err)
            prefix = folder + "/"
            for line in lines:
                head, sep, rest = line.partition(".json: ")
                if not line.startswith(prefix) or not sep or not rest.strip():
                    return self.fail(case, f"not a 'file: field: what is wrong' line: {line}", out, err)
            with self.lock:
                self.lineCounts.append((len(lines), case))
            if len(set(lines)) != len(lines):
                return self.fail(case, "a fault line is printed twice", out, err)
            if not any(line.startswith(prefix + rel + ": ") for line in lines):
                with self.lock:
                    self.counts["named elsewhere"] += 1
                    self.elsewhere.append(f"{case} -> {lines[0][len(prefix):]}")
        # A copy the check passed is played through; of the refused ones, every Kth is started.
        if self.play_every and (code == 0 or number % self.play_every == 0):
            self.game(slot, case, folder, code, lines, self.uses.get(rel, 1))

    def game(self, slot, case, folder, check_code, check_lines, level):
        data = os.path.join(self.work, f"data{slot}")
        shutil.rmtree(data, ignore_errors=True)
        frames = "2400" if check_code == 0 else "60"
        args = ["--headless", "--frames", frames, "--autoplay", "--level", str(level), "--content-dir", folder,
                "--data-dir", data]
        result = self.run(args, GAME_TIMEOUT)
        with self.lock:
            self.counts["games"] += 1
        if result is None:
            return self.fail(case, f"the game did not end within {GAME_TIMEOUT} s")
        code, out, err = result
        if SANITIZER.search(err) or code < 0 or code > 1:
            return self.fail(case, f"the game exited {code}", out, err)
        if check_code == 0 and code != 0:
            return self.fail(case, "the check passed but the game failed", out, err)
        prefix = folder + "/"
        if check_code == 1 and all(any(line.startswith(prefix + f + ": ") for f in PLAYS_WITHOUT) for line in check_lines):
            if code != 0:
                return self.fail(case, "the game did not play on without a file it can do without", out, err)
            if not any(check_lines[0] in line for line in err.splitlines()):
                return self.fail(case, f"the game did not say why it plays without: {check_lines[0]}", out, err)
            return
        if check_code == 1:
            if code == 0:
                return self.fail(case, "the check refused but the game started", out, err)
            missing = [line for line in check_lines if line not in err.splitlines()]
            if missing:
                return self.fail(case, f"the game's refusal lacks the check's line {missing[0]}", out, err)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("content")
    parser.add_argument("--per-file", type=int, default=8, help="places damaged in each file")
    parser.add_argument("--seed", type=int, default=12)
    parser.add_argument("--sample", type=int, default=0, help="run only this many of the cases, drawn at random")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--play-every", type=int, default=0,
                        help="play every copy the check passes, and start the game on every Kth refused one")
    parser.add_argument("--list", action="store_true",
                        help="name the damages the check let pass and those it reported in another file")
    args = parser.parse_args()

    content = os.path.abspath(args.content)
    rng = random.Random(args.seed)
    cases = []
    for rel in json_files(content):
        with open(os.path.join(content, rel)) as f:
            text = f.read()
        doc = json.loads(text)
        cases += [(d, rel, None, t) for d, t in value_cases(rel, doc, args.per_file, rng)]
        cases += [(d, rel, None, t) for d, t in text_cases(rel, text)]
        cases += [(f"{rel} is {kind}", rel, kind, None) for kind in KIND_CASES]

    if args.sample and args.sample < len(cases):
        cases = rng.sample(cases, args.sample)
    sweep = Sweep(os.path.abspath(args.binary), content, args.jobs, args.play_every)

    def one(numbered):
        number, (case, rel, kind, text) = numbered
        slot = sweep.take()
        try:
            sweep.check(slot, number, case, rel, kind, text)
        finally:
            sweep.give(slot)

    try:
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            list(pool.map(one, enumerate(cases)))
    finally:
        shutil.rmtree(sweep.work, ignore_errors=True)

    c = sweep.counts
    print(f"content sweep: {c['cases']} damaged copies checked ({c['refused']} refused, {c['passed']} passed; "
          f"{c['named elsewhere']} refusals named another file), {c['games']} games started")
    counts = sorted(n for n, _ in sweep.lineCounts)
    if counts:
        one = sum(1 for n in counts if n == 1)
        print(f"fault lines per refused copy: {one} gave one line, median {counts[len(counts) // 2]}, "
              f"most {counts[-1]} ({max(sweep.lineCounts)[1]})")
    if args.list:
        for n, case in sorted(sweep.lineCounts, reverse=True)[:15]:
            print(f"lines: {n} for {case}")
        for case in sorted(sweep.passed):
            print("passed:", case)
        for case in sorted(sweep.elsewhere):
            print("elsewhere:", case)
    for failure in sweep.failures[:20]:
        print("FAIL:", failure)
    if sweep.failures:
        print(f"{len(sweep.failures)} case(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
