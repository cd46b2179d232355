// The response window in the language the user's locale chooses: English
// captions under English, the Hungarian source texts under Hungarian and the C
// locale, and no Hungarian left anywhere in the English window.
#include "calc/pages.h"
#include "settings/response_settings.h"
#include "tests/response/response_fixture.h"
#include "tests/support/mnemonic.h"
#include "tests/support/translations.h"
#include "translations/language.h"
#include "ui/page_values.h"
#include "ui/response/cascade_section.h"
#include "ui/response/figure_label.h"
#include "ui/response/figures_panel.h"
#include "ui/response/window.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAbstractSeries>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <functional>

namespace settings = zentavo::settings;
using zentavo::response::CascadeSection;
using zentavo::response::Window;
using zentavo::translations::chooseLanguage;
using zentavo::translations::installTranslations;
using zentavo::translations::Language;

namespace response_language_test {

// The page the main window sends when its R1 field is empty.
zentavo::ui::PageValues emptyR1Page()
{
    // Goes through the real calculation, so the reason for having no result is made as text here,
    // in the language installed at the time of the call.
    const std::array<std::string_view, 4> fields{"", "10", "10", "10"};
    return zentavo::ui::frequencyPageValues(fields, zentavo::calculateFrequencyPage(fields));
}

// The textbook design: f0 1 kHz, Q 10, gain -2, C 100 nF.
const zentavo::ui::PageValues kTextbook = componentsPage(950, 1050, -2, 100, 10);

class ResponseLanguageTest : public ResponseFixture {
protected:
    void TearDown() override
    {
        m_window.reset();
        zentavo::test::removeTranslations();
        ResponseFixture::TearDown();
    }

    Window &open(const zentavo::ui::PageValues &values, int stages = 1)
    {
        settings::ResponseSettings start;
        start.cascade = {stages, QStringLiteral("chebyshev"), 1};
        start.geometry = QRect(40, 40, 1100, 700);
        settings::saveResponseSettings(settingsPath(), start);
        m_window = std::make_unique<Window>(settingsPath());
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->showPage(values);
        if (stages > 1) {
            const auto *section = m_window->findChild<CascadeSection *>();
            EXPECT_TRUE(
                QTest::qWaitFor([section] { return section->analysis() && section->analysis()->joint; }, 60000));
        }
        return *m_window;
    }

    template <class Widget = QWidget>
    Widget *child(const char *name) const
    {
        auto *widget = m_window->findChild<Widget *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString cell(const char *name) const
    {
        // Keys are row, slash, column: "f0/0" is the caption of the f0 row and "f0/1" its first
        // figure.
        return m_window->findChild<zentavo::response::FiguresPanel *>(QStringLiteral("FigureGrid"))
            ->cellText(QLatin1String(name));
    }

    // Every text the window has, shown now or not: titles, captions, items,
    // headers, tooltips, menu entries, axis titles and series names.
    QStringList everyText() const
    {
        QStringList texts{m_window->windowTitle()};
        for (const QWidget *widget : m_window->findChildren<QWidget *>()) {
            // A caption repeated in a later band of figures, and the tooltip
            // of a figure cut short, which repeats its text: how many there
            // are depends on the texts' widths.
            const auto *figure = dynamic_cast<const zentavo::response::FigureLabel *>(widget);
            if (figure && figure->objectName().isEmpty())
                continue;
            if (!figure || !figure->isElided())
                texts << widget->toolTip();
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                texts << label->text();
            else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
                texts << button->text();
            else if (const auto *box = qobject_cast<const QGroupBox *>(widget))
                texts << box->title();
            else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
                for (int i = 0; i < combo->count(); ++i)
                    texts << combo->itemText(i);
            else if (const auto *table = qobject_cast<const QTableWidget *>(widget))
                for (int c = 0; c < table->columnCount(); ++c)
                    texts << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
            else if (const auto *view = qobject_cast<const QChartView *>(widget)) {
                for (const QAbstractAxis *axis : view->chart()->axes())
                    texts << axis->titleText();
                for (const QAbstractSeries *series : view->chart()->series())
                    texts << series->name();
            }
        }
        for (const QAction *action : m_window->findChildren<QAction *>())
            texts << action->text();
        texts.removeAll(QString());
        return texts;
    }

    std::unique_ptr<Window> m_window;
};

// The captions a window shows in one language.
struct Captions {
    const char *title, *inputs, *transfer, *partsHeader, *f0Caption, *gainAxis, *emptyR1;
};

// The source texts, which the C locale and Hungarian both show.
const Captions kHungarianCaptions{"Átvitel",
                                  "Bemenetek",
                                  "Át&visz",
                                  "Alkatrészek",
                                  "Frekvencia",
                                  "Erősítés (dB)",
                                  "Nincs eredmény: a(z) „R1” mező üres."};
// English, which a language without a translation falls back to.
const Captions kEnglishCaptions{
    "Response", "Inputs", "&Transfer", "Components", "Frequency", "Gain (dB)", "No result: the “R1” field is empty."};

// Languages as the locale lists them, and the captions the window then shows.
struct CaptionCase {
    const char *name;
    QStringList uiLanguages;
    Captions captions;
};

const CaptionCase kCaptionCases[] = {
    {"CLocale", {"C"}, kHungarianCaptions},
    {"Hungarian", {"hu-HU", "hu"}, kHungarianCaptions},
    {"English", {"en-GB", "en"}, kEnglishCaptions},
    {"LanguageWithoutTranslation", {"de-DE", "de"}, kEnglishCaptions},
};

// GoogleTest finds this through the argument's namespace and prints the case's name in place of
// the struct's raw bytes.
void PrintTo(const CaptionCase &c, std::ostream *out)
{
    *out << c.name;
}

class ResponseCaptions : public ResponseLanguageTest, public testing::WithParamInterface<CaptionCase> {};

TEST_P(ResponseCaptions, FollowTheLocalesLanguage)
{
    const Captions &c = GetParam().captions;
    installTranslations(chooseLanguage(GetParam().uiLanguages));
    Window &window = open(kTextbook);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(qobject_cast<QGroupBox *>(child<QComboBox>("Series")->parentWidget())->title(),
              QString::fromUtf8(c.inputs));
    EXPECT_EQ(child<QAbstractButton>("Transfer")->text(), QString::fromUtf8(c.transfer));
    EXPECT_EQ(cell("header0/0"), QString::fromUtf8(c.partsHeader));
    EXPECT_EQ(cell("f0/0"), QString::fromUtf8(c.f0Caption));
    const auto *plot = child<QChartView>("ResponsePlot");
    QStringList axisTitles;
    for (const QAbstractAxis *axis : plot->chart()->axes())
        axisTitles << axis->titleText();
    EXPECT_TRUE(axisTitles.contains(QString::fromUtf8(c.gainAxis))) << axisTitles.join('|').toStdString();

    window.showPage(emptyR1Page());
    EXPECT_EQ(child<QLabel>("Problem")->text(), QString::fromUtf8(c.emptyR1));
}

// The case's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, ResponseCaptions, testing::ValuesIn(kCaptionCases),
                         [](const auto &info) { return std::string(info.param.name); });

// What the window may show, each in its own state.
struct StateCase {
    const char *name;
    // A function rather than a value: HasNoHungarianText calls it once per language, and a cleared
    // page's reason must be made after the translation is installed.
    std::function<zentavo::ui::PageValues()> page;
    int stages;
};

const StateCase kStateCases[] = {
    {"BuiltFilter", [] { return frequencyPage(10, 10, 10, 10); }, 1},
    {"Design", [] { return kTextbook; }, 1},
    {"Cascade", [] { return componentsPage(9500, 10500, 1, 10, 10); }, 3},
    {"ClearedPage", emptyR1Page, 1},
};

void PrintTo(const StateCase &c, std::ostream *out)
{
    *out << c.name;
}

class EnglishWindow : public ResponseLanguageTest, public testing::WithParamInterface<StateCase> {};

// Letters English never has, and the window's Hungarian words without them: a
// text still in Hungarian shows one, while the same window in Hungarian has them.
const QRegularExpression kHungarianLetter(QStringLiteral("[áéíóöőúüűÁÉÍÓÖŐÚÜŰ]|Frekvencia|Fokozat|Jelleg|\\bSor\\b"));

// Opens the same state twice, first with no translation and then in English. The first pass is the
// control: if the pattern matched nothing there, a clear result from the English window would
// prove nothing.
TEST_P(EnglishWindow, HasNoHungarianText)
{
    const StateCase &state = GetParam();
    open(state.page(), state.stages);
    const QStringList hungarian = everyText();
    EXPECT_FALSE(hungarian.filter(kHungarianLetter).isEmpty()) << "the Hungarian window has no accented text";
    // The old window is gone before the translation arrives, so the second one is built in English
    // from the start.
    m_window.reset();

    installTranslations(Language::English);
    open(state.page(), state.stages);
    const QStringList english = everyText();
    // Equal counts show that no text was lost or came out empty in one of the languages.
    EXPECT_EQ(english.size(), hungarian.size());
    for (const QString &text : english.filter(kHungarianLetter)) {
        ADD_FAILURE() << "untranslated: " << text.toStdString();
    }
    // The pattern finds only the letters and words listed in it, so this name is asked for
    // outright.
    if (state.stages > 1) {
        EXPECT_TRUE(english.contains(QStringLiteral("Chebyshev"))) << english.join('|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(States, EnglishWindow, testing::ValuesIn(kStateCases),
                         [](const auto &info) { return std::string(info.param.name); });

using zentavo::test::mnemonicOf;

struct MnemonicCase {
    const char *name;
    Language language;
    int stages;  // more than one shows the cascade's inputs too
};

const MnemonicCase kMnemonicCases[] = {
    {"Hungarian", Language::Hungarian, 1},
    {"HungarianCascade", Language::Hungarian, 3},
    {"English", Language::English, 1},
    {"EnglishCascade", Language::English, 3},
};

class Mnemonics : public ResponseLanguageTest, public testing::WithParamInterface<MnemonicCase> {};

// Every Alt letter of the window once, and every field's caption with one:
// the labels, buttons and group boxes of the window (a menu's are its own).
TEST_P(Mnemonics, EveryAltLetterOnceAndEveryFieldHasOne)
{
    installTranslations(GetParam().language);
    open(componentsPage(9500, 10500, 1, 10, 10), GetParam().stages);
    QStringList texts;
    for (const QWidget *widget : m_window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(m_window.get()))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            texts << label->text();
            if (label->buddy()) {
                EXPECT_FALSE(mnemonicOf(label->text()).isNull()) << label->text().toStdString();
            }
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            texts << button->text();
        } else if (const auto *box = qobject_cast<const QGroupBox *>(widget)) {
            texts << box->title();
        }
    }
    const zentavo::test::MnemonicUse use = zentavo::test::mnemonicUse(texts);
    for (const std::string &clash : use.clashes)
        ADD_FAILURE() << clash;
    EXPECT_GE(use.letters, GetParam().stages > 1 ? 11 : 8);
}

INSTANTIATE_TEST_SUITE_P(Languages, Mnemonics, testing::ValuesIn(kMnemonicCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Hungarian is the source language, so choosing it must not change a single pixel. Both windows
// get the same geometry from open(), and the first is destroyed before the translation is
// installed.
TEST_F(ResponseLanguageTest, HungarianLooksAsWithoutAnyTranslation)
{
    const QImage untranslated = open(kTextbook).grab().toImage();
    m_window.reset();
    installTranslations(Language::Hungarian);
    const QImage hungarian = open(kTextbook).grab().toImage();
    EXPECT_EQ(untranslated, hungarian);
}

}  // namespace response_language_test
