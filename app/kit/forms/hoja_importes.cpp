/*
 * Turns the caller's groups into a grid layout, two columns to a group, with a named but empty
 * label for each amount. No amount is written here: the labels are meant to be found by object
 * name.
 */
#include "app/kit/forms/hoja_importes.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace kit {

namespace {

QLabel* ImporteHoja(const QString& nombre) {
  auto* l = new QLabel;
  l->setObjectName(nombre);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

}  // namespace

QWidget* CrearHojaImportes(std::initializer_list<TGrupoImportes> grupos, const QString& total,
                           const QString& tituloTotal) {
  auto* hoja = new QWidget;
  auto* rejilla = new QGridLayout(hoja);
  int columna = 0, ultima_fila = 0;
  for (const TGrupoImportes& g : grupos) {
    int fila = 0;
    rejilla->addWidget(new QLabel(g.Titulo), fila++, columna);
    // The shorter list sets the row count, so a name without a caption, or the reverse, gets no
    // row.
    const std::size_t n = std::min(g.Etiquetas.size(), g.Titulos.size());
    for (std::size_t i = 0; i < n; ++i) {
      rejilla->addWidget(new QLabel(g.Titulos[i]), fila, columna);
      rejilla->addWidget(ImporteHoja(g.Etiquetas[i]), fila++, columna + 1);
    }
    // fila counts the caption row too: groups of 3 and 5 amounts end at 4 and 6, so the total goes
    // on row 6 and the stretch on row 7.
    ultima_fila = std::max(ultima_fila, fila);
    columna += 2;
  }
  rejilla->addWidget(new QLabel(tituloTotal), ultima_fila, 0);
  rejilla->addWidget(ImporteHoja(total), ultima_fila, 1);
  for (int c = 1; c < columna; c += 2) rejilla->setColumnMinimumWidth(c, 90);
  rejilla->setColumnStretch(columna, 1);
  rejilla->setRowStretch(ultima_fila + 1, 1);
  return hoja;
}

}  // namespace kit
