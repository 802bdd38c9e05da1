#include "platform/rowgate/SqlDriver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rowgate {

namespace {

mode_t PrivateFileMode(const std::string& path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    struct stat status {};
    return stat(folder.c_str(), &status) == 0 && (status.st_mode & S_ISGID) ? 0660 : 0600;
}

}  // namespace

void CreatePrivateFile(const std::string& path)
{
    const mode_t mode = PrivateFileMode(path);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (file < 0)
        throw SqlError("cannot create " + path + ": " + std::strerror(errno));
    // The umask would take the group's write away in a shared folder, and the
    // engine gives the file's own mode to the journals beside it.
    const bool set = fchmod(file, mode) == 0;
    const int error = errno;
    close(file);
    if (!set) {
        unlink(path.c_str());
        throw SqlError("cannot create " + path + ": " + std::strerror(error));
    }
}

}  // namespace rowgate
