// The real-mode test of dos_enter_unreal (platform/dos/unreal.S, linked in
// as it is into the program) on a CPU that enforces real-mode segment
// limits, run by boot.S. It sets every register to a known value, calls
// the routine, and reports on port E9h:
//   "boot"                 the test started
//   "kept"                 every register but AX, the upper half of EAX
//                          and FLAGS (interrupts on) came back as they were
//   "al=N"                 the routine's result
//   "above 64K: ok"        a dword written through DS at linear 110000h,
//                          with EBX = 110000h, reads back through ES, FS
//                          and GS at the same linear address (so their
//                          limits are raised and their bases unchanged),
//                          and the dword at 10000h (the address 110000h
//                          would wrap to without A20) is untouched
//   "fault NN"             an exception (06h, 0Ch or 0Dh) instead

        .code16
        .set    REST_BYTES, 8 * 512     // as boot.ld lays out the image
        .section .text.test, "ax", @progbits
        .globl  test
test:
        cli
        xorw    %ax, %ax
        movw    $fault_ud, 0x06 * 4
        movw    %ax, 0x06 * 4 + 2
        movw    $fault_ss, 0x0C * 4
        movw    %ax, 0x0C * 4 + 2
        movw    $fault_gp, 0x0D * 4
        movw    %ax, 0x0D * 4 + 2
        sti
        movw    $msg_boot, %si
        callw   print

        // A20 on through the system control port.
        inb     $0x92, %al
        orb     $2, %al
        andb    $0xFE, %al
        outb    %al, $0x92

        // A copy of the test at 1000:7E00h, to call the routine from there:
        // in the program CS is not 0, and the routine must find its GDT
        // through CS.
        movw    $0x1000, %ax
        movw    %ax, %es
        movw    $0x7E00, %si
        movw    %si, %di
        movw    $REST_BYTES, %cx
        cld
        rep movsb
        movw    $0x2000, %ax
        movw    %ax, %fs
        movw    $0x3000, %ax
        movw    %ax, %gs
        movl    $0x0BADF00D, %es:0      // linear 10000h
        movl    $0xA1B2C3D4, %eax
        movl    $0x11111111, %ebx
        movl    $0x22222222, %ecx
        movl    $0x33333333, %edx
        movl    $0x44444444, %esi
        movl    $0x55555555, %edi
        movl    $0x66666666, %ebp
        pushfw                          // the flags it must give back
        popw    flags_before
        lcallw  $0x1000, $far_call
        movb    %al, result
        pushfw
        popw    %ax
        movw    %ax, flags_after
        shrl    $16, %eax
        cmpw    $0xA1B2, %ax
        jne     .Lchanged
        cmpl    $0x11111111, %ebx
        jne     .Lchanged
        cmpl    $0x22222222, %ecx
        jne     .Lchanged
        cmpl    $0x33333333, %edx
        jne     .Lchanged
        cmpl    $0x44444444, %esi
        jne     .Lchanged
        cmpl    $0x55555555, %edi
        jne     .Lchanged
        cmpl    $0x66666666, %ebp
        jne     .Lchanged
        cmpl    $0x7C00, %esp
        jne     .Lchanged
        movw    %ds, %ax
        cmpw    $0, %ax
        jne     .Lchanged
        movw    %ss, %ax
        cmpw    $0, %ax
        jne     .Lchanged
        movw    %es, %ax
        cmpw    $0x1000, %ax
        jne     .Lchanged
        movw    %fs, %ax
        cmpw    $0x2000, %ax
        jne     .Lchanged
        movw    %gs, %ax
        cmpw    $0x3000, %ax
        jne     .Lchanged
        testw   $0x0200, flags_after    // interrupts were on, and still are
        jz      .Lchanged
        movw    flags_after, %ax
        cmpw    flags_before, %ax
        jne     .Lchanged
        movw    $msg_kept, %si
        jmp     .Lreport
.Lchanged:
        movw    $msg_changed, %si
.Lreport:
        callw   print
        movw    $msg_al, %si
        callw   print
        movb    result, %al
        addb    $'0', %al
        outb    %al, $0xE9
        movb    $'\n', %al
        outb    %al, $0xE9

        // The memory test, through all four data segments.
        movw    $msg_above, %si
        callw   print
        movl    $0x110000, %ebx
        movl    $0x12345678, (%ebx)     // DS = 0
        movl    $0x100000, %ecx
        cmpl    $0x12345678, %es:(%ecx) // ES = 1000h
        jne     .Lbad
        movl    $0xF0000, %ecx
        cmpl    $0x12345678, %fs:(%ecx) // FS = 2000h
        jne     .Lbad
        movl    $0xE0000, %ecx
        cmpl    $0x12345678, %gs:(%ecx) // GS = 3000h
        jne     .Lbad
        cmpl    $0x0BADF00D, %es:0
        jne     .Lbad
        movw    $msg_ok, %si
        jmp     .Lend
.Lbad:
        movw    $msg_bad, %si
.Lend:
        callw   print
        jmp     shutdown

// Reached with CS = 1000h: the routine as the program calls it, near.
far_call:
        callw   dos_enter_unreal
        lretw

fault_ud:
        movw    $msg_fault_ud, %si
        jmp     .Lfault
fault_ss:
        movw    $msg_fault_ss, %si
        jmp     .Lfault
fault_gp:
        movw    $msg_fault_gp, %si
.Lfault:
        xorw    %ax, %ax
        movw    %ax, %ds
        callw   print
        jmp     shutdown

msg_boot:       .asciz "boot\n"
msg_kept:       .asciz "kept\n"
msg_changed:    .asciz "registers changed\n"
msg_al:         .asciz "al="
msg_above:      .asciz "above 64K: "
msg_ok:         .asciz "ok\n"
msg_bad:        .asciz "wrong data\n"
msg_fault_ud:   .asciz "fault 06\n"
msg_fault_ss:   .asciz "fault 0C\n"
msg_fault_gp:   .asciz "fault 0D\n"

        .section .bss.boot, "aw", @nobits
result:         .byte 0
        .p2align 1
flags_before:   .word 0
flags_after:    .word 0
