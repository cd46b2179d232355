// The op-amp chooser: the merged catalogue as items, the user's parts marked,
// and what a part leaves to the fields told in the tooltip.
#include "ui/response/opamp_chooser.h"

#include <QFile>

#include <array>
#include <string_view>

namespace zentavo::response {

namespace {

// As the command line takes it: a larger file is no catalogue.
constexpr qint64 kLargestUserFile = 1 << 20;

// The fields a part sets, by figure key, as the window captions them.
constexpr std::array<std::pair<std::string_view, const char *>, 4> kFieldNames{
    {{"gbw", "GBW"}, {"a0", "A0"}, {"en", "en"}, {"in", "in"}}};

struct UserFile {
    std::vector<circuit::CatalogueOpAmp> parts;
    QString problem;
};

UserFile readUserFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    const QByteArray bytes = file.read(kLargestUserFile + 1);
    if (bytes.size() > kLargestUserFile)
        return {{}, OpAmpChooser::tr("nagyobb 1 MiB-nál")};
    try {
        return {circuit::parseCatalogue(std::string_view(bytes.constData(), std::size_t(bytes.size()))), {}};
    } catch (const circuit::CatalogueError &fault) {
        return {{}, QString::fromUtf8(fault.what())};
    }
}

}  // namespace

OpAmpChooser::OpAmpChooser(const QString &userFile, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("OpAmp"));
    // A long name does not widen the side: the list shows it whole.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    UserFile user = readUserFile(userFile);
    m_fileProblem = user.problem.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(userFile, user.problem);
    m_parts = circuit::mergeCatalogues(circuit::builtInCatalogue(), user.parts);
    addItem(tr("egyéni"));
    for (const circuit::ListedOpAmp &listed : m_parts) {
        const QString name = QString::fromStdString(listed.part.name);
        addItem(listed.origin == circuit::PartOrigin::BuiltIn ? name : tr("%1 (saját)").arg(name));
    }
    connect(this, &QComboBox::activated, this, [this] {
        showToolTip();
        if (const circuit::ListedOpAmp *part = chosen())
            emit partChosen(circuit::opAmpOf(part->part));
    });
    showToolTip();
}

const circuit::ListedOpAmp *OpAmpChooser::chosen() const
{
    const int index = currentIndex();
    return index > 0 ? &m_parts[std::size_t(index - 1)] : nullptr;
}

QString OpAmpChooser::chosenName() const
{
    const circuit::ListedOpAmp *part = chosen();
    return part ? QString::fromStdString(part->part.name) : QString();
}

void OpAmpChooser::choose(const QString &name)
{
    const circuit::ListedOpAmp *part = name.isEmpty() ? nullptr : circuit::findOpAmp(m_parts, name.toStdString());
    const QSignalBlocker quiet(this);
    setCurrentIndex(part ? int(part - m_parts.data()) + 1 : 0);
    showToolTip();
}

void OpAmpChooser::showCustom()
{
    if (currentIndex() == 0)
        return;
    const QSignalBlocker quiet(this);
    setCurrentIndex(0);
    showToolTip();
}

void OpAmpChooser::showToolTip()
{
    QStringList lines{tr("Egy katalógusbeli típus kitölti a GBW, A0, en és in mezőt; egy mező átírása után "
                         "újra „egyéni”. A saját típusok a beállítások mellett, az opamps.tsv fájlban.")};
    if (const circuit::ListedOpAmp *part = chosen()) {
        QStringList kept;
        for (const std::string_view key : circuit::opAmpOf(part->part).defaulted)
            for (const auto &[figure, caption] : kFieldNames)
                if (figure == key)
                    kept << QLatin1String(caption);
        if (!kept.isEmpty())
            lines << tr("A katalógusból hiányzik, a mező értéke maradt: %1").arg(kept.join(QStringLiteral(", ")));
    }
    if (!m_fileProblem.isEmpty())
        lines << tr("A saját katalógus nem olvasható: %1").arg(m_fileProblem);
    setToolTip(lines.join(u'\n'));
}

}  // namespace zentavo::response
