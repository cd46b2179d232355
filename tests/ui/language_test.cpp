// The programs' language: which one the user's locale chooses, and the main
// and info windows in English and, unchanged, in Hungarian.
#include "tests/support/mnemonic.h"
#include "tests/support/translations.h"
#include "tests/support/window_fixture.h"
#include "translations/language.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using zentavo::translations::chooseLanguage;
using zentavo::translations::installTranslations;
using zentavo::translations::Language;

struct LanguageCase {
    QStringList uiLanguages;
    Language language;
};

TEST(ChooseLanguage, FirstLanguageTheProgramHasCLocaleHungarianOthersEnglish)
{
    const LanguageCase cases[] = {
        {{"C"}, Language::Hungarian},
        {{"hu-HU", "hu-Latn-HU", "hu"}, Language::Hungarian},
        {{"hu"}, Language::Hungarian},
        {{"en-US", "en-Latn-US", "en"}, Language::English},
        {{"en-GB"}, Language::English},
        {{"de-DE", "de"}, Language::English},
        {{"de", "hu", "hu-HU"}, Language::Hungarian},
        {{"de", "en", "hu"}, Language::English},
        {{"hun"}, Language::English},
        {{}, Language::English},
    };
    for (const LanguageCase &c : cases)
        EXPECT_EQ(chooseLanguage(c.uiLanguages), c.language) << c.uiLanguages.join(',').toStdString();
}

class WindowLanguage : public zentavo::test::MainWindowFixture {
protected:
    void TearDown() override
    {
        zentavo::test::removeTranslations();
        MainWindowFixture::TearDown();
    }

    QString text(const char *name) const
    {
        QWidget *widget = m_window->findChild<QWidget *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget ? widget->property("text").toString() : QString();
    }
};

TEST_F(WindowLanguage, EnglishCaptionsFitTheFixedWindow)
{
    installTranslations(Language::English);
    zentavo::ui::MainWindow &window = start();
    EXPECT_EQ(window.windowTitle(), "Zentavo filter design");
    const std::pair<const char *, const char *> captions[] = {
        {"Label5", "Frequency:"},     {"Label7", "Bandwidth:"}, {"Label9", "Q factor:"},   {"Label13", "Lower f (Hz):"},
        {"Label14", "Upper f (Hz):"}, {"Button1", "Quit"},      {"GraphButton", "&Graph"},
    };
    for (const auto &[name, caption] : captions)
        EXPECT_EQ(text(name), caption) << name;
    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(0), "Frequency");
    EXPECT_EQ(pages->tabText(1), "Components");
    for (QLabel *label : window.findChildren<QLabel *>()) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
        const QWidget *page = label->parentWidget();
        for (QLineEdit *field : page->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
            EXPECT_FALSE(label->geometry().intersects(field->geometry()))
                << label->objectName().toStdString() << " covers " << field->objectName().toStdString();
    }
}

using zentavo::test::MnemonicUse;
using zentavo::test::mnemonicUse;

class MainWindowMnemonics : public WindowLanguage, public testing::WithParamInterface<Language> {};

// On each page, every Alt letter in sight once: the labels, buttons and tabs.
TEST_P(MainWindowMnemonics, EveryAltLetterOncePerPage)
{
    installTranslations(GetParam());
    zentavo::ui::MainWindow &window = start();
    auto *pages = window.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QStringList texts;
        for (int tab = 0; tab < pages->count(); ++tab)
            texts << pages->tabText(tab);
        for (const QWidget *widget : window.findChildren<QWidget *>()) {
            if (!widget->isVisibleTo(&window))
                continue;
            if (const auto *label = qobject_cast<const QLabel *>(widget))
                texts << label->text();
            else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
                texts << button->text();
        }
        const MnemonicUse use = mnemonicUse(texts);
        for (const std::string &clash : use.clashes)
            ADD_FAILURE() << clash << " on page " << page;
        EXPECT_GT(use.letters, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowMnemonics, testing::Values(Language::Hungarian, Language::English),
                         [](const auto &info) {
                             return std::string(info.param == Language::English ? "English" : "Hungarian");
                         });

// LANG=C and a Hungarian locale: the window as the source texts draw it.
struct LocaleCase {
    const char *name;
    const char *uiLanguage;
};

const LocaleCase kHungarianLocales[] = {{"CLocale", "C"}, {"Hungarian", "hu-HU"}};

void PrintTo(const LocaleCase &c, std::ostream *out)
{
    *out << c.name;
}

class HungarianLocale : public WindowLanguage, public testing::WithParamInterface<LocaleCase> {};

TEST_P(HungarianLocale, LooksAsWithoutAnyTranslation)
{
    const QImage untranslated = start().grab().toImage();
    m_window.reset();
    installTranslations(chooseLanguage({QString::fromLatin1(GetParam().uiLanguage)}));
    const QImage hungarian = start().grab().toImage();
    EXPECT_EQ(untranslated, hungarian);
    EXPECT_EQ(text("Label7"), "Sávszélesség:");
}

INSTANTIATE_TEST_SUITE_P(Locales, HungarianLocale, testing::ValuesIn(kHungarianLocales),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
