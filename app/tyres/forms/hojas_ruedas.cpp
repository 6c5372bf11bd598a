/*
 * Builds two detail sheets that the tyre windows place in their tabs, laid out in grids computed
 * from the position number or from short tables of captions. The functions fill in no data: the
 * positions sheet hands its widgets back through the caller's arrays, while the amounts sheet
 * gives its labels object names by which they can be found.
 */
#include "app/tyres/forms/hojas_ruedas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <utility>

namespace ruedas {

// The sheet is returned without a parent, so the caller must place it in one. The boxes belong to
// the sheet, and the pointers left in the arrays are valid only while it lives.
QWidget* CrearHojaPosiciones(std::array<QCheckBox*, kPosiciones>& casillas,
                             std::array<QLineEdit*, kPosiciones>* estados) {
  auto* hoja = new QWidget;
  auto* rejilla = new QGridLayout(hoja);
  const int ancho = estados != nullptr ? 2 : 1;
  for (int k = 1; k <= kPosiciones; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    auto* c = new QCheckBox;
    c->setObjectName(QStringLiteral("CheckBox%1").arg(k));
    // Ignoring mouse and focus makes the box read-only without the greyed look of a disabled one;
    // setChecked still works from code.
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    c->setFocusPolicy(Qt::NoFocus);
    // Fills downwards, six to a column. Position 8 gives row 1 and column 1, or column 2 when
    // state boxes double the width, with its state in column 3.
    const int fila = (k - 1) % 6, columna = ((k - 1) / 6) * ancho;
    rejilla->addWidget(c, fila, columna);
    casillas[i] = c;
    if (estados == nullptr) continue;
    auto* e = new QLineEdit;
    e->setObjectName(QStringLiteral("DbeEstado%1").arg(k));
    e->setReadOnly(true);
    e->setMaximumWidth(28);
    rejilla->addWidget(e, fila, columna + 1);
    (*estados)[i] = e;
  }
  // Row 6 is the first one below the boxes, which use rows 0 to 5.
  if (estados != nullptr) rejilla->addWidget(new QLabel(QStringLiteral("S = Sustituida")), 6, 0, 1, 8);
  return hoja;
}

QWidget* CrearHojaImportesRueda(bool pagina) {
  auto* importes = new QWidget;
  auto* cifras = new QGridLayout(importes);
  const auto etiqueta = [](const char* nombre) {
    auto* l = new QLabel;
    l->setObjectName(QLatin1String(nombre));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  const std::pair<const char*, const char*> materiales[] = {{"Importe:", "LblImporteMat"},
                                                            {"Dscto:", "LblDesctoMat"},
                                                            {"B. Imponible:", "LblBImpoMat"},
                                                            {"Impuestos:", "LblImpuMat"},
                                                            {"Total:", "LblTotMat"}};
  const std::pair<const char*, const char*> mano_obra[] = {
      {"Horas:", "LblHorasMob"},        {"Importe:", "LblImporteMob"}, {"Dscto:", "LblDesctoMob"},
      {"B. Imponible:", "LblBImpoMob"}, {"Impuestos:", "LblImpuMob"},  {"Total:", "LblTotalMob"}};
  // Puts the title in row 0 and each caption and figure on one row below it. The row advances only
  // with the figure, so the caption must be added first.
  const auto grupo = [&](int columna, const QString& titulo, const auto& filas) {
    cifras->addWidget(new QLabel(titulo), 0, columna);
    int fila = 1;
    for (const auto& [texto, nombre] : filas) {
      QLabel* valor = etiqueta(nombre);
      if (pagina) valor->setMinimumWidth(80);
      cifras->addWidget(new QLabel(QString::fromUtf8(texto)), fila, columna);
      cifras->addWidget(valor, fila++, columna + 1);
    }
  };
  grupo(0, QStringLiteral(" Materiales "), materiales);
  grupo(2, QStringLiteral(" Mano de Obra "), mano_obra);
  cifras->addWidget(new QLabel(QStringLiteral(" Importe")), 0, 4);
  cifras->addWidget(etiqueta("LblImporte"), 1, 4);
  // The empty column 5 takes the spare width, which keeps the figures together on the left.
  cifras->setColumnStretch(5, 1);
  // Labour fills rows 1 to 6, so the empty row 7 takes the spare height.
  if (pagina) cifras->setRowStretch(7, 1);
  return importes;
}

}  // namespace ruedas
