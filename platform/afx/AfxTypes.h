#pragma once
// Basic integer types, handles and word-packing helpers shared by every module.

#include <cstdint>

using BOOL = int;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Characters of CString are UTF-16 code units.
using TCHAR = char16_t;
using LPCTSTR = const char16_t*;
using LPCSTR = const char*;

using HANDLE = void*;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// Text literals in our sources are UTF-8; CString takes them as they are.
#ifndef _T
#define _T(text) text
#endif

#define MAKEWORD(lo, hi) (static_cast<WORD>((static_cast<WORD>(lo) & 0xff) | ((static_cast<WORD>(hi) & 0xff) << 8)))
#define MAKELONG(lo, hi)                                                                                               \
    (static_cast<LONG>((static_cast<DWORD>(lo) & 0xffff) | ((static_cast<DWORD>(hi) & 0xffff) << 16)))
#define MAKEWPARAM(lo, hi) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))))
#define MAKELPARAM(lo, hi) (static_cast<LPARAM>(MAKELONG(lo, hi)))
#define MAKELRESULT(lo, hi) (static_cast<LRESULT>(MAKELONG(lo, hi)))
#define LOWORD(value) (static_cast<WORD>(static_cast<std::uintptr_t>(value) & 0xffff))
#define HIWORD(value) (static_cast<WORD>((static_cast<std::uintptr_t>(value) >> 16) & 0xffff))
#define LOBYTE(value) (static_cast<BYTE>(static_cast<std::uintptr_t>(value) & 0xff))
#define HIBYTE(value) (static_cast<BYTE>((static_cast<std::uintptr_t>(value) >> 8) & 0xff))

// Window show modes: ShowWindow takes them, and so does ShellExecute, which ignores them.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// An opaque place in a CList or CMap; nullptr is past the end.
struct AfxPositionTag;
using POSITION = AfxPositionTag*;
