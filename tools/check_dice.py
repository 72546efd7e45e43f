#!/usr/bin/env python3
"""Checks Bau Cua dice from a round's QR text or a whole journal file.

  check_dice.py 'BAUCUA1 C=... K=3 S=... P=... F=251'
  check_dice.py journal.jsonl
  check_dice.py 'BAUCUA1 TABLE C=... L=1000 K=1' 'BAUCUA1 C=... K=1 ...' ...

The last form watches a table as another phone does: the table's QR text,
then the rounds' QR texts in the order scanned, each checked against the
recorded commitment and the last verified round before it.

Standard library only. Exit 0: every round follows from its table's
commitment; 1: something does not follow (tampering); 2: not a QR text or
journal (the message names the line).
"""
import base64
import hashlib
import hmac
import json
import re
import sys

ANIMALS = ["Bau", "Cua", "Tom", "Ca", "Ga", "Nai"]
MAX_PLAYER_SEED = 64
MAX_LENGTH = 1_000_000
HEX64 = re.compile(r"[0-9a-f]{64}")


class FormatError(Exception):
    def __init__(self, line, what):
        super().__init__(what)
        self.line, self.what = line, what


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


def hash_times(seed, times):
    for _ in range(times):
        seed = hashlib.sha256(seed).digest()
    return seed


def table_code(commitment_hex):
    c = commitment_hex[:8].upper()
    return c[:4] + "-" + c[4:]


def faces_text(f):
    return " ".join(str(x) for x in f)


def round_problems(commitment, k, seed, player_seed, faces, animals):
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


def check_round_extras(line, faces, problems):
    """Checks of optional members beyond the outcome: the stakes of a bet
    board ("bets") and what they paid ("payouts"), against the faces that
    follow. A stake of x on an animal that m of the three dice show pays
    m * x when m >= 1 and loses x when m = 0. Appends each problem found."""
    if "bets" not in line and "payouts" not in line:
        return
    if ("bets" in line) != ("payouts" in line):
        have, lack = ("bets", "payouts") if "bets" in line else ("payouts", "bets")
        problems.append(f'it has "{have}" without "{lack}"')
        return
    bets, payouts = line["bets"], line["payouts"]
    if not isinstance(bets, list) or not isinstance(payouts, dict):
        problems.append('its payouts do not follow from its bets and faces: "bets" must be a list and "payouts" an object')
        return
    due = {}
    for i, b in enumerate(bets, 1):
        ok = isinstance(b, dict) and isinstance(b.get("player"), str) and b.get("animal") in ANIMALS
        amount = b.get("amount") if isinstance(b, dict) else None
        if not ok or not isinstance(amount, int) or isinstance(amount, bool) or amount <= 0:
            problems.append(f"its payouts do not follow from its bets and faces: bet {i} is not a player, an animal and a positive whole amount")
            return
        m = [ANIMALS[f] for f in faces].count(b["animal"])
        due[b["player"]] = due.get(b["player"], 0) + (m * amount if m else -amount)
    for name in list(due) + [n for n in payouts if n not in due]:
        got, want = payouts.get(name, 0), due.get(name, 0)
        if not isinstance(got, int) or isinstance(got, bool) or got != want:
            problems.append(f"its payouts do not follow from its bets and faces: the payout of {name} is {got}, the bets give {want}")
            return


def check_qr(text):
    m = re.fullmatch(r"BAUCUA1 C=([0-9a-f]{64}) K=([1-9][0-9]*) S=([0-9a-f]{64}) P=([A-Za-z0-9_-]*) F=([0-5]{3})", text)
    if not m:
        print("baucua: not a round's QR text: BAUCUA1 C=<64 hex> K=<round> S=<64 hex> P=<base64url> F=<3 faces>", file=sys.stderr)
        return 2
    c, k, s, p, f = m.groups()
    k = int(k)
    try:
        player_seed = base64.urlsafe_b64decode(p + "=" * (-len(p) % 4)).decode("utf-8")
    except (ValueError, UnicodeDecodeError):
        print("baucua: the player seed P= is not base64url of UTF-8 text", file=sys.stderr)
        return 2
    seed, commitment = bytes.fromhex(s), bytes.fromhex(c)
    problems = []
    if k > MAX_LENGTH or hash_times(seed, k) != commitment:
        problems.append(f"its seed hashed {k} times does not give the table's commitment")
    more, due = round_problems(commitment, k, seed, player_seed, [int(x) for x in f], None)
    problems += more
    for p in problems:
        print(f"baucua: round {k}: {p}", file=sys.stderr)
    if problems:
        return 1
    print(f"table {table_code(c)}: round {k} verified: {' '.join(ANIMALS[x] for x in due)}")
    return 0


class Fields:
    def __init__(self, obj, line):
        self.obj, self.line = obj, line

    def get(self, name):
        if name not in self.obj:
            raise FormatError(self.line, f'missing field "{name}"')
        return self.obj[name]

    def bad(self, name, what):
        raise FormatError(self.line, f'field "{name}" must be {what}')

    def text(self, name):
        v = self.get(name)
        if not isinstance(v, str):
            self.bad(name, "a string")
        return v

    def whole(self, name):
        v = self.get(name)
        if not isinstance(v, int) or isinstance(v, bool):
            self.bad(name, "a whole number")
        return v

    def hex(self, name):
        v = self.text(name)
        if not HEX64.fullmatch(v):
            self.bad(name, "64 lowercase hex digits")
        return bytes.fromhex(v)

    def faces(self):
        v = self.get("faces")
        if not isinstance(v, list) or len(v) != 3 or any(not isinstance(x, int) or isinstance(x, bool) for x in v):
            self.bad("faces", "a list of 3 whole numbers")
        return [x if 0 <= x <= 5 else -1 for x in v]

    def animals(self):
        v = self.get("animals")
        if not isinstance(v, list) or len(v) != 3 or any(not isinstance(x, str) for x in v):
            self.bad("animals", "a list of 3 names")
        return v

    def flag(self, name):
        if name in self.obj and not isinstance(self.obj[name], bool):
            self.bad(name, "true or false")


class Verifier:
    def __init__(self):
        self.table = None
        self.problems = 0

    def line(self, obj, n):
        if not isinstance(obj, dict):
            raise FormatError(n, "not a journal line: a JSON object is needed")
        f = Fields(obj, n)
        if f.whole("v") != 1:
            raise FormatError(n, 'field "v" must be 1, the only journal version')
        event = f.text("event")
        if event == "table":
            return self.open_table(f)
        if event == "round":
            return self.round(obj, f, n)
        raise FormatError(n, f'field "event" must be "table" or "round", not "{event}"')

    def open_table(self, f):
        f.text("time")
        f.text("scene")
        c = f.hex("commitment")
        length = f.whole("length")
        if length < 1 or length > MAX_LENGTH:
            raise FormatError(f.line, f'field "length" must be 1..{MAX_LENGTH}')
        self.close_table()
        self.table = {"code": table_code(c.hex()), "c": c, "length": length, "next": 1, "prev": c, "verified": 0, "failed": 0}

    def round(self, obj, f, n):
        f.text("time")
        k = f.whole("round")
        seed = f.hex("seed")
        p = f.text("player_seed")
        faces = f.faces()
        animals = f.animals()
        f.flag("abandoned")
        t = self.table
        if t is None:
            return self.report(n, k, ["comes before any table line, so no commitment fixes it"])
        problems = []
        in_range = 1 <= k <= t["length"]
        if not in_range:
            problems.append(f"the round number is outside 1..{t['length']}")
        if k > t["next"]:
            gap = f"round {t['next']} is missing" if k - 1 == t["next"] else f"rounds {t['next']}..{k - 1} are missing"
            problems.append(gap + " (a gap)")
        if k < t["next"]:
            problems.append(f"round {t['next']} was due; this round number repeats or goes back")
        on_chain = False
        if in_range:
            linked = k == t["next"] and t["prev"] is not None and hashlib.sha256(seed).digest() == t["prev"]
            on_chain = linked or hash_times(seed, k) == t["c"]
            if not on_chain:
                if k == 1:
                    problems.append("the SHA-256 of its seed is not the table's commitment")
                else:
                    extra = f", nor once the seed of round {k - 1}" if k == t["next"] and t["prev"] is not None else ""
                    problems.append(f"its seed hashed {k} times does not give the table's commitment{extra}")
        more, due = round_problems(t["c"], k, seed, p, faces, animals)
        problems += more
        check_round_extras(obj, due, problems)
        if in_range:
            t["next"] = k + 1
            t["prev"] = seed if on_chain else None
        self.report(n, k, problems)

    def report(self, n, k, problems):
        for p in problems:
            print(f"baucua: line {n}: round {k}: {p}", file=sys.stderr)
        self.problems += len(problems)
        if self.table is not None:
            self.table["failed" if problems else "verified"] += 1

    def close_table(self):
        t = self.table
        if t is None:
            return
        tail = f", {t['failed']} do not follow" if t["failed"] else ""
        print(f"table {t['code']}: {t['verified']} rounds verified{tail}")
        self.table = None

    def finish(self):
        self.close_table()
        return 1 if self.problems else 0


def check_journal(path):
    try:
        with open(path, "rb") as fh:
            data = fh.read()
    except OSError:
        print(f"baucua: cannot read {path}; give the path of a journal (.jsonl) file", file=sys.stderr)
        return 2
    if not data:
        print(f"baucua: {path} is empty, not a journal", file=sys.stderr)
        return 2
    last_cut = not data.endswith(b"\n")
    lines = data.split(b"\n")
    if not last_cut:
        lines.pop()
    v = Verifier()
    for i, raw in enumerate(lines):
        n = i + 1
        try:
            obj = json.loads(raw.decode("utf-8"))
        except (UnicodeDecodeError, ValueError):
            obj = ValueError
        if obj is ValueError and last_cut and n == len(lines):
            print(f"baucua: warning: line {n} is cut short (the journal ends inside it, as after a crash); skipped", file=sys.stderr)
            continue
        try:
            if obj is ValueError:
                raise FormatError(n, "not a journal line: not valid JSON")
            v.line(obj, n)
        except FormatError as e:
            print(f"baucua: line {e.line}: {e.what}", file=sys.stderr)
            return 2
    return v.finish()


ROUND_QR = re.compile(r"BAUCUA1 C=([0-9a-f]{64}) K=([1-9][0-9]{0,6}) S=([0-9a-f]{64}) P=([A-Za-z0-9_-]*) F=([0-5]{3})")
TABLE_QR = re.compile(r"BAUCUA1 TABLE C=([0-9a-f]{64}) L=([1-9][0-9]{0,6}) K=([1-9][0-9]{0,6})")
MAX_TABLES = 8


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
            print(f"baucua: text {i + 1} is not what comes there: the table's QR text (BAUCUA1 TABLE C=<64 hex> L=<length> K=<next round>) first, then rounds' QR texts", file=sys.stderr)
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
    if len(argv) >= 2 and argv[1].startswith("BAUCUA1 TABLE"):
        return watch_table(argv[1:])
    if len(argv) != 2:
        print("baucua: check_dice.py takes one QR text (BAUCUA1 ...), one journal file, or a table's QR text and its rounds'", file=sys.stderr)
        return 2
    arg = argv[1]
    return check_qr(arg) if arg.startswith("BAUCUA1") else check_journal(arg)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
