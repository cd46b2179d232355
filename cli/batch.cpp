#include "cli/batch.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <system_error>
#include <vector>

namespace zentavo::cli {
namespace {

constexpr std::size_t kReadChunk = 1 << 18;
constexpr std::size_t kWriteThreshold = 1 << 16;

// Hands out the lines of a file descriptor as views into one reused buffer,
// which grows only for a line longer than itself. `beforeRead` runs before
// every read that may block, so a caller can flush what it has so far.
class LineReader {
public:
    LineReader(int fd, std::function<void()> beforeRead)
        : m_fd(fd)
        , m_beforeRead(std::move(beforeRead))
        , m_buffer(kReadChunk)
    {}

    // The next line without "\n" or "\r\n", valid until the next call; a last
    // line without a line end counts too.
    std::optional<std::string_view> next()
    {
        for (;;) {
            const std::string_view pending(m_buffer.data() + m_begin, m_end - m_begin);
            const std::size_t newline = pending.find('\n');
            if (newline != std::string_view::npos) {
                m_begin += newline + 1;
                return withoutCarriageReturn(pending.substr(0, newline));
            }
            if (m_atEnd) {
                m_begin = m_end;
                return pending.empty() ? std::nullopt : std::optional(withoutCarriageReturn(pending));
            }
            readMore();
        }
    }

private:
    static std::string_view withoutCarriageReturn(std::string_view line)
    {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    void readMore()
    {
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
        if (m_buffer.size() - m_end < kReadChunk / 2)
            m_buffer.resize(m_buffer.size() * 2);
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
    std::vector<char> m_buffer;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_atEnd = false;
};

void writeAll(int fd, std::string &out)
{
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t wrote = ::write(fd, out.data() + done, out.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            throw std::system_error(errno, std::generic_category(), "cannot write standard output");
        done += static_cast<std::size_t>(wrote);
    }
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
        LineReader reader(inputFd, [&] { writeAll(outputFd, out); });
        while (const auto line = reader.next()) {
            appendBatchLine(page, *line, out);
            if (out.size() >= kWriteThreshold)
                writeAll(outputFd, out);
        }
        writeAll(outputFd, out);
    } catch (const std::system_error &error) {
        std::fprintf(stderr, "zentavo-calc: %s\n", error.what());
        return 74;
    }
    return 0;
}

}  // namespace zentavo::cli
