// The response window's op-amp by name: "custom" (the fields' own figures) or
// a part of the catalogue, the built-in one merged with the user's.
#pragma once

#include "circuit/opamp_catalogue.h"

#include <QComboBox>
#include <vector>

namespace zentavo::response {

class OpAmpChooser : public QComboBox {
    Q_OBJECT
public:
    // The built-in parts and the user's from `userFile`; a user's file that
    // cannot be read adds none, and the tooltip says why.
    explicit OpAmpChooser(const QString &userFile, QWidget *parent = nullptr);

    // The chosen part; nullptr for custom.
    const circuit::ListedOpAmp *chosen() const;
    // The merged catalogue, in the order the items list it.
    const std::vector<circuit::ListedOpAmp> &parts() const { return m_parts; }
    // Empty for custom.
    QString chosenName() const;
    // By name (case ignored); custom for an empty or unknown one. No signal.
    void choose(const QString &name);
    // Back to custom, as when a field the part set is edited. No signal.
    void showCustom();

signals:
    // The user chose a part: its figures, and those the catalogue lacks.
    void partChosen(const circuit::CatalogueModel &model);

private:
    void showToolTip();

    std::vector<circuit::ListedOpAmp> m_parts;  // item i + 1
    QString m_fileProblem;                      // why the user's file added nothing
};

}  // namespace zentavo::response
