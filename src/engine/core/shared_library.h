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

private:
    void* m_handle = nullptr;
    std::string m_error;
};

} // namespace velox
