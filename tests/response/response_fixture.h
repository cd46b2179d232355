// Each test gets its own settings file; a modal window nobody expected (an
// error box, a file dialog) is closed and fails the test instead of hanging it.
#pragma once

#include "ui/response_window_interface.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

class ResponseFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString settingsPath() const { return m_dir.filePath(QStringLiteral("zentavo.ini")); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    void writeSettingsFile(const QByteArray &content) const;
    QByteArray readFile(const QString &path) const;

private:
    QTemporaryDir m_dir;
    QTimer m_watcher;
    QStringList m_unexpected;
};

// The Frequency page with results for these fields (kohm, nF).
zentavo::ui::PageValues frequencyPage(double r1, double r2, double r3, double c);
// The Components page with results for these fields (Hz, Hz, -, nF, -).
zentavo::ui::PageValues componentsPage(double fl, double fh, double gain, double c, double q);
