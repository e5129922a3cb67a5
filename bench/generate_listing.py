#!/usr/bin/env python3
"""Writes a large section-header listing for timing the listing readers.

The file is shaped like the output of `objdump -h` followed by an nm-style
symbol table, as the "Orbo", "Quil", "Zild" and "Orbo_mem32_unlimited"
readers see it in real builds: a few dozen section lines, each with its
attribute line, then millions of symbol lines such as

    fedf8000 A __stack_begin
    00012a40 T some_function_name

The output is the same for the same arguments on every run.

usage: generate_listing.py OUTPUT SIZE_IN_MB
       generate_listing.py --pathological OUTPUT LINES
"""

import random
import sys

# name, size, VMA, attributes. Names from every reader's list, so that each
# type takes some of them.
SECTIONS = [
    (".intvect", 0x200, 0x00000000, "CONTENTS, ALLOC, LOAD, READONLY, CODE"),
    (".vector", 0x100, 0x00000200, "CONTENTS, ALLOC, LOAD, READONLY, CODE"),
    (".text", 0x5a3f0, 0x00000400, "CONTENTS, ALLOC, LOAD, READONLY, CODE"),
    (".text.startup", 0x120, 0x0005a7f0, "CONTENTS, ALLOC, LOAD, READONLY, CODE"),
    (".rodata", 0x8c10, 0x0005a910, "CONTENTS, ALLOC, LOAD, READONLY, DATA"),
    (".const", 0x1200, 0x00063520, "CONTENTS, ALLOC, LOAD, READONLY, DATA"),
    (".syscall", 0x80, 0x00064720, "CONTENTS, ALLOC, LOAD, READONLY, CODE"),
    (".init", 0x40, 0x000647a0, "CONTENTS, ALLOC, LOAD, READONLY, CODE"),
    (".data", 0x410, 0x000647e0, "CONTENTS, ALLOC, LOAD, DATA"),
    (".data_begin", 0x0, 0xfedf0000, "ALLOC"),
    (".sdata", 0x44, 0xfedf0410, "CONTENTS, ALLOC, LOAD, DATA"),
    (".bss", 0x2a00, 0xfedf0454, "ALLOC"),
    (".zbss", 0x120, 0xfedf2e54, "ALLOC"),
    (".NoClear", 0x100, 0xfedf2f74, "ALLOC"),
    (".heap", 0x1000, 0xfedf3074, "ALLOC"),
    (".stack", 0x800, 0xfedff800, "ALLOC"),
    (".comment", 0x39, 0x00000000, "CONTENTS, READONLY"),
    (".debug_info", 0xa3b1, 0x00000000, "CONTENTS, READONLY, DEBUGGING, OCTETS"),
    (".debug_line", 0x2d07, 0x00000000, "CONTENTS, READONLY, DEBUGGING, OCTETS"),
]

WORDS = ["init", "read", "write", "can", "lin", "adc", "pwm", "nvm", "eep",
         "task", "isr", "handler", "buffer", "config", "state", "timer",
         "crc", "diag", "com", "io", "mgr", "main", "cycle", "flag"]
TYPES = "TTTTTtDDdBBbRRrWA"


def section_table(out):
    out.write(b"\nfirmware.elf:     file format elf32-littlearm\n\n")
    out.write(b"Sections:\n")
    out.write(b"Idx Name          Size      VMA       LMA       File off  Algn\n")
    offset = 0x1000
    for index, (name, size, vma, attributes) in enumerate(SECTIONS):
        out.write(b"%3d %-13s %08x  %08x  %08x  %08x  2**2\n"
                  % (index, name.encode(), size, vma, vma, offset))
        out.write(b"                  %s\n" % attributes.encode())
        offset += size
    out.write(b"\nSYMBOL TABLE:\n")


def symbol_table(out, limit):
    rng = random.Random(20240601)
    written = out.tell()
    chunk = []
    count = 0
    while written < limit:
        name = "_".join(rng.choice(WORDS) for _ in range(rng.randint(1, 4)))
        line = b"%08x %c %s_%d\n" % (rng.getrandbits(32),
                                     ord(rng.choice(TYPES)),
                                     name.encode(), count)
        chunk.append(line)
        written += len(line)
        count += 1
        if count == 1000:
            chunk.append(b"fedf8000 A __stack_begin\n")
        if len(chunk) >= 10000:
            out.write(b"".join(chunk))
            chunk = []
    chunk.append(b"fedff800 A __stack_end\n")
    out.write(b"".join(chunk))


def pathological(out, lines):
    # Each line keeps a CR after a long run of blanks (the file's own CR LF
    # takes only the last one): a backtracking matcher needs tens of
    # milliseconds for each.
    line = b"   1 .bss 1 2" + b" " * 2030 + b"x\r\r\n"
    for _ in range(lines):
        out.write(line)


def main(argv):
    if len(argv) == 4 and argv[1] == "--pathological":
        with open(argv[2], "wb") as out:
            pathological(out, int(argv[3]))
        return 0
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "wb") as out:
        section_table(out)
        symbol_table(out, int(float(argv[2]) * 1024 * 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
