// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadFaults.h"

#include <atomic>
#include <dlfcn.h>
#include <unistd.h>

namespace lowband::testing {
namespace {

std::atomic<int> armedDescriptor{-1};
ReadFault armedFault;
std::atomic<int> taken{0};

} // namespace

void failNextRead(int descriptor, ReadFault fault) {
    armedFault = fault;
    armedDescriptor = descriptor;
}

int readFaultsTaken() {
    return taken;
}

} // namespace lowband::testing

// Every read() of the program comes here first; all but the armed one go on
// to the C library's.
extern "C" ssize_t read(int descriptor, void* buffer, size_t size) {
    using namespace lowband::testing;
    int expected = descriptor;
    if (descriptor >= 0 && armedDescriptor.compare_exchange_strong(expected, -1)) {
        ++taken;
        if (armedFault.result < 0) {
            errno = armedFault.error;
        }
        return armedFault.result;
    }
    using Read = ssize_t (*)(int, void*, size_t);
    static const Read systemRead = reinterpret_cast<Read>(::dlsym(RTLD_NEXT, "read"));
    return systemRead(descriptor, buffer, size);
}
