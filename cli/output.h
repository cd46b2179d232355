// Writing zentavo-calc's answers: every byte or a failure the caller reports.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zentavo::cli {

// Writes all of `text` to `fd`, retrying after signals; false with errno set
// when a write fails.
bool writeAll(int fd, std::string_view text);

// Text handed over piece by piece and written to `fd` a block at a time, so
// that an output of any length holds one block. Without a descriptor it
// keeps everything for take().
class BlockWriter {
public:
    explicit BlockWriter(int fd = -1)
        : m_fd(fd)
    {}
    void add(std::string_view text)
    {
        m_block += text;
        if (m_fd >= 0 && m_block.size() >= kBlock)
            flush();
    }
    // Throws WriteFailure when a write fails.
    void flush();
    std::string take() { return std::move(m_block); }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 16;
    int m_fd;
    std::string m_block;
};

struct WriteFailure {
    int error;  // errno
};

// Rows made as they are written: what a command writes whose output grows
// with its points.
using Rows = std::function<void(BlockWriter &)>;

// What a command writes to standard output: its text, or its rows.
struct CommandText {
    std::string text;
    Rows rows;

    CommandText(std::string whole)
        : text(std::move(whole))
    {}
    CommandText(Rows made)
        : rows(std::move(made))
    {}
};

// `out`, then `rows` when given, to standard output and `err` to standard
// error; `status` when standard output took everything, else kIoError with
// the reason on standard error.
int finish(std::string_view out, std::string_view err, int status, const Rows &rows = {});

// Writes `text` to the file at `path` so that a failure leaves an existing
// file as it was (QSaveFile: a temporary file beside it, renamed over it;
// through a symbolic link, over its target). A device or a pipe, such as
// /dev/stdout, is written straight. Empty, or why the write failed.
std::string writeFileReplacing(const std::string &path, std::string_view text);

// "zentavo-calc: cannot write standard output: No space left on device".
void reportWriteFailure(int error);

}  // namespace zentavo::cli
