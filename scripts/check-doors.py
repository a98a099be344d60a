"""Each outside effect has one door: one folder whose code alone makes the
calls that cause it. Elsewhere in the same tree such a call is a breach,
whatever it is wrapped in; the declarations of the platform layer (folders
or files) are not calls and are not judged.

    python3 scripts/check-doors.py

Prints each door with the files that use it, then every breach, and exits 1
on any. Comments are left out of the search, so a comment may name a call.
"""
import os
import re
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))

# Each door: the tree it keeps, the folder that is the door, folders whose
# mentions are declarations, and the calls (patterns on code without its
# comments) that only the door may make.
DOORS = [
    {"effect": "the shell's tray",
     "tree": "src",
     "door": "src/tray",
     # Only the header that declares it: another file of the platform layer
     # could call it as well as any.
     "declarations": ["src/platform/NativeWin32.h"],
     # The name anywhere in code, not only before a bracket: its address
     # taken, or in a string to look it up at run time, reaches it as well.
     "calls": [r"\bShell_NotifyIcon\w*"]},
]
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)


def sources(tree):
    for folder, _, files in os.walk(os.path.join(ROOT, tree)):
        for file in sorted(files):
            if file.endswith((".h", ".cpp")):
                yield os.path.join(folder, file)


def inside(path, folder):
    return os.path.relpath(path, os.path.join(ROOT, folder)).split(os.sep)[0] != ".."


def main():
    breaches = []
    for door in DOORS:
        calls = [re.compile(pattern) for pattern in door["calls"]]
        users = []
        for path in sources(door["tree"]):
            if any(inside(path, folder) for folder in door["declarations"]):
                continue
            with open(path, encoding="utf-8") as source:
                code = COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), source.read())
            for number, line in enumerate(code.split("\n"), 1):
                for call in calls:
                    if not call.search(line):
                        continue
                    where = f"{os.path.relpath(path, ROOT)}:{number}"
                    if inside(path, door["door"]):
                        users.append(where)
                    else:
                        breaches.append(f"{where} reaches {door['effect']} past its door, {door['door']}/: "
                                        f"{line.strip()}")
        print(f"{door['effect']}: only {door['door']}/ ({len(users)} calls there)")
    for breach in breaches:
        print(f"check-doors: {breach}", file=sys.stderr)
    if breaches:
        sys.exit(1)
    print(f"check-doors: {len(DOORS)} door{'s' if len(DOORS) != 1 else ''}, each effect reached through its own alone")


main()
