/*
 * Turns a fault's text into a modal message box captioned from the running executable's file name.
 */
#include "ui/error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace zentavo::ui {

QString programTitle(const QString &executablePath)
{
    const QString name = QFileInfo(executablePath).fileName();
    // For "MyTool.x86.bin" the title is "Mytool"; without a dot, left(-1) keeps the whole name.
    const QString base = name.left(name.indexOf(u'.'));
    return base.left(1) + base.mid(1).toLower();
}

QString errorBoxText(const QString &fault)
{
    if (!fault.isEmpty() && fault.back() > u'.')
        return fault + u'.';
    return fault;
}

void showErrorBox(const QString &fault)
{
    QMessageBox::critical(nullptr, programTitle(QCoreApplication::applicationFilePath()), errorBoxText(fault));
}

}  // namespace zentavo::ui
