"""The folders of the program, and of the checker, stand on floors, and their
includes run one way, down them. Each folder of src/ (and res/, for the
resource numbers) stands on one floor, and so does each folder of
tools/check/; a file includes only files of its own folder or of a folder on
a lower floor of its own tree, never one of another folder on its own floor,
and no cycle runs among its modules (a header and the source file of the
same name are one module). Nothing of src/ includes a file outside src/ and
res/ (the simulated desktop, the tests, the checker). The checker reaches
outside its tree only for the program's own headers that describe Dozwell
to it (its resource and message numbers, the run-time look-up), which stand
below its lowest floor.

    python3 scripts/check-floors.py

Prints each tree's floors with each folder's modules and their includes,
then every breach, and exits 1 on any. A file in a folder that no floor
names is a breach too: a new folder is placed here when it is added.
"""
import os
import re
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))

# Each tree, from the bottom floor up: each floor's folders, and what each
# is for; the folders its includes are looked up in, after the including
# file's own; and the folders outside it that it may include, which stand
# below its floors.
TREES = [
    {"name": "the program",
     "roots": ["src", "res"],
     "search": ["src", "."],
     "below": [],
     "floors": [
         {"src/platform": "Win32 and the run-time look-up of what an older Windows may lack",
          "res": "the resource numbers, shared with the resource script"},
         {"src/shared": "what the parts share: process-wide state, the settings record, the window's messages"},
         {"src/tray": "the tray icon: its record, its state and keeping it in the tray",
          "src/dialogs": "one-at-a-time dialogs, the About box, the no-screen-saver notice"},
         {"src/watch": "the corners: the tick, the Sleep Never hold, the screen saver's start",
          "src/settings": "the settings in the registry, and the Settings dialog"},
         {"src/app": "the main window, its menu and commands, the command line, the entry point"},
     ]},
    {"name": "the checker",
     "roots": ["tools/check"],
     "search": ["tools/check", "src", "."],
     "below": ["src/platform", "src/shared", "res"],
     "floors": [
         {"tools/check/verdicts": "what a check says: the verdict, the log's lines, the log held against a list",
          "tools/check/restore": "what the checker changed and how it goes back: the journal, its order, its plans"},
         {"tools/check/judges": "the verdicts, judged from what was measured against the checker's own controls",
          "tools/check/win32": "Win32 helpers that change nothing: the registry and live settings read, the sign-in"},
         {"tools/check/changes": "the door: every change to the machine, journaled first, and putting it back"},
         {"tools/check/desktop": "the Dozwell under check, the tray's icons, the screen saver, powercfg's answer"},
         {"tools/check/checks": "the checks, one part a file"},
         {"tools/check/run": "the command line, one checker at a time, the run's parts, the entry point"},
     ]},
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def relative(path):
    return os.path.relpath(path, ROOT)


def module_of(path):
    return os.path.splitext(relative(path))[0]


def folder_of(module):
    return os.path.dirname(module)


def inside(path, folder):
    return relative(path).split(os.sep)[:len(folder.split("/"))] == folder.split("/")


def resolve(including, name, search):
    """Where a quoted include is found: beside the file, then in the tree's
    own include folders, as the builds' include paths have it."""
    for folder in [os.path.dirname(including)] + [os.path.join(ROOT, f) for f in search]:
        path = os.path.realpath(os.path.join(folder, name))
        if os.path.isfile(path):
            return path
    return None


def check_tree(tree, breaches):
    floors = tree["floors"]

    def floor_of(module):
        for number, folders in enumerate(floors):
            if folder_of(module) in folders:
                return number
        return None

    edges = {}
    for root in tree["roots"]:
        for folder, _, files in os.walk(os.path.join(ROOT, root)):
            for file in sorted(files):
                if not file.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, file)
                module = module_of(path)
                edges.setdefault(module, set())
                with open(path, encoding="utf-8") as source:
                    names = INCLUDE.findall(source.read())
                for name in names:
                    target = resolve(path, name, tree["search"])
                    if target is None:
                        breaches.append(f"{module}: \"{name}\" is found nowhere")
                        continue
                    if any(inside(target, below) for below in tree["below"]):
                        continue
                    if not any(inside(target, root) for root in tree["roots"]):
                        breaches.append(f"{module} includes {relative(target)}, which is not {tree['name']}'s")
                    elif module_of(target) != module:
                        edges[module].add(module_of(target))
    for module in list(edges):
        for target in edges[module]:
            edges.setdefault(target, set())

    for module in sorted(edges):
        if floor_of(module) is None:
            breaches.append(f"{module} is in {folder_of(module)}/, which stands on no floor (scripts/check-floors.py)")
    for module in sorted(edges):
        for target in sorted(edges[module]):
            low, high = floor_of(target), floor_of(module)
            if low is None or high is None:
                continue
            if low > high:
                breaches.append(f"{module} (floor {high}) includes {target} (floor {low}), a floor above it")
            elif low == high and folder_of(target) != folder_of(module):
                breaches.append(f"{module} includes {target}, of another folder on its own floor ({high})")

    # A cycle among modules, found by a depth-first walk.
    state = {}

    def walk(module, trail):
        state[module] = "open"
        for target in sorted(edges[module]):
            if state.get(target) == "open":
                cycle = trail[trail.index(target):] + [target]
                breaches.append("a cycle: " + " -> ".join(cycle))
            elif target not in state:
                walk(target, trail + [target])
        state[module] = "done"

    for module in sorted(edges):
        if module not in state:
            walk(module, [module])

    print(f"{tree['name']}:")
    for number in reversed(range(len(floors))):
        print(f"floor {number}:")
        for folder, purpose in floors[number].items():
            print(f"  {folder}/: {purpose}")
            for module in sorted(m for m in edges if folder_of(m) == folder):
                print(f"    {module} -> {', '.join(sorted(edges[module])) or '(nothing)'}")
    if tree["below"]:
        print(f"below floor 0, {tree['name']} may include: {', '.join(f + '/' for f in tree['below'])}")
    unplaced = sorted(m for m in edges if floor_of(m) is None)
    if unplaced:
        print("on no floor:")
        for module in unplaced:
            print(f"    {module} -> {', '.join(sorted(edges[module])) or '(nothing)'}")
    return f"{len(edges)} modules in {sum(map(len, floors))} folders on {len(floors)} floors"


def main():
    breaches = []
    counts = [f"{tree['name']}: {check_tree(tree, breaches)}" for tree in TREES]
    for breach in breaches:
        print(f"check-floors: {breach}", file=sys.stderr)
    if breaches:
        sys.exit(1)
    print(f"check-floors: {'; '.join(counts)}; every include in its own folder or a floor below, no cycle")


main()
