// Plain write(2), so that a full disk or a closed pipe is seen at once and
// not lost in a stdio buffer at exit; files the user keeps through QSaveFile.
#include "cli/output.h"

#include "cli/exit_status.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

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

namespace {

// errno right after the failed step names the reason in the system's words;
// Qt's own text is the fallback when it refused before asking.
std::string reasonOf(const QFileDevice &file)
{
    return errno != 0 ? std::string(std::strerror(errno)) : file.errorString().toStdString();
}

// Opens, writes all of `text` and finishes with `done` (commit or close);
// empty, or why a step failed.
template <class File, class Done>
std::string writeThrough(File &file, std::string_view text, const Done &done)
{
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return reasonOf(file);
    errno = 0;
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        return reasonOf(file);
    errno = 0;
    return done() ? std::string() : reasonOf(file);
}

}  // namespace

std::string writeFileReplacing(const std::string &path, std::string_view text)
{
    const QString name = QString::fromStdString(path);
    const QFileInfo info(name);
    if (info.isDir())
        return std::strerror(EISDIR);
    // The folder may let a rename replace it, but the user has locked the file.
    if (info.exists() && !info.isWritable())
        return std::strerror(EACCES);
    // A device or a pipe cannot be replaced by a rename.
    if (info.exists() && !info.isFile()) {
        QFile file(name);
        return writeThrough(file, text, [&] {
            file.close();
            return file.error() == QFileDevice::NoError;
        });
    }
    // QSaveFile drops its temporary file unless it commits.
    QSaveFile file(name);
    return writeThrough(file, text, [&] { return file.commit(); });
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
