// Small readers shared by the page refreshes: the current row of a data
// module table (empty or closed tables read as nothing) and emptying a
// page's labels.
#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

#include "app/calc/calc_context.h"
#include "app/calc/pestanas_combus.h"
#include "app/calc/consumo_combus.h"
#include "app/lists/estado_pagina.h"
#include "app/lists/filtros_combustible.h"
#include "app/lists/texto_q.h"
#include "app/shell/campos.h"
#include "engine/sql/datasets/dataset.h"

namespace app::lists::apoyo {

inline bool HayFila(const engine::TDataSet& tabla) { return tabla.Active() && !tabla.IsEmpty(); }

// A field of the current row as text; "" without a row.
inline QString Texto(const engine::TDataSet& tabla, const char* campo) {
  if (!HayFila(tabla)) return {};
  return shell::TextoDe(tabla.FieldByName(campo));
}

// An integer field of the current row; 0 without a row.
inline int Entero(const engine::TDataSet& tabla, const char* campo) {
  if (!HayFila(tabla)) return 0;
  return static_cast<int>(tabla.FieldByName(campo).AsInteger());
}

inline int Codigo(const engine::TDataSet& tabla) { return Entero(tabla, "CODIGO"); }

// A float field of the current row; 0 without a row.
inline double Real(const engine::TDataSet& tabla, const char* campo) {
  if (!HayFila(tabla)) return 0;
  return tabla.FieldByName(campo).AsFloat();
}

// The rows visible through the filter; 0 for a closed table.
inline long long Registros(const engine::TDataSet& tabla) { return tabla.Active() ? tabla.RecordCount() : 0; }

inline QString Numero(long long n) { return QString::number(n); }

inline void Vaciar(TPageState* pagina, std::initializer_list<const char*> etiquetas) {
  if (pagina == nullptr) return;
  for (const char* etiqueta : etiquetas) pagina->PonerTexto(Q(etiqueta), {});
}

}  // namespace app::lists::apoyo

namespace app::lists::apoyo {

// A field of the current row that the table may not have ("" then).
inline QString TextoSiHay(const engine::TDataSet& tabla, const char* campo) {
  if (!HayFila(tabla) || tabla.FindField(campo) == nullptr) return {};
  return shell::TextoDe(tabla.FieldByName(campo));
}

}  // namespace app::lists::apoyo

namespace app::lists::apoyo {

// The fuel criteria as the consumption figures take them.
calc::TFiltroCombus FiltroCalculo(const TCriteriosCombus& c);

// BtnDocEscaneadoA / BtnDocEscaneadoR by the current row's ANVERSO / REVERSO.
void BotonesDocumento(TPageState* pagina, const engine::TDataSet& tabla);

// A page control's three pages into the page state.
void MostrarPaginas(TPageState* pagina, const QString& control, const calc::TPaginas& paginas);
// The fuel pages of a vehicle by order into `set` and the page's control
// (its active page kept where still shown).
// Lays out the three fuel pages of a control with `disponer`; a later page
// of the control (index 3 on) that is active stays active.
calc::TPaginas DisponerPaginas(TPageState* pagina, const QString& control,
                               const std::function<void(calc::TPaginas&)>& disponer);
calc::TPaginas PaginasCombus(const calc::CalcContext& ctx, TPageState* pagina, const QString& control,
                             calc::FuelPageSet& set, int vehiculo);

}  // namespace app::lists::apoyo
