// The FOR and DO stacks.  Records are pushed and popped at the top and cut
// back by call level when a SUB, FUNCTION or GOSUB level ends.
#include "flow/flow.h"

ForRecord ForStack[FOR_STACK_SIZE];
int for_stack_count;
DoRecord DoStack[DO_STACK_SIZE];
int do_stack_count;

void empty_loop_stacks() {
    for_stack_count = 0;
    do_stack_count = 0;
}

void cut_loop_stacks(int level) {
    for (int i = 0; i < for_stack_count; ++i)
        if (ForStack[i].level >= level) {
            for_stack_count = i;
            break;
        }
    for (int i = 0; i < do_stack_count; ++i)
        if (DoStack[i].level >= level) {
            do_stack_count = i;
            break;
        }
}

bool for_loop_active() { return for_stack_count > 0; }
bool do_loop_active() { return do_stack_count > 0; }

void end_loops_on(const void* begin, const void* end) {
    const auto* b = static_cast<const uint8_t*>(begin);
    const auto* e = static_cast<const uint8_t*>(end);
    for (int i = for_stack_count - 1; i >= 0; --i) {
        const auto* v = static_cast<const uint8_t*>(ForStack[i].variable);
        if (v < b || v >= e) continue;
        for (int k = i; k + 1 < for_stack_count; ++k) ForStack[k] = ForStack[k + 1];
        --for_stack_count;
    }
}
