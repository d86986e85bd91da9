#pragma once
// The one way code reaches a platform service: service<T>() gives the installed one, or T's
// default (real) implementation. Tests put a double in place with ScopedService for their scope.
//
// Every service interface T declares, in its own .cpp, the specialisation
//     template <> T& platform::defaultService<T>();
// which returns a process-wide real implementation.

#include <utility>

namespace platform {

template <class T>
T& defaultService();

template <class T>
struct ServiceSlot {
    static inline T* current = nullptr;
};

template <class T>
T& service() {
    T* installed = ServiceSlot<T>::current;
    return installed ? *installed : defaultService<T>();
}

// Installs `replacement` as T's service until the end of the scope, then restores the previous.
template <class T>
class ScopedService {
public:
    explicit ScopedService(T& replacement)
        : previous_(std::exchange(ServiceSlot<T>::current, &replacement)) {}
    ~ScopedService() { ServiceSlot<T>::current = previous_; }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    T* previous_;
};

} // namespace platform
