/* Regions written every way the GNU linker reads them. */
MEMORY
{
  BOOT (rx)    : ORIGIN = 0x08000000, LENGTH = 16K       /* boot loader */
  FLASH (rx)   : org = ORIGIN(BOOT) + LENGTH(BOOT), len = 1M - 16K
  RAM (xrw)    : ORIGIN = 0x20000000, LENGTH = 2 * 32K + 0x8000
  DTCM (rw)    : o = 0x20020000, l = 0200000         // octal: 64 KiB
  BACKUP (rw!x): ORIGIN = 0x40024000, LENGTH = 4096
  EEPROM (r)   : ORIGIN = 0x08080000, LENGTH = (1024 * 2)
}
SECTIONS
{
  .isr_vector : { KEEP(*(.isr_vector)) } >BOOT
  .text : { *(.text*) } >FLASH
  .rodata : { *(.rodata*) } >FLASH
  .preinit_array : { KEEP(*(.preinit_array*)) } >FLASH
  .init_array : { KEEP(*(.init_array*)) } >FLASH
  .data : { *(.data*) } >RAM AT> FLASH
  .bss (NOLOAD) : { *(.bss*) } >RAM
}
