#pragma once

#include <string>

namespace velox {

/// A shared library opened while the program runs (rather than mapped at start-up), for
/// the window, pad and audio libraries that a headless run never needs. Closed with the
/// object.
class SharedLibrary {
public:
    SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    /// Opens the library by file name (found as the system finds libraries); false with
    /// `error()` set when it cannot be loaded.
    bool open(const char* fileName);
    bool isOpen() const { return m_handle != nullptr; }
    /// The address of a function or variable of the library, or nullptr (with `error()`).
    void* symbol(const char* name);
    const std::string& error() const { return m_error; }
    /// Points `function` at the library's function of that name; false when it has none.
    template <class F>
    bool bind(const char* name, F*& function) {
        function = reinterpret_cast<F*>(symbol(name));
        return function != nullptr;
    }

private:
    void* m_handle = nullptr;
    std::string m_error;
};

/// A library loaded the first time it is needed, whose functions fill a table `Api`.
/// Made once and never unloaded: a library's own threads and exit handlers may outlive
/// any owner.
template <class Api>
struct LoadedLibrary {
    SharedLibrary library;
    Api api;
    bool tried = false;
    bool ok = false;

    static LoadedLibrary& instance() {
        static auto* loaded = new LoadedLibrary;
        return *loaded;
    }
    /// Opens `fileName` and lets `bindAll(library, api)` fill the table, once; whether
    /// that worked.
    template <class BindAll>
    bool load(const char* fileName, BindAll bindAll) {
        if (!tried) {
            tried = true;
            ok = library.open(fileName) && bindAll(library, api);
        }
        return ok;
    }
};

} // namespace velox
