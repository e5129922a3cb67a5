#!/usr/bin/env python3
"""Writes a memory definition and a section listing with many sections, for
the HTML report's benchmark and its large browser case.

The listing is read with the type "Orbo_mem32_unlimited" (any name, full
32-bit addresses). Its sections look like those of a build with
-ffunction-sections: `.text.<function>`, `.rodata.<table>`, `.data.<var>`
and `.bss.<var>`, most of them small, a few large, packed one after the
other in two flash banks and one RAM. The memory definition has the two
banks, the RAM, a reserved block and five searches, the last of which
matches every program section again. The output is the same
for the same arguments on every run.

usage: generate_report_inputs.py SECTIONS OUTPUT_DIR [SEED [NAME]]
writes OUTPUT_DIR/NAME.memdef and OUTPUT_DIR/NAME.map (NAME: many); another
SEED gives other sizes for the same section names, as the next build would.
"""

import os
import random
import sys

FLASH0, FLASH1, RAM = 0x00000000, 0x00800000, 0x20000000
BANK = 0x00800000


def main():
    count = int(sys.argv[1])
    out_dir = sys.argv[2]
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 20261214
    name = sys.argv[4] if len(sys.argv) > 4 else "many"
    os.makedirs(out_dir, exist_ok=True)
    rng = random.Random(seed)
    kinds_rng = random.Random(20261214)  # the same names for every seed
    with open(os.path.join(out_dir, name + ".memdef"), "w") as out:
        out.write("// %d generated sections\n" % count)
        out.write("PROGRAM 0x%08X 0x%08X\n" % (FLASH0, BANK))
        out.write("PROGRAM 0x%08X 0x%08X\n" % (FLASH1, BANK))
        out.write("MEMORY  0x%08X 0x00400000\n" % RAM)
        out.write("RESERVED 0x%08X 0x00001000\n" % (FLASH1 + BANK - 0x1000))
        # This reader stores names without their leading dot.
        out.write("SEARCH text.f\n")
        out.write("SEARCH rodata\n")
        out.write("SEARCH text.unlikely\n")
        out.write("SEARCH |text.isr |text.irq\n")
        out.write("SEARCH |text |rodata   // matches all again: ambiguous\n")
    address = {"flash0": FLASH0, "flash1": FLASH1, "ram": RAM}
    lines = ["", "firmware.elf:     file format elf32-littlearm", "",
             "Sections:",
             "Idx Name          Size      VMA       LMA       File off  Algn"]
    kinds = [(".text.f", "flash0", 0.45), (".text.unlikely.u", "flash0", 0.05),
             (".text.isr", "flash0", 0.01), (".rodata.t", "flash1", 0.25),
             (".data.v", "ram", 0.12), (".bss.v", "ram", 0.12)]
    weights = [k[2] for k in kinds]
    for index in range(count):
        prefix, area, _ = kinds_rng.choices(kinds, weights)[0]
        # Most sections are tens of bytes, a few are kilobytes.
        size = max(2, int(rng.lognormvariate(4.0, 1.4))) & ~1
        if address[area] + size > {"flash0": FLASH0 + BANK,
                                   "flash1": FLASH1 + BANK - 0x1000,
                                   "ram": RAM + 0x400000}[area]:
            continue
        section = "%s%d" % (prefix, index)
        attributes = "ALLOC" if prefix.startswith(".bss") else \
            "CONTENTS, ALLOC, LOAD, READONLY, CODE"
        lines.append("%5d %-13s %08x  %08x  %08x  %08x  2**2" % (
            index, section, size, address[area], address[area], 0x1000))
        lines.append("                  " + attributes)
        address[area] += (size + 3) & ~3
    with open(os.path.join(out_dir, name + ".map"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
