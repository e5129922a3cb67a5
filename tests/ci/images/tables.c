/* Lookup tables of the test firmware; big_table grows by 1024 bytes in
   version 2. */
#include "firmware.h"

const unsigned char big_table[BIG_TABLE_SIZE] = {1, 2, 3, 4, 5, 6, 7, 8};
const unsigned short small_table[8] = {10, 20, 30, 40, 50, 60, 70, 80};

/* Two names for one table: counted once. */
const unsigned int crc_seed[4] = {0x1021u, 0x8005u, 0x04C1u, 0x1EDCu};
extern const unsigned int crc_seed_alias[4]
    __attribute__((alias("crc_seed")));

static unsigned int table_reads;

unsigned int table_lookup(unsigned int index) {
  ++table_reads;
  return big_table[index % BIG_TABLE_SIZE] + small_table[index & 7u] +
         crc_seed[index & 3u] + table_reads;
}
