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
    {"effect": "every change the checker makes to the machine",
     "tree": "tools/check",
     "door": "tools/check/changes",
     "declarations": [],
     # The registry's writes, a screen-saver parameter set (an SPI_SET...
     # action: the SPI_GET... reads are anyone's), the cursor moved, by
     # position or by input, and a process started; by name anywhere in
     # code, as the tray's.
     "calls": [r"\bRegSetValue\w*",
               r"\bRegDelete\w*",
               r"\bRegCreateKey\w*",
               r"\bSystemParametersInfo\w*\s*\(\s*SPI_SET",
               r"\bSetCursorPos\b",
               r"\bSendInput\b",
               r"\bCreateProcess\w*"]},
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
            # Over the whole text, so that a call whose arguments start on
            # the next line is found too.
            for call in calls:
                for found in call.finditer(code):
                    number = code.count("\n", 0, found.start()) + 1
                    where = f"{os.path.relpath(path, ROOT)}:{number}"
                    if inside(path, door["door"]):
                        users.append(where)
                    else:
                        line = code.split("\n")[number - 1].strip()
                        breaches.append(((where.split(":")[0], number),
                                         f"{where} reaches {door['effect']} past its door, {door['door']}/: {line}"))
        print(f"{door['effect']}: only {door['door']}/ ({len(users)} call{'s' if len(users) != 1 else ''} there)")
    for _, breach in sorted(breaches):
        print(f"check-doors: {breach}", file=sys.stderr)
    if breaches:
        sys.exit(1)
    print(f"check-doors: {len(DOORS)} door{'s' if len(DOORS) != 1 else ''}, each effect reached through its own alone")


main()
