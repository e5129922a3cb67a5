/* The Zild layout: initialised data stands in flash, where the listing
   shows it, and is copied at start-up to the RAM that .data_begin marks;
   the stack at the top of RAM, known by __stack_begin and __stack_end. */
MEMORY
{
  FLASH (rx) : ORIGIN = 0x00000000, LENGTH = 128K
  RAM (rwx)  : ORIGIN = 0x1FFF8000, LENGTH = 32K
}
ENTRY(reset_handler)
SECTIONS
{
  .vector : { KEEP(*(.vector)) } > FLASH
  .text : { *(.text*) } > FLASH
  .const : { *(.rodata*) } > FLASH
  .data : { __data_load = .; *(.data*) } > FLASH
  .data_begin (NOLOAD) : { __data_start = .; . = .; } > RAM
  __data_end = __data_start + SIZEOF(.data);
  .bss __data_end (NOLOAD) : { __bss_start = .; *(.bss*) *(COMMON) __bss_end = .; } > RAM
  .stack ORIGIN(RAM) + LENGTH(RAM) - 1024 (NOLOAD) :
  { __stack_begin = .; KEEP(*(.stack)) __stack_end = .; } > RAM
  /DISCARD/ : { *(.ARM.exidx*) *(.ARM.extab*) }
}
