// Plain write(2), so that a full disk or a closed pipe is seen at once and
// not lost in a stdio buffer at exit.
#include "cli/output.h"

#include "cli/exit_status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zentavo::cli {

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t wrote = ::write(fd, text.data(), text.size());
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

namespace {

// Writes, flushes to the disk and closes `fd`; 0 or the first failure's errno.
int writeAndClose(int fd, std::string_view text)
{
    const int error = !writeAll(fd, text) ? errno : ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
    return ::close(fd) != 0 && error == 0 ? errno : error;
}

// A new file gets the permissions a plain open would give it; a replaced one keeps its own.
mode_t modeFor(const struct stat *existing)
{
    if (existing)
        return existing->st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int writeFileReplacing(const std::string &path, std::string_view text)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        if (S_ISDIR(status.st_mode))
            return EISDIR;
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        return fd < 0 ? errno : writeAndClose(fd, text);
    }
    const bool exists = ::stat(path.c_str(), &status) == 0;
    // The link's target is the file the user keeps.
    char resolved[PATH_MAX];
    const std::string target = exists && ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return errno;
    int error = ::fchmod(fd, modeFor(exists ? &status : nullptr)) != 0 ? errno : 0;
    if (const int written = writeAndClose(fd, text); error == 0)
        error = written;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

void reportWriteFailure(int error)
{
    const std::string message =
        std::string("zentavo-calc: cannot write standard output: ") + std::strerror(error) + "\n";
    writeAll(STDERR_FILENO, message);
}

void BlockWriter::flush()
{
    if (!writeAll(m_fd, m_block))
        throw WriteFailure{errno};
    m_block.clear();
}

int finish(std::string_view out, std::string_view err, int status, const Rows &rows)
{
    try {
        if (!writeAll(STDOUT_FILENO, out))
            throw WriteFailure{errno};
        if (rows) {
            BlockWriter writer(STDOUT_FILENO);
            rows(writer);
            writer.flush();
        }
    } catch (const WriteFailure &failure) {
        writeAll(STDERR_FILENO, err);
        reportWriteFailure(failure.error);
        return kIoError;
    }
    writeAll(STDERR_FILENO, err);
    return status;
}

}  // namespace zentavo::cli
