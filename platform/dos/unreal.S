// dos_enter_unreal: lets the program reach all memory through DS, ES, FS
// and GS with plain 32-bit offsets ("unreal" mode), entered once at start-up
// and kept for the run.
//
//   Reached by a 16-bit near call (2-byte return address; in clang's -m16
//   C code that is `callw`, not the `calll` a C call would be).
//   Returns AL = 0 (AH = 0): real mode on a 386 or better, and DS, ES, FS
//   and GS now have 4 GB limits with their segment values unchanged;
//   AL = 1: the CPU is older than a 386; AL = 2: the CPU runs in
//   virtual-8086 mode under a monitor (an expanded-memory manager, a
//   multitasking system's DOS box), where the limits cannot be raised.
//   Every register but AX is kept, the upper half of EAX too, and FLAGS
//   (the interrupt flag included) come back as they were.
//
// Until the CPU is known to be a 286 or better only 8086 instructions run,
// and nothing privileged runs before SMSW (which every mode allows) has
// shown that the CPU is in real mode: under a monitor the routine runs only
// PUSHF and POPF (which a monitor emulates when IOPL is below 3), moves,
// tests and jumps, so it cannot fault or hang there.
// A20 is the caller's concern: the limits do not depend on it.
//
// Two builds for the boot-image tests, which show that their checks can
// fail: with VELLUMARK_NO_UNREAL defined the routine makes all its checks
// but leaves the limits at 64 KB; with VELLUMARK_NO_V86_CHECK it goes on
// to the switch in virtual-8086 mode too.

        .code16                 // every size below is explicit: w is 16 bits

        .set    GDT_LIMIT, 15            // two descriptors, less one
        .set    FLAT_DATA_SELECTOR, 8    // the second one, .Lflat_data

        .section .text.dos_enter_unreal, "ax", @progbits
        .globl  dos_enter_unreal
        .type   dos_enter_unreal, @function
dos_enter_unreal:
        pushfw

        // 8086 and 80186: FLAGS bits 12-15 always read as set.
        xorw    %ax, %ax
        pushw   %ax
        popfw
        pushfw
        popw    %ax
        andw    $0xF000, %ax
        cmpw    $0xF000, %ax
        je      .Lold_cpu

        // A 286 or better. PE set while DOS runs us means virtual-8086 mode
        // (a 286 in protected mode runs no DOS programs).
#ifndef VELLUMARK_NO_V86_CHECK
        smsww   %ax
        testb   $1, %al
        jnz     .Lv86
#endif

        // A 286 in real mode: FLAGS bits 12-14 (IOPL, NT) always read as
        // clear.
        movw    $0x7000, %ax
        pushw   %ax
        popfw
        pushfw
        popw    %ax
        testw   $0x7000, %ax
        jz      .Lold_cpu

#ifndef VELLUMARK_NO_UNREAL
        callw   .Lraise_limits
#endif
        xorw    %ax, %ax
        jmp     .Ldone
.Lold_cpu:
        movw    $1, %ax
        jmp     .Ldone
.Lv86:
        movw    $2, %ax
.Ldone:
        popfw
        retw

#ifndef VELLUMARK_NO_UNREAL
// Loads DS, ES, FS and GS once in protected mode with a flat 4 GB data
// descriptor, then again in real mode with their own values: a real-mode
// segment load sets only the base, so the 4 GB limit stays in the
// descriptor caches. Runs with interrupts off; the caller's POPF puts the
// interrupt flag back.
.Lraise_limits:
        pushl   %eax
        pushw   %bx
        pushw   %bp
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs

        // The GDT's linear address from CS: the program and the boot image
        // both run with their code's offsets relative to CS.
        xorl    %eax, %eax
        movw    %cs, %ax
        shll    $4, %eax
        addl    $.Lgdt, %eax
        // The 6-byte GDTR operand on the stack: limit, then base (below
        // 16 MB, so the 24 bits a 16-bit LGDT loads are enough).
        subw    $6, %sp
        movw    %sp, %bp
        movw    $GDT_LIMIT, (%bp)
        movl    %eax, 2(%bp)

        cli
        lgdtw   (%bp)
        movl    %cr0, %eax
        orb     $1, %al
        movl    %eax, %cr0
        jmp     .Lprotected             // drops what was fetched in real mode
.Lprotected:
        movw    $FLAT_DATA_SELECTOR, %bx
        movw    %bx, %ds
        movw    %bx, %es
        movw    %bx, %fs
        movw    %bx, %gs
        andb    $0xFE, %al
        movl    %eax, %cr0
        jmp     .Lreal
.Lreal:
        addw    $6, %sp
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popw    %bp
        popw    %bx
        popl    %eax
        retw

        .p2align 3
.Lgdt:
        .quad   0
.Lflat_data:
        // Base 0, limit FFFFFh in 4 KB pages, present, ring 0, read/write
        // data, marked accessed already so that the CPU need not write it.
        .word   0xFFFF, 0x0000
        .byte   0x00, 0x93, 0x8F, 0x00
#endif

        .size   dos_enter_unreal, . - dos_enter_unreal
