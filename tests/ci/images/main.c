/* Entry of the test firmware; main grows in version 2. */
#include "firmware.h"

extern unsigned char __data_load[], __data_start[], __data_end[];
extern unsigned char __bss_start[], __bss_end[];

int main(void) {
  int total = 0;
  for (int i = 0; i < 16; ++i) {
    sample_buffer[i] = (int)table_lookup((unsigned int)i) + counter;
    total += sample_buffer[i];
  }
#if FIRMWARE_VERSION >= 2
  total += extra_feature(total);
  total ^= extra_feature(counter * 3);
  sample_buffer[0] = total;
#endif
  return total;
}

void reset_handler(void) {
  /* Copies the initial bytes of .data from their load address into RAM and clears .bss before main
     runs. Volatile makes each step a real byte load and store. */
  volatile unsigned char* to = __data_start;
  const volatile unsigned char* from = __data_load;
  while (to < __data_end) *to++ = *from++;
  for (to = __bss_start; to < __bss_end;) *to++ = 0;
  main();
  /* There is nothing to return to after main, so the handler spins here. */
  for (;;) {
  }
}
