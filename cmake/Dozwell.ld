/* The layout of Dozwell.exe, linked without the C runtime.

   Every section takes whole 512-byte blocks of the file and a 4 KiB page of
   its own in memory, and the headers stop fitting one block at four
   sections. So there are as few sections as page protections need: code
   with its constants (read-only, executable), the imports with the
   program's variables (writable), the zeroed variables (writable, no file
   bytes), the resources, the relocations. Anything else (static
   constructors, thread-local storage, exception tables) would arrive as a
   section of its own, which the exe checks in tests/exe/ reject.

   ld gives a section whose name it knows (.idata, .bss, .data, ...) the
   rights it deems right for that name, and these differ between versions:
   .idata is writable in ld 2.40 and read-only in 2.44. The two writable
   sections therefore have names ld knows nothing of, and take their rights
   from what they hold: anything writable makes the section writable. The
   cost is cosmetic: the header's SizeOfUninitializedData, which ld counts
   from .bss alone and no loader reads, is 0. tests/exe/SectionRights.py
   holds every section's rights to what the map put in it. */
SECTIONS
{
  . = SIZEOF_HEADERS;
  . = ALIGN(__section_alignment__);
  .text __image_base__ + __section_alignment__ :
  {
    *(.text) *(SORT(.text$*)) *(.text.*)
    *(.rdata) *(SORT(.rdata$*))
  }
  /* ld finds the import directory from a section named .idata, or else
     from symbols of these names, which it takes for addresses relative to
     the image base: the descriptors up to the empty one (.idata$2 to
     .idata$4), and the address table (.idata$5 to .idata$6). */
  .rwdata BLOCK(__section_alignment__) :
  {
    ".idata$2" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$2))
    KEEP (SORT(*)(.idata$3))
    LONG (0); LONG (0); LONG (0); LONG (0); LONG (0);
    ".idata$4" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$4))
    ".idata$5" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$5))
    ".idata$6" = ABSOLUTE(. - __image_base__);
    KEEP (SORT(*)(.idata$6))
    /* A DLL's name is in the closing member (NAMEt.o) of its import
       library. Every function's member adds 4 bytes here that only tie it
       to the library's head, and are never read: they are dropped below.
       An import library laid out otherwise loses its DLL names, which the
       import check catches. */
    KEEP (*.a:*t.o(.idata$7))
    *(.data) *(SORT(.data$*))
  }
  .rwzero BLOCK(__section_alignment__) :
  {
    *(.bss) *(SORT(.bss$*)) *(COMMON)
  }
  .rsrc BLOCK(__section_alignment__) :
  {
    KEEP (*(.rsrc)) KEEP (*(SORT(.rsrc$*)))
  }
  .reloc BLOCK(__section_alignment__) :
  {
    *(.reloc)
  }
  /DISCARD/ :
  {
    *(.idata$7)
  }
}
