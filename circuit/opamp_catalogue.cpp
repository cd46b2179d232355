// Reading the op-amp catalogue: a strict, table-driven TSV reader (the file
// may be the user's, so every byte is checked before it is trusted).
#include "circuit/opamp_catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>

namespace zentavo::circuit {
namespace {

enum class Bound { Positive, NonNegative, Any };

struct Column {
    std::string_view header;
    std::optional<double> CatalogueOpAmp::*field;
    int exponent;  // the file's unit is 10^exponent of the SI unit
    Bound bound;
    std::string_view key;  // the figure it belongs to
};

constexpr std::array<Column, 13> kFigureColumns{{
    {"gbw_mhz", &CatalogueOpAmp::gbw, 6, Bound::Positive, "gbw"},
    {"a0", &CatalogueOpAmp::a0, 0, Bound::Positive, "a0"},
    {"slew_v_per_us", &CatalogueOpAmp::slew, 6, Bound::Positive, "slew"},
    {"en_nv", &CatalogueOpAmp::en, -9, Bound::Positive, "en"},
    {"in_pa", &CatalogueOpAmp::in, -12, Bound::Positive, "in"},
    {"supply_min_v", &CatalogueOpAmp::supplyMin, 0, Bound::Positive, "supply"},
    {"supply_max_v", &CatalogueOpAmp::supplyMax, 0, Bound::Positive, "supply"},
    {"swing_low_v", &CatalogueOpAmp::swingLow, 0, Bound::NonNegative, "swing"},
    {"swing_high_v", &CatalogueOpAmp::swingHigh, 0, Bound::NonNegative, "swing"},
    {"swing_load_ohm", &CatalogueOpAmp::swingLoad, 0, Bound::Positive, "swing"},
    {"input_low_v", &CatalogueOpAmp::inputLow, 0, Bound::Any, "input_range"},
    {"input_high_v", &CatalogueOpAmp::inputHigh, 0, Bound::Any, "input_range"},
    {"iq_ma", &CatalogueOpAmp::iq, -3, Bound::Positive, "iq"},
}};

constexpr std::array<std::string_view, 9> kFigureKeys{"gbw",    "a0",    "slew",        "en", "in",
                                                      "supply", "swing", "input_range", "iq"};

// name, the figures, source, notes.
constexpr std::size_t kColumnCount = kFigureColumns.size() + 3;

constexpr std::string_view kHeader = "name\tgbw_mhz\ta0\tslew_v_per_us\ten_nv\tin_pa\tsupply_min_v\tsupply_max_v\t"
                                     "swing_low_v\tswing_high_v\tswing_load_ohm\tinput_low_v\tinput_high_v\tiq_ma\t"
                                     "source\tnotes";

std::string quotedCell(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// Well-formed UTF-8 without control characters: what a JSON writer and a
// terminal take as they are.
bool isPlainText(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f)
            return false;
        const int length = byte < 0x80           ? 1
                           : (byte >> 5) == 0x6  ? 2
                           : (byte >> 4) == 0xe  ? 3
                           : (byte >> 3) == 0x1e ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        unsigned code = length == 1 ? byte : byte & (0x7fu >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2)
                return false;
            code = (code << 6) | (next & 0x3fu);
        }
        constexpr std::array<unsigned, 5> kShortest{0, 0, 0x80, 0x800, 0x10000};
        if (code < kShortest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

char lowerCaseLetter(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), lowerCaseLetter);
    return lower;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

std::optional<double> readFigure(const Column &column, std::string_view cell)
{
    if (cell.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    const auto problem = [&](std::string_view what) {
        return std::runtime_error(std::string(column.header) + ": " + quotedCell(cell) + " " + std::string(what));
    };
    if (error != std::errc() || end != cell.data() + cell.size() || !std::isfinite(value))
        throw problem("is not a number");
    if (column.bound == Bound::Positive && !(value > 0))
        throw problem("must be above zero");
    if (column.bound == Bound::NonNegative && value < 0)
        throw problem("must not be negative");
    const std::optional<double> si = inSiUnits(cell, column.exponent);
    if (!si)
        throw problem("is beyond the range of numbers");
    return si;
}

bool known(const CatalogueOpAmp &part, std::string_view key)
{
    return std::ranges::any_of(kFigureColumns, [&](const Column &c) { return c.key == key && part.*c.field; });
}

std::vector<std::pair<std::string, std::string>> readNotes(std::string_view cell, const CatalogueOpAmp &part)
{
    std::vector<std::pair<std::string, std::string>> notes;
    if (cell.empty())
        return notes;
    for (std::string_view entry : split(cell, ';')) {
        entry = trimmed(entry);
        const std::size_t equals = entry.find('=');
        const std::string_view key = trimmed(entry.substr(0, equals));
        const std::string_view text = equals == std::string_view::npos ? "" : trimmed(entry.substr(equals + 1));
        if (equals == std::string_view::npos || text.empty())
            throw std::runtime_error("notes: " + quotedCell(entry) + " is not key=text");
        if (std::ranges::find(kFigureKeys, key) == kFigureKeys.end())
            throw std::runtime_error("notes: " + quotedCell(key) + " is not a figure");
        if (!known(part, key))
            throw std::runtime_error("notes: " + quotedCell(key) + " has no figure to note");
        if (std::ranges::find(notes, key, &std::pair<std::string, std::string>::first) != notes.end())
            throw std::runtime_error("notes: " + quotedCell(key) + " is noted twice");
        notes.emplace_back(key, text);
    }
    return notes;
}

// What the figures must agree on among themselves.
void checkRow(const CatalogueOpAmp &part)
{
    if (std::ranges::none_of(kFigureKeys, [&](std::string_view key) { return known(part, key); }))
        throw std::runtime_error("the part has no figures");
    if (part.source.empty())
        throw std::runtime_error("source: the figures need the datasheet they come from");
    if (part.supplyMin && part.supplyMax && *part.supplyMin > *part.supplyMax)
        throw std::runtime_error("supply_min_v is above supply_max_v");
    if ((part.swingLow || part.swingHigh) != part.swingLoad.has_value())
        throw std::runtime_error("swing_load_ohm goes with swing_low_v or swing_high_v, and only with them");
    const auto fits = [&](const std::optional<double> &low, const std::optional<double> &high) {
        return !part.supplyMax || low.value_or(0) + high.value_or(0) < *part.supplyMax;
    };
    if (!fits(part.swingLow, part.swingHigh))
        throw std::runtime_error("the swing leaves no output range within supply_max_v");
    if (!fits(part.inputLow, part.inputHigh))
        throw std::runtime_error("the input range is empty within supply_max_v");
}

CatalogueOpAmp readRow(std::string_view line)
{
    const std::vector<std::string_view> cells = split(line, '\t');
    if (cells.size() != kColumnCount)
        throw std::runtime_error("expected " + std::to_string(kColumnCount) + " TAB-separated fields, found "
                                 + std::to_string(cells.size()));
    CatalogueOpAmp part;
    part.name = cells.front();
    if (part.name.empty() || trimmed(part.name) != part.name)
        throw std::runtime_error("name: " + quotedCell(part.name) + " must be a name without spaces around it");
    for (std::size_t i = 0; i < kFigureColumns.size(); ++i)
        part.*kFigureColumns[i].field = readFigure(kFigureColumns[i], cells[i + 1]);
    part.source = trimmed(cells[kColumnCount - 2]);
    part.notes = readNotes(cells[kColumnCount - 1], part);
    checkRow(part);
    return part;
}

}  // namespace

std::optional<double> inSiUnits(std::string_view number, int exponent)
{
    const std::size_t e = number.find_first_of("eE");
    long written = 0;
    if (e != std::string_view::npos) {
        const std::string_view digits = number.substr(e + 1);
        const std::size_t skip = digits.starts_with('+') ? 1 : 0;
        const auto [end, error] = std::from_chars(digits.data() + skip, digits.data() + digits.size(), written);
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
    }
    const std::string text = std::string(number.substr(0, e)) + "e" + std::to_string(written + exponent);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

CatalogueError::CatalogueError(std::size_t line, const std::string &problem)
    : std::runtime_error("line " + std::to_string(line) + ": " + problem)
    , m_line(line)
{}

std::span<const std::string_view> catalogueFigureKeys()
{
    return kFigureKeys;
}

bool hasFigure(const CatalogueOpAmp &part, std::string_view key)
{
    return known(part, key);
}

std::vector<std::pair<std::string, std::string>> figureSources(const CatalogueOpAmp &part)
{
    std::vector<std::pair<std::string, std::string>> sources;
    for (std::string_view key : kFigureKeys) {
        if (!known(part, key))
            continue;
        const auto note = std::ranges::find(part.notes, key, &std::pair<std::string, std::string>::first);
        sources.emplace_back(key, note == part.notes.end() ? part.source : part.source + "; " + note->second);
    }
    return sources;
}

std::vector<CatalogueOpAmp> parseCatalogue(std::string_view text)
{
    std::vector<CatalogueOpAmp> parts;
    std::map<std::string, std::size_t> lineOfName;  // by the name in lower case
    bool headerSeen = false;
    std::size_t number = 0;
    for (std::string_view line : split(text, '\n')) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        for (std::string_view cell : split(line, '\t'))
            if (!isPlainText(cell))
                throw CatalogueError(number, "the line holds a control character or is not UTF-8 text");
        if (line.empty() || line.front() == '#')
            continue;
        if (!headerSeen) {
            if (line != kHeader)
                throw CatalogueError(number, "the first line that is not a comment must be the header: "
                                                 + std::string(kHeader));
            headerSeen = true;
            continue;
        }
        try {
            parts.push_back(readRow(line));
        } catch (const std::runtime_error &problem) {
            throw CatalogueError(number, problem.what());
        }
        const auto [seen, isNew] = lineOfName.emplace(lowerCase(parts.back().name), number);
        if (!isNew)
            throw CatalogueError(number,
                                 quotedCell(parts.back().name) + " is already on line " + std::to_string(seen->second));
    }
    if (!headerSeen)
        throw CatalogueError(number, "the header line is missing: " + std::string(kHeader));
    return parts;
}

const std::vector<CatalogueOpAmp> &builtInCatalogue()
{
    static const std::vector<CatalogueOpAmp> catalogue = parseCatalogue(builtInCatalogueText());
    return catalogue;
}

bool sameName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return lowerCaseLetter(x) == lowerCaseLetter(y); });
}

std::vector<ListedOpAmp> mergeCatalogues(std::span<const CatalogueOpAmp> builtIn, std::span<const CatalogueOpAmp> user)
{
    std::vector<ListedOpAmp> listed;
    std::vector<bool> placed(user.size(), false);
    for (const CatalogueOpAmp &part : builtIn) {
        const auto own =
            std::ranges::find_if(user, [&](const CatalogueOpAmp &u) { return sameName(u.name, part.name); });
        if (own == user.end()) {
            listed.push_back({part, PartOrigin::BuiltIn});
            continue;
        }
        listed.push_back({*own, PartOrigin::UserReplacesBuiltIn});
        placed[std::size_t(own - user.begin())] = true;
    }
    for (std::size_t i = 0; i < user.size(); ++i)
        if (!placed[i])
            listed.push_back({user[i], PartOrigin::User});
    return listed;
}

CatalogueModel opAmpOf(const CatalogueOpAmp &part)
{
    CatalogueModel model;
    OpAmp &o = model.opamp;
    const auto take = [&](double &figure, const std::optional<double> &given, std::string_view key) {
        if (given)
            figure = *given;
        else
            model.defaulted.push_back(key);
    };
    take(o.gbw, part.gbw, "gbw");
    take(o.a0, part.a0, "a0");
    take(o.en, part.en, "en");
    take(o.in, part.in, "in");
    o.slew = part.slew;
    o.swingLow = part.swingLow;
    o.swingHigh = part.swingHigh;
    o.swingLoad = part.swingLoad;
    o.inputLow = part.inputLow;
    o.inputHigh = part.inputHigh;
    o.supplyMin = part.supplyMin;
    o.supplyMax = part.supplyMax;
    return model;
}

const ListedOpAmp *findOpAmp(std::span<const ListedOpAmp> parts, std::string_view name)
{
    const auto found = std::ranges::find_if(parts, [&](const ListedOpAmp &p) { return sameName(p.part.name, name); });
    return found == parts.end() ? nullptr : &*found;
}

namespace {

// Levenshtein distance, ASCII case ignored.
std::size_t editDistance(std::string_view a, std::string_view b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = lowerCaseLetter(a[i - 1]) == lowerCaseLetter(b[j - 1]);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> closeNames(std::span<const ListedOpAmp> parts, std::string_view name)
{
    constexpr std::size_t kMostEdits = 2;
    const std::string typed = lowerCase(name);
    std::vector<std::string> close;
    for (const ListedOpAmp &p : parts) {
        const std::string listed = lowerCase(p.part.name);
        const bool within =
            !typed.empty() && (listed.find(typed) != std::string::npos || typed.find(listed) != std::string::npos);
        if (within || editDistance(typed, listed) <= kMostEdits)
            close.push_back(p.part.name);
    }
    return close;
}

}  // namespace zentavo::circuit
