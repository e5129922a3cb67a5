/* The test firmware that morvek-ci's image tests build in two versions
   (FIRMWARE_VERSION 1 and 2) for several targets. */
#ifndef FIRMWARE_H
#define FIRMWARE_H

#if FIRMWARE_VERSION >= 2
#define BIG_TABLE_SIZE 1088
int extra_feature(int value);
#else
#define BIG_TABLE_SIZE 64
#endif

extern int counter;
extern int sample_buffer[16];
unsigned int table_lookup(unsigned int index);
int main(void);
void reset_handler(void);

#endif
