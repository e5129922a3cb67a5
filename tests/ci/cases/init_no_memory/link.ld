SECTIONS
{
  .text : { *(.text) }
}
