/* A .COM image: code, constants and data from offset 100h of the program's
   one segment, in the order the start-up code expects; the zeroed data
   (BSS) follows the image and is cleared by the start-up code. */
ENTRY(_start)

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.text.start))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    /* Nothing runs static constructors here: the program must need none. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    ASSERT(SIZEOF(.init_array) == 0, "static constructors are not supported")
    __image_end = .;
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(4);
        __bss_end = .;
    }
    ASSERT(__bss_end <= 0xF000, "code and data leave too little of the 64 KB segment")
    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}
