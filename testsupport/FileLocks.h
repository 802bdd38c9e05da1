#pragma once
// Whether this process holds the engine's shared lock on a database file,
// as another process sees it: a child asks, since a process never sees its
// own locks as conflicting.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

inline bool HoldsSharedLock(const std::string& path)
{
    const pid_t child = fork();
    if (child == 0) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000002;  // the engine's shared byte range
        lock.l_len = 510;
        const bool held = fd >= 0 && fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        _exit(held ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
