/*
 * Builds a sheet of caption and value label pairs in five side-by-side groups. The value labels
 * start empty and carry the object names from et, by which they can be found and filled.
 */
#include "app/equipment/forms/importes_averias_equi.h"

#include <QGridLayout>
#include <QLabel>
#include <QStringList>

namespace equipos {

QWidget* CrearImportesAveriaEqui(const app::lists::TEtiquetasLineas& et) {
  auto* importes = new QWidget;
  auto* rejilla = new QGridLayout(importes);
  // Each group takes two grid columns: group 2 has captions in column 4 and values in column 5,
  // under a title spanning both. Captions are read by the index of the names, so there must be at
  // least as many.
  auto grupo = [&](int columna, const QString& titulo, const QStringList& nombres, const QStringList& captions) {
    int fila = 0;
    rejilla->addWidget(new QLabel(titulo), fila++, columna * 2, 1, 2);
    for (int i = 0; i < nombres.size(); ++i) {
      auto* l = new QLabel;
      l->setObjectName(nombres[i]);
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      rejilla->addWidget(new QLabel(captions[i]), fila, columna * 2);
      rejilla->addWidget(l, fila++, columna * 2 + 1);
    }
  };
  const QStringList importe6 = {"Horas:", "Importe:", "Descto:", "Base Impo.:", "Impuestos:", "Total:"};
  grupo(0, " Mano de Obra ", QStringList(et.ManoObra.begin(), et.ManoObra.end()), importe6);
  // mid(1) drops "Horas:", since materials carry no hours.
  grupo(1, " Materiales ", QStringList(et.Materiales.begin(), et.Materiales.end()), importe6.mid(1));
  grupo(2, " Trabajos Externos  ", QStringList(et.Externos.begin(), et.Externos.begin() + 6),
        {"Horas:", "Importe:", "Descto:", "Base Impo.:", "Impuestos:", "Total M.Obra:"});
  grupo(3, " ", QStringList(et.Externos.begin() + 6, et.Externos.end()),
        {"Importe Mat.:", "Descto Mat.:", "Base Impo.Mat.:", "Impuestos Mat.:", "Total Mat.:"});
  grupo(4, QString::fromUtf8(" Importe Avería "), {"LblImporteAveria"}, {"Total:"});
  // Column 10 and row 7 lie just past the five groups and the title plus six rows, so they absorb
  // the spare space.
  rejilla->setColumnStretch(10, 1);
  rejilla->setRowStretch(7, 1);
  return importes;
}

}  // namespace equipos
