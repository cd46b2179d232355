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
    Json json;
    for (const FigureOf<TimeFigures> &figure : kTimeFigures)
        json[std::string(figure.row.jsonKey)] = figure.value(f);
    return json;
}

std::string figuresText(const TimeFigures &f, const std::string &indent)
{
    Lines lines(indent);
    for (const FigureOf<TimeFigures> &figure : kTimeFigures)
        lines.addRow(figure.row, rowText(figure.row, figure.value(f)));
    return lines.text();
}

std::string withoutTrailingSpace(std::string line)
{
    line.erase(line.find_last_not_of(' ') + 1);
    return line + "\n";
}

// Rows of a part label and three sensitivities under `columns`; "*" after
// the largest magnitude of each column as shown (after each of them when they tie).
std::string table(const std::string &indent, const std::array<std::string, 3> &columns,
                  const std::vector<std::string> &labels, const std::vector<std::array<double, 3>> &rows)
{
    std::array<std::vector<bool>, 3> largest;
    for (std::size_t c = 0; c < 3; ++c) {
        std::vector<double> column;
        for (const auto &row : rows)
            column.push_back(row[c]);
        largest[c] = largestShown(column, kSensitivity.precision);
    }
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
            line += cell(rowText(kSensitivity, rows[r][c])) + (largest[c][r] ? "*" : " ");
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

namespace {

bool bandPassAlone(const Analysis &a)
{
    return modelOf(a.stages.front().parts).response == Response::BandPass;
}

std::string noBandText(const Analysis &a)
{
    Lines lines;
    lines.add(QT_TRANSLATE_NOOP("zentavo-calc", "Időbeli jellemzők"),
              translated(QT_TRANSLATE_NOOP("zentavo-calc", "csak sáváteresztőnek vannak, ez %1"),
                         {responseName(a.stages.front().parts.kind)}));
    return lines.text();
}

}  // namespace

void addTimeJson(Json &json, const Analysis &a)
{
    // A lone low- or high-pass has no band for the figures taken at fm.
    if (a.cascade || bandPassAlone(a))
        json["time"] = figuresJson(*a.time);
    if (!a.cascade) {
        Json table;
        const std::span<const PartInfo> parts = modelOf(a.stages.front().parts).parts;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const StageSensitivity &s = a.stageSensitivity[i];
            table[std::string(parts[i].key)] = {{"f0", s.f0}, {"q", s.q}, {"g", s.g}};
        }
        json["sensitivity"] = std::move(table);
        return;
    }
    Json list = Json::array();
    for (std::size_t stage = 0; stage < a.bandSensitivity.size(); ++stage) {
        Json table;
        const std::span<const PartInfo> parts = modelOf(a.stages[stage].parts).parts;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const BandSensitivity &s = a.bandSensitivity[stage][i];
            table[std::string(parts[i].key)] = {{"fl", s.fl}, {"fh", s.fh}, {"g", s.g}};
        }
        list.push_back(std::move(table));
    }
    json["sensitivity"] = std::move(list);
}

std::string timeText(const Analysis &a)
{
    std::vector<std::string> labels;
    std::vector<std::array<double, 3>> rows;
    if (!a.cascade) {
        const std::span<const PartInfo> parts = modelOf(a.stages.front().parts).parts;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const StageSensitivity &s = a.stageSensitivity[i];
            labels.emplace_back(parts[i].name);
            rows.push_back({s.f0, s.q, s.g});
        }
        return (bandPassAlone(a) ? figuresText(*a.time, "") : noBandText(a)) + sensitivityHeading("")
               + table("  ", {"f0", "Q", "G"}, labels, rows);
    }
    for (std::size_t s = 0; s < a.bandSensitivity.size(); ++s) {
        const std::span<const PartInfo> parts = modelOf(a.stages[s].parts).parts;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const BandSensitivity &b = a.bandSensitivity[s][i];
            labels.push_back(std::to_string(s + 1) + ". " + std::string(parts[i].name));
            rows.push_back({b.fl, b.fh, b.g});
        }
    }
    return figuresText(*a.time, "  ") + sensitivityHeading("  ") + table("    ", {"FL", "FH", "G"}, labels, rows);
}

}  // namespace zentavo::cli
