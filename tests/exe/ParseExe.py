# Reads an exe with pefile, a parser that owes nothing to the build, and
# fails on anything it warns about, on a wrong checksum, and on a DOS header
# that describes more than the header itself.
#   python3 ParseExe.py Dozwell.exe
import sys

import pefile

path = sys.argv[1]
pe = pefile.PE(path)
problems = list(pe.get_warnings())
dos = pe.DOS_HEADER
# The DOS image's length, from the pages it counts and the bytes used in the last.
dos_length = (dos.e_cp - 1) * 512 + (dos.e_cblp or 512)
if dos_length != dos.e_lfanew or dos.e_cparhdr * 16 != dos.e_lfanew:
    problems.append(f"the DOS header describes {dos_length} bytes with a {dos.e_cparhdr * 16}-byte header, "
                    f"but the PE header starts at {dos.e_lfanew}")
if not pe.verify_checksum():
    problems.append(f"checksum 0x{pe.OPTIONAL_HEADER.CheckSum:08x}, but the file's is 0x{pe.generate_checksum():08x}")
for problem in problems:
    print(f"{path}: {problem}")
if problems:
    sys.exit(1)
print(f"pefile {pefile.__version__}: no warnings, checksum 0x{pe.OPTIONAL_HEADER.CheckSum:08x} right, "
      f"DOS image {dos_length} bytes")
