"""The program's source files that scripts/analyse.sh analyses, from the two
builds' compile commands, and the Windows build's commands in a form clang
reads.

    python3 scripts/analysed-files.py NATIVE_BUILD WINDOWS_BUILD OUT

Every file under src/ that either build compiles is analysed once: with the native build's
commands where that build compiles it, else with the Windows build's.
Writes OUT/native-files and OUT/windows-files, one path a line, and
OUT/windows/compile_commands.json with the Windows-only files' commands.
"""
import functools
import json
import os
import shlex
import subprocess
import sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
SOURCES = os.path.join(ROOT, "src") + os.sep
# GCC options that clang does not know, and that change no meaning of the code.
GCC_ONLY = ("-mpreferred-stack-boundary=", "-fno-tree-loop-distribute-patterns")


def program_entries(build):
    with open(os.path.join(build, "compile_commands.json")) as db:
        entries = json.load(db)
    found = {}
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if path.startswith(SOURCES):
            # Dozwell.exe's own command before the comparison exe's.
            if path not in found or "/Dozwell.dir/" in entry.get("output", ""):
                found[path] = entry
    return found


def arguments(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def for_clang(entry):
    """The command with its response files read in, the GCC-only options
    out, and what clang 14 does not find by itself for a MinGW-w64 target:
    the target, and libstdc++'s headers (Debian names GCC's folder 12-win32)."""
    compiler = arguments(entry)[0]
    args = [compiler, "--target=" + target(compiler)]
    for arg in arguments(entry)[1:]:
        if arg.startswith("@"):
            with open(os.path.join(entry["directory"], arg[1:])) as response:
                args += shlex.split(response.read())
        elif not arg.startswith(GCC_ONLY):
            args.append(arg)
    for folder in cxx_header_folders(compiler):
        args += ["-isystem", folder]
    return {"directory": entry["directory"], "file": entry["file"], "arguments": args}


@functools.lru_cache
def cxx_header_folders(compiler):
    listing = run(compiler, "-E", "-x", "c++", "-", "-v", stdin="")
    lines = listing.splitlines()
    start = lines.index("#include <...> search starts here:") + 1
    end = lines.index("End of search list.")
    return [line.strip() for line in lines[start:end] if "/c++" in line]


@functools.lru_cache
def target(compiler):
    return run(compiler, "-dumpmachine").strip()


def run(*command, stdin=None):
    done = subprocess.run(command, input=stdin, capture_output=True, text=True, check=True)
    return done.stdout + done.stderr


def main():
    native_build, windows_build, out = sys.argv[1:4]
    native = program_entries(native_build)
    windows_only = {path: entry for path, entry in program_entries(windows_build).items() if path not in native}
    os.makedirs(os.path.join(out, "windows"), exist_ok=True)
    for name, files in (("native-files", native), ("windows-files", windows_only)):
        with open(os.path.join(out, name), "w") as listing:
            listing.writelines(os.path.relpath(path, ROOT) + "\n" for path in sorted(files))
    with open(os.path.join(out, "windows", "compile_commands.json"), "w") as db:
        json.dump([for_clang(entry) for entry in windows_only.values()], db, indent=1)


main()
