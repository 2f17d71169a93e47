// The interrupt calls: dos_int10, dos_int16, dos_int21 and dos_int33 each
// take a pointer to a platform::dos::IntRegs (AX, BX, CX, DX, SI, DI, DS,
// ES, then FLAGS, 16 bits each), load the registers from it, call the
// service, and store the registers and flags back. The record must lie in
// the first 64 KB of the program's segment (it is reached through SS:BP).
// C calling convention of clang's 16-bit code: 32-bit return address, the
// argument above it; EBX, ESI, EDI and EBP are kept.
    .code16

.macro INTERRUPT_CALL name, number
    .section .text.\name, "ax", @progbits
    .globl \name
    .type \name, @function
\name:
    pushl %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    pushw %ds
    pushw %es
    movw 24(%esp), %bp          // the record: 16 saved bytes + 4 + 4 return
    pushw %bp
    movw 14(%bp), %es
    movw 2(%bp), %bx
    movw 4(%bp), %cx
    movw 6(%bp), %dx
    movw 8(%bp), %si
    movw 10(%bp), %di
    movw 0(%bp), %ax
    movw 12(%bp), %ds
    int $\number
    pushfw                      // flags, then the record's address above
    pushw %bp
    movw %sp, %bp
    movw 4(%bp), %bp
    movw %ax, 0(%bp)
    movw %bx, 2(%bp)
    movw %cx, 4(%bp)
    movw %dx, 6(%bp)
    movw %si, 8(%bp)
    movw %di, 10(%bp)
    movw %ds, 12(%bp)
    movw %es, 14(%bp)
    popw %ax                    // the service's BP
    popw 16(%bp)                // its flags
    popw %ax                    // the record's address
    popw %es
    popw %ds
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    retl
    .size \name, . - \name
.endm

    INTERRUPT_CALL dos_int10, 0x10
    INTERRUPT_CALL dos_int16, 0x16
    INTERRUPT_CALL dos_int21, 0x21
    INTERRUPT_CALL dos_int33, 0x33

// The handler of INT 1Bh and INT 23h while the program runs (breaks.cpp):
// Ctrl+Break and DOS's breaks do nothing.
    .section .text.dos_break_ignored, "ax", @progbits
    .globl dos_break_ignored
    .type dos_break_ignored, @function
dos_break_ignored:
    iret
    .size dos_break_ignored, . - dos_break_ignored
