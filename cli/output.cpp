// Plain write(2), so that a full disk or a closed pipe is seen at once and
// not lost in a stdio buffer at exit.
#include "cli/output.h"

#include "cli/exit_status.h"

#include <unistd.h>

#include <cerrno>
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
