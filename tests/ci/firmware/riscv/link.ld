/* Linker script of a small RV32IMAC microcontroller: code executes in
   place from memory-mapped SPI flash, data lives in the tightly coupled
   SRAM. */

OUTPUT_ARCH("riscv")
ENTRY(_start)

MEMORY
{
  flash (rxai!w) : ORIGIN = 0x20000000 + 0x400000, LENGTH = 0x1000000 - 0x400000
  ram (wxa!ri)   : ORIGIN = 0x80000000, LENGTH = 16K
}

PHDRS
{
  flash PT_LOAD;
  ram_init PT_LOAD;
  ram PT_NULL;
}

SECTIONS
{
  __stack_size = DEFINED(__stack_size) ? __stack_size : 2K;

  .init : { KEEP (*(SORT_NONE(.init))) } >flash AT>flash :flash

  .text : { *(.text.unlikely .text.unlikely.*) *(.text .text.*) } >flash AT>flash :flash

  .rodata : { *(.rdata) *(.rodata .rodata.*) } >flash AT>flash :flash

  .srodata : { *(.srodata.cst16) *(.srodata.cst8) *(.srodata .srodata.*) } >flash AT>flash :flash

  . = ALIGN(4);

  .data : ALIGN(4)
  {
    PROVIDE( _data_lma = LOADADDR(.data) );
    PROVIDE( _data = . );
    *(.data .data.*)
    . = ALIGN(8);
    PROVIDE( __global_pointer$ = . + 0x800 );
    *(.sdata .sdata.*)
    . = ALIGN(4);
    PROVIDE( _edata = . );
  } >ram AT>flash :ram_init

  .bss (NOLOAD) : ALIGN(4)
  {
    PROVIDE( _bss_start = . );
    *(.sbss*)
    *(.bss .bss.*)
    *(COMMON)
    . = ALIGN(4);
    PROVIDE( _end = . );
  } >ram AT>ram :ram

  .stack ORIGIN(ram) + LENGTH(ram) - __stack_size :
  {
    PROVIDE( _heap_end = . );
    . = __stack_size;
    PROVIDE( _sp = . );
  } >ram AT>ram :ram
}
