// The three kinds of line of a route sheet as their dialogs fill them, with
// the amounts each line stores: an itinerary line (income per client), an
// expense line and a route fuel line (one fuel slot 1..3 of a CombusRuta
// row; the row shows on that slot's fuel tab only).
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/calc/calc_context.h"
#include "engine/sql/datasets/dataset.h"

namespace routes {

struct TLineaItinerario {
  int cliente = 0;
  QString s_cliente;
  int cod_itinerario = 0;
  QString itinerario;
  std::optional<int> km_inicio, km_fin;
  double precio = 0;
  int tipo_impuesto = 0;
  QString notas;
  // RUTA: the sheet's service text, given to the line when it is added
  // (shown only; the line dialog does not change it).
  QString ruta;
};

struct TLineaGasto {
  QDate fecha;
  int gasto = 0;
  QString s_gasto;
  QString factura;
  double cantidad = 0, precio = 0;
  int tipo_impuesto = 0;
  int forma_pago = 0;
  QString s_forma_pago;
  QString notas;
};

struct TLineaCombusRuta {
  int slot = 1;  // the fuel tab: 1, 2 or 3
  QDate fecha;
  std::optional<int> km_anterior, km_actual;
  double cantidad = 0, precio = 0;
  int combustible = 0;
  QString s_combustible;
  int orden_combus = 1;
  bool propio = false;  // own tank (deposito) or outside pump (surtidor)
  int deposito = 0;
  QString s_deposito;
  int surtidor = 0;
  QString s_surtidor;
  int forma_pago = 0;
  QString s_forma_pago;  // the voucher in vouchers mode
  int repostado_por = 0;
  QString s_repos_por;
  int cod_descuento = 0;
  double tipo_descuento = 0;
};

// An itinerary or expense line as its edit dialog opens it (ItinerariosRuta
// or GastosRuta by CODIGO); none when the row is gone.
std::optional<TLineaItinerario> LeerItinerario(const calc::CalcContext& ctx, int codigo);
std::optional<TLineaGasto> LeerGasto(const calc::CalcContext& ctx, int codigo);

// Money rounded to cents.
double Centimos(double valor);
// The tax rate (percent) of an Impuestos row; 0 when there is none.
double TasaImpuesto(const calc::CalcContext& ctx, int tipo_impuesto);

// Writes the line's own fields and stored amounts into the row being edited
// or appended (the keys and flags are the caller's).
void EscribirItinerario(const calc::CalcContext& ctx, const TLineaItinerario& l, engine::TDataSet& fila);
void EscribirGasto(const calc::CalcContext& ctx, const TLineaGasto& l, engine::TDataSet& fila);
// vales: vouchers mode, S_FORMA_PAGOn holds the voucher and FORMA_PAGOn stays.
void EscribirCombusRuta(const TLineaCombusRuta& l, engine::TDataSet& fila, bool vales);

// The amounts of a fuel slot: quantity x price, discount, total.
struct TImportesCombusRuta {
  double importe = 0, descuento = 0, total = 0;
};
TImportesCombusRuta ImportesCombusRuta(double cantidad, double precio, double tipo_descuento);

}  // namespace routes
