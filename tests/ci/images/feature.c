/* Features of the test firmware; extra_feature and its state arrive in
   version 2. */
#include "firmware.h"

int counter = 5;
int sample_buffer[16];

#if FIRMWARE_VERSION >= 2
int feature_state[8];

int extra_feature(int value) {
  int sum = 0;
  for (int i = 0; i < 8; ++i) {
    feature_state[i] += value * (i + 1);
    sum += feature_state[i] ^ (int)table_lookup((unsigned int)(value + i));
  }
  return sum + counter;
}
#endif
