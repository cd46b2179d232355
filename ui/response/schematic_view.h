// The designed filter's schematic in the response window: the stages as
// circuit/schematic lays them out, fitted to the view and saved as files.
#pragma once

#include "circuit/schematic.h"

#include <QByteArray>
#include <QWidget>
#include <vector>

class QSvgRenderer;

namespace zentavo::response {

class SchematicView : public QWidget {
    Q_OBJECT
public:
    explicit SchematicView(QWidget *parent = nullptr);

    // The stages in signal order; none draws nothing.
    void showStages(std::vector<circuit::SchematicStage> stages);
    const std::vector<circuit::SchematicStage> &stages() const { return m_stages; }
    // Stages to a row of the drawing shown: as many as make it largest here.
    int stagesPerRow() const { return m_stagesPerRow; }

    // What a save writes: the command line's drawing (its rows, its words),
    // as SVG, or as PNG at twice its size in units.
    QByteArray svg() const;
    QByteArray png() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    circuit::SchematicTexts texts() const;
    circuit::SchematicLayout layoutFor(int stagesPerRow) const;
    void fit();

    std::vector<circuit::SchematicStage> m_stages;
    int m_stagesPerRow = 0;
    QSvgRenderer *m_renderer;
};

}  // namespace zentavo::response
