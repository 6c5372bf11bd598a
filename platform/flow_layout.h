// A row of items that wraps onto further rows when the width runs out (a
// toolbar of many buttons on a narrow screen): its minimum width is that of
// its widest item, its height follows the width it is given. It is a
// horizontal box to its users (insertWidget, addStretch, count): spacers
// and stretches take no room in it.
#pragma once

#include <QHBoxLayout>

namespace platform {

class TFlowLayout : public QHBoxLayout {
 public:
  TFlowLayout() = default;
  explicit TFlowLayout(QWidget* padre) : QHBoxLayout(padre) {}

  bool hasHeightForWidth() const override;
  int heightForWidth(int ancho) const override;
  int minimumHeightForWidth(int ancho) const override;
  QSize minimumSize() const override;
  QSize maximumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Lays the items in `rect` (only measures when `aplicar` is false);
  // returns the height used.
  int Colocar(const QRect& rect, bool aplicar) const;
  int Espacio() const;
};

}  // namespace platform
