#include "ui/response/figures.h"

#include "calc/numtext.h"
#include "circuit/prototype.h"
#include "circuit/units.h"
#include "translations/captions.h"

#include <QCoreApplication>
#include <cmath>

namespace zentavo::response {

namespace {

using circuit::Figures;

QString plain(double value)
{
    return QString::fromStdString(circuit::numberText(value));
}

QString si(double value, const char *unit)
{
    return QString::fromStdString(circuit::siText(value, unit));
}

// Two decimals, never "-0.00".
QString percent(double value)
{
    return QString::fromStdString(formatFigure(value, 2, true)) + QStringLiteral(" %");
}

QString range(const circuit::Range &range)
{
    return QString::fromStdString(formatFigure(range.low, 2, true) + " … " + formatFigure(range.high, 2, true) + " %");
}

// One figure of a filter, in the words and units of the Frequency page.
struct FigureKind {
    const char *key;
    const char *caption;
    double Figures::*member;
    QString (*text)(double);
};

QString hertz(double value)
{
    return si(value, "Hz");
}

const FigureKind kFigures[] = {
    {"f0", translations::kFrequencyCaption, &Figures::f0, hertz},
    {"b", translations::kBandwidthCaption, &Figures::b, hertz},
    {"g", translations::kGainCaption, &Figures::g, plain},
    {"q", translations::kQualityCaption, &Figures::q, plain},
};

QString ohm(double value)
{
    return si(value, "ohm");
}

QString farad(double value)
{
    return si(value, "F");
}

struct PartKind {
    const char *key;
    const char *caption;
    std::string_view part;  // the section's name of it
    QString (*text)(double);
};

const PartKind kParts[] = {
    {"r1", "R1:", "R1", ohm},
    {"r2", "R2:", "R2", ohm},
    {"r3", "R3:", "R3", ohm},
    {"c", "C:", "C1", farad},
};

QString partText(const circuit::Section &parts, const PartKind &kind)
{
    return kind.text(parts[kind.part]);
}

QString opAmpHeader(const Analysis &analysis)
{
    return QStringLiteral("GBW = ") + si(analysis.figures.request.opamp.gbw, "Hz");
}

FigureBlock partsBlock(const Analysis &analysis)
{
    const auto &choice = analysis.stage().choice;
    FigureBlock block;
    block.header = choice ? QStringList{QCoreApplication::translate("Figures", "Alkatrészek"),
                                        QCoreApplication::translate("Figures", "Ideális"),
                                        QCoreApplication::translate("Figures", "Szabványos")}
                          : QStringList{QCoreApplication::translate("Figures", "Alkatrészek"),
                                        QCoreApplication::translate("Figures", "Beírt")};
    for (const PartKind &kind : kParts) {
        QStringList cells;
        if (choice)
            cells << partText(choice->ideal, kind);
        cells << partText(analysis.stage().parts, kind);
        block.rows.push_back({QLatin1String(kind.key), QString::fromUtf8(kind.caption), cells});
    }
    return block;
}

FigureBlock figuresBlock(const Analysis &analysis)
{
    const circuit::StageResult &stage = analysis.stage();
    const std::optional<circuit::StandardChoice> &choice = stage.choice;
    FigureBlock block;
    block.header << QCoreApplication::translate("Figures", "Jellemzők");
    if (choice)
        block.header << QCoreApplication::translate("Figures", "Cél");
    block.header << QCoreApplication::translate("Figures", "Ideális erősítővel");
    if (choice)
        block.header << QCoreApplication::translate("Figures", "Eltérés");
    block.header << opAmpHeader(analysis);
    for (const FigureKind &kind : kFigures) {
        QStringList cells;
        if (choice)
            cells << kind.text(choice->target.*kind.member);
        cells << kind.text(stage.realised.*kind.member);
        if (choice)
            cells << percent(choice->errorPercent.*kind.member);
        cells << kind.text(stage.withOpAmp.*kind.member);
        block.rows.push_back(
            {QLatin1String(kind.key), QCoreApplication::translate(translations::kCaptionContext, kind.caption), cells});
    }
    return block;
}

FigureBlock toleranceBlock(const Analysis &analysis)
{
    const circuit::Analysis &report = analysis.figures;
    struct Deviation {
        const char *key;
        const char *caption;
        circuit::Range circuit::Deviations::*member;
    };
    const Deviation deviations[] = {
        {"worst.f0", translations::kFrequencyCaption, &circuit::Deviations::f0},
        {"worst.q", translations::kQualityCaption, &circuit::Deviations::q},
        {"worst.g", translations::kGainCaption, &circuit::Deviations::g},
    };
    FigureBlock block{.header = {QCoreApplication::translate("Figures", "Tűrés hatása"),
                                 QCoreApplication::translate("Figures", "Legrosszabb eset"),
                                 QCoreApplication::translate("Figures", "Szórás (99 %)")}};
    for (const Deviation &d : deviations)
        block.rows.push_back({QLatin1String(d.key),
                              QCoreApplication::translate(translations::kCaptionContext, d.caption),
                              {range(report.worstCase.*d.member), range(report.spread.*d.member)}});
    return block;
}

// A cascade's whole: target, standard parts, error against the target, with
// the op-amp. A caption is the cascade's own text unless it names one of the
// figures, whose captions have one home.
constexpr const char *kCascadeContext = "zentavo::response::CascadeSection";

// Its calls mark their texts for lupdate, which sees no context in a variable.
QString cascadeText(const char *text)
{
    return QCoreApplication::translate(kCascadeContext, text);
}

struct WholeFigure {
    const char *key, *caption;
    double (*of)(const circuit::CascadeFigures &);
    double (*target)(const Analysis &);
    QString (*text)(double);
    const char *context = kCascadeContext;  // of `caption` in the translation
};

QString decibels(double value)
{
    return QString::asprintf("%.3f dB", value);
}

const WholeFigure kWholeFigures[] = {
    {"fl", QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Alsó határ (FL):"),
     [](const circuit::CascadeFigures &f) { return f.fl; }, [](const Analysis &a) { return a.targetBand->low; }, hertz},
    {"fh", QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Felső határ (FH):"),
     [](const circuit::CascadeFigures &f) { return f.fh; }, [](const Analysis &a) { return a.targetBand->high; },
     hertz},
    {"b", translations::kBandwidthCaption, [](const circuit::CascadeFigures &f) { return f.b; },
     [](const Analysis &a) { return a.targetBand->high - a.targetBand->low; }, hertz, translations::kCaptionContext},
    {"g", translations::kGainCaption, [](const circuit::CascadeFigures &f) { return f.g; },
     [](const Analysis &a) { return std::abs(a.design().request.gain); }, plain, translations::kCaptionContext},
    {"ripple", QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Hullámosság:"),
     [](const circuit::CascadeFigures &f) { return f.rippleDb; },
     [](const Analysis &a) {
         const circuit::Prototype &p = a.design().request.prototype;
         return p.family == circuit::Family::Chebyshev ? p.rippleDb : 0.0;
     },
     decibels},
};

// The engine's errors, the command line's: an edge's over the designed
// bandwidth, of the figures with the op-amp when the parts are designed for it.
QString errorText(const WholeFigure &figure, const Analysis &analysis, double value, double target)
{
    const QLatin1String key(figure.key);
    if (key == QLatin1String("ripple"))
        return QString::fromStdString(formatFigure(value - target, 3, true)) + QStringLiteral(" dB");
    const QString error = percent(figure.of(analysis.figures.errors()));
    if (key == QLatin1String("fl") || key == QLatin1String("fh"))
        return cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "a B %1-a")).arg(error);
    return error;
}

const QString kPending = QStringLiteral("…");

FigureBlock wholeBlock(const Analysis &analysis)
{
    FigureBlock block{
        {cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Az egész")),
         cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Cél")),
         QString::fromLatin1(circuit::seriesName(analysis.inputs.series)),
         cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Eltérés")), opAmpHeader(analysis)},
        {},
        {{3, cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection",
                                           "FL és FH eltérése a tervezett sávszélesség százalékában."))}}};
    for (const WholeFigure &figure : kWholeFigures) {
        const double target = figure.target(analysis), value = figure.of(analysis.figures.realised);
        block.rows.push_back({QLatin1String(figure.key),
                              QCoreApplication::translate(figure.context, figure.caption),
                              {figure.text(target), figure.text(value), errorText(figure, analysis, value, target),
                               figure.text(figure.of(analysis.figures.withOpAmp))}});
    }
    return block;
}

// Known once the worker's joint choice has arrived.
FigureBlock spreadBlock(const Analysis &analysis)
{
    struct SpreadFigure {
        const char *key, *caption;
        circuit::Range circuit::CascadeDeviations::*member;
        const char *context = kCascadeContext;
    };
    static const SpreadFigure kSpreadFigures[] = {
        {"spread.fl", QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Alsó határ (FL):"),
         &circuit::CascadeDeviations::fl},
        {"spread.fh", QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Felső határ (FH):"),
         &circuit::CascadeDeviations::fh},
        {"spread.g", translations::kGainCaption, &circuit::CascadeDeviations::g, translations::kCaptionContext},
    };
    const std::optional<circuit::CascadeDeviations> &spread = analysis.figures.cascadeSpread;
    FigureBlock block{.header = {cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Tűrés hatása")),
                                 cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Szórás (99 %)"))}};
    for (const SpreadFigure &figure : kSpreadFigures)
        block.rows.push_back({QLatin1String(figure.key),
                              QCoreApplication::translate(figure.context, figure.caption),
                              {spread ? range((*spread).*figure.member) : kPending}});
    return block;
}

}  // namespace

std::vector<FigureBlock> figureBlocks(const Analysis &analysis)
{
    if (analysis.figures.cascade)
        return {wholeBlock(analysis), spreadBlock(analysis)};
    return {partsBlock(analysis), figuresBlock(analysis), toleranceBlock(analysis)};
}

QString opAmpNeededText(const Analysis &analysis)
{
    const circuit::Analysis &report = analysis.figures;
    if (report.cascade) {
        // A cascade's GBW is the joint choice's, which the worker brings.
        if (!analysis.joint)
            return cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Szükséges GBW: %1"))
                .arg(kPending);
        if (report.gbwNeeded)
            return cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Szükséges GBW: %1"))
                .arg(si(*report.gbwNeeded, "Hz"));
        if (report.openLoopGainLimits)
            return cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection",
                                                 "A nyílthurkú erősítés korlátoz, nem a GBW: nagyobb A0 kell."));
        return cascadeText(
            QT_TRANSLATE_NOOP("zentavo::response::CascadeSection",
                              "Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt."));
    }
    if (report.gbwNeeded)
        return QCoreApplication::translate("Figures", "Szükséges GBW: %1").arg(si(*report.gbwNeeded, "Hz"));
    // No speed helps: saying so keeps the user from hunting for a faster op-amp.
    if (report.a0Needed)
        return QCoreApplication::translate("Figures", "A nyílthurkú erősítés korlátoz, nem a GBW: legalább %1 kell.")
            .arg(plain(*report.a0Needed));
    return QCoreApplication::translate(
        "Figures", "Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt.");
}

FigureRow tableRow(const circuit::FigureRow &row, double value)
{
    QString text = siOrDash(value, row.unit);
    if (std::isfinite(value) && row.format == circuit::FigureFormat::Fixed)
        text = QString::fromStdString(formatFigure(value, row.precision, false)) + u' ' + QLatin1String(row.unit);
    if (std::isfinite(value))
        text += QLatin1String(row.suffix);
    return {QLatin1String(row.key.data(), qsizetype(row.key.size())), figureCaption(row.caption), {text}};
}

QString figureCaption(const char *text)
{
    return QCoreApplication::translate("Figures", text);
}

QString siOrDash(double value, const char *unit)
{
    return std::isfinite(value) ? si(value, unit) : QStringLiteral("–");
}

}  // namespace zentavo::response
