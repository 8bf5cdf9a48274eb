#pragma once

// The owner of each GDI and kernel handle the Win32 front end makes, so that nothing leaks on an
// early return and nothing is freed twice: Owned<HFONT, DeleteObject> frees its font with
// DeleteObject.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace ostavel::win32 {

template <auto free>
struct Free {
    void operator()(auto handle) const { free(handle); }
};

template <typename Handle, auto free>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, Free<free>>;

using FontHandle = Owned<HFONT, DeleteObject>;
using BitmapHandle = Owned<HBITMAP, DeleteObject>;
using MemoryDc = Owned<HDC, DeleteDC>;

}  // namespace ostavel::win32
