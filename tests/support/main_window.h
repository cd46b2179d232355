// The real main window as tests and benchmarks drive it: shown with its
// settings loaded, and keys typed into its fields.
#pragma once

#include "ui/main_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <vector>

namespace zentavo::test {

// Shows `window` and waits until it has loaded its settings and calculated
// both pages; false when that did not happen within a generous deadline.
bool showLoaded(ui::MainWindow &window);

// One key pressed and released in `field`, as a keyboard would send it.
void typeKey(QLineEdit *field, Qt::Key key, const QString &text);

// The top-level widget of that object name, or null; a window opened through
// a module is the module's class, so a test reaches it by name.
QWidget *topLevelWidget(const QString &objectName);

// The labels' texts, in the order given.
std::vector<QString> texts(const std::vector<QLabel *> &labels);

}  // namespace zentavo::test
