#!/usr/bin/env bash
# Builds firmware.elf with the GNU Arm toolchain (Debian packages
# gcc-arm-none-eabi and binutils-arm-none-eabi) and writes its section
# listing, firmware.map, the way Morvek reads it: objdump -h, without -w.
set -euo pipefail
cd "$(dirname "$0")"
arm-none-eabi-gcc -mcpu=cortex-m4 -mthumb -Os -g -std=c11 -nostdlib \
  -ffreestanding -fno-tree-loop-distribute-patterns \
  -ffunction-sections -fdata-sections -Wl,--gc-sections -T firmware.ld \
  -o firmware.elf firmware.c
arm-none-eabi-objdump -h firmware.elf >firmware.map
rm firmware.elf
