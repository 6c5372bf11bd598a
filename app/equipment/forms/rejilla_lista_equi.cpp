#include "app/equipment/forms/rejilla_lista_equi.h"

#include <QHeaderView>
#include <QTableWidget>

#include "app/kit/forms/ventana_pagina_documento.h"
#include "platform/grid/header_titles.h"

namespace equipos {

QTableWidget* RejillaListaEqui(const char* nombre, const QStringList& titulos) {
  QTableWidget* t = kit::CrearRejillaLista(nombre, titulos);
  t->horizontalHeader()->setStretchLastSection(true);
  platform::grid::WidenToTitles(*t);
  return t;
}

}  // namespace equipos
