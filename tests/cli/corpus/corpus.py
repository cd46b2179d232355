#!/usr/bin/env python3
# The zentavo-calc corpus: its line syntax, its recording format, and the
# record and compare commands that scripts/record-corpus.sh runs.
"""Usage: corpus.py record CALC [-j N]   rewrite expected/ from the program CALC
       corpus.py compare CALC [-j N]  list the lines whose output CALC changes

The syntax of commands.txt and of expected/*.txt is in README.md beside this
file; tests/cli/corpus_test.cpp reads both the same way.
"""

import concurrent.futures
import difflib
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
COMMANDS = os.path.join(HERE, "commands.txt")
EXPECTED = os.path.join(HERE, "expected")
PROGRAM = "zentavo-calc"
GROUPS = ["frequency", "components", "parts", "check", "response", "netlist", "step", "cascade", "noise"]
OTHER = "other"
CURVE_MARK = "@curve"
# The variables the program chooses its language by; every line runs without
# them but for those it names itself.
LANGUAGE_VARIABLES = ("LANGUAGE", "LANG")
CURVE_TOLERANCE = 1e-12
# A curve's values are printed to this many significant digits: two such
# prints of values within the tolerance may still part by a unit in the last.
CURVE_DIGITS = 12

_BARE = re.compile(rb"^[A-Za-z0-9_.,:+\-/%=*^]+$")
_ENVIRONMENT = re.compile(rb"^[A-Za-z_][A-Za-z0-9_]*=")
_ESCAPES = {ord("\\"): b"\\\\", ord('"'): b'\\"', ord("\t"): b"\\t", ord("\n"): b"\\n", ord("\r"): b"\\r"}
_UNESCAPES = {ord("\\"): b"\\", ord('"'): b'"', ord("t"): b"\t", ord("n"): b"\n", ord("r"): b"\r"}
_NUMBER = re.compile(r"^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$")


def _as_bytes(word):
    return word if isinstance(word, bytes) else word.encode("latin-1")


def quote(word):
    """The word as it stands in a line: bare when that is unambiguous."""
    if _BARE.match(word) and not _ENVIRONMENT.match(word) and word != PROGRAM.encode():
        return word.decode("ascii")
    out = b'"'
    for byte in word:
        if byte in _ESCAPES:
            out += _ESCAPES[byte]
        elif 0x20 <= byte < 0x7F:
            out += bytes([byte])
        else:
            out += b"\\x%02x" % byte
    return (out + b'"').decode("ascii")


class Line:
    """One command line: environment words, arguments, standard input."""

    def __init__(self, env=(), args=(), stdin=None, curve=False, source=None):
        self.env = [_as_bytes(w) for w in env]
        self.args = [_as_bytes(w) for w in args]
        self.stdin = None if stdin is None else _as_bytes(stdin)
        self.curve = curve
        self.source = source  # the key as commands.txt spells it, when read from there

    @property
    def key(self):
        """The line without its mode: what names its recording."""
        if self.source is not None:
            return self.source
        words = [w.decode("ascii") for w in self.env] + [PROGRAM] + [quote(w) for w in self.args]
        if self.stdin is not None:
            words.append("<" + quote_always(self.stdin))
        return " ".join(words)

    @property
    def text(self):
        return (CURVE_MARK + " " if self.curve else "") + self.key

    @property
    def group(self):
        first = self.args[0].decode("latin-1") if self.args else ""
        return first if first in GROUPS else OTHER


def quote_always(word):
    text = quote(word)
    return text if text.startswith('"') else '"' + text + '"'


def _quoted(text, at):
    """The word of the quoted string starting at text[at] == '"', and where it ends."""
    out = b""
    at += 1
    while True:
        if at >= len(text):
            raise ValueError("unterminated quote")
        c = text[at]
        if c == ord('"'):
            return out, at + 1
        if c == ord("\\"):
            e = text[at + 1]
            if e == ord("x"):
                out += bytes([int(text[at + 2:at + 4], 16)])
                at += 4
            elif e in _UNESCAPES:
                out += _UNESCAPES[e]
                at += 2
            else:
                raise ValueError("unknown escape \\" + chr(e))
        else:
            out += bytes([c])
            at += 1


def parse(text):
    """The Line a text of commands.txt stands for."""
    raw = text.encode("ascii")
    words, at = [], 0
    stdin = None
    while at < len(raw):
        if raw[at] == ord(" "):
            at += 1
        elif raw[at:at + 2] == b'<"':
            stdin, at = _quoted(raw, at + 1)
        elif raw[at] == ord('"'):
            word, at = _quoted(raw, at)
            words.append((word, True))
        else:
            end = raw.find(b" ", at)
            end = len(raw) if end < 0 else end
            words.append((raw[at:end], False))
            at = end
        if stdin is not None and at < len(raw):
            raise ValueError("the standard input must come last: " + text)
    curve = text.startswith(CURVE_MARK + " ")
    if curve:
        words = words[1:]
    if (PROGRAM.encode(), False) not in words:
        raise ValueError("no zentavo-calc in: " + text)
    program = words.index((PROGRAM.encode(), False))
    return Line([w for w, _ in words[:program]], [w for w, _ in words[program + 1:]], stdin, curve,
                text[len(CURVE_MARK) + 1:] if curve else text)


def read_commands(path=COMMANDS):
    with open(path, encoding="ascii") as f:
        return [parse(t) for t in f.read().splitlines() if t.strip() and not t.startswith("#")]


# ---- recordings ------------------------------------------------------------------


class Run:
    def __init__(self, status, out, err):
        self.status, self.out, self.err = status, out, err

    def __eq__(self, other):
        return (self.status, self.out, self.err) == (other.status, other.out, other.err)


def _stream(name, data):
    note = ", no newline at end" if data and not data.endswith(b"\n") else ""
    head = f"{name} {len(data)} bytes{note}\n".encode()
    return head + data + (b"\n" if note else b"")


def format_entry(key, run):
    return (b"### " + key.encode("ascii") + b"\n" + f"exit {run.status}\n".encode()
            + _stream("stdout", run.out) + _stream("stderr", run.err) + b"\n")


def read_expected(folder=EXPECTED):
    """Recorded runs by line key, from every group file."""
    runs = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt"):
            continue
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        at = 0

        def line():
            nonlocal at
            end = data.index(b"\n", at)
            text, at = data[at:end], end + 1
            return text.decode("utf-8")

        def stream(name):
            nonlocal at
            head = line()
            match = re.match(name + r" (\d+) bytes", head)
            if not match:
                raise ValueError(f"{name}: expected '{name} N bytes', got {head!r}")
            size = int(match.group(1))
            body, at = data[at:at + size], at + size
            if body and not body.endswith(b"\n"):
                at += 1
            return body

        while at < len(data):
            if data[at:at + 1] == b"\n":
                at += 1
                continue
            head = line()
            if not head.startswith("### "):
                raise ValueError(f"{name}: expected '### LINE', got {head!r}")
            status = int(line().split(" ", 1)[1])
            out = stream("stdout")
            runs[head[4:]] = Run(status, out, stream("stderr"))
    return runs


def environment_for(line):
    env = {k: v for k, v in os.environ.items() if k not in LANGUAGE_VARIABLES and not k.startswith("LC_")}
    for word in line.env:
        name, value = word.decode("ascii").split("=", 1)
        env[name] = value
    return env


def run_line(calc, line):
    done = subprocess.run([calc] + line.args, input=line.stdin or b"", capture_output=True,
                          env=environment_for(line), timeout=600)
    status = done.returncode if done.returncode >= 0 else -1
    return Run(status, done.stdout, done.stderr)


def run_all(calc, lines, jobs):
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(lambda line: run_line(calc, line), lines))


# ---- comparing -------------------------------------------------------------------


def printed_unit(field):
    """A unit of the last digit of a value printed to CURVE_DIGITS digits; 0 for a shorter field."""
    mantissa, _, exponent = field.lower().partition("e")
    whole, _, fraction = mantissa.lstrip("+-").partition(".")
    significant = (whole + fraction).lstrip("0")
    if len(significant) < CURVE_DIGITS:
        return 0.0
    return 10.0 ** (int(exponent or 0) - len(fraction))


def curves_match(expected, actual):
    """CSV lines alike but for numeric fields within the tolerance of their column
    (and the rounding of their last printed digit)."""
    rows = [r.split(",") for r in expected.decode("utf-8", "replace").split("\n")]
    others = [r.split(",") for r in actual.decode("utf-8", "replace").split("\n")]
    if len(rows) != len(others) or any(len(a) != len(b) for a, b in zip(rows, others)):
        return False
    largest = {}
    for row in rows:
        for i, field in enumerate(row):
            if _NUMBER.match(field):
                largest[i] = max(largest.get(i, 0.0), abs(float(field)))
    for row, other in zip(rows, others):
        for i, (a, b) in enumerate(zip(row, other)):
            if a == b:
                continue
            if not (_NUMBER.match(a) and _NUMBER.match(b)):
                return False
            allowed = CURVE_TOLERANCE * largest[i] + max(printed_unit(a), printed_unit(b))
            if not abs(float(a) - float(b)) <= allowed:
                return False
    return True


def same(line, expected, actual):
    if not line.curve:
        return expected == actual
    return (expected.status == actual.status and expected.err == actual.err
            and curves_match(expected.out, actual.out))


def short_diff(name, expected, actual, limit=12):
    a = expected.decode("utf-8", "replace").splitlines()
    b = actual.decode("utf-8", "replace").splitlines()
    if a == b:
        note = "the same lines, but for the newline at the end" if expected != actual else None
        return [f"  {name}: {note}"] if note else []
    diff = list(difflib.unified_diff(a, b, f"{name} recorded", f"{name} now", n=1, lineterm=""))
    shown = ["  " + d[:200] for d in diff[:limit]]
    if len(diff) > limit:
        shown.append(f"  ... {len(diff) - limit} more diff lines")
    return shown


def describe(line, expected, actual):
    out = [f"changed: {line.text}"]
    if expected.status != actual.status:
        out.append(f"  exit {expected.status} -> {actual.status}")
    out += short_diff("stdout", expected.out, actual.out)
    out += short_diff("stderr", expected.err, actual.err)
    return "\n".join(out)


# ---- the commands ---------------------------------------------------------------


def record(calc, jobs):
    lines = read_commands()
    runs = run_all(calc, lines, jobs)
    previous = read_expected() if os.path.isdir(EXPECTED) else {}
    files = {}
    for line, run in zip(lines, runs):
        # A curve within its tolerance keeps its recording: the diff then
        # shows only the outputs that moved.
        old = previous.get(line.key)
        kept = old if old is not None and line.curve and same(line, old, run) else run
        files.setdefault(line.group, []).append(format_entry(line.key, kept))
    os.makedirs(EXPECTED, exist_ok=True)
    for name in os.listdir(EXPECTED):
        if name.endswith(".txt") and name[:-4] not in files:
            os.remove(os.path.join(EXPECTED, name))
    for group, entries in files.items():
        with open(os.path.join(EXPECTED, group + ".txt"), "wb") as f:
            f.write(b"".join(entries))
    print(f"recorded {len(lines)} lines from {calc} into {os.path.relpath(EXPECTED)}")
    return 0


def compare(calc, jobs):
    lines = read_commands()
    expected = read_expected()
    recorded = [line for line in lines if line.key in expected]
    unrecorded = [line for line in lines if line.key not in expected]
    runs = run_all(calc, recorded, jobs)
    changed = near = 0
    for line, run in zip(recorded, runs):
        if not same(line, expected[line.key], run):
            changed += 1
            print(describe(line, expected[line.key], run))
        elif run != expected[line.key]:
            near += 1
    for line in unrecorded:
        print(f"not recorded: {line.text}")
    keys = {line.key for line in lines}
    stale = [key for key in expected if key not in keys]
    for key in stale:
        print(f"recorded, no longer in commands.txt: {key}")
    print(f"{changed} of {len(recorded)} recorded lines changed, {len(unrecorded)} not recorded, "
          f"{len(stale)} recordings without a line; {near} curves differ within their tolerance")
    return 1 if changed or unrecorded or stale else 0


def main(argv):
    if len(argv) < 2 or argv[0] not in ("record", "compare"):
        print(__doc__, file=sys.stderr)
        return 64
    calc = os.path.abspath(argv[1])
    jobs = int(argv[argv.index("-j") + 1]) if "-j" in argv else min(6, os.cpu_count() or 1)
    if not os.access(calc, os.X_OK):
        print(f"corpus.py: {calc} is not a program", file=sys.stderr)
        return 66
    return (record if argv[0] == "record" else compare)(calc, jobs)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
