#!/usr/bin/env python3
"""Kills the game with SIGKILL over and over while the bot plays, buys and claims, and checks what
is left on disk after every kill.

One data directory lives through the whole run: each start of the game continues from what the
killed one left. Each start gets a random seed, now and then a clock one day further on (a new gift
day and new missions to claim), and one way of being killed:

  random   after a random delay of play
  after    right after the log reports a purchase or a claim (the save is done, a next one may be
           under way), within 0-3 ms
  before   right after the bot presses a claim or buy button, within 0-40 ms (the save is under way
           or about to start)
  save     by the game itself, the moment its N-th store save has replaced the file
           (SLOWSHOT_KILL_AFTER_SAVE=N, N drawn from 1-60): exactly between two saves

After every kill:
  - `store list` reads the store whole: exit 0, nothing on stderr, no file moved or copied aside;
  - the profile text matches its stored checksum (computed here on its own) and reads as XML;
  - the equipped weapon and outfit are owned, every claimed mission is a completed one, the
    calendar's day moved by at most one;
  - coins and gems (with what the store holds as owed) moved from the last check exactly as the
    analytics events of the killed run say, but for one transaction under way at the kill: the
    analytics file is appended beside the store, not with it, so it may hold a transaction the
    store has not, or miss one it has; every weapon payment the store holds has its new weapon,
    and every newly claimed mission its reward;
  - every weapon newly owned is one the killed run's log names, or the one purchase under way;
  - played levels never go back.
A start whose log has a warning or an error fails too: the next start must read what is on disk
without finding anything to repair.

Usage: kill_test.py BINARY [--kills N] [--seed S] [--max-seconds T] [--verbose]
"""

import argparse
import json
import os
import random
import re
import select
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

CURRENCIES = {"COIN": 0, "GEM": 1}
OWED = re.compile(r"reward owed: (COIN|GEM) (\d+)")
FIRST_WEAPON = 300  # item numbers from here on are weapons
WEAPON_SHOPS = {"PopupWeapon", "PopupEndGameWeaponShop"}
MISSIONS = "PopupDailyMission"
ASIDE = re.compile(r"\.(unreadable|bad-entries|damaged)-")
PROBLEM = re.compile(r"\[(warning|error|critical)\]|Sanitizer|runtime error|terminate called")
# Log lines written once a save is done, and the bot's presses that start one.
AFTER_SAVE = re.compile(r"weapon bought: |shop .*: (pays|gets) |daily gift: day \d+ claimed|daily mission: .* claimed")
BEFORE_SAVE = re.compile(r"autoplay: (press BtnClaim|press Container on PopupWeapon|press \w*Buy\w*|opens the weapons)")


def checksum(text):
    """The profile's checksum, as the game computes it, from its own description."""
    data = text.encode()
    total = 0.0
    previous = 0
    for i, code in enumerate(data):
        position = i + 1
        term = ((position * 0x9E3779B1) ^ ((code + 1) * 0x85EBCA77) ^ ((previous + 7) * 0xC2B2AE3D)) & 0xFFFFFFFF
        total += float(term)
        previous = code
    return str(int(total)) if total.is_integer() else repr(total)


class Snapshot:
    """What the checks read of one data directory."""

    def __init__(self, entries):
        self.entries = entries
        text = entries.get("currentUser")
        self.user = ET.fromstring(text) if text is not None else None
        self.items = {}
        self.levels = 0
        if self.user is not None:
            for item in self.user.iter("item"):
                self.items[int(item.get("item"))] = int(item.get("count"))
            self.levels = len(list(self.user.iter("session")))

    def count(self, item, fresh):
        return self.items.get(item, fresh.get(item, 0))

    def worth(self, currency, fresh):
        """Coins or gems held, and granted but still owed (a reward whose icons were in flight)."""
        owed = self.entries.get(f"reward.owed.{currency}", 0)
        return self.count(currency, fresh) + (owed if isinstance(owed, int) else 0)


def run_quiet(cmd):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)


def read_store(binary, data):
    """The store's entries through `store list` and `store get`; a list of faults beside them."""
    faults = []
    listed = run_quiet([binary, "--data-dir", data, "store", "list"])
    if listed.returncode != 0 or listed.stderr.strip():
        faults.append(f"store list exited {listed.returncode}: {listed.stderr.decode(errors='replace').strip()}")
        return None, faults
    entries = {}
    for key in re.findall(r"^([^\t\n]+)\t", listed.stdout.decode(errors="replace"), re.M):
        got = run_quiet([binary, "--data-dir", data, "store", "get", key]) if key.startswith("currentUser") else None
        if got is not None:
            if got.returncode != 0:
                faults.append(f"store get {key} exited {got.returncode}")
            entries[key] = got.stdout.decode(errors="replace").rstrip("\n")
    for line in listed.stdout.decode(errors="replace").splitlines():
        key, _, value = line.partition("\t")
        if key.startswith("currentUser"):
            continue
        kind, _, raw = value.partition(" ")
        entries[key] = int(raw) if kind == "int" else raw
    return entries, faults


def fresh_inventory(content):
    path = os.path.join(content, "ConfigData", "ProfileAssistant.json")
    names = {"COIN": 0, "GEM": 1, "OUTFIT_CLASSIC_WARRIOR": 10, "WEAPON_SINGLE_STEEL_BOW": 300}
    with open(path) as f:
        doc = json.load(f)
    return {names[e["type"]]: e["initialCount"] for e in doc["firstStartInventory"] if e["type"] in names}


def catalogue_amounts(content):
    """Coins and gems one transaction may move, from the content, by currency: gift days and mission
    rewards as gains, weapon prices as losses."""
    amounts = [set(), set()]
    config = os.path.join(content, "ConfigData")
    with open(os.path.join(config, "DailyGiftDataManager.json")) as f:
        for day in json.load(f).get("dailyGiftDataCollection", []):
            for item, value in zip(day.get("items", []), day.get("values", [])):
                if item in CURRENCIES:
                    amounts[CURRENCIES[item]].add(value)
    # The daily missions' rewards.
    with open(os.path.join(config, "DailyQuestDataManager.json")) as f:
        for quest in json.load(f).get("dailyQuestDatas", []):
            if quest.get("rewardID") in CURRENCIES:
                amounts[CURRENCIES[quest["rewardID"]]].add(quest["rewardCount"])
    with open(os.path.join(config, "WeaponConfig.json")) as f:
        for group in json.load(f).get("weaponGroups", []):
            for gun in group.get("weaponDataCollection", []):
                if gun.get("priceItem") in CURRENCIES:
                    amounts[CURRENCIES[gun["priceItem"]]].add(-gun["price"])
    return amounts


def analytics_events(path, start):
    """Earn and spend events appended to the analytics file past byte `start`."""
    events = []
    if not os.path.exists(path):
        return events, start
    with open(path, "rb") as f:
        f.seek(start)
        data = f.read()
    # A line cut by the kill ends without a newline: it is not an event.
    whole = data[: data.rfind(b"\n") + 1]
    for line in whole.decode(errors="replace").splitlines():
        try:
            event = json.loads(line)
        except json.JSONDecodeError:
            continue
        name = event.get("event")
        params = event.get("parameters", {})
        if name in ("earn_virtual_currency", "spend_virtual_currency") and params.get("virtual_currency_name") in CURRENCIES:
            sign = 1 if name.startswith("earn") else -1
            events.append((params.get("location", ""), params.get("level", ""),
                           CURRENCIES[params["virtual_currency_name"]], sign * int(params["value"])))
    return events, start + len(whole)


def sums(events):
    total = [0, 0]
    for _, _, currency, amount in events:
        total[currency] += amount
    return total


def currency_explained(delta, events, known_amounts):
    """How `delta` (coins, gems) follows from the events, but for one transaction under way: the
    events the store holds and the amounts it holds beyond them, or None when it does not follow.
    The last events of one place may be written without their save, or one save may be written
    without its events."""
    full = sums(events)
    if list(delta) == full:
        return events, (0, 0)
    # The analytics file is ahead: drop the trailing events of one place and level.
    j = len(events)
    while j > 0 and events[j - 1][:2] == events[-1][:2]:
        j -= 1
        if list(delta) == sums(events[:j]):
            return events[:j], (0, 0)
    # The store is ahead: one transaction's amounts, in one or both currencies, are not in the file.
    extra = (delta[0] - full[0], delta[1] - full[1])
    if all(x == 0 or x in known_amounts[c] for c, x in enumerate(extra)):
        return events, extra
    return None


def check_kill(before, after, fresh, events, log_text, known_amounts, day_changed):
    faults = []
    if after.user is None:
        if before.user is not None:
            faults.append("the profile is gone")
        return faults
    for key in ("weapon", "outfit"):
        worn = int(after.user.get(key))
        if after.count(worn, fresh) < 1:
            faults.append(f"the equipped {key} {worn} is not owned")
    for key, value in after.entries.items():
        if key.startswith("isClaimedDailyQuest") and value == 1:
            if after.entries.get("isCompleted" + key[len("isClaimed"):]) != 1:
                faults.append(f"{key} is claimed but not completed")
    day_moved = after.count(4, fresh) - before.count(4, fresh)
    if day_moved not in (0, 1):
        faults.append(f"the gift calendar moved by {day_moved} days")
    delta = [after.worth(c, fresh) - before.worth(c, fresh) for c in (0, 1)]
    explained = currency_explained(delta, events, known_amounts)
    new_weapons = [w for w in sorted(after.items) if w >= FIRST_WEAPON and after.count(w, fresh) >= 1 and before.count(w, fresh) < 1]
    if explained is None:
        faults.append(f"coins and gems moved by {delta}; the analytics events of the run say {sums(events)}")
    else:
        held, extra = explained
        # Coins are spent on weapons alone: every payment the store holds has its weapon.
        paid = sum(1 for place, _, _, amount in held if amount < 0 and place in WEAPON_SHOPS) + (extra[0] < 0)
        if len(new_weapons) < paid:
            payments = [(place, amount) for place, _, _, amount in held if amount < 0 and place in WEAPON_SHOPS]
            faults.append(f"{paid} weapons paid for ({payments}, {extra} beyond the analytics file) and "
                          f"{len(new_weapons)} new weapons owned ({new_weapons})")
        # Every claim the store holds has its reward, and every reward its claim; one claim may be
        # saved with its reward and not yet in the analytics file.
        if not day_changed:
            rewarded = sum(1 for place, _, _, amount in held if place == MISSIONS and amount > 0)
            claimed = sum(1 for key, value in after.entries.items()
                          if key.startswith("isClaimedDailyQuest") and value == 1 and before.entries.get(key) != 1)
            if claimed < rewarded or claimed > rewarded + (1 if extra != (0, 0) else 0):
                faults.append(f"{claimed} missions newly claimed and {rewarded} rewards credited"
                              + (f" (and {extra} beyond the analytics file)" if extra != (0, 0) else ""))
    named = len(re.findall(r"weapon bought: |shop .*: gets WEAPON_|daily gift: day \d+ claimed|new weapon", log_text))
    if len(new_weapons) > named + 1:
        faults.append(f"weapons {new_weapons} appeared with {named} purchases or gifts in the log")
    if after.levels < before.levels:
        faults.append(f"played levels went back from {before.levels} to {after.levels}")
    return faults


def store_faults(binary, data):
    entries, faults = read_store(binary, data)
    aside = [name for name in os.listdir(data) if ASIDE.search(name)]
    if aside:
        faults.append(f"files set aside: {aside}")
    snapshot = None
    if entries is not None:
        text = entries.get("currentUser")
        if text is not None:
            stored = entries.get("currentUser@")
            if checksum(text) != stored:
                faults.append(f"the profile's checksum is {checksum(text)}, the store says {stored}")
            try:
                snapshot = Snapshot(entries)
            except ET.ParseError as e:
                faults.append(f"the profile does not read as XML: {e}")
        else:
            snapshot = Snapshot(entries)
    return snapshot, faults


def play_and_kill(binary, data, args, rng, mode, clock_days):
    """Starts the bot and kills it as `mode` says; the log text and how the run ended."""
    cmd = [binary, "--headless", "--autoplay", "--data-dir", data, "--frames", "1000000000", "--log-level", "info",
           "--seed", str(rng.randrange(1, 1 << 30)), "--clock-offset-days", str(clock_days)]
    env = dict(os.environ)
    save = rng.randrange(1, 61)
    if mode == "save":
        env["SLOWSHOT_KILL_AFTER_SAVE"] = str(save)
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    deadline = time.monotonic() + (rng.uniform(0.2, args.random_seconds) if mode == "random" else args.aim_seconds)
    fd = proc.stdout.fileno()
    os.set_blocking(fd, False)
    buffer = b""
    kill_at = None
    moment = "timeout"
    while True:
        now = time.monotonic()
        if kill_at is not None and now >= kill_at:
            break
        if now >= deadline:
            break
        wait = max(0.0, min(deadline, kill_at or deadline) - now)
        ready, _, _ = select.select([fd], [], [], wait)
        if not ready:
            continue
        chunk = os.read(fd, 65536)
        if not chunk:
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
            break
        start = len(buffer)
        buffer += chunk
        if kill_at is None and mode != "random":
            fresh_text = buffer[max(0, start - 200):].decode(errors="replace")
            pattern = AFTER_SAVE if mode == "after" else BEFORE_SAVE
            found = pattern.search(fresh_text)
            if found:
                moment = found.group(0)
                kill_at = time.monotonic() + (rng.uniform(0, 0.003) if mode == "after" else rng.uniform(0, 0.04))
    if mode == "random":
        moment = "random"
    ended = proc.poll()
    if mode == "save" and ended == -signal.SIGKILL:
        ended = None
        moment = "after a save"
    if ended is None:
        proc.send_signal(signal.SIGKILL)
    proc.wait()
    try:
        while True:
            chunk = os.read(fd, 65536)
            if not chunk:
                break
            buffer += chunk
    except BlockingIOError:
        pass
    proc.stdout.close()
    return buffer.decode(errors="replace"), ended, moment


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--kills", type=int, default=30)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--max-seconds", type=float, default=1e9, help="stop starting new runs after this long")
    parser.add_argument("--random-seconds", type=float, default=4.0, help="longest random delay before a kill")
    parser.add_argument("--aim-seconds", type=float, default=8.0, help="longest wait for an aimed moment")
    parser.add_argument("--content-dir", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    print(f"kill test: seed {seed}, {args.kills} kills")
    fresh = fresh_inventory(args.content_dir)
    # Amounts a transaction may move: a save the analytics file did not get.
    known_amounts = catalogue_amounts(args.content_dir)
    work = tempfile.mkdtemp(prefix="slowshot-kill-")
    data = os.path.join(work, "data")
    os.makedirs(data)
    before = Snapshot({})
    analytics_at = 0
    clock_days = 0
    kills = 0
    runs = 0
    moments = {}
    failures = []
    started = time.monotonic()
    while kills < args.kills and time.monotonic() - started < args.max_seconds:
        day_changed = rng.random() < 0.08
        clock_days += day_changed
        mode = rng.choice(["random", "after", "before", "save"])
        log_text, ended, moment = play_and_kill(args.binary, data, args, rng, mode, clock_days)
        # A reward is saved as owed at once, while its analytics event is written by the
        # service's worker a moment later: a kill in between leaves the store that far ahead.
        for currency, amount in OWED.findall(log_text):
            known_amounts[CURRENCIES[currency]].add(int(amount))
        runs += 1
        events, analytics_at_next = analytics_events(os.path.join(data, "analytics.jsonl"), analytics_at)
        for _, _, currency, amount in events:
            known_amounts[currency].add(amount)
        problems = [line for line in log_text.splitlines() if PROBLEM.search(line)]
        after, faults = store_faults(args.binary, data)
        if ended is None:
            kills += 1
            moments[moment] = moments.get(moment, 0) + 1
        elif ended != 0:
            faults.append(f"the game exited {ended} before it was killed")
        if problems:
            faults.append("the start found something wrong: " + " | ".join(problems[:3]))
        if after is not None and not faults:
            faults += check_kill(before, after, fresh, events, log_text, known_amounts, day_changed)
        if faults:
            failures.append((runs, mode, moment, faults))
            print(f"FAIL run {runs} ({mode}, {moment}): " + "; ".join(faults))
            print("  the run's last log lines:\n    " + "\n    ".join(log_text.splitlines()[-8:]))
        elif args.verbose:
            print(f"run {runs} ({mode}, {moment}): coins {after.count(0, fresh)}, gems {after.count(1, fresh)}, "
                  f"levels {after.levels}, {len(events)} events")
        if after is not None:
            before = after
        analytics_at = analytics_at_next
        # Every level played: start over on a fresh directory.
        if ended == 0:
            for name in os.listdir(data):
                os.remove(os.path.join(data, name))
            before = Snapshot({})
            analytics_at = 0
    elapsed = time.monotonic() - started
    print(f"{kills} kills in {runs} runs, {elapsed:.0f} s; levels played at the end {before.levels}; moments:")
    for name, count in sorted(moments.items(), key=lambda kv: -kv[1]):
        print(f"  {count:5d}  {name}")
    print(f"{len(failures)} losses or faults")
    if not failures:
        import shutil
        shutil.rmtree(work, ignore_errors=True)
    else:
        print(f"data kept in {work}")
    return 1 if failures or kills < args.kills else 0


if __name__ == "__main__":
    sys.exit(main())
