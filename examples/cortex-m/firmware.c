// A small Cortex-M4 firmware whose section listing is the worked example of
// docs/memory-definition.md: vector table, start-up code, constants,
// initialized and zeroed data, and a block reserved for heap and stack.
#include <stdint.h>

extern uint32_t _sidata, _sdata, _edata, _sbss, _ebss, _estack;

int main(void);

// Runs before any code that reads a global. It copies the initialized-data image from its load
// address at _sidata into _sdata.._edata, then zeroes _sbss.._ebss. As a result, g_settings and
// g_seed hold their initial values, and g_ticks, g_boot_count and both buffers are zero when main
// starts.
void Reset_Handler(void) {
  const uint32_t* from = &_sidata;
  for (uint32_t* to = &_sdata; to < &_edata;) *to++ = *from++;
  for (uint32_t* to = &_sbss; to < &_ebss;) *to++ = 0;
  main();
  for (;;) {
  }
}

void Default_Handler(void) {
  for (;;) {
  }
}

// volatile, so the wait loop in main reads it anew on every pass while SysTick_Handler raises it.
volatile uint32_t g_ticks;

void SysTick_Handler(void) { ++g_ticks; }

// Entry 0 is the initial stack pointer, entry 1 the reset handler and entry 15 SysTick; the zero
// entries fill the architecture's reserved slots.
__attribute__((section(".isr_vector"), used)) void (*const g_vectors[48])(
    void) = {
    (void (*)(void))&_estack, Reset_Handler,   Default_Handler,
    Default_Handler,          Default_Handler, Default_Handler,
    Default_Handler,          0,               0,
    0,                        0,               Default_Handler,
    Default_Handler,          0,               Default_Handler,
    SysTick_Handler,
};

static const uint32_t crc_table[256] = {
    0x00000000, 0x77073096, 0xEE0E612C, 0x990951BA, 0x076DC419, 0x706AF48F,
    0xE963A535, 0x9E6495A3, 0x0EDB8832, 0x79DCB8A4, 0xE0D5E91E, 0x97D2D988,
};

static const char banner[] = "cortex-m example firmware 1.0";

struct settings {
  uint32_t baud;
  uint16_t retries;
  uint16_t timeout_ms;
  char name[16];
};

struct settings g_settings = {115200, 3, 250, "node-1"};
uint32_t g_seed = 0x12345678;

static uint8_t g_rx_buffer[2048];
static uint8_t g_tx_buffer[512];
uint32_t g_boot_count;

// Table-driven and reflected: each byte picks an entry by the low byte of crc XOR the byte, and
// crc shifted right by 8 is folded in. With length 0 the loop never runs and the result is
// ~~g_seed, which is g_seed itself.
static uint32_t crc32(const uint8_t* data, uint32_t length) {
  uint32_t crc = ~g_seed;
  while (length--) crc = crc_table[(crc ^ *data++) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

int main(void) {
  ++g_boot_count;
  // sizeof banner counts the terminating NUL, so 30 bytes are copied, well inside the 512-byte
  // buffer.
  for (uint32_t i = 0; i < sizeof banner; ++i) g_tx_buffer[i] = banner[i];
  uint32_t crc = crc32(g_rx_buffer, sizeof g_rx_buffer);
  // The mask keeps three bits, so retries ends in 0..7.
  g_settings.retries = (uint16_t)(crc & 7);
  // Busy-waits until timeout_ms ticks have been counted, 250 with the initial settings.
  while (g_ticks < g_settings.timeout_ms) {
  }
  return (int)crc32(g_tx_buffer, sizeof g_tx_buffer);
}
