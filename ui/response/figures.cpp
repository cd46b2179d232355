#include "ui/response/figures.h"

#include "calc/numtext.h"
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
    FigureBlock block{{QCoreApplication::translate("Figures", "Tűrés hatása"),
                       QCoreApplication::translate("Figures", "Legrosszabb eset"),
                       QCoreApplication::translate("Figures", "Szórás (99 %)")},
                      {}};
    for (const Deviation &d : deviations)
        block.rows.push_back({QLatin1String(d.key),
                              QCoreApplication::translate(translations::kCaptionContext, d.caption),
                              {range(report.worstCase.*d.member), range(report.spread.*d.member)}});
    return block;
}

}  // namespace

std::vector<FigureBlock> figureBlocks(const Analysis &analysis)
{
    return {partsBlock(analysis), figuresBlock(analysis), toleranceBlock(analysis)};
}

QString opAmpNeededText(const circuit::Analysis &report)
{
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
