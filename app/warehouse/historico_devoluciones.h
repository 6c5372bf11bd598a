// Returns to the supplier (DevolucionesRep) and other returns (OtrasDevoRep)
// in and out of their history twins (HistoDevoRep, HistoOtrasDevoRep).
//
// Only credited returns ("Abonado") move. Every move, return and history
// deletion goes through calc's history mover: the selection runs once and
// each record is copied and deleted in its own unit of work, so a return
// another workstation records meanwhile is not touched and a failure leaves
// each record in exactly one table. No stock moves. Typed texts reach the
// conditions quoted (an embedded quote doubled).
//
// The routines ask the user (rights, the confirmations) through the shared
// message functions and return what happened; the screens re-read their
// lists, counts and totals afterwards.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"

namespace warehouse {

// The returns' criteria (move dialog, print dialog, history filter).
struct TCriteriosDevoluciones {
  QString albaran;
  int estado = -1;  // -1 none, 0 "Pendiente", 1 "Abonado"
  int familia = 0, articulo = 0, proveedor = 0;
  QDate dev_desde, dev_hasta, abono_desde, abono_hasta;
  bool operator==(const TCriteriosDevoluciones&) const = default;
};

// The other returns' criteria (texts; the supplier is a name).
struct TCriteriosOtrasDevo {
  QString albaran, estado, articulo, referencia, proveedor;
  QDate dev_desde, dev_hasta, abono_desde, abono_hasta;
  bool operator==(const TCriteriosOtrasDevo&) const = default;
};

// " Where ..." of the returns the criteria select (the state when set);
// empty when no criterion is set.
std::string CondicionDevoluciones(const TCriteriosDevoluciones& c);
// The move's condition: the current return alone (codigo above 0), the
// criteria but the state, and always "Estado = 'Abonado'".
std::string CondicionPasoHistoDevoluciones(const TCriteriosDevoluciones& c, int codigo);
std::string CondicionOtrasDevo(const TCriteriosOtrasDevo& c);
std::string CondicionPasoHistoOtrasDevo(const TCriteriosOtrasDevo& c, int codigo);

enum class TResultadoHistorico { Vacio, Pendiente, SinDerechos, SinSeleccion, Cancelado, Hecho };

struct TPasoHistorico {
  TResultadoHistorico resultado = TResultadoHistorico::Cancelado;
  int filas = 0;  // records moved, returned or deleted
};

// For tests: runs inside each record's unit of work after its copy.
using TTrasCopiar = std::function<void(int codigo)>;

// The returns move dialog's Aceptar: `actual` is the current return of the
// screen's list (0: the list is empty); solo_actual is "Registro
// Seleccionado". A pending current return refuses the move, also for
// "Todos los Registros".
TPasoHistorico PasarDevolucionesHistorico(const calc::CalcContext& ctx, const TCriteriosDevoluciones& c, int actual,
                                          bool solo_actual, const TTrasCopiar& tras_copiar = {});
// The returns history's "Retornar Datos a Bd Original" and "Eliminar" on
// the selected history rows (their own CODIGO).
TPasoHistorico RetornarDevolucionesHistorico(const calc::CalcContext& ctx, const std::vector<int>& seleccion,
                                             const TTrasCopiar& tras_copiar = {});
TPasoHistorico BorrarHistoDevoluciones(const calc::CalcContext& ctx, const std::vector<int>& seleccion);

// The other returns' move (from the other returns screen; `actual` its
// current row, 0 when empty) and return from the history (`actual` the
// current history row's own CODIGO, used with solo_actual).
TPasoHistorico PasarOtrasDevoHistorico(const calc::CalcContext& ctx, const TCriteriosOtrasDevo& c, int actual,
                                       bool solo_actual, const TTrasCopiar& tras_copiar = {});
TPasoHistorico RetornarOtrasDevoHistorico(const calc::CalcContext& ctx, const TCriteriosOtrasDevo& c, int actual,
                                          bool solo_actual, const TTrasCopiar& tras_copiar = {});
// The history's "Eliminar" on its current row.
TPasoHistorico BorrarHistoOtrasDevo(const calc::CalcContext& ctx, int actual);

}  // namespace warehouse
