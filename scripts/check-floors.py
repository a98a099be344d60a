"""The program's includes run one way. Each module of src/ (a header and the
source file of the same name are one module) stands on a floor, and includes
only modules of its own floor or below, with no cycle among them; nothing of
src/ includes a file outside src/ and res/ (the simulated desktop, the tests).

    python3 scripts/check-floors.py

Prints the floors with each module's includes, then every breach, and exits
1 on any. A file that no floor names is a breach too: a new file is placed
here when it is added.
"""
import fnmatch
import os
import re
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))

# From the bottom up; a module is named by its path without the extension.
FLOORS = [
    ("platform", ["src/platform/Win32", "src/platform/NativeWin32", "src/platform/RunTimeFunction",
                  "src/platform/Memory", "res/ResourceIds"]),
    ("the tray and the shared state", ["src/shell/AppState", "src/shell/WindowMessages", "src/shell/Tray",
                                       "src/shell/DialogOnce", "src/platform/RecordSizes"]),
    ("the watcher, the settings, the dialogs and the command line",
     ["src/watch/*", "src/settings/*", "src/shell/AboutDialog", "src/shell/SaverNotice", "src/shell/CommandLine"]),
    ("the main window, its menu and the entry", ["src/shell/MainWindow", "src/shell/TrayMenu", "src/platform/Entry"]),
]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def module_of(path):
    return os.path.splitext(os.path.relpath(path, ROOT))[0]


def floor_of(module):
    for number, (_, patterns) in enumerate(FLOORS):
        if any(fnmatch.fnmatchcase(module, pattern) for pattern in patterns):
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
            breaches.append(f"{module} stands on no floor (scripts/check-floors.py places each module)")
    for module in sorted(edges):
        for target in sorted(edges[module]):
            low, high = floor_of(target), floor_of(module)
            if low is not None and high is not None and low > high:
                breaches.append(f"{module} (floor {high}) includes {target} (floor {low}), a floor above it")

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

    for number, (name, _) in enumerate(FLOORS):
        print(f"floor {number}, {name}:")
        for module in sorted(m for m in edges if floor_of(m) == number):
            print(f"  {module} -> {', '.join(sorted(edges[module])) or '(nothing)'}")
    for breach in breaches:
        print(f"check-floors: {breach}", file=sys.stderr)
    if breaches:
        sys.exit(1)
    print(f"check-floors: {len(edges)} modules, every include on its own floor or below, no cycle")


main()
