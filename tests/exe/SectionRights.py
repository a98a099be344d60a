# The rights of Dozwell.exe's sections against what the linker put in them:
# every variable the program writes (an input section .data, .bss or COMMON)
# must lie in a writable section, and no code in one. The linker's map says
# where each input section went; the symbols of the unstripped copy that the
# build keeps name what lies there; the exe's own section table gives the
# rights, as the loader will map them.
#   python3 SectionRights.py Dozwell.exe Dozwell.map Dozwell.unstripped.exe
import re
import struct
import sys

import pefile

WRITE = 0x80000000
EXECUTE = 0x20000000

exe_path, map_path, unstripped_path = sys.argv[1:4]


def sections(pe):
    return [(s.Name.rstrip(b"\0").decode(), pe.OPTIONAL_HEADER.ImageBase + s.VirtualAddress,
             max(s.Misc_VirtualSize, s.SizeOfRawData), s.Characteristics) for s in pe.sections]


def symbols(pe, data):
    """(address, name) of each symbol in a section, from the COFF symbol table."""
    table = pe.FILE_HEADER.PointerToSymbolTable
    count = pe.FILE_HEADER.NumberOfSymbols
    strings = table + 18 * count
    found = []
    index = 0
    while index < count:
        raw, value, section, _, _, aux = struct.unpack_from("<8sIhHBB", data, table + 18 * index)
        if raw[:4] == b"\0\0\0\0":
            start = strings + struct.unpack_from("<I", raw, 4)[0]
            name = data[start:data.index(b"\0", start)].decode()
        else:
            name = raw.rstrip(b"\0").decode()
        if section > 0 and not name.startswith("."):
            found.append((pe.OPTIONAL_HEADER.ImageBase + pe.sections[section - 1].VirtualAddress + value, name))
        index += 1 + aux
    return found


def input_sections(text):
    """(name, address, size, object) of each input section in an ld map."""
    text = text[text.index("Linker script and memory map"):]
    # ld puts a long input section's address on the next line.
    text = re.sub(r"\n (\S+)\n +0x", r"\n \1 0x", text)
    return [(name, int(address, 16), int(size, 16), obj.strip())
            for name, address, size, obj in re.findall(r"\n (\S+) +0x([0-9a-f]+) +0x([0-9a-f]+) +([^\n]*)", text)
            if not name.startswith("*")]


def kind(name):
    base = re.split(r"[$.]", name[1:], maxsplit=1)[0] if name.startswith(".") else name
    if name == "COMMON" or base in ("data", "bss"):
        return "written"
    if base == "text":
        return "code"
    return None


def rights(flags):
    return "r" + "".join(letter for bit, letter in ((WRITE, "w"), (EXECUTE, "x")) if flags & bit)


exe = pefile.PE(exe_path)
unstripped_data = open(unstripped_path, "rb").read()
unstripped = pefile.PE(data=unstripped_data)
problems = []
table = sections(exe)
if table != sections(unstripped):
    problems.append(f"{unstripped_path} has other sections than {exe_path}: the symbols would name the wrong bytes")
names = symbols(unstripped, unstripped_data)
seen = {"written": 0, "code": 0}
for name, address, size, obj in input_sections(open(map_path).read()):
    what = kind(name)
    if what is None or size == 0:
        continue
    home = [s for s in table if s[1] <= address and address + size <= s[1] + s[2]]
    if not home:
        problems.append(f"{name} of {obj} ({size} bytes at 0x{address:x}) lies in no section of the exe")
        continue
    section, _, _, flags = home[0]
    seen[what] += 1
    wrong = (what == "written") != bool(flags & WRITE)
    if wrong:
        held = [symbol for at, symbol in sorted(names) if address <= at < address + size] or ["(no symbol)"]
        why = "which has no write right" if what == "written" else "which is writable"
        problems.append(f"{', '.join(held)}: {name} of {obj}, 0x{address:x}, lies in section {section} "
                        f"({rights(flags)}, 0x{flags:08x}), {why}")
# Without both kinds in the map the check would pass on anything.
for what, count in seen.items():
    if count == 0:
        problems.append(f"the map names no {what} input section: it cannot be read as this check expects")
for problem in problems:
    print(f"{exe_path}: {problem}")
if problems:
    sys.exit(1)
print(f"{seen['written']} written and {seen['code']} code input sections, each where its rights allow: "
      + ", ".join(f"{name} {rights(flags)}" for name, _, _, flags in table))
