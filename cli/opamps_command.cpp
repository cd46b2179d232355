// The opamps command: the built-in catalogue merged with the user's file,
// written as an aligned table or as JSON in SI units.
#include "cli/opamps_command.h"

#include "cli/exit_status.h"
#include "cli/translated.h"

#include "circuit/units.h"
#include "settings/settings.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace zentavo::cli {
namespace {

using circuit::CatalogueOpAmp;
using circuit::ListedOpAmp;
using circuit::PartOrigin;

// A catalogue is a few kilobytes; more is not one, and is not read into memory.
constexpr std::uintmax_t kLargestUserFile = 1 << 20;

constexpr const char *kUnknown = "—";

Json optionalJsonOf(const std::optional<double> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json partJson(const CatalogueOpAmp &p)
{
    Json sources = Json::object();
    for (const auto &[key, source] : circuit::figureSources(p))
        sources[key] = source;
    return {{"name", p.name},
            {"gbw", optionalJsonOf(p.gbw)},
            {"a0", optionalJsonOf(p.a0)},
            {"slew", optionalJsonOf(p.slew)},
            {"en", optionalJsonOf(p.en)},
            {"in", optionalJsonOf(p.in)},
            {"supply", {{"min", optionalJsonOf(p.supplyMin)}, {"max", optionalJsonOf(p.supplyMax)}}},
            {"swing",
             {{"low", optionalJsonOf(p.swingLow)},
              {"high", optionalJsonOf(p.swingHigh)},
              {"load", optionalJsonOf(p.swingLoad)}}},
            {"input_range", {{"low", optionalJsonOf(p.inputLow)}, {"high", optionalJsonOf(p.inputHigh)}}},
            {"iq", optionalJsonOf(p.iq)},
            {"sources", std::move(sources)}};
}

// ---- the table ----------------------------------------------------------------

std::string orUnknown(const std::optional<double> &value, std::string (*text)(double))
{
    return value ? text(*value) : kUnknown;
}

std::string volts(double value)
{
    return circuit::numberText(value);
}

// "0.5 / 1.2 V": the distance from V−, then from V+.
std::string railPair(const std::optional<double> &low, const std::optional<double> &high)
{
    if (!low && !high)
        return kUnknown;
    return orUnknown(low, volts) + " / " + orUnknown(high, volts) + " V";
}

std::string supplyText(const CatalogueOpAmp &p)
{
    if (!p.supplyMin && !p.supplyMax)
        return kUnknown;
    return orUnknown(p.supplyMin, volts) + " … " + orUnknown(p.supplyMax, volts) + " V";
}

std::string swingText(const CatalogueOpAmp &p)
{
    const std::string pair = railPair(p.swingLow, p.swingHigh);
    return p.swingLoad ? pair + " (" + circuit::siText(*p.swingLoad, "ohm") + ")" : pair;
}

using Cell = std::string (*)(const CatalogueOpAmp &);

struct TableColumn {
    const char *caption;  // QT_TRANSLATE_NOOP("zentavo-calc", ...) or a symbol
    bool translatedCaption;
    Cell cell;
};

const std::array<TableColumn, 11> kTableColumns{{
    {QT_TRANSLATE_NOOP("zentavo-calc", "Név"), true, [](const CatalogueOpAmp &p) { return p.name; }},
    {"GBW", false,
     [](const CatalogueOpAmp &p) { return p.gbw ? circuit::siText(*p.gbw, "Hz") : std::string(kUnknown); }},
    {"A0", false, [](const CatalogueOpAmp &p) { return orUnknown(p.a0, circuit::numberText); }},
    {"SR", false,
     [](const CatalogueOpAmp &p) {
         return p.slew ? circuit::numberText(*p.slew / 1e6) + " V/µs" : std::string(kUnknown);
     }},
    {"en", false,
     [](const CatalogueOpAmp &p) { return p.en ? circuit::siText(*p.en, "V/√Hz") : std::string(kUnknown); }},
    {"in", false,
     [](const CatalogueOpAmp &p) { return p.in ? circuit::siText(*p.in, "A/√Hz") : std::string(kUnknown); }},
    {QT_TRANSLATE_NOOP("zentavo-calc", "Tápfeszültség"), true, supplyText},
    {QT_TRANSLATE_NOOP("zentavo-calc", "Kimenet a sínektől"), true, swingText},
    {QT_TRANSLATE_NOOP("zentavo-calc", "Bemenet a sínektől"), true,
     [](const CatalogueOpAmp &p) { return railPair(p.inputLow, p.inputHigh); }},
    {"Iq", false, [](const CatalogueOpAmp &p) { return p.iq ? circuit::siText(*p.iq, "A") : std::string(kUnknown); }},
    {QT_TRANSLATE_NOOP("zentavo-calc", "Forrás"), true, [](const CatalogueOpAmp &p) { return p.source; }},
}};

// Characters on a terminal: every code point here is one column wide.
std::size_t width(const std::string &text)
{
    return std::size_t(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

std::string marked(const ListedOpAmp &listed)
{
    switch (listed.origin) {
    case PartOrigin::BuiltIn: return listed.part.name;
    case PartOrigin::User: return listed.part.name + " *";
    case PartOrigin::UserReplacesBuiltIn: return listed.part.name + " **";
    }
    return listed.part.name;
}

std::string tableText(const std::vector<std::vector<std::string>> &rows)
{
    std::vector<std::size_t> widths(kTableColumns.size(), 0);
    for (const auto &row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], width(row[c]));
    std::string text;
    for (const auto &row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c)
            line += row[c] + (c + 1 < row.size() ? std::string(widths[c] - width(row[c]) + 2, ' ') : "");
        text += line + "\n";
    }
    return text;
}

}  // namespace

std::string userCataloguePath()
{
    // The window program is "zentavo" beside this one; without /proc, take
    // it as installed, which keeps its settings in the configuration folder.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path window =
        error ? std::filesystem::path("/usr/bin/zentavo") : self.parent_path() / "zentavo";
    // The configuration folder is named after the window program.
    QCoreApplication::setApplicationName(QStringLiteral("zentavo"));
    const QString settingsFile = settings::settingsPath(
        QString::fromStdString(window.string()), settings::installFolders(QStringLiteral(ZENTAVO_INSTALL_BINDIR)));
    return settings::besideSettings(settingsFile, QStringLiteral("opamps.tsv")).toStdString();
}

std::vector<CatalogueOpAmp> readUserCatalogue(const std::string &path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error)
        return {};
    const auto cannotRead = [&](const std::string &reason) {
        return FileProblem{kIoError, "zentavo-calc: cannot read " + path + ": " + reason + "\n"};
    };
    if (error)
        throw cannotRead(error.message());
    if (std::filesystem::is_directory(path, error))
        throw cannotRead(std::strerror(EISDIR));
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw cannotRead(std::strerror(errno));
    std::string text(kLargestUserFile + 1, '\0');
    file.read(text.data(), std::streamsize(text.size()));
    if (file.bad())
        throw cannotRead(std::strerror(errno));
    text.resize(std::size_t(file.gcount()));
    if (text.size() > kLargestUserFile)
        throw FileProblem{kConfigError, "zentavo-calc: " + path + ": larger than 1 MiB, not an op-amp catalogue\n"};
    try {
        return circuit::parseCatalogue(text);
    } catch (const circuit::CatalogueError &fault) {
        throw FileProblem{kConfigError, "zentavo-calc: " + path + ": " + fault.what() + "\n"};
    }
}

Json catalogueJson(std::span<const ListedOpAmp> parts)
{
    Json list = Json::array();
    for (const ListedOpAmp &listed : parts)
        list.push_back(partJson(listed.part));
    return list;
}

std::string catalogueText(std::span<const ListedOpAmp> parts, const std::string &userPath)
{
    std::vector<std::vector<std::string>> rows(1);
    for (const TableColumn &column : kTableColumns)
        rows.front().push_back(column.translatedCaption ? translated(column.caption) : column.caption);
    for (const ListedOpAmp &listed : parts) {
        std::vector<std::string> row;
        for (const TableColumn &column : kTableColumns)
            row.push_back(column.cell(listed.part));
        row.front() = marked(listed);
        rows.push_back(std::move(row));
    }
    std::string text =
        tableText(rows) + "\n"
        + translated(QT_TRANSLATE_NOOP("zentavo-calc", "A sínektől: V− felől / V+ felől, a kimenet "
                                                       "zárójelben írt terhelésen; negatív: a sínen túl."))
        + "\n";
    const auto has = [&](PartOrigin origin) {
        return std::ranges::any_of(parts, [&](const ListedOpAmp &p) { return p.origin == origin; });
    };
    if (has(PartOrigin::User))
        text += translated(QT_TRANSLATE_NOOP("zentavo-calc", "* a felhasználó alkatrésze (%1)"), {userPath}) + "\n";
    if (has(PartOrigin::UserReplacesBuiltIn))
        text += translated(QT_TRANSLATE_NOOP("zentavo-calc", "** a felhasználó alkatrésze a beépített helyett (%1)"),
                           {userPath})
                + "\n";
    return text;
}

std::string runOpamps(const Arguments &args)
{
    if (!args.fields.empty())
        throw UsageProblem{"opamps takes no field texts, got " + std::to_string(args.fields.size())};
    const std::string path = userCataloguePath();
    const std::vector<ListedOpAmp> parts =
        circuit::mergeCatalogues(circuit::builtInCatalogue(), readUserCatalogue(path));
    return args[Option::Json] ? catalogueJson(parts).dump(2) + "\n" : catalogueText(parts, path);
}

}  // namespace zentavo::cli
