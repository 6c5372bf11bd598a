#include "app/equipment/forms/importes_mantto_equi.h"

#include <QGridLayout>
#include <QLabel>
#include <algorithm>

#include "app/maintenance/pagina_mantenimiento.h"
#include "app/maintenance/titulos_importes_mantto.h"

namespace equipos {

QWidget* CrearImportesManttoEqui(const QString& total) {
  auto* importes = new QWidget;
  auto* rejilla = new QGridLayout(importes);
  int columna = 0, ultima_fila = 0;
  auto grupo = [&](const QString& titulo, const auto& etiquetas, const auto& titulos) {
    int fila = 0;
    rejilla->addWidget(new QLabel(titulo), fila++, columna);
    for (std::size_t i = 0; i < etiquetas.size(); ++i) {
      auto* l = new QLabel;
      l->setObjectName(etiquetas[i]);
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      rejilla->addWidget(new QLabel(titulos[i]), fila, columna);
      rejilla->addWidget(l, fila++, columna + 1);
    }
    ultima_fila = std::max(ultima_fila, fila);
    columna += 2;
  };
  grupo(" Mano de Obra ", mantto::kEtiquetasManoObra, mantto::kTitulosManoObra);
  grupo(" Materiales ", mantto::kEtiquetasMateriales, mantto::kTitulosMateriales);
  grupo(" Trabajos Externos  ", mantto::kEtiquetasTrabajoExterno, mantto::kTitulosTrabajoExterno);
  auto* etiqueta_total = new QLabel;
  etiqueta_total->setObjectName(total);
  etiqueta_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  rejilla->addWidget(new QLabel(" Importe Total "), ultima_fila, 0);
  rejilla->addWidget(etiqueta_total, ultima_fila, 1);
  for (int c = 1; c < columna; c += 2) rejilla->setColumnMinimumWidth(c, 90);
  rejilla->setColumnStretch(columna, 1);
  rejilla->setRowStretch(ultima_fila + 1, 1);
  return importes;
}

}  // namespace equipos
