// The entry reports: which of the seven layouts a choice prints, the
// staging of the selected entries into the local ListaEntraRep, and the
// band sums (currency, rounded once per line as stored).
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/calc/calc_context.h"
#include "app/lists/preparar_listas.h"
#include "app/warehouse/moneda.h"

namespace warehouse {

struct TCriteriosEntradas {
  int familia = 0, articulo = 0, proveedor = 0;
  QString albaran;
  QDate del, al;
};

// " Todos los registros ": none, or one of the four layouts.
enum class TTodosEntradas { Ninguno = -1, Albaranes = 0, Articulos = 1, Proveedores = 2, Referencia = 3 };

struct TInformeEntradas {
  QString formulario;  // the report form
  QString subtitulo;   // after "Entrada de Repuestos al Almacén - "
  QString indice;      // the order of ListaEntraRep
  bool operator==(const TInformeEntradas&) const = default;
};

// A chosen layout wins; otherwise a delivery note, then a supplier, then an
// article choose the report; nothing chosen prints the family report.
TInformeEntradas ElegirInformeEntradas(const TCriteriosEntradas& criterios, TTodosEntradas todos);
QString TituloInformeEntradas(const TInformeEntradas& informe);

// Copies the selected EntraRep rows into the (emptied) ListaEntraRep; the
// family takes part only with families in use. One progress step per row;
// the rows written.
int LlenarListaEntradas(const calc::CalcContext& ctx, const TCriteriosEntradas& criterios,
                        app::lists::TProgreso& progreso);

// The five sums of a group band or of the summary.
struct TSumasImportes {
  TCurrency Importe = 0, Descuento = 0, BaseImponible = 0, Impuestos = 0, Total = 0;
  void Sumar(const engine::TDataSet& fila);
  void Anadir(const TSumasImportes& otra);
  bool operator==(const TSumasImportes&) const = default;
};

}  // namespace warehouse
