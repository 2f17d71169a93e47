/* A 1.44 MB floppy image: the first sector loads the next few to 0:7E00h
   and jumps to the test there. Link with --oformat binary. Code that
   outgrows its room fails to link here (the location counter cannot move
   backwards). */
ENTRY(_start)
SECTIONS
{
  . = 0x7C00;
  .boot : {
    *(.text.boot)
    . = 0x7C00 + 510;
    SHORT(0xAA55)
  }
  .rest : {
    *(.text.*)
    *(.rodata*)
    *(.data*)
    *(.bss*)
    . = 0x7E00 + 8 * 512;               /* REST_SECTORS in boot.S */
    . = 0x7C00 + 1474560 - 1;
    BYTE(0)
  }
  /DISCARD/ : { *(.note*) *(.comment*) }
}
