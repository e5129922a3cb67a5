/* A tiny ATmega328P image: a lookup table in flash, data and bss in SRAM,
   a calibration block in EEPROM and a counter that survives a reset. */
#include <stdint.h>

extern uint8_t __data_start[], __data_end[], __bss_start[], __bss_end[];
extern const uint8_t __data_load_start[];

__attribute__((section(".progmem.data"), used))
static const uint8_t gamma_table[32] = {
    0, 1, 2, 3, 5, 7, 10, 13, 17, 21, 26, 31, 37, 43, 50, 57,
    65, 73, 82, 91, 101, 111, 122, 133, 145, 157, 170, 183, 197, 211, 226, 255,
};
__attribute__((section(".eeprom"), used))
static uint8_t calibration[16] = {0x5a, 0xa5};
__attribute__((section(".noinit"))) static uint16_t reset_count;

static uint8_t led_level = 3;
static uint8_t frame[64];

/* The initial values of .data lie in flash, read with lpm. */
static uint8_t flash_byte(const uint8_t *address) {
  uint8_t value;
  __asm__ volatile("lpm %0, Z" : "=r"(value) : "z"(address));
  return value;
}

void c_startup(void) {
  const uint8_t *src = __data_load_start;
  for (uint8_t *dst = __data_start; dst < __data_end; ++dst) {
    *dst = flash_byte(src);
    ++src;
  }
  for (uint8_t *dst = __bss_start; dst < __bss_end; ++dst) *dst = 0;
}

int main(void) {
  ++reset_count;
  for (uint8_t i = 0;; ++i) {
    frame[i & 63] = (uint8_t)(led_level + i + (reset_count & 1));
    led_level ^= frame[(i * 3) & 63];
  }
}
