// The parts issues list: its total over the issues the screen's filter
// selects (in currency), and the issue reports' choice
// and staging.
#pragma once

#include <QDate>
#include <QString>

#include "app/calc/calc_context.h"
#include "app/lists/preparar_listas.h"
#include "app/warehouse/moneda.h"

namespace warehouse {

// The issues screen's filter (and the report dialog's selection).
struct TFiltroSalidas {
  int vehiculo = 0, equipo = 0, familia = 0, articulo = 0, proveedor = 0;
  QDate del, al;
};

// The sum of TOTAL over the selected issues (the family only with
// families in use), each TOTAL counted as the currency reads it, summed
// where the rows are; 0 when none.
TCurrency TotalSalidas(const calc::CalcContext& ctx, const TFiltroSalidas& filtro);
// "Total: " and the sum with two decimals ("Total: 1.234,50").
QString TextoTotalSalidas(TCurrency total);

// " Ordenado por... ": none (the vehicle report), or one of the five.
enum class TOrdenSalidas { Ninguno = -1, Vehiculos = 0, Equipos = 1, Familias = 2, Articulos = 3, Proveedores = 4 };
struct TInformeSalidas {
  QString formulario, subtitulo, indice;
  bool operator==(const TInformeSalidas&) const = default;
};
TInformeSalidas ElegirInformeSalidas(TOrdenSalidas orden);
QString TituloInformeSalidas(const TInformeSalidas& informe);

// Copies the selected issues into the (emptied) ListaSalidaRep, with the
// fields the reports print and group by; the rows.
int LlenarListaSalidas(const calc::CalcContext& ctx, const TFiltroSalidas& seleccion,
                       app::lists::TProgreso& progreso);

}  // namespace warehouse
