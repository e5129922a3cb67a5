/* Linker script of an ATmega328P: 32 KiB flash, 2 KiB SRAM (after the
   register file and the I/O space) and 1 KiB EEPROM, at the addresses the
   GNU tools give the AVR's separate address spaces. */

OUTPUT_FORMAT("elf32-avr","elf32-avr","elf32-avr")
OUTPUT_ARCH(avr:5)

MEMORY
{
  text   (rx)   : ORIGIN = 0, LENGTH = 32K
  data   (rw!x) : ORIGIN = 0x800100, LENGTH = 0x800
  eeprom (rw!x) : ORIGIN = 0x810000, LENGTH = 1K
}

SECTIONS
{
  .text :
  {
    *(.vectors)
    KEEP(*(.vectors))
    *(.progmem*)
    . = ALIGN(2);
    *(.init*)
    *(.text)
    *(.text.*)
    . = ALIGN(2);
    _etext = . ;
  } > text

  .data :
  {
    PROVIDE (__data_start = .) ;
    *(.data)
    *(.data*)
    *(.rodata)
    *(.rodata*)
    . = ALIGN(2);
    PROVIDE (__data_end = .) ;
  } > data AT> text

  .bss ADDR(.data) + SIZEOF (.data) : AT (ADDR (.bss))
  {
    PROVIDE (__bss_start = .) ;
    *(.bss)
    *(.bss*)
    *(COMMON)
    PROVIDE (__bss_end = .) ;
  } > data

  __data_load_start = LOADADDR(.data);

  .noinit ADDR(.bss) + SIZEOF (.bss) : AT (ADDR (.noinit))
  {
    *(.noinit*)
  } > data

  .eeprom :
  {
    KEEP(*(.eeprom*))
  } > eeprom

  /* The flash starts at 0, where the tools put the sections that take no
     memory: a listing shows .comment at 0, inside the flash. */
  /DISCARD/ : { *(.comment) }
}
