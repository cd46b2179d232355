# Checks a Debian copyright file: machine-readable (DEP-5, parsed strictly),
# every file of the source under the GPL version 3 or later unless a
# paragraph says otherwise, and each licence named given in full or by path.
# usage: check_copyright.py <copyright file>
import sys

import debian.copyright as dep5

with open(sys.argv[1], encoding="utf-8") as file:
    copyright = dep5.Copyright(file, strict=True)

problems = []
if not copyright.header.known_format():
    problems.append(f"not the machine-readable format: {copyright.header.format}")
whole = copyright.find_files_paragraph("ui/main.cpp")
if whole is None or whole.license.synopsis != "GPL-3+":
    problems.append("the program's sources are not under GPL-3+")
described = {paragraph.license.synopsis for paragraph in copyright.all_license_paragraphs()}
for paragraph in copyright.all_files_paragraphs():
    if not paragraph.copyright:
        problems.append(f"no Copyright for {paragraph.files}")
    if not paragraph.license.text and paragraph.license.synopsis not in described:
        problems.append(f"licence {paragraph.license.synopsis} of {paragraph.files} is not given")
for problem in problems:
    print(f"copyright: {problem}", file=sys.stderr)
sys.exit(1 if problems else 0)
