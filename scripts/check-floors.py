"""The program's folders stand on floors, and its includes run one way, down
them. Each folder of src/ (and res/, for the resource numbers) stands on one
floor; a file includes only files of its own folder or of a folder on a lower
floor, never one of another folder on its own floor, and no cycle runs among
its modules (a header and the source file of the same name are one module).
Nothing of src/ includes a file outside src/ and res/ (the simulated desktop,
the tests).

    python3 scripts/check-floors.py

Prints the floors with each folder's modules and their includes, then every
breach, and exits 1 on any. A file in a folder that no floor names is a
breach too: a new folder is placed here when it is added.
"""
import os
import re
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))

# From the bottom up: each floor's folders, and what each is for.
FLOORS = [
    {"src/platform": "Win32 and the run-time look-up of what an older Windows may lack",
     "res": "the resource numbers, shared with the resource script"},
    {"src/shared": "what the parts share: process-wide state, the settings record, the window's messages"},
    {"src/tray": "the tray icon: its record, its state and keeping it in the tray",
     "src/dialogs": "one-at-a-time dialogs, the About box, the no-screen-saver notice"},
    {"src/watch": "the corners: the tick, the Sleep Never hold, the screen saver's start",
     "src/settings": "the settings in the registry, and the Settings dialog"},
    {"src/app": "the main window, its menu and commands, the command line, the entry point"},
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def module_of(path):
    return os.path.splitext(os.path.relpath(path, ROOT))[0]


def folder_of(module):
    return os.path.dirname(module)


def floor_of(module):
    for number, folders in enumerate(FLOORS):
        if folder_of(module) in folders:
            return number
    return None


def resolve(including, name):
    """Where a quoted include is found: beside the file, then from src/ and
    from the top, as the builds' include paths have it."""
    for folder in (os.path.dirname(including), os.path.join(ROOT, "src"), ROOT):
        path = os.path.realpath(os.path.join(folder, name))
        if os.path.isfile(path):
            return path
    return None


def main():
    breaches = []
    edges = {}
    for folder, _, files in os.walk(os.path.join(ROOT, "src")):
        for file in sorted(files):
            if not file.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, file)
            module = module_of(path)
            edges.setdefault(module, set())
            with open(path, encoding="utf-8") as source:
                names = INCLUDE.findall(source.read())
            for name in names:
                target = resolve(path, name)
                if target is None:
                    breaches.append(f"{module}: \"{name}\" is found nowhere")
                    continue
                outside = os.path.relpath(target, ROOT).split(os.sep)[0] not in ("src", "res")
                if outside:
                    breaches.append(f"{module} includes {os.path.relpath(target, ROOT)}, which is not the program's")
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

    for number in reversed(range(len(FLOORS))):
        print(f"floor {number}:")
        for folder, purpose in FLOORS[number].items():
            print(f"  {folder}/: {purpose}")
            for module in sorted(m for m in edges if folder_of(m) == folder):
                print(f"    {module} -> {', '.join(sorted(edges[module])) or '(nothing)'}")
    unplaced = sorted(m for m in edges if floor_of(m) is None)
    if unplaced:
        print("on no floor:")
        for module in unplaced:
            print(f"    {module} -> {', '.join(sorted(edges[module])) or '(nothing)'}")
    for breach in breaches:
        print(f"check-floors: {breach}", file=sys.stderr)
    if breaches:
        sys.exit(1)
    print(f"check-floors: {len(edges)} modules in {sum(map(len, FLOORS))} folders on {len(FLOORS)} floors; "
          "every include in its own folder or a floor below, no cycle")


main()
