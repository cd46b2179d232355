// Splits a fuzz input into "\n"-separated field texts, each in a buffer of
// exactly its size, so that AddressSanitizer catches a read past a text's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zentavo::fuzz {

class Lines {
public:
    Lines(const std::uint8_t *data, std::size_t size, std::size_t count)
        : m_buffers(count)
    {
        const char *rest = reinterpret_cast<const char *>(data);
        const char *end = rest + size;
        for (std::vector<char> &buffer : m_buffers) {
            const char *stop = rest;
            while (stop != end && *stop != '\n')
                ++stop;
            buffer.assign(rest, stop);
            buffer.shrink_to_fit();
            rest = stop == end ? end : stop + 1;
        }
    }

    // A missing line is an empty text.
    std::string_view operator[](std::size_t i) const { return {m_buffers[i].data(), m_buffers[i].size()}; }

private:
    std::vector<std::vector<char>> m_buffers;
};

}  // namespace zentavo::fuzz
