"""Part of check_dice.py: the hash chain's steps and the checks of rooms'
lines (guests that join and leave a table and add their phones' seeds to
its rounds). Standard library only.
"""
import hashlib


def hash_times(seed, times):
    for _ in range(times):
        seed = hashlib.sha256(seed).digest()
    return seed


def table_code(commitment_hex):
    c = commitment_hex[:8].upper()
    return c[:4] + "-" + c[4:]


def room_seed(commitment_hex, k, contributions):
    """The player seed of a round with guests: hex SHA-256 of the prefix and
    their reveals, in ascending order of their commitments."""
    reveals = b"".join(seed for _, seed in sorted(contributions, key=lambda c: c[0]))
    return hashlib.sha256(f"BAUCUA1 ROOM C={commitment_hex} K={k} ".encode() + reveals).hexdigest()


def guest(g):
    return "guest " + table_code(g.hex())


class Room:
    """The guests of the current table, line by line; each call gives one
    text per problem, naming the guest."""

    def __init__(self):
        self.commitment_hex = ""
        self.guests = {}     # G -> {"left": where or None, "dropped": (round, where) or None, "known": seed, "round": its k}
        self.joined_at = {}  # every guest commitment so far -> where it joined

    def table(self, commitment_hex):
        self.commitment_hex = commitment_hex
        self.guests = {}

    def join(self, g, in_table, here):
        problems = [] if in_table else [f"{guest(g)}: comes before any table line, so it joins no table"]
        if g in self.joined_at:
            problems.append(f"{guest(g)}: its commitment is that of the guest that joined at {self.joined_at[g]}; a guest chain serves one join only")
        self.joined_at.setdefault(g, here)
        if in_table:
            self.guests.setdefault(g, {"left": None, "dropped": None, "known": g, "round": 0})
        return problems

    def leave(self, g, here):
        """A guest that left may still be listed missing (its reveal did not
        come), never contribute."""
        if g not in self.guests:
            return [f"{guest(g)}: it leaves, but it did not join this table"]
        if self.guests[g]["left"]:
            return [f"{guest(g)}: it leaves twice (it left at {self.guests[g]['left']})"]
        self.guests[g]["left"] = here
        return []

    def round(self, contributions, missing, k, p, here):
        if not contributions and not missing:
            return []
        if k == 1:
            return ["it is drawn at table start, before any guest can join, so it has no contributions or missing guests"]
        problems, listed = [], set()
        for i, (g, seed) in enumerate(contributions):
            if g in listed:
                problems.append(f"{guest(g)}: it contributes twice")
                continue
            listed.add(g)
            if i > 0 and g < contributions[i - 1][0]:
                problems.append(f"{guest(g)}: it is listed after {guest(contributions[i - 1][0])}; contributions go in ascending order of commitment")
            problems += self.contribution(g, seed, k)
        problems += self.missing(missing, listed, k, here)
        due = room_seed(self.commitment_hex, k, contributions)
        if p != due:
            problems.append(f"its player seed is not the room seed of its contributions ({due} is)")
        return problems

    def contribution(self, g, seed, k):
        """From a guest in the room, its seed on the guest's chain."""
        problems, who = [], self.guests.get(g)
        if who is None:
            problems.append(f"{guest(g)}: it contributes, but it did not join this table")
        elif who["dropped"]:
            j, at = who["dropped"]
            problems.append(f"{guest(g)}: it contributes, but round {j} at {at} listed it missing, which dropped it from the room; it contributes again only after joining with a new commitment")
        elif who["left"]:
            problems.append(f"{guest(g)}: it contributes, but it left at {who['left']}")
        linkable = who is not None and who["round"] < k  # hash only the rounds since its latest seed
        if hash_times(seed, k - who["round"] if linkable else k) != (who["known"] if linkable else g):
            problems.append(f"{guest(g)}: its seed hashed {k} times does not give its commitment")
        elif who is not None:
            who["known"], who["round"] = seed, k
        return problems

    def missing(self, missing, contributing, k, here):
        problems, listed = [], set()
        for g in missing:
            who = self.guests.get(g)
            if g in listed:
                problems.append(f"{guest(g)}: it is listed missing twice")
            elif g in contributing:
                problems.append(f"{guest(g)}: it is listed missing, yet it contributes")
            elif who is None:
                problems.append(f"{guest(g)}: it is listed missing, but it did not join this table")
            elif who["dropped"]:
                problems.append(f"{guest(g)}: it is listed missing, but round {who['dropped'][0]} at {who['dropped'][1]} had dropped it from the room")
            else:
                who["dropped"] = (k, here)
            listed.add(g)
        return problems
