#!/usr/bin/env python3
"""Damages the player's stored data in many ways, one damage at a time, and starts the game and
`slowshot store list` on each damaged data directory.

The data directory comes from a real run (the bot plays a little, so the store holds a profile,
missions and counters). The damages: store.json's entries given wrong types, numbers out of every
range (1e400 too), nulls and removed fields; its text cut at many points, given bytes that are not
UTF-8, nested very deep; a folder, a FIFO, a link to a device or an oversized file in its place; the
profile text inside the store cut, garbled and given absurd values; the device id file damaged; and
a data directory that cannot be written.

Every case must end cleanly: `store list` first (it must change nothing), then a few headless
frames of the game. An abort, a signal, a hang, a sanitizer report or an exit code other than 0 and
1 fails the case; so does damage that is met without one line on the terminal naming the damaged
file, a refusal (exit 1) in more than one line, and damaged text that is neither left in place nor
kept in a file beside it.

Usage: store_sweep.py BINARY [--seed S] [--sample N] [--jobs J] [--per-entry N] [--cuts N] [--only TEXT] [--list]
"""

import argparse
import decimal
import json
import os
import random
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import threading
from concurrent.futures import ThreadPoolExecutor

SANITIZER = re.compile(r"Sanitizer|runtime error|terminate called|Assertion .* failed")
GAME_TIMEOUT = 60
LIST_TIMEOUT = 30
GAME_FRAMES = "20"
STORE = "store.json"
DEVICE_ID = "device-id"

# Entry values that are not what the store writes: wrong types, numbers beyond every range (as
# raw text, since Python's json cannot write 1e400), nulls, missing and extra fields.
ENTRY_DAMAGE = [
    '{"int": "7"}', '{"int": 1.5}', '{"int": 2147483648}', '{"int": -2147483649}', '{"int": 1e400}',
    '{"int": -1e400}', '{"int": 18446744073709551616}', '{"int": null}', '{"int": true}', '{"int": []}',
    '{"float": 1e39}', '{"float": -1e39}', '{"float": 1e400}', '{"float": 1e-400}', '{"float": "x"}',
    '{"float": NaN}', '{"string": 5}', '{"string": null}', '{"string": {}}', '{"string_hex": "zz"}',
    '{"string_hex": "fff"}', 'null', '[]', '{}', '"x"', '5', '{"int": 1, "float": 2.0}', '{"bogus": 1}',
]

# Profile attributes that hold any text (a name may be anything), and the whole numbers the profile
# takes as written (a count or a level is any 32-bit number, a time any 64-bit one): a run that
# meets them has nothing to say, it must only not fail.
FREE_TEXT_ATTRIBUTES = {"id", "device", "name", "facebookID"}
TAKEN_AS_WRITTEN = {"-1"}
TAKEN_AS_WRITTEN_TIMES = {"-1", "2147483648"}

# Attribute values a hand-edited or damaged profile might hold.
ATTRIBUTE_DAMAGE = ["abc", "", "1e400", "-1", "99999999999999999999", "-99999999999999999999", "NaN", "0x10",
                    " 5", "2147483648", "1.5", "\u00ff\u00fe"]


class Case:
    def __init__(self, name, target, prepare, damaged=True, readonly=False):
        self.name = name
        self.target = target  # the file named in the verdict: STORE or DEVICE_ID
        self.prepare = prepare  # prepare(data_dir) damages the copy; returns the damaged text (bytes) or None
        self.damaged = damaged
        self.readonly = readonly


def write(path, data):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def store_text_case(name, text):
    def prepare(d):
        write(os.path.join(d, STORE), text)
        return text if isinstance(text, bytes) else text.encode()
    return Case(name, STORE, prepare)


def store_json(seed):
    with open(os.path.join(seed, STORE)) as f:
        return json.load(f)


def with_entry(doc, key, raw):
    """The store's text with entry `key` replaced by the raw JSON text `raw`."""
    marker = "@@DAMAGE@@"
    out = json.loads(json.dumps(doc))
    out["entries"][key] = marker
    return json.dumps(out, indent=2).replace(json.dumps(marker), raw)


def entry_cases(doc, per_entry, rng):
    keys = sorted(doc["entries"])
    for key in keys:
        damages = ENTRY_DAMAGE if per_entry <= 0 else rng.sample(ENTRY_DAMAGE, min(per_entry, len(ENTRY_DAMAGE)))
        for raw in damages:
            case = store_text_case(f"store entry {key} = {raw}", with_entry(doc, key, raw))
            # The nearest double to 1e-400 is 0: a float entry of 0, which the store may take as it is.
            case.damaged = raw != '{"float": 1e-400}'
            yield case
        out = json.loads(json.dumps(doc))
        del out["entries"][key]["int" if "int" in out["entries"][key] else next(iter(out["entries"][key]))]
        yield store_text_case(f"store entry {key}: its field removed", json.dumps(out, indent=2))


def structure_cases(doc):
    def variant(name, change):
        out = json.loads(json.dumps(doc))
        change(out)
        return store_text_case(f"store {name}", json.dumps(out, indent=2))
    for raw in ["[]", "null", "5", '"x"', "{}", "true"]:
        yield store_text_case(f"store is {raw}", raw)
    yield variant("without format", lambda o: o.pop("format"))
    for value in [2, "1", None, 1.5, -1]:
        yield variant(f"format {json.dumps(value)}", lambda o, v=value: o.__setitem__("format", v))
    yield variant("without entries", lambda o: o.pop("entries"))
    for value in [[], None, "x", 5]:
        yield variant(f"entries {json.dumps(value)}", lambda o, v=value: o.__setitem__("entries", v))
    # The store reads a field beside the entries and the later of two copies of a key without a
    # word (the next save drops the other): the runs must only end cleanly.
    unknown = variant("with an unknown field", lambda o: o.__setitem__("zzz", 1))
    unknown.damaged = False
    yield unknown
    text = json.dumps(doc, indent=2)
    twice = store_text_case("store with a key twice", text.replace('"entries": {', '"entries": {"dup": {"int": 1}, "dup": {"int": 2},', 1))
    twice.damaged = False
    yield twice
    yield store_text_case("store with a key that is not UTF-8", text.replace('"entries": {', '"entries": {"\xff": {"int": 1},', 1).encode("latin-1"))


def text_cases(doc, cuts, rng):
    text = json.dumps(doc, indent=2) + "\n"
    data = text.encode()
    for i in range(1, cuts + 1):
        at = len(data) * i // (cuts + 1)
        if json_equal(data[:at], doc):
            continue
        yield store_text_case(f"store cut at byte {at} of {len(data)}", data[:at])
    yield store_text_case("store empty", b"")
    yield store_text_case("store only spaces", b"   \n\t ")
    # A byte-order mark before the text is read past: nothing is lost, nothing needs saying.
    bom = store_text_case("store with a byte-order mark", b"\xef\xbb\xbf" + data)
    bom.damaged = False
    yield bom
    for n in range(4):
        at = rng.randrange(len(data))
        yield store_text_case(f"store with 0xff at byte {at}", data[:at] + b"\xff" + data[at:])
        at = rng.randrange(len(data))
        yield store_text_case(f"store with NUL at byte {at}", data[:at] + b"\x00" + data[at + 1:])
    # Bytes that are not UTF-8 inside a JSON string: the text is not JSON, as the store writes it.
    yield store_text_case("store with a string that is not UTF-8", data.replace(b'"0;', b'"\xc3\x28;', 1))
    yield store_text_case("store nested 100000 deep at the top", b"[" * 100000 + b"]" * 100000)
    yield store_text_case("store with an entry nested 100000 deep",
                          with_entry(doc, sorted(doc["entries"])[0], "[" * 100000 + "]" * 100000))
    yield store_text_case("store with 1e400 as a bare number", with_entry(doc, sorted(doc["entries"])[0], "1e400"))


def kind_cases(target):
    def make(kind):
        def prepare(d):
            path = os.path.join(d, target)
            os.remove(path)
            if kind == "a folder":
                os.mkdir(path)
            elif kind == "a FIFO":
                os.mkfifo(path)
            elif kind == "a link to /dev/zero":
                os.symlink("/dev/zero", path)
            elif kind == "a link to nowhere":
                os.symlink(os.path.join(d, "nowhere"), path)
            elif kind == "an oversized file":
                with open(path, "wb") as f:
                    f.truncate(80 << 20)
            return None
        return Case(f"{target} is {kind}", target, prepare)
    for kind in ["a folder", "a FIFO", "a link to /dev/zero", "a link to nowhere", "an oversized file"]:
        yield make(kind)


def profile_checksum(data):
    """The game's checksum of a stored profile text, so that damaged text reaches the profile reader
    rather than stopping at the checksum: the sum, as a double, of one 32-bit term per byte."""
    total = 0.0
    previous = 0
    for position, code in enumerate(data, start=1):
        term = ((position * 0x9E3779B1) ^ ((code + 1) * 0x85EBCA77) ^ ((previous + 7) * 0xC2B2AE3D)) & 0xFFFFFFFF
        total += float(term)
        previous = code
    # Written in fixed notation with the fewest digits that read back as the same double.
    return format(decimal.Decimal(repr(total)).normalize(), "f")


def profile_case(name, doc, xml=None, entry=None, checksum="match"):
    """A store whose profile text is `xml` (str or bytes, bytes written as hex), or whose
    "currentUser" entry is the raw JSON `entry`. The checksum matches the new text unless
    `checksum` is None (removed) or a raw JSON entry to store instead."""
    out = json.loads(json.dumps(doc))
    if checksum == "match" and xml is not None:
        out["entries"]["currentUser@"] = {"string": profile_checksum(xml if isinstance(xml, bytes) else xml.encode())}
    elif checksum != "match":
        if checksum is None:
            out["entries"].pop("currentUser@", None)
        else:
            out["entries"]["currentUser@"] = "@@SUM@@"
    if xml is not None:
        if isinstance(xml, bytes):
            out["entries"]["currentUser"] = {"string_hex": xml.hex()}
        else:
            out["entries"]["currentUser"] = {"string": xml}
    text = json.dumps(out, indent=2)
    if entry is not None:
        text = with_entry(out, "currentUser", entry)
    if checksum not in ("match", None):
        text = text.replace(json.dumps("@@SUM@@"), checksum)
    profile = xml if isinstance(xml, bytes) else (xml.encode() if xml is not None else None)

    def prepare(d):
        write(os.path.join(d, STORE), text)
        return profile
    c = Case(f"profile {name}", STORE, prepare)
    c.profile = profile
    return c


def profile_cases(doc, cuts, per_attribute, rng):
    xml = doc["entries"]["currentUser"]["string"]
    for i in range(1, cuts + 1):
        at = len(xml) * i // (cuts + 1)
        yield profile_case(f"cut at {at} of {len(xml)}", doc, xml[:at])
    attributes = re.findall(r'(\w+)="([^"]*)"', xml)
    spots = [(m.start(2), m.end(2), m.group(1)) for m in re.finditer(r'(\w+)="([^"]*)"', xml)]
    rng.shuffle(spots)
    for start, end, name in spots[:max(1, len(attributes) if per_attribute <= 0 else per_attribute)]:
        for value in ATTRIBUTE_DAMAGE if per_attribute <= 0 else rng.sample(ATTRIBUTE_DAMAGE, 3):
            if value == xml[start:end]:
                continue
            case = profile_case(f"attribute {name} = {value!r}", doc, xml[:start] + value + xml[end:])
            taken = TAKEN_AS_WRITTEN_TIMES if name in ("time", "lastSave") else TAKEN_AS_WRITTEN
            case.damaged = name not in FREE_TEXT_ATTRIBUTES and value not in taken
            yield case
    for element in ["inventory", "sessions", "onlineReward_Element", "dailyMission_Element"]:
        cut = re.sub(rf"<{element}\b.*?(/>|</{element}>)", "", xml, count=1, flags=re.S)
        if cut != xml:
            yield profile_case(f"without {element}", doc, cut)
    # The first inventory is read and the second ignored; a long name is a name.
    twice = profile_case("with the inventory twice", doc,
                         xml.replace("</inventory>", "</inventory><inventory><item item=\"0\" count=\"7\"/></inventory>", 1))
    twice.damaged = False
    yield twice
    yield profile_case("nested 100000 deep", doc, "<user>" + "<a>" * 100000 + "</a>" * 100000 + "</user>")
    yield profile_case("not XML", doc, "{not xml at all")
    yield profile_case("empty", doc, "")
    long_name = profile_case("of 20 MB", doc, xml.replace('name=""', 'name="' + "n" * (20 << 20) + '"', 1))
    long_name.damaged = False
    yield long_name
    data = xml.encode()
    for n in range(3):
        at = rng.randrange(len(data))
        yield profile_case(f"with 0xff at byte {at}", doc, data[:at] + b"\xff" + data[at:])
    yield profile_case("with a NUL inside", doc, data[: len(data) // 2] + b"\x00" + data[len(data) // 2:])
    for raw in ["5", "1.5", "null", '{"int": 5}', '{"float": 1e30}', '{"string": 5}']:
        yield profile_case(f"entry = {raw}", doc, entry=raw)
    yield profile_case("without its checksum", doc, xml, checksum=None)
    yield profile_case("with a byte changed and the old checksum", doc, xml.replace("<", "[", 1),
                       checksum=json.dumps(doc["entries"]["currentUser@"]))
    for raw in ['{"string": "123"}', '{"string": "abc"}', '{"int": 5}', '{"string": "1e400"}', '{"string": ""}']:
        yield profile_case(f"with the checksum {raw}", doc, xml, checksum=raw)


def device_id_cases(seed):
    with open(os.path.join(seed, DEVICE_ID), "rb") as f:
        good = f.read()

    def case(name, data):
        def prepare(d):
            write(os.path.join(d, DEVICE_ID), data)
            return data
        return Case(f"device id {name}", DEVICE_ID, prepare)
    yield case("empty", b"")
    yield case("cut short", good[: len(good) // 2])
    yield case("not hex", b"zz" * 16)
    yield case("with 0xff", good[:5] + b"\xff" + good[6:])
    yield case("of 1 MB", b"a" * (1 << 20))
    yield from kind_cases(DEVICE_ID)


def readonly_cases(doc):
    text = json.dumps(doc, indent=2)
    yield Case("read-only directory, store as saved", STORE, lambda d: None, damaged=False, readonly=True)
    c = store_text_case("read-only directory, store cut short", text[: len(text) // 2])
    c.readonly = True
    yield c
    c = store_text_case("read-only directory, one bad entry", with_entry(doc, sorted(doc["entries"])[0], '{"int": "7"}'))
    c.readonly = True
    yield c
    c = profile_case("in a read-only directory, cut short", doc, doc["entries"]["currentUser"]["string"][:50])
    c.readonly = True
    yield c


def json_equal(data, doc):
    try:
        return json.loads(data) == doc
    except (ValueError, UnicodeDecodeError):
        return False


class Sweep:
    def __init__(self, binary, seed, work):
        self.binary = binary
        self.seed = seed
        self.work = work
        self.env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                        ASAN_OPTIONS="exitcode=97:detect_leaks=1:malloc_context_size=8", UBSAN_OPTIONS="exitcode=98:print_stacktrace=1")
        self.lock = threading.Lock()
        self.failures = []
        self.counts = {"cases": 0, "refused": 0, "warned": 0, "quiet": 0}
        self.lines = []

    def fail(self, case, why, out="", err=""):
        with self.lock:
            self.failures.append(f"{case.name}: {why}\n  stdout: {out[-400:]}\n  stderr: {err[-800:]}")

    def run(self, args, timeout, readonly_dir=None):
        command = [self.binary] + args
        if readonly_dir:
            # A read-only bind mount in a namespace of its own: even root cannot write there.
            command = ["unshare", "-rm", "sh", "-c",
                       'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"',
                       "sh", readonly_dir] + command
        try:
            p = subprocess.run(command, capture_output=True, timeout=timeout, env=self.env)
        except subprocess.TimeoutExpired:
            return None
        return p.returncode, p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace")

    def one(self, number, case):
        d = os.path.join(self.work, f"case{number}")
        shutil.copytree(self.seed, d, symlinks=True)
        try:
            damaged = case.prepare(d)
            self.check(case, d, damaged)
        finally:
            for folder, dirs, _ in os.walk(d):
                for name in dirs:
                    os.chmod(os.path.join(folder, name), stat.S_IRWXU)
            shutil.rmtree(d, ignore_errors=True)

    def verdict(self, case, what, result, d):
        """Common rules for one program run; returns (code, stderr lines) or None after a failure."""
        if result is None:
            self.fail(case, f"{what} did not end within its time")
            return None
        code, out, err = result
        if SANITIZER.search(err) or code not in (0, 1):
            self.fail(case, f"{what} exited {code}", out, err)
            return None
        lines = [line for line in err.splitlines() if line.strip()]
        if code == 1 and len(lines) != 1:
            self.fail(case, f"{what} refused in {len(lines)} lines, not one", out, err)
            return None
        repeated = [line for line in set(lines) if lines.count(line) > 1]
        if repeated:
            self.fail(case, f"{what} printed a line {lines.count(repeated[0])} times: {repeated[0]}", out, err)
            return None
        return code, lines

    def check(self, case, d, damaged):
        target = os.path.join(d, case.target)
        before = snapshot(d)
        listed = self.verdict(case, "store list", self.run(["--data-dir", d, "store", "list"], LIST_TIMEOUT,
                                                           d if case.readonly else None), d)
        if listed is None:
            return
        if snapshot(d) != before:
            return self.fail(case, "store list changed the data directory")
        game = self.run(["--headless", "--frames", GAME_FRAMES, "--data-dir", d], GAME_TIMEOUT,
                        d if case.readonly else None)
        played = self.verdict(case, "the game", game, d)
        if played is None:
            return
        code, lines = played
        named = [line for line in lines if target in line or (case.target == STORE and "profile" in line and d in line)]
        if case.readonly:
            named = named or [line for line in lines if d in line]
        with self.lock:
            self.counts["cases"] += 1
            self.counts["refused" if code == 1 else "warned" if named else "quiet"] += 1
            if named:
                self.lines.append((case.name, named[0]))
        if case.damaged and not named:
            return self.fail(case, f"the game met the damage without a line naming {case.target}", game[1], game[2])
        if case.damaged and damaged is not None:
            self.kept(case, d, damaged, game[2])

    def kept(self, case, d, damaged, err):
        """The damaged text is still in its place or in a file beside it."""
        for folder, _, names in os.walk(d):
            for name in names:
                path = os.path.join(folder, name)
                if not stat.S_ISREG(os.lstat(path).st_mode):
                    continue
                with open(path, "rb") as f:
                    data = f.read()
                if damaged == data or (getattr(case, "profile", None) is not None and damaged in data):
                    return
                if getattr(case, "profile", None) is not None and name == STORE:
                    try:
                        entry = json.loads(data)["entries"]["currentUser"]
                        if entry.get("string", "").encode() == damaged or bytes.fromhex(entry.get("string_hex", "")) == damaged:
                            return
                    except (ValueError, KeyError, TypeError, AttributeError):
                        pass
        # Bad entries are kept aside alone (the good ones stay in the store), and a profile that is
        # not text is kept as the game could read it: the line says where.
        for kept in re.findall(r"(?:kept in|moved it to) (\S+?)[;,)]?(?:\s|$)", err):
            if os.path.isfile(kept) and os.path.getsize(kept) > 0:
                return
        self.fail(case, "the damaged text was not kept (neither in place nor beside it)", "", err)


def snapshot(d):
    """Names, kinds and contents of what the data directory holds (links and FIFOs are not read)."""
    out = {}
    for folder, dirs, names in os.walk(d):
        for name in dirs + names:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            content = None
            if stat.S_ISREG(st.st_mode) and st.st_size < (1 << 20):
                with open(path, "rb") as f:
                    content = f.read()
            out[os.path.relpath(path, d)] = (stat.S_IFMT(st.st_mode), st.st_size, content)
    return out


def make_seed(binary, work, env):
    """A data directory as a player leaves it: the bot has played into level 2."""
    seed = os.path.join(work, "seed")
    subprocess.run([binary, "--headless", "--autoplay", "--level", "2", "--frames", "600", "--data-dir", seed],
                   check=True, capture_output=True, timeout=300, env=env)
    for name in ("slowshot.log", "analytics.jsonl"):
        if os.path.exists(os.path.join(seed, name)):
            os.remove(os.path.join(seed, name))
    return seed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--seed", type=int, default=5)
    parser.add_argument("--sample", type=int, default=0, help="run only this many of the cases, drawn at random")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--per-entry", type=int, default=0, help="damages per store entry (0: all of them)")
    parser.add_argument("--cuts", type=int, default=40, help="points at which the texts are cut")
    parser.add_argument("--list", action="store_true", help="print the line each case was met with")
    parser.add_argument("--only", default="", help="run only the cases whose name holds this text")
    args = parser.parse_args()

    binary = os.path.abspath(args.binary)
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="slowshot-store-sweep-")
    try:
        sweep = Sweep(binary, None, work)
        sweep.seed = make_seed(binary, work, sweep.env)
        doc = store_json(sweep.seed)
        cases = []
        cases += entry_cases(doc, args.per_entry, rng)
        cases += structure_cases(doc)
        cases += text_cases(doc, args.cuts, rng)
        cases += kind_cases(STORE)
        cases += profile_cases(doc, args.cuts, args.per_entry, rng)
        cases += device_id_cases(sweep.seed)
        if subprocess.run(["unshare", "-rm", "true"], capture_output=True).returncode == 0:
            cases += readonly_cases(doc)
        else:
            print("skipped: the read-only directory cases (no user namespaces here)")
        cases = [case for case in cases if args.only in case.name]
        if args.sample and args.sample < len(cases):
            cases = rng.sample(cases, args.sample)
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            list(pool.map(lambda numbered: sweep.one(*numbered), enumerate(cases)))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    c = sweep.counts
    print(f"store sweep: {c['cases']} damaged data directories played ({c['refused']} refused in one line, "
          f"{c['warned']} played on after a line naming the file, {c['quiet']} with nothing to say)")
    if args.list:
        for name, line in sorted(sweep.lines):
            print(f"{name}\n    {line}")
    for failure in sweep.failures[: len(sweep.failures) if args.list else 25]:
        print("FAIL:", failure)
    if sweep.failures:
        print(f"{len(sweep.failures)} case(s) failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
