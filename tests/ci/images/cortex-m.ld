/* Cortex-M layout: code and constants in flash, initialised data run from
   RAM and loaded from flash, the stack at the top of RAM. */
MEMORY
{
  FLASH (rx) : ORIGIN = 0x08000000, LENGTH = 64K
  RAM (rwx)  : ORIGIN = 0x20000000, LENGTH = 20K
}
ENTRY(reset_handler)
SECTIONS
{
  .vector : { KEEP(*(.vector)) } > FLASH
  .text : { *(.text*) } > FLASH
  .rodata : { *(.rodata*) } > FLASH
  .data : { __data_start = .; *(.data*) __data_end = .; } > RAM AT > FLASH
  __data_load = LOADADDR(.data);
  .bss (NOLOAD) : { __bss_start = .; *(.bss*) *(COMMON) __bss_end = .; } > RAM
  .stack ORIGIN(RAM) + LENGTH(RAM) - 1024 (NOLOAD) :
  { __stack_begin = .; KEEP(*(.stack)) __stack_end = .; } > RAM
  /DISCARD/ : { *(.ARM.exidx*) *(.ARM.extab*) }
}
