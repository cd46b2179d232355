// Time figures and sensitivity tables; the largest |S| of each figure is
// marked, the part to tighten first.
#include "cli/time_format.h"

#include "cli/translated.h"

#include "circuit/units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zentavo::cli {
namespace {

using namespace zentavo::circuit;

Json figuresJson(const TimeFigures &f)
{
    return {{"settle_s", f.settle},
            {"burst_rise_s", f.burstRise},
            {"group_delay_s", f.groupDelay},
            {"group_delay_variation_s", f.groupDelayVariation}};
}

std::string figuresText(const TimeFigures &f, const std::string &indent)
{
    Lines lines(indent);
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Beállási idő (1 %)"), siText(f.settle, "s"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Szinuszcsomag felfutási ideje (90 %)"), siText(f.burstRise, "s"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Csoportkésleltetés a középfrekvencián"), siText(f.groupDelay, "s"));
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Csoportkésleltetés ingadozása a sávban"),
              siText(f.groupDelayVariation, "s"));
    return lines.text();
}

// Equal within rounding: each of them is as much to blame.
constexpr double kTie = 1e-9;

std::string withoutTrailingSpace(std::string line)
{
    line.erase(line.find_last_not_of(' ') + 1);
    return line + "\n";
}

// Rows of a part label and three sensitivities under `columns`; "*" after
// the largest magnitude of each column (after each of them when they tie).
std::string table(const std::string &indent, const std::array<std::string, 3> &columns,
                  const std::vector<std::string> &labels, const std::vector<std::array<double, 3>> &rows)
{
    std::array<double, 3> largest{};
    for (const auto &row : rows)
        for (std::size_t c = 0; c < 3; ++c)
            largest[c] = std::max(largest[c], std::abs(row[c]));
    std::size_t labelWidth = 0;
    for (const std::string &label : labels)
        labelWidth = std::max(labelWidth, label.size());
    constexpr std::size_t kCell = 10;
    const auto cell = [](const std::string &text) {
        return std::string(kCell - std::min(text.size(), kCell - 1), ' ') + text;
    };
    std::string header = indent + std::string(labelWidth, ' ');
    for (const std::string &column : columns)
        header += cell(column) + " ";
    std::string text = withoutTrailingSpace(header);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string line = indent + labels[r] + std::string(labelWidth - labels[r].size(), ' ');
        for (std::size_t c = 0; c < 3; ++c)
            line += cell(signedFixed(rows[r][c])) + (std::abs(rows[r][c]) >= largest[c] * (1 - kTie) ? "*" : " ");
        text += withoutTrailingSpace(line);
    }
    return text;
}

std::string sensitivityHeading(const std::string &indent)
{
    return indent
           + translated(
               QT_TRANSLATE_NOOP("zentavo-calc", "Érzékenység, S = d ln(jellemző) / d ln(alkatrész); * a legnagyobb:"))
           + "\n";
}

}  // namespace

StageTime stageTime(const Section &parts)
{
    return {timeFigures(std::span(&parts, 1)), parts.kind, stageSensitivities(parts)};
}

CascadeTime cascadeTime(std::span<const Section> stages, const Prototype &prototype)
{
    std::vector<SectionKind> kinds;
    for (const Section &s : stages)
        kinds.push_back(s.kind);
    return {timeFigures(stages, prototype), std::move(kinds), cascadeSensitivities(stages, prototype)};
}

void addTimeJson(Json &json, const StageTime &time)
{
    json["time"] = figuresJson(time.figures);
    Json table;
    const std::span<const PartInfo> parts = modelOf(time.kind).parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const StageSensitivity &s = time.sensitivity[i];
        table[std::string(parts[i].key)] = {{"f0", s.f0}, {"q", s.q}, {"g", s.g}};
    }
    json["sensitivity"] = std::move(table);
}

void addTimeJson(Json &json, const CascadeTime &time)
{
    json["time"] = figuresJson(time.figures);
    Json list = Json::array();
    for (std::size_t stage = 0; stage < time.sensitivity.size(); ++stage) {
        Json table;
        const std::span<const PartInfo> parts = modelOf(time.kinds[stage]).parts;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const BandSensitivity &s = time.sensitivity[stage][i];
            table[std::string(parts[i].key)] = {{"fl", s.fl}, {"fh", s.fh}, {"g", s.g}};
        }
        list.push_back(std::move(table));
    }
    json["sensitivity"] = std::move(list);
}

std::string timeText(const StageTime &time)
{
    std::vector<std::string> labels;
    std::vector<std::array<double, 3>> rows;
    const std::span<const PartInfo> parts = modelOf(time.kind).parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const StageSensitivity &s = time.sensitivity[i];
        labels.emplace_back(parts[i].name);
        rows.push_back({s.f0, s.q, s.g});
    }
    return figuresText(time.figures, "") + sensitivityHeading("") + table("  ", {"f0", "Q", "G"}, labels, rows);
}

std::string timeText(const CascadeTime &time)
{
    std::vector<std::string> labels;
    std::vector<std::array<double, 3>> rows;
    for (std::size_t s = 0; s < time.sensitivity.size(); ++s) {
        const std::span<const PartInfo> parts = modelOf(time.kinds[s]).parts;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const BandSensitivity &b = time.sensitivity[s][i];
            labels.push_back(std::to_string(s + 1) + ". " + std::string(parts[i].name));
            rows.push_back({b.fl, b.fh, b.g});
        }
    }
    return figuresText(time.figures, "  ") + sensitivityHeading("  ") + table("    ", {"FL", "FH", "G"}, labels, rows);
}

}  // namespace zentavo::cli
