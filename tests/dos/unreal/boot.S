// The boot sector of the emulator tests: loads the sectors after it to
// 0:7E00h, where the linker placed the test, and jumps to the test's
// `test`. The test reports through `print` (a zero-ended string at DS:SI
// to port E9h, where Bochs copies it to its standard output) and ends with
// `shutdown`, which writes "Shutdown" to port 8900h and so stops Bochs.

        .code16
        .set    REST_SECTORS, 8         // as boot.ld lays out the image

        .section .text.boot, "ax", @progbits
        .globl  _start, print, shutdown
_start:
        ljmpw   $0, $.Lstart            // CS = 0 whatever the BIOS left
.Lstart:
        cli
        xorw    %ax, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss
        movw    $0x7C00, %sp
        sti
        movw    $0x0200 + REST_SECTORS, %ax  // read, DL = the boot drive
        movw    $0x0002, %cx            // cylinder 0, sector 2
        xorb    %dh, %dh                // head 0
        movw    $0x7E00, %bx
        int     $0x13
        jc      .Lload_failed
        ljmpw   $0, $test
.Lload_failed:
        movw    $msg_load_failed, %si
        callw   print
        jmp     shutdown

shutdown:
        movw    $0x8900, %dx
        movw    $msg_shutdown, %si
.Lshutdown_next:
        lodsb
        testb   %al, %al
        jz      .Lhalt
        outb    %al, %dx
        jmp     .Lshutdown_next
.Lhalt:
        cli
        hlt
        jmp     .Lhalt

// Writes the zero-ended string at DS:SI to port E9h.
print:
        pushw   %ax
.Lprint_next:
        lodsb
        testb   %al, %al
        jz      .Lprint_done
        outb    %al, $0xE9
        jmp     .Lprint_next
.Lprint_done:
        popw    %ax
        retw

msg_load_failed: .asciz "cannot load the test\n"
msg_shutdown:   .asciz "Shutdown"

