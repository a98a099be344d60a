/* The layout of Dozwell.exe, linked without the C runtime.

   Every section takes whole 512-byte blocks of the file and a 4 KiB page of
   its own in memory, and the headers stop fitting one block at four
   sections. So there are as few sections as page protections need: code
   with its constants (read-only, executable), the imports with the
   program's variables (writable), the zeroed variables (writable, no file
   bytes), the resources, the relocations. Anything else (static
   constructors, thread-local storage, exception tables) would arrive as a
   section of its own, which the exe checks in tests/exe/ reject. */
SECTIONS
{
  . = SIZEOF_HEADERS;
  . = ALIGN(__section_alignment__);
  .text __image_base__ + __section_alignment__ :
  {
    *(.text) *(SORT(.text$*)) *(.text.*)
    *(.rdata) *(SORT(.rdata$*))
  }
  /* ld takes the import directory from the section of this name; it starts
     with the descriptors, and the loader walks them to the empty one. */
  .idata BLOCK(__section_alignment__) :
  {
    KEEP (SORT(*)(.idata$2))
    KEEP (SORT(*)(.idata$3))
    LONG (0); LONG (0); LONG (0); LONG (0); LONG (0);
    KEEP (SORT(*)(.idata$4))
    __IAT_start__ = .;
    KEEP (SORT(*)(.idata$5))
    __IAT_end__ = .;
    KEEP (SORT(*)(.idata$6))
    /* A DLL's name is in the closing member (NAMEt.o) of its import
       library. Every function's member adds 4 bytes here that only tie it
       to the library's head, and are never read: they are dropped below.
       An import library laid out otherwise loses its DLL names, which the
       import check catches. */
    KEEP (*.a:*t.o(.idata$7))
    *(.data) *(SORT(.data$*))
  }
  .bss BLOCK(__section_alignment__) :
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
