#include "ui/response/analysis.h"

#include "calc/numtext.h"
#include "circuit/filter.h"
#include "ui/response/figures.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zentavo::response {

namespace {

using circuit::Parts;
using circuit::ResponsePoint;

// The pages' units: kohm and nF.
constexpr double kOhmPerKohm = 1e3;
constexpr double kFaradPerNf = 1e-9;

// A value as a field text that reads back to the same double.
QString exactText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A standard value (ohm) as a kohm field text, without the rounding noise of
// the division.
QString kohmText(double ohm)
{
    return QString::number(ohm / kOhmPerKohm, 'g', 12);
}

bool usable(const Parts &p)
{
    const double values[] = {p.r1, p.r2, p.r3, p.c1, p.c2};
    return std::ranges::all_of(values, [](double v) { return std::isfinite(v) && v > 0; });
}

bool finite(const circuit::Figures &f)
{
    return std::isfinite(f.f0) && std::isfinite(f.b) && std::isfinite(f.g) && std::isfinite(f.q);
}

// Wide enough to show the skirts of a broad filter, narrow enough that a sharp
// one's band is more than a line: about 4/Q decades either side of f0, at most
// two; and the target band with a margin.
Band viewAround(const circuit::Figures &figures, const std::optional<Band> &target)
{
    const double span = std::pow(10.0, std::clamp(4 / figures.q, 0.002, 2.0));
    Band view{figures.f0 / span, figures.f0 * span};
    if (target) {
        view.low = std::min(view.low, target->low / 1.02);
        view.high = std::max(view.high, target->high * 1.02);
    }
    return view;
}

// Evenly on the log axis over the view, and densely across the band, so that a
// sharp peak is drawn with its true height and width.
std::vector<ResponsePoint> curve(const Parts &parts, const std::optional<circuit::OpAmp> &opamp, const Band &view,
                                 const circuit::Figures &figures)
{
    const std::vector<ResponsePoint> wide = circuit::sweep(parts, opamp, {view.low, view.high, 201});
    const double bandSpan = 1 + 2 / figures.q;
    const std::vector<ResponsePoint> band =
        circuit::sweep(parts, opamp, {figures.f0 / bandSpan, figures.f0 * bandSpan, 101});
    std::vector<ResponsePoint> merged;
    merged.reserve(wide.size() + band.size());
    const auto byFrequency = [](const ResponsePoint &a, const ResponsePoint &b) { return a.frequency < b.frequency; };
    std::ranges::merge(wide, band, std::back_inserter(merged), byFrequency);
    std::erase_if(merged, [&](const ResponsePoint &p) { return p.frequency < view.low || p.frequency > view.high; });
    return merged;
}

bool finite(const std::vector<ResponsePoint> &points)
{
    return std::ranges::all_of(points, [](const ResponsePoint &p) {
        return std::isfinite(p.frequency) && std::isfinite(p.gainDb) && std::isfinite(p.phaseDeg);
    });
}

const QString kOutOfRange = QStringLiteral("A szűrő értékei kívül esnek az ábrázolható tartományon.");

struct CurveSpec {
    QString name;
    Parts parts;
    bool withOpAmp;
};

// The curves computed, or the reason they cannot be shown.
Outcome withCurves(Analysis analysis, const std::vector<CurveSpec> &curves, const circuit::OpAmp &opamp)
{
    const circuit::Figures &figures = analysis.report.realised;
    if (!finite(figures) || !finite(analysis.report.withOpAmp) || !(figures.q > 0))
        return {std::nullopt, kOutOfRange};
    analysis.view = viewAround(figures, analysis.targetBand);
    for (const CurveSpec &spec : curves) {
        const auto model = spec.withOpAmp ? std::optional(opamp) : std::nullopt;
        Curve drawn{spec.name, curve(spec.parts, model, analysis.view, figures)};
        if (!finite(drawn.points))
            return {std::nullopt, kOutOfRange};
        analysis.curves.push_back(std::move(drawn));
    }
    return {std::move(analysis), {}};
}

QString opAmpCurveName(const QString &prefix, const circuit::OpAmp &opamp)
{
    return prefix + unitText(opamp.gbw, "Hz");
}

Outcome analyseBuilt(const std::array<double, 5> &fields, const Inputs &inputs)
{
    const QStringList texts{exactText(fields[0]), exactText(fields[1]), exactText(fields[2]), exactText(fields[3])};
    const std::optional<Parts> parts = partsFromFieldTexts(texts);
    if (!parts || !usable(*parts))
        return {std::nullopt, QStringLiteral("Az átvitel csak pozitív alkatrészértékekkel számolható.")};
    Analysis analysis{ui::PageValues::Page::Frequency,
                      circuit::checkBuilt(*parts, inputs.tolerance, inputs.opamp),
                      std::nullopt,
                      {},
                      {},
                      texts};
    return withCurves(std::move(analysis),
                      {{QStringLiteral("Ideális erősítővel"), *parts, false},
                       {opAmpCurveName(QStringLiteral("GBW = "), inputs.opamp), *parts, true}},
                      inputs.opamp);
}

Outcome analyseDesign(const std::array<double, 5> &fields, const Inputs &inputs)
{
    const auto [fl, fh, gain, capacitanceNf, q] = fields;
    const double capacitance = capacitanceNf * kFaradPerNf;
    const std::optional<Parts> ideal = circuit::idealDesign(fl, fh, gain, capacitance, q);
    if (!ideal || !usable(*ideal))
        return {std::nullopt, QStringLiteral("Ezekből az adatokból nem tervezhető szűrő.")};
    circuit::Report report =
        circuit::designWithStandardParts(inputs.series, fl, fh, gain, capacitance, q, inputs.tolerance, inputs.opamp);
    const Parts chosen = report.parts;
    const QString series = QString::fromLatin1(circuit::seriesName(inputs.series));
    const QStringList texts{kohmText(chosen.r1), kohmText(chosen.r2), kohmText(chosen.r3), exactText(capacitanceNf)};
    Analysis analysis{
        ui::PageValues::Page::Components, std::move(report), Band{std::min(fl, fh), std::max(fl, fh)}, {}, {}, texts};
    return withCurves(std::move(analysis),
                      {{QStringLiteral("Ideális terv"), *ideal, false},
                       {series, chosen, false},
                       {opAmpCurveName(series + QStringLiteral(", "), inputs.opamp), chosen, true}},
                      inputs.opamp);
}

double interpolate(const ResponsePoint &a, const ResponsePoint &b, double level)
{
    const double t = (level - a.gainDb) / (b.gainDb - a.gainDb);
    return std::exp(std::log(a.frequency) + t * (std::log(b.frequency) - std::log(a.frequency)));
}

}  // namespace

Outcome analyse(const ui::PageValues &values, const Inputs &inputs)
{
    return values.page == ui::PageValues::Page::Frequency ? analyseBuilt(values.fields, inputs)
                                                          : analyseDesign(values.fields, inputs);
}

std::optional<Parts> partsFromFieldTexts(const QStringList &fieldTexts)
{
    if (fieldTexts.size() != 4)
        return std::nullopt;
    std::array<double, 4> values{};
    for (int i = 0; i < 4; ++i) {
        const QByteArray text = fieldTexts[i].toUtf8();
        const NumberRead read = readNumber(std::string_view(text.constData(), std::size_t(text.size())));
        if (read.errorPos != 0)
            return std::nullopt;
        values[std::size_t(i)] = read.value;
    }
    return circuit::equalCapacitors(values[0] * kOhmPerKohm, values[1] * kOhmPerKohm, values[2] * kOhmPerKohm,
                                    values[3] * kFaradPerNf);
}

std::optional<Band> crossings(const std::vector<ResponsePoint> &curve, double level)
{
    const auto peak = std::ranges::max_element(curve, {}, &ResponsePoint::gainDb);
    if (peak == curve.end() || peak->gainDb < level)
        return std::nullopt;
    const auto below = [level](const ResponsePoint &p) { return p.gainDb < level; };
    const auto left = std::find_if(std::make_reverse_iterator(peak), curve.rend(), below);
    const auto right = std::find_if(peak, curve.end(), below);
    if (left == curve.rend() || right == curve.end())
        return std::nullopt;
    return Band{interpolate(*left, *left.base(), level), interpolate(*std::prev(right), *right, level)};
}

std::optional<double> gainAt(const std::vector<ResponsePoint> &curve, double frequency)
{
    const auto after = std::ranges::lower_bound(curve, frequency, {}, &ResponsePoint::frequency);
    if (after == curve.end() || (after == curve.begin() && after->frequency != frequency))
        return std::nullopt;
    if (after->frequency == frequency)
        return after->gainDb;
    const ResponsePoint &a = *std::prev(after), &b = *after;
    const double t = (std::log(frequency) - std::log(a.frequency)) / (std::log(b.frequency) - std::log(a.frequency));
    return a.gainDb + t * (b.gainDb - a.gainDb);
}

}  // namespace zentavo::response
