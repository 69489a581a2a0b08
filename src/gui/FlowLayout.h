// SPDX-License-Identifier: Proprietary
// A layout that places its items left to right and starts a new row where the width ends, so that
// a row of controls stays whole on a narrow screen instead of being cut at the window's edge.
#pragma once

#include <QLayout>
#include <QList>

namespace simce::gui {

class FlowLayout : public QLayout {
  public:
    explicit FlowLayout(QWidget* pai = nullptr, int espacoH = 6, int espacoV = 4);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int indice) const override;
    QLayoutItem* takeAt(int indice) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largura) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& area) override;

  private:
    // Lays the items out in `area` (only measures when `aplica` is false); returns the height used.
    int dispoe(const QRect& area, bool aplica) const;

    QList<QLayoutItem*> itens_;
    int espacoH_;
    int espacoV_;
};

}  // namespace simce::gui
