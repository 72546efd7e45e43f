#!/usr/bin/env python3
"""Checks Bau Cua dice from a round's QR text or a whole journal.

  check_dice.py 'BAUCUA1 C=... K=3 S=... P=... F=251'
  check_dice.py journal.1.jsonl journal.2.jsonl journal.jsonl   (oldest first)
  check_dice.py 'BAUCUA1 TABLE C=... L=1000 K=1' 'BAUCUA1 C=... K=1 ...' ...

The last form watches a table as another phone does: the table's QR text,
then the rounds' QR texts in the order scanned, each checked against the
recorded commitment and the last verified round before it.

Standard library only; tools/check_dice_room.py beside it holds the checks
of rooms' lines. Exit 0: every round follows from its table's
commitment; 1: something does not follow (tampering); 2: not a QR text or
journal (the message names the line).
"""
import base64
import hashlib
import hmac
import itertools
import json
import math
import os
import re
import stat
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the script
try:
    from check_dice_room import Room, hash_times, table_code
except ImportError:
    print("baucua: check_dice_room.py is missing; keep it in the folder of check_dice.py", file=sys.stderr)
    sys.exit(2)

ANIMALS = ["Bau", "Cua", "Tom", "Ca", "Ga", "Nai"]
MAX_PLAYER_SEED = 64
LENGTH = 1000              # every chain has 1000 seeds
MAX_CHIPS = 10**12         # no stake, stake total or payout goes past it
MAX_LINE = 4 << 20         # bytes of a journal line before its newline
MAX_DEPTH = 64             # arrays and objects in a journal line
HEX64 = re.compile(r"[0-9a-f]{64}")
STRING = re.compile(rb'"[^"\\]*(?:\\.[^"\\]*)*"', re.S)
CONTROLS = re.compile("[\x00-\x1f\x7f-\x9f\u061c\u200e\u200f\u2028-\u202e\u2066-\u2069]")


class FormatError(Exception):
    """A line that is not a journal line (exit status 2)."""


def is_int(v):
    """An integer as a JSON reader with 64-bit integers keeps one."""
    return isinstance(v, int) and not isinstance(v, bool) and -2**63 <= v < 2**64


def whole(v):
    return is_int(v) and v < 2**63


def shown(text, limit=1000):
    """Outside text made safe for a terminal: a backslash doubled, controls
    as \\uXXXX, bytes that were not UTF-8 as \\xNN, cut after limit."""
    def one(c):
        if c == "\\":
            return "\\\\"
        if "\udc80" <= c <= "\udcff":  # a byte the file name had that is not UTF-8
            return f"\\x{ord(c) - 0xdc00:02x}"
        return f"\\u{ord(c):04x}" if CONTROLS.fullmatch(c) else c
    return "".join(one(c) for c in text[:limit]) + ("..." if len(text) > limit else "")


def say(text):
    print(shown("baucua: " + text), file=sys.stderr)


def derive_faces(seed, player_seed, k):
    """Faces of round k: HMAC-SHA256(seed, P:k), bytes >= 252 skipped, mod 6."""
    m = (player_seed + ":" + str(k)).encode("utf-8")
    faces, j = [], 0
    while True:
        msg = m if j == 0 else m + (":" + str(j)).encode()
        for b in hmac.new(seed, msg, hashlib.sha256).digest():
            if b < 252:
                faces.append(b % 6)
                if len(faces) == 3:
                    return faces
        j += 1


def faces_text(f):
    return " ".join(str(x) for x in f)


def round_problems(k, seed, player_seed, faces, animals):
    """What does not follow in one round, apart from its place in a journal."""
    problems = []
    due = derive_faces(seed, player_seed, k)
    if faces != due:
        problems.append(f"faces {faces_text(faces)} do not follow from its seed, player seed and round number ({faces_text(due)} do)")
    due_animals = [ANIMALS[f] for f in due]
    if animals is not None and animals != due_animals:
        problems.append(f"animals {' '.join(animals)} are not those of the faces that follow ({' '.join(due_animals)})")
    if len(player_seed.encode("utf-8")) > MAX_PLAYER_SEED:
        problems.append("its player seed is longer than 64 bytes")
    return problems, due


def read_bets(bets):
    """Each player's stakes as [(animal, amount)], in order of first
    appearance; or a string saying what is wrong."""
    if not isinstance(bets, list):
        return '"bets" is not an array'
    players = {}
    for i, b in enumerate(bets, 1):
        if not isinstance(b, dict) or not isinstance(b.get("player"), str):
            return f"bet {i} has no player name"
        if not isinstance(b.get("animal"), str):
            return f"bet {i} has no animal name"
        if b["animal"] not in ANIMALS:
            return f'bet {i} is on an unknown animal "{b["animal"]}"'
        amount = b.get("amount")
        if not is_int(amount) or amount <= 0:
            return f"bet {i} has no positive whole amount"
        if amount > MAX_CHIPS:
            return f"bet {i} is beyond the limit of {MAX_CHIPS} chips"
        players.setdefault(b["player"], []).append((b["animal"], amount))
    return players


def total_problem(name, stakes):
    return f"{name} has stakes of more than {MAX_CHIPS} chips in all" if sum(x for _, x in stakes) > MAX_CHIPS else ""


def payout_problem(bets, faces, payouts):
    """A stake of x on an animal that m of the three dice show pays m * x
    when m >= 1 and loses x when m = 0. "" when the payouts follow."""
    if not isinstance(payouts, dict):
        return '"payouts" is not an object'
    players = read_bets(bets)
    if isinstance(players, str):
        return players
    shown_animals = [ANIMALS[f] for f in faces]
    due = {}
    for name, stakes in players.items():
        if total_problem(name, stakes):
            return total_problem(name, stakes)
        due[name] = sum(shown_animals.count(a) * x if a in shown_animals else -x for a, x in stakes)
        if due[name] > MAX_CHIPS:
            return f"{name} has a gain of {due[name]} chips, past the limit of {MAX_CHIPS}"
    for name in list(due) + sorted(n for n in payouts if n not in due):  # the C++ checker's order
        want = due.get(name, 0)
        if name not in payouts:
            if want != 0:
                return f"no payout for {name}, expected {want}"
            continue
        got = payouts[name]
        if not is_int(got):
            return f"the payout of {name} is not a whole number"
        if abs(got) > MAX_CHIPS:
            return f"the payout of {name} is beyond the limit of {MAX_CHIPS} chips"
        if got != want:
            return f"the payout of {name} is {got}, the bets give {want}"
    return ""


def stake_problems(line, faces):
    """The bet board's members of a round line: none; "bets" with "payouts"
    on an opened round; "bets" with "refunded": true on an abandoned one
    (never opened: its stakes went back, nothing was paid)."""
    bets, payouts, refunded = ("bets" in line), ("payouts" in line), ("refunded" in line)
    if not (bets or payouts or refunded):
        return []
    if line.get("abandoned") is True:
        if payouts:
            return ['it is abandoned (never opened) yet has "payouts"; its stakes go back ("refunded")']
        if not bets:
            return ['it has "refunded" without "bets"']
        if not refunded:
            return ['it is abandoned with "bets" that are not "refunded"']
        if line["refunded"] is not True:
            return ['field "refunded" must be true']
        players = read_bets(line["bets"])
        if isinstance(players, dict):
            players = next(filter(None, (total_problem(n, s) for n, s in players.items())), "")
        return ["its bets: " + players] if players else []
    if refunded:
        return ['it has "refunded", but only an abandoned round is refunded']
    if bets != payouts:
        have, lack = ("bets", "payouts") if bets else ("payouts", "bets")
        return [f'it has "{have}" without "{lack}"']
    why = payout_problem(line["bets"], faces, line["payouts"])
    return ["its payouts do not follow from its bets and faces: " + why] if why else []


def check_qr(text):
    m = re.fullmatch(r"BAUCUA1 C=([0-9a-f]{64}) K=([1-9][0-9]*) S=([0-9a-f]{64}) P=([A-Za-z0-9_-]*) F=([0-5]{3})", text)
    if not m:
        say("not a round's QR text: BAUCUA1 C=<64 hex> K=<round> S=<64 hex> P=<base64url> F=<3 faces>")
        return 2
    c, k, s, p, f = m.groups()
    k = int(k)
    try:
        player_seed = base64.urlsafe_b64decode(p + "=" * (-len(p) % 4)).decode("utf-8")
    except (ValueError, UnicodeDecodeError):
        say("the player seed P= is not base64url of UTF-8 text")
        return 2
    seed, commitment = bytes.fromhex(s), bytes.fromhex(c)
    problems = []
    if k > LENGTH or hash_times(seed, k) != commitment:
        problems.append(f"its seed hashed {k} times does not give the table's commitment")
    more, due = round_problems(k, seed, player_seed, [int(x) for x in f], None)
    problems += more
    for p in problems:
        say(f"round {k}: {p}")
    if problems:
        return 1
    print(f"table {table_code(c)}: round {k} verified: {' '.join(ANIMALS[x] for x in due)}")
    return 0


class Fields:
    def __init__(self, obj):
        self.obj = obj

    def get(self, name):
        if name not in self.obj:
            raise FormatError(f'missing field "{name}"')
        return self.obj[name]

    def bad(self, name, what):
        raise FormatError(f'field "{name}" must be {what}')

    def text(self, name):
        v = self.get(name)
        if not isinstance(v, str):
            self.bad(name, "a string")
        return v

    def whole(self, name):
        v = self.get(name)
        if not whole(v):
            self.bad(name, "a whole number")
        return v

    def hex(self, name):
        v = self.text(name)
        if not HEX64.fullmatch(v):
            self.bad(name, "64 lowercase hex digits")
        return bytes.fromhex(v)

    def faces(self):
        v = self.get("faces")
        if not isinstance(v, list) or len(v) != 3 or not all(whole(x) for x in v):
            self.bad("faces", "a list of 3 whole numbers")
        return [x if 0 <= x <= 5 else -1 for x in v]

    def animals(self):
        v = self.get("animals")
        if not isinstance(v, list) or len(v) != 3 or any(not isinstance(x, str) for x in v):
            self.bad("animals", "a list of 3 names")
        return v

    def room(self):
        """(contributions as [(G, seed)], missing as [G]), as the line gives them."""
        def hex_list(name, what, read):
            v = self.obj.get(name, [])
            items = [read(x) for x in v] if isinstance(v, list) else [None]
            if any(x is None for x in items):
                self.bad(name, what)
            return items

        def digest(x):
            return bytes.fromhex(x) if isinstance(x, str) and HEX64.fullmatch(x) else None

        def pair(c):
            g, s = (digest(c.get("commitment")), digest(c.get("seed"))) if isinstance(c, dict) else (None, None)
            return (g, s) if g and s else None
        return (hex_list("contributions", 'a list of objects, each with "commitment" and "seed" of 64 lowercase hex digits', pair),
                hex_list("missing", "a list of commitments of 64 lowercase hex digits", digest))

    def flag(self, name):
        if name in self.obj and not isinstance(self.obj[name], bool):
            self.bad(name, "true or false")


class Verifier:
    def __init__(self):
        self.table = None
        self.problems = 0
        self.commitments = {}  # where each table line so far stood
        self.place = ""
        self.room = Room()

    def line(self, obj):
        if not isinstance(obj, dict):
            raise FormatError("not a journal line: a JSON object is needed")
        f = Fields(obj)
        if f.whole("v") != 1:
            raise FormatError('field "v" must be 1, the only journal version')
        event = f.text("event")
        if event == "table":
            return self.open_table(f)
        if event == "round":
            return self.round(obj, f)
        if event == "join":
            f.text("time")
            f.text("name")
            return self.report_guest(self.room.join(f.hex("commitment"), self.table is not None, self.place))
        if event == "leave":
            f.text("time")
            g = f.hex("commitment")
            if f.text("reason") not in ("left", "missing reveal"):
                raise FormatError('field "reason" must be "left" or "missing reveal"')
            return self.report_guest(self.room.leave(g, self.place))
        raise FormatError(f'field "event" must be "table", "round", "join" or "leave", not "{event}"')

    def open_table(self, f):
        f.text("time")
        f.text("scene")
        c = f.hex("commitment")
        if f.whole("length") != LENGTH:
            raise FormatError(f'field "length" must be {LENGTH}, the length of every chain')
        self.close_table()
        self.table = {"code": table_code(c.hex()), "c": c, "next": 1, "prev": c, "verified": 0, "failed": 0}
        self.room.table(c.hex())
        if c in self.commitments:
            say(f"{self.place}: table {self.table['code']}: its commitment is that of the table at {self.commitments[c]}; a chain serves one table only")
            self.problems += 1
        self.commitments.setdefault(c, self.place)

    def round(self, obj, f):
        f.text("time")
        k = f.whole("round")
        seed = f.hex("seed")
        p = f.text("player_seed")
        faces = f.faces()
        animals = f.animals()
        f.flag("abandoned")
        contributions, missing = f.room()
        t = self.table
        if t is None:
            return self.report(k, ["comes before any table line, so no commitment fixes it"])
        problems = []
        in_range = 1 <= k <= LENGTH
        if not in_range:
            problems.append(f"the round number is outside 1..{LENGTH}")
        if k > t["next"]:
            gap = f"round {t['next']} is missing" if k - 1 == t["next"] else f"rounds {t['next']}..{k - 1} are missing"
            problems.append(gap + " (a gap)")
        if k < t["next"]:
            problems.append(f"round {t['next']} was due; this round number repeats or goes back")
        if not in_range:
            return self.report(k, problems)  # no chain to check it against
        linkable = k == t["next"] and t["prev"] is not None
        on_chain = (linkable and hashlib.sha256(seed).digest() == t["prev"]) or hash_times(seed, k) == t["c"]
        if not on_chain:
            if k == 1:
                problems.append("the SHA-256 of its seed is not the table's commitment")
            else:
                extra = f", nor once the seed of round {k - 1}" if linkable else ""
                problems.append(f"its seed hashed {k} times does not give the table's commitment{extra}")
        problems += self.room.round(contributions, missing, k, p, self.place)
        more, due = round_problems(k, seed, p, faces, animals)
        problems += more + stake_problems(obj, due)
        t["next"] = k + 1
        t["prev"] = seed if on_chain else None
        self.report(k, problems)

    def report(self, k, problems):
        for p in problems:
            say(f"{self.place}: round {k}: {p}")
        self.problems += len(problems)
        if self.table is not None:
            self.table["failed" if problems else "verified"] += 1

    def report_guest(self, problems):
        """The problems of a join or leave line, which belongs to no round."""
        for p in problems:
            say(f"{self.place}: {p}")
        self.problems += len(problems)

    def close_table(self):
        t = self.table
        if t is None:
            return
        rounds = "1 round" if t["verified"] == 1 else f"{t['verified']} rounds"
        tail = f", {t['failed']} do not follow" if t["failed"] else ""
        print(f"table {t['code']}: {rounds} verified{tail}")
        self.table = None

    def finish(self):
        self.close_table()
        return 1 if self.problems else 0


def refuse_number(text):
    raise ValueError(f"{text} is not a JSON number")


def finite(convert):
    """A number reader that refuses what overflows a double, as a C++ JSON
    reader does."""
    def read(text):
        if math.isinf(float(text)):
            raise ValueError(f"{text} overflows")
        return convert(text)
    return read


def parse_line(raw):
    """The JSON object of one line, or FormatError saying why it is none."""
    if raw.startswith(b"\xef\xbb\xbf"):
        raise FormatError("not a journal line: it starts with a byte-order mark")
    depth = 0
    outside = STRING.sub(b"", raw).split(b'"', 1)[0]  # a string never closed runs to the end
    for c in re.sub(rb"[^\[\]{}]", b"", outside):
        depth += 1 if c in b"[{" else -1
        if depth > MAX_DEPTH:
            raise FormatError(f"not a journal line: it is nested deeper than {MAX_DEPTH} levels")
    try:
        obj = json.loads(raw.decode("utf-8"), parse_constant=refuse_number, parse_int=finite(int), parse_float=finite(float))
        json.dumps(obj, ensure_ascii=False).encode("utf-8")  # a lone surrogate cannot be
        return obj
    except ValueError:  # UnicodeError and JSONDecodeError among them
        raise FormatError("not a journal line: not valid JSON") from None


def open_regular(path):
    """The file at path, open for reading, when it is a regular file;
    otherwise OSError (a FIFO without a writer is refused, not waited for)."""
    fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC | os.O_NOCTTY)
    mode = os.fstat(fd).st_mode
    if stat.S_ISREG(mode):
        return os.fdopen(fd, "rb")
    os.close(fd)
    kinds = [(stat.S_ISDIR, "a folder"), (stat.S_ISCHR, "a character device"), (stat.S_ISBLK, "a block device"),
             (stat.S_ISFIFO, "a FIFO"), (stat.S_ISSOCK, "a socket")]
    raise OSError(f"not a regular file ({next((k for test, k in kinds if test(mode)), 'not a plain file')})")


def read_journal(path, shown_name, last, v):
    """Feeds every line of one file to v; False, having said why, when the
    file is not a journal."""
    def where(n):
        return f"{shown_name}: line {n}" if shown_name else f"line {n}"

    def cannot(e):
        say(f"cannot read {path} ({e.strerror or e}); give the path of a journal (.jsonl) file")
        return False
    try:
        fh = open_regular(path)
    except OSError as e:
        return cannot(e)
    with fh:
        for n in itertools.count(1):
            v.place = where(n)
            try:
                raw = fh.readline(MAX_LINE + 1)
            except OSError as e:
                return cannot(e)
            if not raw:
                if n == 1:
                    say(f"{path} is empty, not a journal")
                return n > 1
            cut = not raw.endswith(b"\n")
            if cut and len(raw) > MAX_LINE:
                say(f"{where(n)}: not a journal line: longer than {MAX_LINE >> 20} MB")
                return False
            try:
                obj = parse_line(raw if cut else raw[:-1])
            except FormatError as e:
                if cut and last:
                    say(f"warning: {where(n)} is cut short (the journal ends inside it, as after a crash); skipped")
                    return True
                say(f"{where(n)}: {e}")
                return False
            try:
                v.line(obj)
            except FormatError as e:
                say(f"{where(n)}: {e}")
                return False


def check_journals(paths):
    v = Verifier()
    for i, path in enumerate(paths):
        if not read_journal(path, path if len(paths) > 1 else "", i + 1 == len(paths), v):
            return 2
    return v.finish()


ROUND_QR = re.compile(r"BAUCUA1 C=([0-9a-f]{64}) K=([1-9][0-9]{0,6}) S=([0-9a-f]{64}) P=([A-Za-z0-9_-]*) F=([0-5]{3})")
TABLE_QR = re.compile(r"BAUCUA1 TABLE C=([0-9a-f]{64}) L=([1-9][0-9]{0,6}) K=([1-9][0-9]{0,6})")
MAX_TABLES = 8
MAX_LENGTH = LENGTH        # a watched chain is at most as long as every table's


def player_seed_of(p):
    """The player seed of base64url text p (no padding, unused bits zero), or None."""
    try:
        raw = base64.urlsafe_b64decode(p + "=" * (-len(p) % 4))
        text = raw.decode("utf-8")
    except (ValueError, UnicodeDecodeError):
        return None
    if base64.urlsafe_b64encode(raw).decode().rstrip("=") != p or len(raw) > MAX_PLAYER_SEED:
        return None
    return text


def read_qr(text):
    """("table", C, L, K), ("round", C, K, seed, player seed, faces) or None."""
    m = TABLE_QR.fullmatch(text)
    if m and int(m[2]) <= MAX_LENGTH and int(m[3]) <= int(m[2]) + 1:
        return ("table", m[1], int(m[2]), int(m[3]))
    m = ROUND_QR.fullmatch(text)
    if m and int(m[2]) <= MAX_LENGTH and player_seed_of(m[4]) is not None:
        return ("round", m[1], int(m[2]), bytes.fromhex(m[3]), player_seed_of(m[4]), [int(x) for x in m[5]])
    return None


def times(n):
    return "once" if n == 1 else f"{n} times"


def watch_round(t, r):
    """The verdict line of round text r on watched table t, which keeps it."""
    _, c, k, seed, p, faces = r
    alarms, linked = [], 0
    if c != t["c"]:
        alarms.append(f"its commitment C={c} is not the one recorded from the table's QR text")
    elif k > t["length"]:
        alarms.append(f"round {k} is past the length of the recorded chain")
    else:
        below = [x for x in t["seeds"] if x < k]
        linked = max(below) if below else 0
        if not linked or hash_times(seed, k - linked) != t["seeds"][linked]:
            if hash_times(seed, k) != bytes.fromhex(t["c"]):
                alarms.append("the SHA-256 of its seed is not the recorded commitment" if k == 1 else
                              f"its seed hashed {times(k)} does not give the recorded commitment")
            if linked:
                alarms.append(f"its seed hashed {times(k - linked)} does not give the seed of round {linked}, the last verified round before it")
    due = derive_faces(seed, p, k)
    if faces != due:
        alarms.append(f"faces {faces_text(faces)} do not follow from its seed, player seed and round number ({faces_text(due)} do)")
    if any(s[2] == k for s, _ in t["scans"]):
        alarms.append(f"round {k} was scanned before with another seed, player seed or faces")
    if not alarms:
        t["seeds"][k] = seed
    line = f"round {k}: " + ("ALARM: " + "; ".join(alarms) if alarms else "verified: " + " ".join(ANIMALS[f] for f in faces))
    t["scans"].append((r, line))
    return line, bool(alarms)


def closing_line(t):
    verified, alarms = len(t["seeds"]), len(t["scans"]) - len(t["seeds"])
    line = f"table {table_code(t['c'])}: {verified} round{'' if verified == 1 else 's'} verified, {alarms} alarm{'' if alarms == 1 else 's'}"
    scanned = sorted({r[2] for r, _ in t["scans"]})
    if not scanned:
        return line
    spans, nxt = [], min(t["next"], scanned[0])
    for k in scanned:
        last = min(k - 1, t["length"])
        if nxt <= last:
            spans.append((nxt, last))
        nxt = max(nxt, k + 1)
    if not spans:
        return line
    named = [str(a) if a == b else f"{a}..{b}" for a, b in spans[:10]] + (["..."] if len(spans) > 10 else [])
    return line + f", {sum(b - a + 1 for a, b in spans)} not scanned: " + ", ".join(named)


def watch_table(texts):
    read = [read_qr(t) for t in texts]
    for i, r in enumerate(read):
        if r is None or (i == 0 and r[0] != "table"):
            say(f"text {i + 1} is not what comes there: the table's QR text (BAUCUA1 TABLE C=<64 hex> L=<length> K=<next round>) first, then rounds' QR texts")
            return 2
    tables, alarm = [], False
    for r in read:
        if r[0] == "table":
            same = [t for t in tables if t["c"] == r[1]]
            t = same[0] if same else {"c": r[1], "length": r[2], "next": r[3], "seeds": {}, "scans": []}
            tables = [x for x in tables if x is not t][-(MAX_TABLES - 1):] + [t]
            print(f"table {table_code(t['c'])}: {'watched again' if same else 'recorded'}: commitment {t['c']}, {t['length']} rounds, from round {t['next']}")
            continue
        t = tables[-1]
        earlier = [line for s, line in t["scans"] if s == r]
        if earlier:
            print(earlier[0] + " (scanned before)")
            continue
        line, bad = watch_round(t, r)
        alarm = alarm or bad
        print(line)
    for t in tables:
        print(closing_line(t))
    return 1 if alarm else 0


def main(argv):
    watching = len(argv) >= 2 and argv[1].startswith("BAUCUA1 TABLE")
    if len(argv) < 2 or (argv[1].startswith("BAUCUA1") and len(argv) > 2 and not watching):
        say("check_dice.py takes one QR text (BAUCUA1 ...), journal files (oldest first), or a table's QR text and its rounds'")
        return 2
    try:
        if watching:
            status = watch_table(argv[1:])
        else:
            status = check_qr(argv[1]) if argv[1].startswith("BAUCUA1") else check_journals(argv[1:])
        sys.stdout.flush()
        return status
    except OSError:  # files are read above; this is standard output
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())  # drops what could not be written
        say("cannot write the verdict to standard output (a full disk or a closed pipe?); send it where it can be written")
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
