// Each test gets its own settings file in a temporary folder, and a watcher
// that answers modal windows: an error box is recorded and dismissed with OK,
// so a test that did not expect it fails instead of hanging.
#pragma once

#include "ui/main_window.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class UiFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString settingsPath() const { return m_dir.filePath(QStringLiteral("zentavo.ini")); }
    void writeSettingsFile(const QByteArray &content) const;

    // Builds the main window and shows it; returns once the first activation ran.
    zentavo::ui::MainWindow &start();

    // The error boxes shown so far (each dismissed with OK); forgets them.
    std::vector<ShownBox> takeBoxes();

    // The next modal window other than an error box goes to `handler` instead of
    // being closed as unexpected.
    void onNextModal(std::function<void(QWidget *)> handler) { m_modalHandler = std::move(handler); }

    std::unique_ptr<zentavo::ui::MainWindow> m_window;

private:
    void answerModal();

    QTemporaryDir m_dir;
    QTimer m_watcher;
    bool m_answering = false;
    std::vector<ShownBox> m_boxes;
    std::vector<QString> m_unexpected;
    std::function<void(QWidget *)> m_modalHandler;
};

// The texts of the labels, in the order given.
std::vector<QString> texts(const std::vector<QLabel *> &labels);
