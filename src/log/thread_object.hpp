#ifndef VEXIL_TEST_SRC_LOG_THREAD_OBJECT_HPP
#define VEXIL_TEST_SRC_LOG_THREAD_OBJECT_HPP

// Per-thread state of the tools (context frames, the last checkpoint) that
// outlives exit(): thread_local objects of the thread calling exit() are gone
// before the exit hooks run, and the hook that completes a run cut short by
// exit() still reads them. Each thread's object is created on first use and
// deleted when the thread ends; the exiting thread's stays.
#include <pthread.h>

namespace vexil {
namespace unit_test {
namespace framework {
namespace impl {

template <typename T>
T& this_thread_object() {
    static __thread T* t_object __attribute__((tls_model("initial-exec"))) = nullptr;
    if (!t_object) {
        static pthread_key_t const key = [] {
            pthread_key_t k;
            pthread_key_create(&k, [](void* p) { delete static_cast<T*>(p); });
            return k;
        }();
        t_object = new T();
        pthread_setspecific(key, t_object);
    }
    return *t_object;
}

}  // namespace impl
}  // namespace framework
}  // namespace unit_test
}  // namespace vexil

#endif
