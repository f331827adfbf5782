/*
 * Wraps the system's dynamic loader; open must succeed before symbol can find anything, and the
 * last error text survives later successes.
 */
#include "engine/core/shared_library.h"

#include <dlfcn.h>

namespace velox {

SharedLibrary::~SharedLibrary() {
    if (m_handle) dlclose(m_handle);
}

bool SharedLibrary::open(const char* fileName) {
    if (m_handle) return true;
    // RTLD_NOW resolves undefined functions here, so a missing one fails the open, not a later
    // call.
    m_handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = dlerror();
        m_error = why ? why : std::string("cannot load ") + fileName;
    }
    return m_handle != nullptr;
}

void* SharedLibrary::symbol(const char* name) {
    if (!m_handle) return nullptr;
    void* address = dlsym(m_handle, name);
    if (!address) m_error = std::string("no ") + name + " in the library";
    return address;
}

} // namespace velox
