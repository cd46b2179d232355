#include "ui/response/figures.h"

#include "calc/numtext.h"
#include "circuit/prototype.h"
#include "circuit/units.h"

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

QString key(const circuit::FigureRow &row)
{
    return QLatin1String(row.key.data(), qsizetype(row.key.size()));
}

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
        block.header << figureCaption(circuit::kErrorPercent.caption);
    block.header << opAmpHeader(analysis);
    for (const circuit::FigureOf<Figures> &figure : circuit::filterFigures(stage.parts.kind)) {
        const auto text = [&](const Figures &f) { return rowText(figure.row, figure.value(f)); };
        QStringList cells;
        if (choice)
            cells << text(choice->target);
        cells << text(stage.realised);
        if (choice)
            cells << rowText(circuit::kErrorPercent, figure.value(choice->errorPercent));
        cells << text(stage.withOpAmp);
        block.rows.push_back({key(figure.row), figureCaption(figure.row.caption), cells});
    }
    return block;
}

FigureBlock toleranceBlock(const Analysis &analysis)
{
    const circuit::Analysis &report = analysis.figures;
    FigureBlock block{.header = {QCoreApplication::translate("Figures", "Tűrés hatása"),
                                 QCoreApplication::translate("Figures", "Legrosszabb eset"),
                                 QCoreApplication::translate("Figures", "Szórás (99 %)")}};
    for (const auto &figure : circuit::deviationFigures(analysis.stage().parts.kind))
        block.rows.push_back({key(figure.row),
                              figureCaption(figure.row.caption),
                              {rangeText(figure.row, figure.value(report.worstCase)),
                               rangeText(figure.row, figure.value(report.spread))}});
    return block;
}

// A cascade's whole: target, standard parts, error against the target, with
// the op-amp, each figure as its row of the table writes it.
constexpr const char *kCascadeContext = "zentavo::response::CascadeSection";

// Its calls mark their texts for lupdate, which sees no context in a variable.
QString cascadeText(const char *text)
{
    return QCoreApplication::translate(kCascadeContext, text);
}

// The row's figure with its sign: a ripple's error.
QString signedText(const circuit::FigureRow &row, double value)
{
    circuit::FigureRow withSign = row;
    withSign.format = circuit::FigureFormat::Signed;
    return rowText(withSign, value);
}

// The engine's errors, the command line's: an edge's over the designed
// bandwidth, of the figures with the op-amp when the parts are designed for it.
QString errorText(const circuit::FigureOf<circuit::CascadeFigures> &figure, const Analysis &analysis)
{
    const QString error = rowText(circuit::kErrorPercent, figure.value(analysis.figures.errors()));
    if (figure.row.key == "fl" || figure.row.key == "fh")
        return cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "a B %1-a")).arg(error);
    return error;
}

const QString kPending = QStringLiteral("…");

FigureRow wholeRow(const circuit::FigureOf<circuit::CascadeFigures> &figure, const Analysis &analysis,
                   const circuit::CascadeFigures &target)
{
    const auto text = [&](const circuit::CascadeFigures &f) { return rowText(figure.row, figure.value(f)); };
    return {
        key(figure.row),
        figureCaption(figure.row.caption),
        {text(target), text(analysis.figures.realised), errorText(figure, analysis), text(analysis.figures.withOpAmp)}};
}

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
    circuit::CascadeFigures target = circuit::targetBand(analysis.design().request);
    // The centre follows from the edges: the window leaves it out.
    for (const circuit::FigureOf<circuit::CascadeFigures> &figure : circuit::kBandFigures)
        if (figure.row.key != "fm")
            block.rows.push_back(wholeRow(figure, analysis, target));
    const circuit::Prototype &prototype = analysis.design().request.prototype;
    target.rippleDb = prototype.family == circuit::Family::Chebyshev ? prototype.rippleDb : 0.0;
    const circuit::FigureOf<circuit::CascadeFigures> &ripple = circuit::kRippleFigure;
    FigureRow row = wholeRow(ripple, analysis, target);
    row.cells[2] = signedText(ripple.row, ripple.value(analysis.figures.realised) - ripple.value(target));
    block.rows.push_back(std::move(row));
    return block;
}

// Known once the worker's joint choice has arrived.
FigureBlock spreadBlock(const Analysis &analysis)
{
    const std::optional<circuit::CascadeDeviations> &spread = analysis.figures.cascadeSpread;
    FigureBlock block{.header = {cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Tűrés hatása")),
                                 cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection", "Szórás (99 %)"))}};
    for (const circuit::FigureOf<circuit::CascadeDeviations, circuit::Range> &figure : circuit::kSpreadFigures)
        block.rows.push_back({key(figure.row),
                              figureCaption(figure.row.caption),
                              {spread ? rangeText(figure.row, figure.value(*spread)) : kPending}});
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
    const QString gbwCaption = figureCaption(circuit::kGbwNeeded.caption) + QStringLiteral(": ");
    if (report.cascade) {
        // A cascade's GBW is the joint choice's, which the worker brings.
        if (!analysis.joint)
            return gbwCaption + kPending;
        if (report.gbwNeeded)
            return gbwCaption + rowText(circuit::kGbwNeeded, *report.gbwNeeded);
        if (report.openLoopGainLimits)
            return cascadeText(QT_TRANSLATE_NOOP("zentavo::response::CascadeSection",
                                                 "A nyílthurkú erősítés korlátoz, nem a GBW: nagyobb A0 kell."));
        return cascadeText(
            QT_TRANSLATE_NOOP("zentavo::response::CascadeSection",
                              "Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt."));
    }
    if (report.gbwNeeded)
        return gbwCaption + rowText(circuit::kGbwNeeded, *report.gbwNeeded);
    // No speed helps: saying so keeps the user from hunting for a faster op-amp.
    if (report.a0Needed)
        return QCoreApplication::translate("Figures", "A nyílthurkú erősítés korlátoz, nem a GBW: legalább %1 kell.")
            .arg(rowText(circuit::kA0Needed, *report.a0Needed));
    return QCoreApplication::translate(
        "Figures", "Nincs elég gyors műveleti erősítő: 1 %-on belül egyik GBW sem tartja a szűrőt.");
}

QString rowText(const circuit::FigureRow &row, double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("–");
    const QString unit = *row.unit ? u' ' + QString::fromUtf8(row.unit) : QString();
    QString text;
    switch (row.format) {
    case circuit::FigureFormat::Fixed:
        text = QString::fromStdString(formatFigure(value, row.precision, false)) + unit;
        break;
    case circuit::FigureFormat::Signed:
        text = QString::fromStdString(formatFigure(value, row.precision, true)) + unit;
        break;
    case circuit::FigureFormat::Plain: text = plain(value) + unit; break;
    case circuit::FigureFormat::Si: text = si(value, row.unit); break;
    }
    return text + QString::fromUtf8(row.suffix);
}

QString rangeText(const circuit::FigureRow &row, const circuit::Range &range)
{
    circuit::FigureRow bare = row;
    bare.unit = "";
    bare.suffix = "";
    return rowText(bare, range.low) + QStringLiteral(" … ") + rowText(row, range.high);
}

FigureRow tableRow(const circuit::FigureRow &row, double value)
{
    return {key(row), figureCaption(row.caption), {rowText(row, value)}};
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
