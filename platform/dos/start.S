// Start-up of VELLUMRK.COM. DOS enters at offset 100h with CS = DS = ES =
// SS = the program segment and SP near the top of it. The code here runs
// on any 8086 until the processor check has passed: it clears the zeroed
// data, checks that the stack has room, enters unreal mode (dos_enter_unreal,
// unreal.S) and only then uses 32-bit registers and calls the C++ start,
// dos_main(near_heap_end), which never returns. When the machine cannot run the
// program, one message goes to standard output and the process ends with
// status 1, before anything on the screen has changed.
    .code16
    .section .text.start, "ax", @progbits
    .globl _start
_start:
    cld
    // Clear the zeroed data: everything from __bss_start to __bss_end.
    mov $__bss_start, %di
    mov $__bss_end, %cx
    sub %di, %cx
    xor %al, %al
    rep stosb
    // The stack must leave room above the data for the near heap's floor.
    mov %sp, %ax
    sub $STACK_RESERVE, %ax
    jc .Lno_memory
    cmp $__bss_end, %ax
    jb .Lno_memory
    call dos_enter_unreal
    cmp $1, %al
    je .Lold_cpu
    cmp $2, %al
    je .Lv86
    // From here on a 386: 32-bit registers, clean upper halves for the
    // compiled code, which addresses its stack through ESP.
    movzwl %sp, %esp
    xor %ebp, %ebp
    movzwl %sp, %eax
    subl $STACK_RESERVE, %eax
    pushl %eax                  // the near heap's end
    calll dos_main
    // dos_main ends the process itself.
.Lold_cpu:
    mov $message_old_cpu, %dx
    jmp .Lfail
.Lv86:
    mov $message_v86, %dx
    jmp .Lfail
.Lno_memory:
    mov $message_no_memory, %dx
.Lfail:
    mov $0x09, %ah
    int $0x21
    mov $0x4C01, %ax
    int $0x21

    // The stack the program keeps between the near heap and the top of
    // the segment (its deepest use is well under 1 KB).
    .set STACK_RESERVE, 2048

    .section .rodata.start_messages, "a", @progbits
message_old_cpu:
    .ascii "Vellumark needs an 80386 processor or better.\r\n$"
message_v86:
    .ascii "Vellumark cannot run: the processor is in virtual-8086 mode, as under\r\n"
    .ascii "an EMM386-type memory manager or in the DOS box of a multitasking system.\r\n"
    .ascii "Start the computer without the memory manager, in plain DOS, and try again.\r\n$"
message_no_memory:
    .ascii "Vellumark needs 64 KB of free memory to start.\r\n$"
