/* RISC-V layout: flash at 0x20400000, RAM at 0x80000000; initialised data,
   small data included, loaded from flash. */
MEMORY
{
  FLASH (rx) : ORIGIN = 0x20400000, LENGTH = 1M
  RAM (rwx)  : ORIGIN = 0x80000000, LENGTH = 16K
}
ENTRY(reset_handler)
SECTIONS
{
  .vector : { KEEP(*(.vector)) } > FLASH
  .text : { *(.text*) } > FLASH
  .rodata : { *(.rodata*) *(.srodata*) } > FLASH
  .data : { __data_start = .; *(.data*) } > RAM AT > FLASH
  .sdata : { __global_pointer$ = . + 0x800; *(.sdata*) __data_end = .; } > RAM AT > FLASH
  __data_load = LOADADDR(.data);
  .sbss (NOLOAD) : { __bss_start = .; *(.sbss*) } > RAM
  .bss (NOLOAD) : { *(.bss*) *(COMMON) __bss_end = .; } > RAM
  .stack ORIGIN(RAM) + LENGTH(RAM) - 1024 (NOLOAD) :
  { __stack_begin = .; KEEP(*(.stack)) __stack_end = .; } > RAM
}
