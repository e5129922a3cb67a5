; Reset vector and start-up: stack at the top of SRAM, then main.
  .section .vectors, "ax", @progbits
  .global __vectors
__vectors:
  jmp __reset
  .rept 25
  jmp __bad_interrupt
  .endr

  .section .init0, "ax", @progbits
  .global __reset
__reset:
  eor r1, r1
  out 0x3f, r1
  ldi r28, 0xff
  ldi r29, 0x08
  out 0x3e, r29
  out 0x3d, r28
  call c_startup
  call main
__bad_interrupt:
  rjmp __bad_interrupt
