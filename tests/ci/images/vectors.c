/* The vector table and the stack of the test firmware. */
#include "firmware.h"

static unsigned char stack_area[1024] __attribute__((section(".stack"), used));

__attribute__((section(".vector"), used)) void (*const vector_table[4])(void) = {
    (void (*)(void))(stack_area + sizeof stack_area), reset_handler,
    reset_handler, reset_handler};
