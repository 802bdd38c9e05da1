#pragma once
// The single-instance marks of the system's programs: named mutexes
// (NamedMutex.h) that a program holds while it runs, so that a second
// instance ends at once and other programs can tell that it runs.

// The arrears service DuesWatch.
inline constexpr char kArrearsServiceMark[] = "DuesWatch.exe";
// The main program VtFrameWork, at which a desk works.
inline constexpr char kDeskMark[] = "数据库连接";
