// The process entry.  The interpreter runs on a thread of its own with a large
// stack, so that a user FUNCTION recursing a thousand levels (each level a
// nested statement loop and evaluator) cannot overflow it.
#include <pthread.h>

#include "app/app.h"

namespace {
struct Arguments {
    int argc;
    char** argv;
    int status;
};

void* interpreter_thread(void* p) {
    auto* a = static_cast<Arguments*>(p);
    a->status = zorvan_main(a->argc, a->argv);
    return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    Arguments args{argc, argv, 0};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, size_t{1} << 30);
    pthread_t thread;
    if (pthread_create(&thread, &attr, interpreter_thread, &args) != 0) return zorvan_main(argc, argv);
    pthread_join(thread, nullptr);
    return args.status;
}
