// Batch mode: a stream of field-text lines answered line by line.
#include "cli/batch.h"

#include "cli/exit_status.h"
#include "cli/output.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

namespace zentavo::cli {
namespace {

constexpr std::size_t kReadChunk = 1 << 18;
constexpr std::size_t kWriteThreshold = 1 << 16;

// A byte buffer that grows by realloc: a long line's buffer is neither
// zero-filled nor, for large sizes, copied (glibc remaps its pages).
class GrowingBuffer {
public:
    explicit GrowingBuffer(std::size_t size)
        : m_data(static_cast<char *>(std::malloc(size)))
        , m_size(size)
    {
        if (!m_data)
            throw std::bad_alloc();
    }
    ~GrowingBuffer() { std::free(m_data); }
    GrowingBuffer(const GrowingBuffer &) = delete;
    GrowingBuffer &operator=(const GrowingBuffer &) = delete;

    char *data() { return m_data; }
    std::size_t size() const { return m_size; }
    char operator[](std::size_t i) const { return m_data[i]; }

    void grow(std::size_t size)
    {
        char *grown = static_cast<char *>(std::realloc(m_data, size));
        if (!grown)
            throw std::bad_alloc();
        m_data = grown;
        m_size = size;
    }

private:
    char *m_data;
    std::size_t m_size;
};

// Hands out the lines of a file descriptor as views into one reused buffer,
// which grows only for a line longer than itself. CR, LF and CR LF each end
// a line; a UTF-8 byte-order mark at the start is skipped. Every byte is
// searched once, however long its line, so a long line from a pipe costs
// time in proportion to its length. `beforeRead` runs before every read that
// may block, so a caller can flush what it has so far.
class LineReader {
public:
    LineReader(int fd, std::function<void()> beforeRead)
        : m_fd(fd)
        , m_beforeRead(std::move(beforeRead))
        , m_buffer(kReadChunk)
    {}

    // The next line without its line end, valid until the next call; a last
    // line without a line end counts too.
    std::optional<std::string_view> next()
    {
        if (!m_startChecked)
            skipByteOrderMark();
        if (m_afterCarriageReturn) {
            // A CR's line was answered at once; an LF right after it is the
            // same line end.
            if (m_begin == m_end && !m_atEnd)
                readMore();
            if (m_begin < m_end && m_buffer[m_begin] == '\n')
                ++m_begin;
            m_scanned = std::max(m_scanned, m_begin);
            m_afterCarriageReturn = false;
        }
        for (;;) {
            const char *data = m_buffer.data();
            const std::size_t unsearched = m_end - m_scanned;
            const auto *lineFeed = static_cast<const char *>(std::memchr(data + m_scanned, '\n', unsearched));
            const std::size_t searchEnd = lineFeed ? static_cast<std::size_t>(lineFeed - data) : m_end;
            const auto *carriageReturn =
                static_cast<const char *>(std::memchr(data + m_scanned, '\r', searchEnd - m_scanned));
            const char *lineEnd = carriageReturn ? carriageReturn : lineFeed;
            if (lineEnd) {
                const std::size_t at = static_cast<std::size_t>(lineEnd - data);
                const std::string_view line(data + m_begin, at - m_begin);
                m_afterCarriageReturn = *lineEnd == '\r';
                m_begin = m_scanned = at + 1;
                return line;
            }
            m_scanned = m_end;
            if (m_atEnd) {
                const std::string_view rest(data + m_begin, m_end - m_begin);
                m_begin = m_end;
                return rest.empty() ? std::nullopt : std::optional(rest);
            }
            readMore();
        }
    }

private:
    void skipByteOrderMark()
    {
        constexpr std::string_view kMark = "\xEF\xBB\xBF";
        while (m_end - m_begin < kMark.size() && !m_atEnd)
            readMore();
        if (std::string_view(m_buffer.data() + m_begin, m_end - m_begin).starts_with(kMark))
            m_begin = m_scanned = m_begin + kMark.size();
        m_startChecked = true;
    }

    void readMore()
    {
        if (m_begin > 0) {
            std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
            m_end -= m_begin;
            m_scanned -= m_begin;
            m_begin = 0;
        }
        if (m_buffer.size() - m_end < kReadChunk / 2)
            m_buffer.grow(m_buffer.size() * 2);
        m_beforeRead();
        ssize_t got;
        do
            got = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
        while (got < 0 && errno == EINTR);
        if (got < 0)
            throw std::system_error(errno, std::generic_category(), "cannot read standard input");
        m_atEnd = got == 0;
        m_end += static_cast<std::size_t>(got);
    }

    int m_fd;
    std::function<void()> m_beforeRead;
    GrowingBuffer m_buffer;
    std::size_t m_begin = 0;    // start of the current line
    std::size_t m_scanned = 0;  // bytes before this hold no line end of it
    std::size_t m_end = 0;
    bool m_atEnd = false;
    bool m_startChecked = false;
    bool m_afterCarriageReturn = false;
};

void writeOut(int fd, std::string &out)
{
    if (!writeAll(fd, out))
        throw std::system_error(errno, std::generic_category(), "cannot write standard output");
    out.clear();
}

// Splits at TABs into `fields` (as many as fit) and returns the count of all fields.
std::size_t splitFields(std::string_view line, std::array<std::string_view, kMaxFieldCount> &fields)
{
    std::size_t count = 0;
    for (;;) {
        const std::size_t tab = line.find('\t');
        if (count < fields.size())
            fields[count] = line.substr(0, tab);
        ++count;
        if (tab == std::string_view::npos)
            return count;
        line.remove_prefix(tab + 1);
    }
}

void appendNumber(std::size_t number, std::string &out)
{
    std::array<char, 24> digits;
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    out.append(digits.data(), result.ptr);
}

void appendTexts(const PageOutcome &outcome, std::string &out)
{
    for (std::size_t i = 0; i < outcome.written; ++i)
        out.append("\t").append(outcome.texts[i]);
}

void appendBatchLine(const PageCommand &page, std::string_view line, std::string &out)
{
    std::array<std::string_view, kMaxFieldCount> fields;
    const std::size_t count = splitFields(line, fields);
    if (count != page.fieldCount()) {
        out.append("error\texpected ");
        appendNumber(page.fieldCount(), out);
        out.append(" fields, got ");
        appendNumber(count, out);
        out.push_back('\n');
        return;
    }
    const PageOutcome outcome = page.calculate({fields.data(), count});
    switch (outcome.state) {
    case PageOutcome::State::Cleared: out.append("cleared"); break;
    case PageOutcome::State::Results: out.append("ok"); break;
    case PageOutcome::State::Fault: out.append("fault\t").append(outcome.fault); break;
    }
    appendTexts(outcome, out);
    out.push_back('\n');
}

}  // namespace

int runBatch(const PageCommand &page, int inputFd, int outputFd)
{
    std::string out;
    out.reserve(2 * kWriteThreshold);
    try {
        LineReader reader(inputFd, [&] { writeOut(outputFd, out); });
        while (const auto line = reader.next()) {
            appendBatchLine(page, *line, out);
            if (out.size() >= kWriteThreshold)
                writeOut(outputFd, out);
        }
        writeOut(outputFd, out);
    } catch (const std::system_error &error) {
        std::fprintf(stderr, "zentavo-calc: %s\n", error.what());
        return kIoError;
    }
    return 0;
}

}  // namespace zentavo::cli
