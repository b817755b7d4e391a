/*
 * Each alias owns a handle and calls its close function when it is destroyed, but only for a
 * non-null value. A failed open must therefore be stored as null, not as INVALID_HANDLE_VALUE.
 */
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace zmk::win {

// Owning wrappers for the Win32 handles used by the platform layer.
struct FindHandleCloser {
    void operator()(HANDLE handle) const { FindClose(handle); }
};
struct KernelHandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
struct RegistryKeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};

using UniqueFindHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, FindHandleCloser>;
using UniqueKernelHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, KernelHandleCloser>;
using UniqueRegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyCloser>;

}  // namespace zmk::win
