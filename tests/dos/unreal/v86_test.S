// dos_enter_unreal under a virtual-8086 monitor, run by boot.S: the test
// switches to protected mode, with a GDT, an IDT and a task state segment
// of its own, and runs the routine in virtual-8086 mode with IOPL 3 (so
// that PUSHF, POPF, CLI and STI run there without the monitor), or, built
// with MONITOR_IOPL0, with IOPL 0, where the monitor runs the routine's
// PUSHF and POPF for it. Every exception comes back to the monitor. The routine must return AL = 2
// without a privileged instruction; the HLT after its call then faults on
// purpose. It reports on port E9h:
//   "boot"                 the test started
//   "v86: al=N"            the routine returned N (HLT's #GP at v86_done)
//   "v86: #GP in the routine"  it ran a privileged instruction
//   "exception NN"         any other exception

        .code16
        .set    CODE_SELECTOR, 0x08
        .set    DATA_SELECTOR, 0x10
        .set    TSS_SELECTOR, 0x18
        .set    MONITOR_STACK, 0x6000
        .set    V86_STACK, 0x7000
#ifdef MONITOR_IOPL0
        .set    V86_FLAGS, 0x00020002   // VM, IOPL 0, interrupts off
#else
        .set    V86_FLAGS, 0x00023002   // VM, IOPL 3, interrupts off
#endif

        .section .text.test, "ax", @progbits
        .globl  test
test:
        cli
        xorw    %ax, %ax
        movw    %ax, %ds
        movw    $msg_boot, %si
        callw   print

        // The monitor's stack in the TSS, no I/O bitmap; the TSS
        // descriptor's base; the IDT's 32 gates to the stubs.
        movl    $MONITOR_STACK, tss + 4        // ESP0
        movw    $DATA_SELECTOR, tss + 8        // SS0
        movw    $104, tss + 102                // the I/O bitmap's offset: none
        movl    $tss, %eax
        movw    %ax, gdt_tss + 2
        shrl    $16, %eax
        movb    %al, gdt_tss + 4
        movb    %ah, gdt_tss + 7
        movw    $idt, %di
        movl    $stubs, %eax
        movw    $32, %cx
.Lgate:
        movw    %ax, (%di)              // offset 0-15
        movw    $CODE_SELECTOR, 2(%di)
        movw    $0x8E00, 4(%di)         // present, ring 0, 32-bit interrupt gate
        movw    $0, 6(%di)              // offset 16-31: the stubs are below 64 KB
        addw    $8, %di
        addw    $8, %ax
        loop    .Lgate

        lgdtw   gdtr
        lidtw   idtr
        movl    %cr0, %eax
        orb     $1, %al
        movl    %eax, %cr0
        ljmpl   $CODE_SELECTOR, $.Lprotected

        .code32
.Lprotected:
        movw    $DATA_SELECTOR, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %fs
        movw    %ax, %gs
        movw    %ax, %ss
        movl    $MONITOR_STACK, %esp
        movw    $TSS_SELECTOR, %ax
        ltr     %ax
        // Into virtual-8086 mode: the frame IRET takes there, with every
        // segment 0.
        pushl   $0                      // GS
        pushl   $0                      // FS
        pushl   $0                      // DS
        pushl   $0                      // ES
        pushl   $0                      // SS
        pushl   $V86_STACK              // ESP
        pushl   $V86_FLAGS
        pushl   $0                      // CS
        pushl   $v86_code               // EIP
        iretl

// One stub of 8 bytes a vector: the vector's number to the common handler.
        .p2align 3
stubs:
        .set    vector, 0
        .rept   32
        .p2align 3
        pushl   $vector
        jmp     monitor
        .set    vector, vector + 1
        .endr

// Every exception comes here. The frame, after PUSHAL: the guest's EDI,
// ESI, EBP, ESP, EBX, EDX, ECX, EAX, then the vector, the error code for
// #GP, EIP, CS, EFLAGS and, from virtual-8086 mode, ESP, SS, ES, DS, FS,
// GS. DS and ES are null after an exception in virtual-8086 mode.
        .set    F_EAX, 28
        .set    F_VECTOR, 32
        .set    F_EIP, 40
        .set    F_CS, 44
        .set    F_EFLAGS, 48
        .set    F_ESP, 52
        .set    F_SS, 56
        // The flags a guest's POPF may change: CF, PF, AF, ZF, SF, DF, OF.
        .set    GUEST_FLAGS, 0x0CD5
monitor:
        pushal
        movw    $DATA_SELECTOR, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movl    F_VECTOR(%esp), %ecx
        cmpl    $13, %ecx
        jne     .Lunexpected
        testl   $0x20000, F_EFLAGS(%esp) // from virtual-8086 mode?
        jz      .Lunexpected
        movl    F_CS(%esp), %ebx        // CS * 16 + IP: the faulting address
        shll    $4, %ebx
        addl    F_EIP(%esp), %ebx
        cmpl    $v86_done, %ebx
        je      .Lreturned
#ifdef MONITOR_IOPL0
        // With IOPL 0, PUSHF and POPF come here: they run on the guest's
        // stack with its flags, as a monitor runs them.
        movl    F_SS(%esp), %edx        // the guest's stack, linear
        shll    $4, %edx
        movzwl  F_ESP(%esp), %eax
        cmpb    $0x9C, (%ebx)
        je      .Lpushf
        cmpb    $0x9D, (%ebx)
        jne     .Lin_routine
        movw    (%edx, %eax), %cx       // POPF
        addw    $2, F_ESP(%esp)
        andw    $GUEST_FLAGS, %cx
        andw    $~GUEST_FLAGS, F_EFLAGS(%esp)
        orw     %cx, F_EFLAGS(%esp)
        jmp     .Lresume
.Lpushf:
        subw    $2, %ax
        movw    %ax, F_ESP(%esp)
        movw    F_EFLAGS(%esp), %cx
        movw    %cx, (%edx, %eax)
.Lresume:
        incw    F_EIP(%esp)             // past the one-byte instruction
        popal
        addl    $8, %esp                // the vector and the error code
        iretl
#else
        jmp     .Lin_routine
#endif
.Lreturned:
        movl    $msg_al, %esi
        calll   print32
        movb    F_EAX(%esp), %al
        addb    $'0', %al
        outb    %al, $0xE9
        movb    $'\n', %al
        outb    %al, $0xE9
        jmp     shutdown32
.Lin_routine:
        movl    $msg_in_routine, %esi
        calll   print32
        jmp     shutdown32
.Lunexpected:
        movl    $msg_exception, %esi
        calll   print32
        movb    %cl, %al                // two hex digits
        shrb    $4, %al
        calll   hex_digit
        movb    %cl, %al
        calll   hex_digit
        movb    $'\n', %al
        outb    %al, $0xE9
        jmp     shutdown32

hex_digit:
        andb    $0x0F, %al
        addb    $'0', %al
        cmpb    $'9', %al
        jbe     .Lhex_out
        addb    $'A' - '9' - 1, %al
.Lhex_out:
        outb    %al, $0xE9
        retl

// print and shutdown of boot.S, for 32-bit code.
print32:
        lodsb
        testb   %al, %al
        jz      .Lprint32_done
        outb    %al, $0xE9
        jmp     print32
.Lprint32_done:
        retl

shutdown32:
        movl    $msg_shutdown32, %esi
        movw    $0x8900, %dx
.Lshutdown32_next:
        lodsb
        testb   %al, %al
        jz      .Lhalt32
        outb    %al, %dx
        jmp     .Lshutdown32_next
.Lhalt32:
        hlt
        jmp     .Lhalt32

        .code16
v86_code:
        movl    $0xA1B2C3D4, %eax
        callw   dos_enter_unreal
v86_done:
        hlt                             // privileged: back to the monitor

msg_boot:       .asciz "boot\n"
msg_al:         .asciz "v86: al="
msg_in_routine: .asciz "v86: #GP in the routine\n"
msg_exception:  .asciz "exception "
msg_shutdown32: .asciz "Shutdown"

        .p2align 3
gdt:
        .quad   0
        .quad   0x00CF9A000000FFFF      // CODE_SELECTOR: flat 32-bit code, ring 0
        .quad   0x00CF92000000FFFF      // DATA_SELECTOR: flat data
gdt_tss:
        .word   0x67, 0                 // TSS_SELECTOR: 104 bytes, base set above
        .byte   0, 0x89, 0x00, 0        // present, ring 0, available 386 TSS
gdt_end:
gdtr:
        .word   gdt_end - gdt - 1
        .long   gdt
idtr:
        .word   32 * 8 - 1
        .long   idt

        .section .bss.test, "aw", @nobits
        .p2align 3
idt:            .fill   32 * 8, 1, 0
tss:            .fill   104, 1, 0
