#!/usr/bin/env python3
# Writes commands.txt, the command lines of the zentavo-calc corpus, from the
# tables below; deterministic, so the same script always gives the same list.
"""Usage: python3 tests/cli/corpus/make_commands.py [--check]

Writes commands.txt beside this script and prints how many lines each command
got. With --check it only says whether commands.txt is up to date (exit 1 if
not). After changing the list, record the new lines' expectations with
scripts/record-corpus.sh BUILD_DIR.
"""

import os
import sys

# No __pycache__ in the source tree, which ctest runs this from.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# The commands whose output is a curve, a CSV of samples: their last digits
# follow the linear algebra's rounding, so they are compared field by field
# within a tolerance of their column (corpus.py). Figures stay exact.
CURVE_COMMANDS = {"step", "response"}


def writes_a_curve(args):
    return bool(args) and (args[0] in CURVE_COMMANDS or (args[0] == "noise" and "--csv" in args))

# ---- the values the lines are made of ----------------------------------------

TEXTBOOK = ["7.958", "0.080381", "31.831", "100"]  # R1 R2 R3 C, f0 1 kHz, Q 10, G 2
BUILT = ["8.2", "0.082", "33", "100"]  # the textbook's E24 parts
NOISE_STAGE = ["39.79", "1.658", "159.2", "10"]
PAGE_DEFAULT = ["75", "2.49", "150", "330"]
TEXTBOOK_DESIGN = ["950", "1050", "-2", "100", "10"]  # FL FH GAIN C Q
PAGE_DEFAULT_DESIGN = ["9.95", "10.05", "10", "1000", "100"]
# 2 Q Q - |G| = 2^-59: the design only extended precision keeps.
NOTCH_DESIGN = ["950", "1050", "2.0000000037252902984619140625", "100", "1.000000000931322574615478515625"]

# Cascades as groups R1 R2 R3 C in signal order.
TWO_STAGES = ["53.6", "1.33", "243", "10", "41.2", "1.05", "205", "10"]
TWO_CLOSE = ["20", "0.5", "300", "10", "18", "0.45", "300", "10"]
THREE_STAGES = ["82.5", "0.576", "549", "10", "127", "1.02", "845", "10", "56.2", "0.392", "374", "10"]
FOUR_STAGES = ["30", "0.39", "300", "10", "24", "0.33", "270", "10",
               "36", "0.47", "330", "10", "27", "0.36", "300", "10"]
FIVE_STAGES = ["33", "0.82", "150", "10", "30", "0.75", "150", "10", "36", "0.91", "160", "10",
               "27", "0.68", "130", "10", "39", "1", "180", "10"]
CASCADE_GROUPS = [TWO_STAGES, TWO_CLOSE, THREE_STAGES, FOUR_STAGES, FIVE_STAGES]

# Frequency page field texts R1 R2 R3 C: results, field syntax, clearing
# texts, faults and the ends of the double range.
FREQUENCY_FIELDS = [
    PAGE_DEFAULT,
    ["1", "2", "3", "10"],
    ["10", "10", "10", "10"],
    ["0.1", "0.1", "0.1", "0.1"],
    ["1", "1", "1", "1"],
    BUILT,
    TEXTBOOK,
    NOISE_STAGE,
    ["15.92", "0.1608", "318.3", "10"],
    ["100", "0.01", "1000", "1"],
    ["1", "1000", "1", "1"],
    ["10", "100", "10", "10"],
    ["-75", "2.49", "150", "330"],
    ["75", "2.49", "150", "-330"],
    ["-75", "-2.49", "-150", "-330"],
    ["1e-30", "2.49", "1e10", "330"],
    ["1e3", "1E-3", "+5", "5."],
    [".5", "0007.50", " 75", "   +75"],
    ["1e+2", "0.000330", "1e-4", "1e4"],
    ["1.7976931348623158e308", "1", "1", "1"],
    ["-1.7976931348623158e308", "1", "1", "1"],
    ["3e-324", "1", "1", "1"],
    ["1", "1", "1", "3e-324"],
    ["64227436928946262019", "1.132013588558182015740", "712524085e254", "8.8017414830981755"],
    ["1e-7", "1e-7", "1e-7", "1e-4"],
    ["1e200", "0.01", "10", "100"],
    ["0.01", "10000", "0.01", "10000"],
    ["0.0099", "10010", "0.0099", "10010"],
    ["1", "1", "1", "1e300"],
    ["1", "1", "1", "1e-200"],
    ["1e300", "1", "1", "1"],
    ["1", "1e-320", "33", "100"],
    ["1e-300", "0.082", "33", "100"],
    ["1", "0.082", "1e300", "100"],
    ["1e-300", "1e-300", "1e-300", "1e-300"],
    ["10000.01", "0.080381", "31.831", "100"],
    ["0.00334234", "2.38045e-05", "0.236362", "88.21"],
    ["1", "1", "1", "20000"],
    ["1", "1", "1", "0.099"],
    ["1e297", "1e297", "1e-315", "1e9"],
    ["1e306", "2.49", "150", "330"],
    ["1e400", "2.49", "150", "330"],
    ["75", "2.49", "150", "1e-320"],
    ["-1", "2.49", "150", "330"],
    ["75", "2,49", "150", "330"],
    ["", "2.49", "150", "330"],
    ["75", "2.49", "150 ", "330"],
    ["75", "2.49", "150", "-0"],
    ["75", "2.49", "150", "1e-400"],
    ["0", "1", "1", "1"],
    [".", "1", "1", "1"],
    ["e5", "1", "1", "1"],
    ["-.", "1", "1", "1"],
    ["-", "1", "1", "1"],
    ["+", "1", "1", "1"],
    ["   ", "1", "1", "1"],
    ["1e", "1", "1", "1"],
    ["1e+", "1", "1", "1"],
    ["0x10", "1", "1", "1"],
    ["1.2.3", "1", "1", "1"],
    ["\t5", "1", "1", "1"],
    ["5k", "1", "1", "1"],
    ["1e5e", "1", "1", "1"],
    ["1e400x", "1", "1", "1"],
    ["1e99999999999 ", "1", "1", "1"],
    ["1e-4294967296", "1", "1", "1"],
    ["75", "2.49", "150", "3 30"],
    ["7" * 300 + "x", "1", "1", "1"],
    ["1", "1", "1", "1", "1"],
    ["1", "1", "1"],
]

# Components page field texts FL FH GAIN C Q.
COMPONENTS_FIELDS = [
    TEXTBOOK_DESIGN,
    PAGE_DEFAULT_DESIGN,
    ["10.05", "9.95", "10", "1000", "100"],
    ["9.95", "10.05", "-10", "1000", "100"],
    ["9.95", "10.05", "10", "1000", "50"],
    ["900", "1100", "1", "10", "5"],
    ["9.95", "10.05", "10", "1000", "-100"],
    ["9.95", "10.05", "10", "-1000", "100"],
    ["100", "300", "-1.4999999", "10", "0.8660254"],
    ["9500", "10500", "-1", "10", "10"],
    ["97.5e3", "102.5e3", "1", "1", "20"],
    ["9950", "10050", "1", "10", "100"],
    ["20", "20000", "1", "100", "0.707"],
    ["1e5", "1.2e5", "5", "0.47", "5"],
    ["50", "60", "-3", "220", "2"],
    ["2000", "2100", "-20", "4.7", "20"],
    NOTCH_DESIGN,
    ["1", "2", "-2", "1.7706575174266853e-300", "10"],
    ["1", "1e6", "1", "1", "0.001"],
    ["1e-300", "1e300", "1", "1", "1"],
    ["1000", "1000.000001", "1", "10", "1e6"],
    [" 950", "+1050", "-2.", "1e2", "1E1"],
    ["10", "10", "10", "1000", "100"],
    ["10", "10", "10", "1000", "1e400"],
    ["9.95", "10.05", "-200", "1000", "10"],
    ["9.95", "10.05", "10", "0", "100"],
    ["9.95", "10.05", "10", "1000", "1e400"],
    ["9.95", "10.05", "1e-303", "1000", "100"],
    ["950", "1,05e3", "-2", "100", "10"],
    ["", "1050", "-2", "100", "10"],
    ["950", "1050", "-2", "100", "1,0"],
    ["950", "1050", "0", "100", "10"],
    ["950", "1050", "-2", "100", "0"],
    ["1e400", "1050", "-2", "100", "10"],
    ["9.95", "10.05", "10", "1000"],
    ["9.95", "10.05", "10", "1000", "100", "1"],
]

# Designs for parts (FL FH GAIN C Q).
PARTS_DESIGNS = [
    TEXTBOOK_DESIGN,
    PAGE_DEFAULT_DESIGN,
    ["900", "1100", "1", "10", "5"],
    ["9500", "10500", "-1", "10", "10"],
    ["100", "300", "-1.4999999", "10", "0.8660254"],
    ["9950", "10050", "1", "10", "100"],
    ["20", "20000", "1", "100", "0.707"],
    ["1e5", "1.2e5", "5", "0.47", "5"],
    ["50", "60", "-3", "220", "2"],
    ["2000", "2100", "-20", "4.7", "20"],
    ["97.5e3", "102.5e3", "1", "1", "20"],
    ["1", "2", "-2", "1.7706575174266853e-300", "10"],
    NOTCH_DESIGN,
]
SERIES = ["E6", "E12", "E24", "E48", "E96", "E192"]

# Built filters for check, response, netlist, step and noise.
BUILT_FILTERS = [
    TEXTBOOK,
    BUILT,
    PAGE_DEFAULT,
    NOISE_STAGE,
    ["10", "10", "10", "10"],
    ["15.92", "0.1608", "318.3", "10"],
    ["1", "1", "1", "1"],
    ["100", "0.01", "1000", "1"],
    ["10", "100", "10", "10"],
    ["10000.01", "0.080381", "31.831", "100"],
    ["0.00334234", "2.38045e-05", "0.236362", "88.21"],
    ["1e3", "1E-3", "+5", "5."],
]
# Built filters at the edges: tiny, huge, unbuyable, beyond the double range.
EXTREME_FILTERS = [
    ["1", "1", "1", "1e300"],
    ["1", "1", "1", "1e-200"],
    ["1e300", "1", "1", "1"],
    ["1e200", "0.01", "10", "100"],
    ["1e-7", "1e-7", "1e-7", "1e-4"],
    ["1", "1", "1", "1e-4"],
    ["0.01", "10000", "0.01", "10000"],
    ["0.0099", "10010", "0.0099", "10010"],
    ["1", "1", "1", "20000"],
    ["1", "1", "1", "0.099"],
    ["1e-300", "0.082", "33", "100"],
    ["1", "0.082", "1e300", "100"],
    ["1", "1e-320", "33", "100"],
    ["1e-300", "1e-300", "1e-300", "1e-300"],
    ["1e400", "2.49", "150", "330"],
]
# Parts that are no filter: zero, negative, unreadable.
BAD_FILTERS = [
    ["7.958", "0", "31.831", "100"],
    ["-75", "2.49", "150", "330"],
    ["10", "-5", "10", "10"],
    ["-1", "2.49", "150", "330"],
    ["75", "2.49", "150", "3 30"],
    ["75", "2,49", "150", "330"],
    ["", "1", "1", "1"],
    ["75", "2.49", "150", "-0"],
    ["7" * 300 + "x", "1", "1", "1"],
    ["10", "10", "10", "10", "10", "10", "-10", "10"],
]

SHAPES = ["butterworth", "bessel", "chebyshev:0.01", "chebyshev:0.1", "chebyshev:0.5", "chebyshev:1", "chebyshev:3"]
# Bands for cascades: FL FH GAIN C.
CASCADE_BANDS = [
    ["900", "1100", "1", "10"],
    ["9500", "10500", "-1", "10"],
    ["9000", "11000", "-2", "4.7"],
]


# ---- the lines -------------------------------------------------------------------


def frequency_lines():
    lines = [["frequency"] + f for f in FREQUENCY_FIELDS]
    lines += [["frequency"], ["frequency", "--batch", "75"], ["frequency", "75", "--batch"],
              ["frequency", "--batch", "--batch"]]
    return lines


def components_lines():
    lines = [["components"] + f for f in COMPONENTS_FIELDS]
    lines += [["components"], ["components", "--batch", "9.95"]]
    return lines


# (page, standard input) of the --batch lines.
BATCH_INPUTS = [
    ("frequency", "75\t2.49\t150\t330\n"),
    ("frequency",
     "75\t2.49\t150\t330\n75\t2,49\t150\t330\n-1\t2.49\t150\t330\n1e297\t1e297\t1e-315\t1e9\n75\t2.49\t150\n\n"
     "75\t2.49\t150\t330\t1\n75 \t2.49\t150\t330\n0.1\t0.1\t0.1\t0.1\n"),
    ("frequency", "75\t2.49\t150\t330\r\n10\t10\t10\t10\r\n\r\n"),
    ("frequency", "75\t2.49\t150\t330\n10\t10\t10\t10"),
    ("frequency", ""),
    ("frequency", "\n"),
    ("frequency", "75\t2.49\t150\t330\r10\t10\t10\t10\r\r"),
    ("frequency", "75\t2.49\t150\t330\r\n75\t2.49\t150\t330\n75\t2.49\t150\t330\r"),
    ("frequency", "\xef\xbb\xbf75\t2.49\t150\t330\n"),
    ("frequency", "75\t2.49\t150\t330\n\xef\xbb\xbf75\t2.49\t150\t330\n"),
    ("frequency", "\xef\xbb\xbf"),
    ("frequency", " " * 5000 + "75\t2.49\t150\t330\n"),
    ("frequency", "75\t2.49\t150\t330\n75\t2,49\t150\t330\n" * 200),
    ("frequency", "".join("\t".join(f) + "\n" for f in FREQUENCY_FIELDS if len(f) == 4 and "\t" not in "".join(f))),
    ("frequency", "0\t1\t1\t1\n1e400\t1\t1\t1\n75\t2.49\t150\t1e-320\n1e306\t2.49\t150\t330\n"),
    ("frequency", "\t\t\t\n\t\t\t\t\n"),
    ("frequency", "75\t2.49\t150\t330\x00\n"),
    ("components", "9.95\t10.05\t10\t1000\t100\n"),
    ("components",
     "9.95\t10.05\t10\t1000\t100\n9.95\t10.05\t-200\t1000\t10\n9.95\t10.05\t1e-303\t1000\t100\n"
     "9.95\t10.05\t10\t1000\n900\t1100\t1\t10\t5\n"),
    ("components", "10.05\t9.95\t-10\t1000\t-100\r"),
    ("components", "".join("\t".join(f) + "\n" for f in COMPONENTS_FIELDS if len(f) == 5)),
    ("components", "10\t10\t10\t1000\t100\n10\t10\t10\t1000\t1e400\n950\t1050\t-2\t100\t10\t\n"),
    ("components", ""),
    ("components", "950\t1050\t-2\t100\t10"),
]


def batch_lines():
    return [(["--batch"], page, text) for page, text in BATCH_INPUTS]


def parts_lines():
    lines = []
    for series in SERIES:
        for design in PARTS_DESIGNS[:4]:
            lines.append(["parts", series] + design)
    for design in PARTS_DESIGNS[4:]:
        lines.append(["parts", "E24"] + design)
        lines.append(["parts", "E96"] + design)
    for design in PARTS_DESIGNS:
        lines.append(["parts", "E24"] + design + ["--json"])
    for series in SERIES:
        lines.append(["parts", series] + TEXTBOOK_DESIGN + ["--json"])
    options = [
        ["--rtol", "0.1"], ["--ctol", "1"], ["--rtol", "0", "--ctol", "0"], ["--rtol", "10", "--ctol", "20"],
        ["--rtol", "99.9"], ["--gbw", "1e6"], ["--gbw", "10e6"], ["--gbw", "1e5", "--a0", "1e3"],
        ["--a0", "1e4"], ["--a0", "1e9"], ["--gbw", "1e12"], ["--gbw", "1e-300"],
        ["--rtol", "-0"], ["--rtol", "+.5", "--ctol", "5.", "--gbw", "3E+6"],
        ["--compensate"], ["--compensate", "--json"], ["--compensate", "--gbw", "1e6"],
        ["--compensate", "--gbw", "3e6", "--a0", "2e5", "--json"], ["--compensate", "--a0", "1e3"],
        ["--json", "--rtol", "2", "--ctol", "2", "--gbw", "5e6", "--a0", "5e5"],
    ]
    for option in options:
        lines.append(["parts", "E24"] + TEXTBOOK_DESIGN + option)
    for design in PARTS_DESIGNS[2:]:
        lines.append(["parts", "E24"] + design + ["--gbw", "3e6", "--compensate"])
        lines.append(["parts", "E96"] + design + ["--gbw", "3e6", "--compensate", "--json"])
    lines += [
        ["parts", "E96"] + PAGE_DEFAULT_DESIGN + ["--a0", "2e6"],
        ["parts", "E96"] + PAGE_DEFAULT_DESIGN + ["--a0", "2e6", "--json"],
        ["parts", "E24", "9950", "10050", "1", "10", "100", "--json"],
        ["parts", "E24", "950", "1050", "-50", "10", "10", "--a0", "20", "--compensate"],
        ["parts", "E24", "97.5e3", "102.5e3", "1", "1", "20", "--gbw", "1e6", "--compensate"],
        ["parts", "E24", "97.5e3", "102.5e3", "1", "1", "20", "--gbw", "1e6", "--compensate", "--json"],
        ["parts", "E24", "9500", "10500", "-1", "10", "10", "--gbw", "3e6", "--compensate"],
        ["parts", "E24", "9500", "10500", "-1", "10", "10", "--gbw", "3e6", "--compensate", "--json"],
        ["parts", "E24", "9.95", "10.05", "10", "1000", "100", "--json"],
        ["parts", "--gbw", "10e6", "e96", "--rtol", "0.1", "950", "1050", "-2", "--ctol", "1", "100", "10"],
        ["parts", "e12", "950", "1050", "-2", "100", "10"],
        ["parts", "E24", "10.05", "9.95", "-10", "1000", "-100"],
    ]
    # No such filter, faults and usage errors.
    lines += [
        ["parts", "E24", "1000", "1000", "-2", "100", "10"],
        ["parts", "E24", "950", "1050", "-200", "100", "10"],
        ["parts", "E24", "950", "1,05e3", "-2", "100", "10"],
        ["parts", "E24", "950", "1050", "-2", "-100", "10"],
        ["parts", "E24", "950", "1050", "-2", "0", "10"],
        ["parts", "E24", "-950", "1050", "-2", "100", "10"],
        ["parts", "E24", "950", "1050", "-2", "100", "1e400"],
        ["parts", "E24", "9.95", "10.05", "1e-303", "1000", "100"],
        ["parts", "E24", "1e-300", "1e300", "1", "1", "1"],
        ["parts", "E25"] + TEXTBOOK_DESIGN,
        ["parts", "E3"] + TEXTBOOK_DESIGN,
        ["parts", "24"] + TEXTBOOK_DESIGN,
        ["parts", "E24", "950", "1050", "-2", "100"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["1"],
        ["parts"],
        ["parts", "E24", "1000", "1000", "-2", "100", "10", "--gbw", "0"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["--a0", "0"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["--rtol", "100"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["--rtol", "-1"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["--rtol", "abc"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["--json", "--json"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["--compensate", "--compensate"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["--from", "10"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["--series", "E96"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["--gbw"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["--gbw", "1e400"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["--gbw", "1e-320"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["--points", "5"],
        ["parts", "E24"] + TEXTBOOK_DESIGN + ["-x"],
    ]
    return lines


def check_lines():
    lines = []
    for parts in BUILT_FILTERS + EXTREME_FILTERS:
        lines.append(["check"] + parts)
        lines.append(["check"] + parts + ["--json"])
    options = [
        ["--rtol", "0.1"], ["--rtol", "5"], ["--ctol", "1"], ["--ctol", "2"], ["--rtol", "0", "--ctol", "0"],
        ["--rtol", "99.99", "--ctol", "99.99"], ["--gbw", "1e6"], ["--gbw", "1e5"], ["--gbw", "1e9"],
        ["--a0", "1e3"], ["--a0", "1e9"], ["--gbw", "1e5", "--a0", "1e3"], ["--gbw", "1e-300"],
        ["--gbw", "1e300", "--a0", "1e300"], ["--rtol", "-0"], ["--rtol", "+.5", "--ctol", "5.", "--gbw", "3E+6"],
        ["--json", "--ctol", "2"], ["--json", "--gbw", "1e6", "--a0", "1e4"], ["--json", "--gbw", "1e-300"],
        ["--rtol", "1e-300"], ["--ctol", "0.000001"],
    ]
    for option in options:
        lines.append(["check"] + TEXTBOOK + option)
    for parts in BUILT_FILTERS[1:6]:
        lines.append(["check"] + parts + ["--gbw", "1e6", "--rtol", "5"])
    lines += [
        ["check", "8.2", "0.082", "33", "100", "--rtol", "-0"],
        ["check", "10000.01", "0.080381", "31.831", "100"],
        ["check", "--json"] + TEXTBOOK,
        ["check", "7.958", "--gbw", "1e6", "0.080381", "31.831", "--json", "100"],
    ]
    for parts in BAD_FILTERS[:-1]:
        lines.append(["check"] + parts)
    lines.append(["check"] + BAD_FILTERS[0] + ["--json"])
    errors = [
        ["--rtol", "E7"], ["--rtol", "."], ["--ctol", ".e1"], ["--gbw", "3e6Hz"], ["--gbw", "3e"],
        ["--gbw", "1e-400"], ["--gbw", "1e400"], ["--gbw", "1e-320"], ["--a0", "0"], ["--a0", "-1"],
        ["--gbw", "-3e6"], ["--gbw", "0"], ["--gbw", "inf"], ["--gbw", "nan"], ["--ctol", "100"],
        ["--rtol", "150"], ["--rtol", "abc"], ["--rtol", ""], ["--from", "10"], ["--gbw"], ["--json", "--json"],
        ["--compensate"], ["--series", "E24"], ["--points", "3"], ["--burst"], ["--" + "x" * 300],
        ["--JSON"], ["-json"],
    ]
    for option in errors:
        lines.append(["check"] + TEXTBOOK + option)
    lines += [["check", "1", "2", "3"], ["check", "1", "2", "3", "4", "5"], ["check"],
              ["check"] + TWO_STAGES]
    return lines


def response_lines():
    lines = []
    for parts in BUILT_FILTERS:
        lines.append(["response"] + parts + ["--points", "5"])
        lines.append(["response"] + parts + ["--gbw", "3e6", "--points", "9"])
        lines.append(["response"] + parts + ["--group-delay", "--points", "7"])
    for parts in BUILT_FILTERS[:6]:
        lines.append(["response"] + parts)
    for parts in EXTREME_FILTERS:
        lines.append(["response"] + parts + ["--points", "3"])
    for stages in CASCADE_GROUPS:
        lines.append(["response"] + stages + ["--points", "11"])
        lines.append(["response"] + stages + ["--group-delay", "--gbw", "1e6", "--points", "11"])
        lines.append(["response"] + stages + ["--from", "800", "--to", "1200", "--points", "21", "--a0", "1e4"])
    lines += [
        ["response", "8.2", "0.082", "33", "100", "--gbw", "3e6"],
        ["response"] + TEXTBOOK + ["--gbw", "3e6", "--points", "5"],
        ["response"] + TEXTBOOK + ["--points", "2000"],
        ["response"] + TEXTBOOK + ["--gbw", "1e6", "--group-delay", "--points", "3000"],
        ["response"] + FIVE_STAGES + ["--points", "1000", "--group-delay"],
        ["response"] + THREE_STAGES,
        ["response"] + TEXTBOOK + ["--a0", "1e3", "--points", "5"],
        ["response"] + TEXTBOOK + ["--gbw", "1e5", "--a0", "1e3", "--points", "5"],
        ["response"] + TEXTBOOK + ["--from", "1", "--to", "1e6", "--points", "13"],
        ["response"] + TEXTBOOK + ["--from", "900", "--points", "4"],
        ["response"] + TEXTBOOK + ["--to", "2000", "--points", "4"],
        ["response"] + TEXTBOOK + ["--from", "1000", "--to", "1000.000000001", "--points", "3"],
        ["response"] + TEXTBOOK + ["--from", "1e-300", "--to", "1e300", "--points", "7"],
        ["response"] + TEXTBOOK + ["--from", "1000", "--to", "1000", "--points", "2"],
        ["response"] + TEXTBOOK + ["--gbw", "1e-300", "--points", "3"],
        ["response"] + TEXTBOOK + ["--points", "2"],
        ["response", "10", "10", "10", "10", "--to", "1e4", "--points", "3", "--gbw", "1e4", "--from", "100"],
        ["response", "--points", "3", "10", "10", "10", "10"],
    ]
    for parts in BAD_FILTERS:
        lines.append(["response"] + parts + ["--points", "3"])
    errors = [
        ["--points", "1"], ["--points", "0"], ["--points", "40.5"], ["--points", "1000001"], ["--points", "x"],
        ["--points", "-5"], ["--points", ""], ["--from", "1000", "--to", "10"],
        ["--from", "1000", "--to", "1000.0000000000002"], ["--from", "0"], ["--to", "-1"], ["--gbw", "0"],
        ["--a0", "0"], ["--from", "1e400"], ["--rtol", "1"], ["--json"], ["--tran"], ["--group-delay", "--group-delay"],
        ["--points"], ["--burst"],
    ]
    for option in errors:
        lines.append(["response"] + TEXTBOOK + option)
    lines += [["response"], ["response", "1", "1", "1"], ["response", "1", "1", "1", "1", "1"]]
    return lines


def netlist_lines():
    lines = []
    for parts in BUILT_FILTERS:
        lines.append(["netlist"] + parts)
        lines.append(["netlist"] + parts + ["--tran"])
        lines.append(["netlist"] + parts + ["--noise"])
    for parts in BUILT_FILTERS[:6]:
        lines.append(["netlist"] + parts + ["--gbw", "1e6"])
        lines.append(["netlist"] + parts + ["--tran", "--burst", "--gbw", "3e6"])
        lines.append(["netlist"] + parts + ["--noise", "--en", "4", "--in", "2", "--a0", "1e5"])
    for parts in EXTREME_FILTERS:
        lines.append(["netlist"] + parts)
    for stages in CASCADE_GROUPS:
        lines.append(["netlist"] + stages)
        lines.append(["netlist"] + stages + ["--tran", "--gbw", "1e7"])
        lines.append(["netlist"] + stages + ["--tran", "--burst"])
        lines.append(["netlist"] + stages + ["--noise", "--en", "5", "--from", "10"])
    lines += [
        ["netlist", "8.2", "0.082", "33", "100"],
        ["netlist", "0.00334234", "2.38045e-05", "0.236362", "88.21", "--gbw", "6.82e6", "--tran", "--burst"],
        ["netlist"] + TEXTBOOK + ["--from", "10", "--to", "1e5"],
        ["netlist"] + TEXTBOOK + ["--from", "1000", "--to", "1000.001"],
        ["netlist"] + TEXTBOOK + ["--to", "1e308"],
        ["netlist"] + TEXTBOOK + ["--from", "1e-300", "--to", "1e300"],
        ["netlist"] + TEXTBOOK + ["--a0", "1e3"],
        ["netlist"] + TEXTBOOK + ["--gbw", "1e-300"],
        ["netlist"] + TEXTBOOK + ["--burst", "--tran"],
        ["netlist"] + TEXTBOOK + ["--tran", "--a0", "1e4"],
        ["netlist"] + TEXTBOOK + ["--noise", "--en", "0", "--in", "0"],
        ["netlist"] + TEXTBOOK + ["--noise", "--from", "100", "--to", "1e4"],
        ["netlist"] + TEXTBOOK + ["--noise", "--gbw", "1e8"],
        ["netlist"] + NOISE_STAGE + ["--noise", "--en", "1e300"],
        ["netlist"] + NOISE_STAGE + ["--noise", "--en", "1e-200"],
        ["netlist"] + NOISE_STAGE + ["--noise", "--in", "1e-300"],
        ["netlist"] + THREE_STAGES + ["--noise", "--en", "4", "--in", "2", "--from", "10"],
        ["netlist"] + ["1"] * 24,
    ]
    for parts in BAD_FILTERS:
        lines.append(["netlist"] + parts)
    lines.append(["netlist", "-1", "1", "1", "1", "--noise"])
    errors = [
        ["--burst"], ["--tran", "--to", "1e4"], ["--tran", "--from", "10"], ["--tran", "--noise"],
        ["--en", "5"], ["--in", "5"], ["--noise", "--en", "-1"], ["--noise", "--in", "x"],
        ["--from", "1000", "--to", "10"], ["--to", "1.79e308"], ["--points", "5"], ["--json"], ["--gbw", "0"],
        ["--tran", "--tran"], ["--noise", "--temp", "30"],
    ]
    for option in errors:
        lines.append(["netlist"] + TEXTBOOK + option)
    lines += [["netlist", "-1", "1", "1", "1", "--noise", "--in", "-2"], ["netlist"], ["netlist", "1", "2"]]
    return lines


def step_lines():
    lines = []
    for parts in BUILT_FILTERS:
        lines.append(["step"] + parts + ["--points", "9"])
        lines.append(["step"] + parts + ["--burst", "--points", "9"])
        lines.append(["step"] + parts + ["--gbw", "1e6", "--points", "7"])
    for parts in BUILT_FILTERS[:5]:
        lines.append(["step"] + parts)
    lines.append(["step"] + TEXTBOOK + ["--burst"])
    for parts in EXTREME_FILTERS:
        lines.append(["step"] + parts + ["--points", "5"])
    for stages in CASCADE_GROUPS:
        lines.append(["step"] + stages + ["--points", "11"])
        lines.append(["step"] + stages + ["--burst", "--points", "11", "--gbw", "1e6"])
        lines.append(["step"] + stages + ["--a0", "1e4", "--to", "0.01", "--points", "6"])
    lines += [
        ["step", "8.2", "0.082", "33", "100"],
        ["step", "0.00334234", "2.38045e-05", "0.236362", "88.21", "--gbw", "6.82e6", "--burst"],
        ["step", "0.00334234", "2.38045e-05", "0.236362", "88.21", "--gbw", "6.82e6", "--points", "50"],
        ["step", "7.958", "0.080381", "31.831", "100", "--to", "0.5e-3", "--points", "6"],
        ["step", "10", "10", "10", "10", "--to", "2e-3", "--points", "5"],
        ["step", "15.92", "0.1608", "318.3", "10", "--burst", "--gbw", "1e6", "--points", "3000"],
        ["step"] + TWO_CLOSE + ["--a0", "1e4", "--points", "1500"],
        ["step"] + TEXTBOOK + ["--to", "1", "--points", "3"],
        ["step"] + TEXTBOOK + ["--to", "1e-9", "--points", "2"],
        ["step"] + TEXTBOOK + ["--to", "1e300", "--points", "3"],
        ["step"] + TEXTBOOK + ["--points", "2"],
        ["step"] + TEXTBOOK + ["--burst", "--points", "2"],
        ["step"] + TEXTBOOK + ["--gbw", "1e-300", "--points", "3"],
        ["step"] + TEXTBOOK + ["--a0", "10", "--points", "4"],
        ["step", "--burst", "--points", "4"] + TEXTBOOK,
    ]
    for parts in BAD_FILTERS:
        lines.append(["step"] + parts + ["--points", "3"])
    errors = [
        ["--to", "0"], ["--to", "-1"], ["--to", "1e-321", "--points", "1000"], ["--from", "10"], ["--points", "1"],
        ["--points", "1000001"], ["--points", "2.5"], ["--gbw", "0"], ["--a0", "0"], ["--burst", "--burst"],
        ["--tran"], ["--json"], ["--to"], ["--to", "1e400"], ["--group-delay"],
    ]
    for option in errors:
        lines.append(["step"] + TEXTBOOK + option)
    lines += [["step"], ["step", "1", "1", "1", "1", "1", "1"]]
    return lines


def cascade_lines():
    # Each cascade costs tens of milliseconds: every shape and stage count in
    # text and in JSON, on two bands, each option on a few shapes.
    lines = []
    for i, shape in enumerate(SHAPES):
        for n in range(1, 6):
            json = ["--json"] if (i + n) % 2 else []
            lines.append(["cascade", shape, str(n)] + CASCADE_BANDS[0] + json)
            lines.append(["cascade", shape, str(n)] + CASCADE_BANDS[1] + (["--json"] if not json else []))
    for i, shape in enumerate(SHAPES):
        lines.append(["cascade", shape, str(2 + i % 3)] + CASCADE_BANDS[2] + ["--json"])
    for i, series in enumerate(SERIES):
        if i % 2:
            lines.append(["cascade", "butterworth", "3", "9500", "10500", "1", "10", "--series", series, "--json"])
        else:
            lines.append(["cascade", "chebyshev:0.5", "2", "900", "1100", "-2", "10", "--series", series])
    for i, shape in enumerate(SHAPES):
        n = str(1 + i % 5)
        json = ["--json"] if i % 2 else []
        lines.append(["cascade", shape, n] + CASCADE_BANDS[1] + ["--gbw", "3e6", "--compensate"] + json)
        lines.append(["cascade", shape, str(5 - i % 3)] + CASCADE_BANDS[0] + ["--order", "best"]
                     + (["--json"] if not json else []))
    for n in range(1, 6):
        option = [["--gbw", "1e5"], ["--a0", "1e3", "--json"], ["--gbw", "1e6", "--a0", "1e4"]][n % 3]
        lines.append(["cascade", SHAPES[n], str(n)] + CASCADE_BANDS[0] + option)
    lines += [
        # The documents' examples.
        ["cascade", "chebyshev:0.5", "2", "900", "1100", "-2", "10", "--series", "E96"],
        ["cascade", "chebyshev:0.5", "2", "900", "1100", "-2", "10", "--series", "E96", "--json"],
        ["cascade", "chebyshev:3", "5", "900", "1100", "1", "10", "--order", "best", "--json"],
        ["cascade", "butterworth", "2", "9500", "10500", "-1", "10", "--gbw", "3e6"],
        ["cascade", "butterworth", "2", "9500", "10500", "-1", "10", "--gbw", "3e6", "--compensate"],
        ["cascade", "butterworth", "2", "9500", "10500", "-1", "10", "--gbw", "3e6", "--compensate", "--json"],
        ["cascade", "butterworth", "2", "95e3", "105e3", "1", "1", "--gbw", "1e6", "--compensate"],
        ["cascade", "butterworth", "2", "95e3", "105e3", "1", "1", "--gbw", "1e6", "--compensate", "--json"],
        # Known today to give answers that will change.
        ["cascade", "chebyshev:1", "5", "900", "1100", "1", "10", "--order", "best"],
        ["cascade", "chebyshev:0.1", "4", "13603.3", "17106.3", "2.47", "10.5", "--json"],
        # Options, shapes and bands at their edges.
        ["cascade", "chebyshev:0.5", "3", "9e3", "11000", "-2", "4.7", "--series", "E96", "--ctol", "2", "--gbw",
         "10e6", "--a0", "1e6"],
        ["cascade", "chebyshev:1", "2", "900", "1100", "2", "10", "--gbw", "1e5"],
        ["cascade", "chebyshev:3", "5", "999", "1001", "1", "10"],
        ["cascade", "chebyshev:3", "5", "999", "1001", "1", "10", "--order", "best"],
        ["cascade", "butterworth", "4", "900", "1100", "1", "10", "--series", "E96"],
        ["cascade", "bessel", "3", "9000", "11000", "-10", "4.7"],
        ["cascade", "bessel", "3", "900", "1100", "-2", "4.7", "--json"],
        ["cascade", "bessel", "3", "1100", "900", "-2", "4.7", "--json"],
        ["cascade", "bessel", "1", "100", "300", "1.49999999", "10"],
        ["cascade", "bessel", "1", "100", "300", "1.49999999", "10", "--json"],
        ["cascade", "Bessel", "5", "900", "1100", "-1", "10", "--series", "e6"],
        ["cascade", "BUTTERWORTH", "2", "900", "1100", "1", "10"],
        ["cascade", "Chebyshev:0.5", "2", "900", "1100", "1", "10"],
        ["cascade", "butterworth", "3", "9500", "10500", "1", "10", "--order", "best", "--json"],
        ["cascade", "butterworth", "3", "9500", "10500", "1", "10", "--order", "BEST"],
        ["cascade", "butterworth", "3", "9500", "10500", "1", "10", "--order", "ascending"],
        ["cascade", "butterworth", "3", "9500", "10500", "1", "10", "--order", "ascending", "--json"],
        ["cascade", "butterworth", "2", "20", "20000", "1", "100"],
        ["cascade", "bessel", "4", "20", "20000", "1", "100", "--json"],
        ["cascade", "chebyshev:0.5", "5", "1e5", "1.2e5", "3", "1"],
        ["cascade", "butterworth", "3", "1e6", "1.1e6", "1", "0.1", "--gbw", "1e9"],
        ["cascade", "butterworth", "2", "0.1", "0.2", "1", "1000"],
        ["cascade", "chebyshev:3", "4", "900", "1100", "20", "10"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "10", "--rtol", "0.1", "--ctol", "1"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "10", "--rtol", "0", "--ctol", "0", "--json"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "10", "--rtol", "-0"],
        ["cascade", "butterworth", "1", "900", "1100", "1", "10", "--gbw", "3e6", "--compensate"],
        ["cascade", "chebyshev:0.01", "5", "900", "1100", "1", "10"],
        ["cascade", "chebyshev:3", "1", "900", "1100", "1", "10"],
        ["cascade", "chebyshev:1e-2", "2", "900", "1100", "1", "10"],
        ["cascade", "chebyshev:+3", "2", "900", "1100", "1", "10"],
        ["cascade", "chebyshev:.5", "2", "900", "1100", "1", "10"],
        ["cascade", "--json", "butterworth", "2", "--series", "E12", "900", "1100", "1", "10"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "1e-300"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "1e5"],
    ]
    # No such filter, faults and usage errors.
    lines += [
        ["cascade", "butterworth", "2", "1000", "1e3", "1", "10"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "-10"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "0"],
        ["cascade", "butterworth", "2", "-900", "1100", "1", "10"],
        ["cascade", "butterworth", "2", "900", "1,1e3", "1", "10"],
        ["cascade", "bessel", "3", "900", "1100", "0", "10"],
        ["cascade", "butterworth", "2", "900", "1100", "1e6", "10"],
        ["cascade", "chebyshev:0.5", "3", "900", "1100", "1e9", "10"],
        ["cascade", "butterworth", "5", "1", "1e300", "1", "10"],
        ["cascade", "butterworth", "2", "900", "1100", "1e400", "10"],
        ["cascade", "chebyshev:1e400", "2", "900", "1100", "1", "10"],
        ["cascade", "bessel", "4", "1e200", "2e200", "1", "10"],
        ["cascade", "butterworth", "1", "900", "1100", "1", "10", "--gbw", "1e-300"],
        ["cascade", "butterworth", "2", "", "1100", "1", "10"],
        ["cascade", "elliptic", "2", "900", "1100", "1", "10"],
        ["cascade", "chebyshev", "2", "900", "1100", "1", "10"],
        ["cascade", "chebyshev:", "2", "900", "1100", "1", "10"],
        ["cascade", "chebyshev:3.01", "2", "900", "1100", "1", "10"],
        ["cascade", "chebyshev:0.009", "2", "900", "1100", "1", "10"],
        ["cascade", "chebyshev:0,5", "2", "900", "1100", "1", "10"],
        ["cascade", "chebyshev:-1", "2", "900", "1100", "1", "10"],
        ["cascade", "bessel:1", "2", "900", "1100", "1", "10"],
        ["cascade", "butterworth", "0", "900", "1100", "1", "10"],
        ["cascade", "butterworth", "6", "900", "1100", "1", "10"],
        ["cascade", "butterworth", "2.0", "900", "1100", "1", "10"],
        ["cascade", "butterworth", "-2", "900", "1100", "1", "10"],
        ["cascade", "butterworth", "two", "900", "1100", "1", "10"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "10", "--points", "3"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "10", "--series", "E25"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "10", "--series"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "10", "--rtol", "100"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "10", "--order", "worst"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "10", "--order", "best", "--order", "best"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "10", "--gbw", "0"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "10", "--a0", "x"],
        ["cascade", "butterworth", "2", "900", "1100", "1"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "10", "5"],
        ["cascade"],
        ["cascade", "sinc", "2", "900", "900", "1", "10"],
        ["cascade", "s" * 300, "2", "900", "1100", "1", "10"],
    ]
    return lines


def noise_lines():
    lines = []
    for parts in BUILT_FILTERS:
        lines.append(["noise"] + parts)
        lines.append(["noise"] + parts + ["--json"])
        lines.append(["noise"] + parts + ["--csv", "--points", "7"])
    for parts in BUILT_FILTERS[:4]:
        lines.append(["noise"] + parts + ["--csv"])
    for stages in CASCADE_GROUPS:
        lines.append(["noise"] + stages)
        lines.append(["noise"] + stages + ["--json", "--gbw", "1e8", "--in", "10"])
        lines.append(["noise"] + stages + ["--csv", "--points", "9", "--from", "100", "--to", "1e4"])
    options = [
        ["--en", "5"], ["--en", "4.5", "--in", "0.25", "--temp", "85", "--full-scale", "2.5", "--from", "500",
                        "--to", "2e3", "--gbw", "1e7", "--a0", "1e5"],
        ["--en", "0", "--in", "0", "--temp", "-200"], ["--gbw", "100e3", "--to", "5000"],
        ["--gbw", "1e8", "--in", "10"],
        ["--temp", "0"], ["--temp", "-273.14"], ["--temp", "1e300"], ["--full-scale", "10"],
        ["--full-scale", "1e308"], ["--full-scale", "1e-300"], ["--from", "1e-300", "--to", "1e300"],
        ["--en", "1e-300", "--in", "1e-300"], ["--en", "1e300", "--in", "1e300"], ["--gbw", "1e-300"],
        ["--gbw", "1e300", "--a0", "1e300"], ["--en", "30"], ["--in", "0"], ["--temp", "327"], ["--from", "900"],
        ["--to", "1100"], ["--csv", "--from", "1", "--to", "1e7", "--points", "15"],
        ["--csv", "--points", "2"], ["--csv", "--points", "2500"], ["--json", "--en", "5", "--temp", "-0"],
        ["--json", "--from", "100", "--to", "1e4"],
    ]
    for option in options:
        lines.append(["noise"] + NOISE_STAGE + option)
    for parts in EXTREME_FILTERS:
        lines.append(["noise"] + parts + ["--json"])
    lines += [
        ["noise", "39.79", "1.658", "159.2", "10", "--en", "5"],
        ["noise"] + ["1"] * 96 + ["--json"],
        ["noise"] + ["1"] * 20,
        ["noise", "--csv", "--points", "4"] + NOISE_STAGE,
    ]
    for parts in BAD_FILTERS:
        lines.append(["noise"] + parts)
    lines.append(["noise", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "-1"])
    errors = [
        ["--en", "nan"], ["--en", "inf"], ["--en", "-1"], ["--in", "1,5"], ["--temp", "-300"], ["--temp", "-273.15"],
        ["--temp", "nan"], ["--full-scale", "0"], ["--full-scale", "inf"], ["--gbw", "0"], ["--a0", "0"],
        ["--from", "0"], ["--from", "2000", "--to", "100"], ["--from", "1000", "--to", "1e3"], ["--from", "1e5"],
        ["--csv", "--from", "2000", "--to", "100"], ["--csv", "--points", "1"], ["--csv", "--points", "0"],
        ["--points", "5"], ["--json", "--csv"], ["--csv", "--from", "1000", "--to", "1000.0000000000002"],
        ["--order", "best"], ["--en", "1e400"], ["--in", "1e400"], ["--temp", "1e400"], ["--en"], ["--csv", "--csv"],
        ["--noise"], ["--temp", "abc"],
    ]
    for option in errors:
        lines.append(["noise"] + NOISE_STAGE + option)
    lines += [["noise"], ["noise", "1", "1", "1", "1", "1"], ["noise", "0", "1", "1", "1", "--en", "x"],
              ["noise", "1e400", "1.658", "159.2", "10"], ["noise", "1e-300", "1e-300", "1e-300", "1e-300"]]
    return lines


def other_lines():
    return [[], ["--help"], ["-h"], ["--help", "frequency"], ["frequency", "--help"], ["help"], ["--version"],
            ["voltage", "1", "2"], ["Frequency", "1", "2", "3", "10"], ["p" * 300], [""], ["--batch"],
            ["check", "--help"]]


TONE_DESIGN = ["E24", "990", "1010", "1", "10", "50"]  # 1 kHz, Q = 50


def supply_lines():
    """The op-amp by name, the supply and the fit (after the rest, so that the
    English selection of the older lines stays as it was)."""
    stage = ["15", "15", "30", "10"]
    return [
        ["check"] + BUILT + ["--opamp", "TL072"],
        ["check"] + BUILT + ["--opamp", "lm358", "--json"],
        ["check"] + BUILT + ["--opamp", "OP07D", "--gbw", "600e3"],
        ["check"] + stage + ["--opamp", "TL072", "--supply", "+-15"],
        ["check"] + stage + ["--opamp", "TL072", "--supply", "5", "--json"],
        ["check"] + stage + ["--opamp", "MCP6002", "--supply", "5", "--vref", "1.5", "--full-scale", "2"],
        ["check"] + stage + ["--supply", "12", "--fit", "--snr", "100"],
        ["parts"] + TONE_DESIGN + ["--fit"],
        ["parts"] + TONE_DESIGN + ["--fit", "--supply", "+-15", "--json"],
        ["parts"] + TONE_DESIGN + ["--opamp", "OPA2134"],
        ["cascade", "butterworth", "2", "300", "3400", "0.25", "10", "--opamp", "MCP6002", "--supply", "5", "--fit"],
        ["cascade", "butterworth", "2", "300", "3400", "0.25", "10", "--opamp", "MCP6002", "--supply", "5",
         "--full-scale", "0.3", "--json"],
        ["noise"] + NOISE_STAGE + ["--opamp", "NE5532"],
        ["response"] + stage + ["--opamp", "LM358", "--points", "5"],
        ["step"] + stage + ["--opamp", "MCP6002", "--points", "5"],
        ["netlist"] + stage + ["--opamp", "MCP6002", "--supply", "5"],
        ["netlist"] + stage + ["--supply", "+-12", "--noise"],
        ["netlist"] + stage + ["--opamp", "TL072", "--supply", "9", "--vref", "4", "--tran"],
        ["check"] + stage + ["--opamp", "TL07"],
        ["check"] + stage + ["--opamp", "XR4558Q"],
        ["check"] + stage + ["--supply", "five"],
        ["check"] + stage + ["--vref", "2"],
        ["check"] + stage + ["--supply", "+-15", "--vref", "2"],
        ["check"] + stage + ["--supply", "5", "--vref", "5"],
        ["check"] + stage + ["--snr", "80"],
        ["response"] + stage + ["--fit"],
    ]


# Language choice: the first variable naming a language the program has.
LANGUAGE_ENVIRONMENTS = [
    ["LANGUAGE=en"], ["LANGUAGE=hu"], ["LANGUAGE=de:hu"], ["LANGUAGE=de"], ["LANGUAGE=en_GB"],
    ["LANG=C"], ["LANG=C.UTF-8"], ["LANG=POSIX"], ["LANG=hu_HU.UTF-8"], ["LANG=en_GB.UTF-8"], ["LANG=de_DE.UTF-8"],
    ["LANG=hu_HU.UTF-8", "LC_ALL=en_US.UTF-8"], ["LANG=hu_HU.UTF-8", "LC_MESSAGES=en_US.UTF-8"],
    ["LANGUAGE=hu", "LANG=en_US.UTF-8"], ["LANGUAGE=en", "LC_ALL=C"],
]
LANGUAGE_PROBES = [
    ["frequency"] + PAGE_DEFAULT,
    ["cascade", "chebyshev:0.5", "3", "9000", "11000", "1", "10"],
    ["noise"] + NOISE_STAGE,
]


def reads_like_a_script(args):
    """JSON, CSV or a netlist: the same in every language."""
    return bool({"--json", "--csv", "--batch"} & set(args)) or (args[:1] in (["response"], ["step"], ["netlist"]))


def topology_lines():
    # The cascade's topologies and the section words, after every older line.
    wide = ["300", "3400", "1", "4.7"]
    lines = [
        ["cascade", "butterworth", "2"] + wide,
        ["cascade", "butterworth", "2"] + wide + ["--json"],
        ["cascade", "bessel", "3", "20", "20000", "10", "10", "--json"],
        ["cascade", "chebyshev:0.5", "3", "900", "1100", "1", "10", "--topology", "hp-lp"],
        ["cascade", "chebyshev:0.5", "3", "900", "1100", "1", "10", "--topology", "hp-lp", "--json"],
        ["cascade", "butterworth", "2"] + wide + ["--topology", "staggered"],
        ["cascade", "butterworth", "2"] + wide + ["--cseries", "E24", "--json"],
        ["cascade", "butterworth", "2"] + wide + ["--cseries", "E12", "--order", "best"],
        ["cascade", "butterworth", "2", "900", "1100", "1", "10", "--topology", "hp-lp"],
        ["cascade", "butterworth", "2", "1000", "1900", "1e4", "10", "--topology", "staggered"],
        ["cascade", "butterworth", "2", "1000", "1900", "1e4", "10"],
        ["cascade", "butterworth", "2"] + wide + ["--compensate"],
        ["cascade", "butterworth", "2"] + wide + ["--topology", "ladder"],
        ["cascade", "butterworth", "2"] + wide + ["--cseries", "E48"],
        ["cascade", "butterworth", "5", "300", "3400", "4", "10", "--topology", "hp-lp", "--order", "best"],
        ["cascade", "bessel", "5", "100", "20000", "2", "10", "--order", "best", "--json"],
    ]
    words = ["hp:47,240,4.7,4.7,4.7", "lp:8.2,8.2,11,2.2,10", "lp1:10,20,10", "hp1:10,20,100"]
    for word in words:
        lines.append(["check", word])
        lines.append(["check", word, "--json"])
    lines += [
        ["response", words[0], words[1], "--points", "5"],
        ["response", "10", "20", "30", "10", words[2], "--points", "5"],
        ["netlist", words[0], words[1]],
        ["netlist", words[3], "10", "20", "30", "10", words[2], "--tran"],
        ["step", words[0], words[1], "--points", "5"],
        ["noise", words[0], words[1]],
        ["noise", words[2], "--json"],
    ]
    errors = ["lp:1,2", "lp:1,2,x,4,5", "lp:1,2,0,4,5", "lp:1,2,-3,4,5", "bp:1,2,3", "hp1:1,2,3,4", "lp1:", "hp:1,2,3,4,1e400"]
    for word in errors:
        lines.append(["check", word])
    lines += [["response", "1", "2", "3", words[1]], ["check", words[0], words[1]], ["netlist", "1", "2", "3", "4", "5"]]
    # A low- or high-pass alone: the default span and band from its corner.
    lines += [["step", words[1], "--points", "5"], ["step", words[0], "--points", "5", "--gbw", "3e6"],
              ["step", words[2], "--burst", "--points", "5"], ["netlist", words[3], "--tran"],
              ["noise", words[1]], ["noise", words[3], "--json"]]
    return lines


def all_lines():
    """The corpus: (environment, arguments, standard input) in a fixed order."""
    hungarian = []
    for make in (frequency_lines, components_lines):
        hungarian += [([], args, None) for args in make()]
    hungarian += [([], [page] + args, text) for args, page, text in batch_lines()]
    for make in (parts_lines, check_lines, response_lines, netlist_lines, step_lines, cascade_lines,
                 noise_lines, other_lines, supply_lines):
        hungarian += [([], args, None) for args in make()]
    # Every fourth line again in English, its text translated (every
    # sixteenth of what scripts read, which stays the same, and of the costly
    # cascades).
    english = [(["LANGUAGE=en"], args, text) for i, (_, args, text) in enumerate(hungarian)
               if i % 16 == 0 or (i % 4 == 0 and not reads_like_a_script(args) and args[:1] != ["cascade"])]
    probes = [(env, args, None) for env in LANGUAGE_ENVIRONMENTS for args in LANGUAGE_PROBES]
    seen, lines = set(), []
    topology = [([], args, None) for args in topology_lines()]
    topology += [(["LANGUAGE=en"], args, None) for args in topology_lines()[:1] + [["check", "lp1:10,20,10"]]]
    for env, args, text in hungarian + english + probes + topology:
        line = corpus.Line(env=env, args=args, stdin=text)
        if line.key not in seen:
            seen.add(line.key)
            line.curve = writes_a_curve(args)
            lines.append(line)
    return lines


def main():
    lines = all_lines()
    text = ("# The zentavo-calc corpus: one command line per line, written by make_commands.py\n"
            "# (edit that, then run it); the syntax is in README.md.\n"
            + "".join(line.text + "\n" for line in lines))
    path = os.path.join(HERE, "commands.txt")
    if sys.argv[1:] == ["--check"]:
        with open(path, encoding="ascii") as f:
            current = f.read()
        if current != text:
            print("commands.txt is not what make_commands.py writes", file=sys.stderr)
            return 1
        return 0
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    counts = {}
    for line in lines:
        counts[line.group] = counts.get(line.group, 0) + 1
    english = sum(1 for line in lines if line.env)
    print(f"{len(lines)} lines ({english} with a language set):",
          ", ".join(f"{group} {n}" for group, n in counts.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
