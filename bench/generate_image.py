#!/usr/bin/env python3
"""Writes the assembly sources and the linker script of a large firmware
image for timing `morvek-ci export --elf`.

The image has SYMBOLS sized symbols spread over FILES source files (each a
compile unit with line information when assembled with -g): functions in
.text, tables in .rodata, initialised data in .data (loaded from flash) and
buffers in .bss, with a few aliases and overlapping symbols as real images
have them. The output is the same for the same arguments on every run.

usage: generate_image.py OUTPUT_DIR SYMBOLS FILES
Writes OUTPUT_DIR/part_N.s, OUTPUT_DIR/image.ld and OUTPUT_DIR/image.memdef.
"""

import os
import sys

LAYOUT = """MEMORY
{
  FLASH (rx) : ORIGIN = 0x08000000, LENGTH = 64M
  RAM (rwx)  : ORIGIN = 0x20000000, LENGTH = 32M
}
SECTIONS
{
  .text : { *(.text*) } > FLASH
  .rodata : { *(.rodata*) } > FLASH
  .data : { *(.data*) } > RAM AT > FLASH
  .bss (NOLOAD) : { *(.bss*) } > RAM
}
"""

MEMDEF = """PROGRAM 0x08000000 0x04000000   // flash
MEMORY  0x20000000 0x02000000   // RAM
SEARCH  text
SEARCH  |rodata |data
"""

KINDS = [  # section, type, size step
    (".text", "%function", 2),
    (".rodata", "%object", 4),
    (".data", "%object", 4),
    (".bss", "%object", 4),
]


def write_part(path, first, count):
    lines = ["\t.syntax unified\n", "\t.thumb\n"]
    for i in range(first, first + count):
        section, kind, step = KINDS[i % len(KINDS)]
        name = "sym_%d" % i
        size = step * (1 + (i * 7919) % 24)
        lines.append("\t.section %s\n" % section)
        if i % 3:
            lines.append("\t.global %s\n" % name)
        lines.append("\t.type %s, %s\n" % (name, kind))
        if i % 97 == 0:  # an alias of the same bytes
            lines.append("\t.global alias_%d\n\t.type alias_%d, %s\n"
                         "\t.set alias_%d, %s\n\t.size alias_%d, %d\n"
                         % (i, i, kind, i, name, i, size))
        lines.append("%s:\n" % name)
        if section == ".bss":
            lines.append("\t.space %d\n" % size)
        elif section == ".text":  # an instruction gives the unit its lines
            lines.append("\tbx lr\n\t.fill %d, 1, 0\n" % (size - 2))
        else:
            lines.append("\t.fill %d, 1, 0x%02x\n" % (size, i & 0xFF))
        lines.append("\t.size %s, %d\n" % (name, size))
    with open(path, "w") as out:
        out.writelines(lines)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    out_dir, symbols, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    os.makedirs(out_dir, exist_ok=True)
    per_file = (symbols + files - 1) // files
    for part in range(files):
        first = part * per_file
        count = min(per_file, symbols - first)
        if count > 0:
            write_part(os.path.join(out_dir, "part_%d.s" % part), first, count)
    with open(os.path.join(out_dir, "image.ld"), "w") as out:
        out.write(LAYOUT)
    with open(os.path.join(out_dir, "image.memdef"), "w") as out:
        out.write(MEMDEF)


if __name__ == "__main__":
    main()
