/* A tiny Cortex-M4 image: a vector table, a reset handler that copies the
   initialised data and clears the rest, and a main loop that uses flash,
   SRAM and the core-coupled RAM. */
#include <stdint.h>

extern uint32_t _estack, _sidata, _sdata, _edata, _sbss, _ebss;
extern uint32_t _siccmram, _sccmram, _eccmram;

int main(void);
void Reset_Handler(void);
void Default_Handler(void);

__attribute__((section(".isr_vector"), used))
void (*const vector_table[16])(void) = {
    (void (*)(void))&_estack, Reset_Handler, Default_Handler, Default_Handler,
};

static const uint16_t sine_table[64] = {
    0,     3212,  6393,  9512,  12539, 15446, 18204, 20787,
    23170, 25329, 27245, 28898, 30273, 31356, 32137, 32609,
};

static volatile uint32_t tick_count = 42;
static uint8_t rx_buffer[512];
__attribute__((section(".ccmram"))) static uint32_t filter_state[32] = {1};

void Default_Handler(void) {
  for (;;) {
  }
}

void Reset_Handler(void) {
  uint32_t *src = &_sidata;
  for (uint32_t *dst = &_sdata; dst < &_edata;) *dst++ = *src++;
  src = &_siccmram;
  for (uint32_t *dst = &_sccmram; dst < &_eccmram;) *dst++ = *src++;
  for (uint32_t *dst = &_sbss; dst < &_ebss;) *dst++ = 0;
  main();
  Default_Handler();
}

int main(void) {
  for (uint32_t i = 0;; ++i) {
    rx_buffer[i % sizeof rx_buffer] = (uint8_t)sine_table[i % 64];
    filter_state[i % 32] += rx_buffer[(i * 7) % sizeof rx_buffer];
    tick_count++;
  }
}
