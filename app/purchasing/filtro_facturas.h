// The invoices screen's criteria (section "Facturas" of the workstation's
// Config.ini): supplier or workshop, date range, imputed ("SI", "NO") and
// imputation type ("Total", "Parcial").
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/warehouse/moneda.h"

namespace purchasing {

using engine::TCurrency;
using warehouse::TLineMoney;

struct TFiltroFacturas {
  int proveedor = 0, taller = 0;
  QDate desde, hasta;
  QString imputada, tipo;
  bool operator==(const TFiltroFacturas&) const = default;
};

bool HayFiltroFacturas(const TFiltroFacturas& f);
// The condition text on Facturas (empty: none).
QString TextoFiltroFacturas(const TFiltroFacturas& f);
TFiltroFacturas LeerFiltroFacturas(const QString& config_ini);
void GuardarFiltroFacturas(const QString& config_ini, const TFiltroFacturas& f);

// An invoice as the report prints it: the issuer (the workshop when both
// are set), the stored amounts and rates of both sides.
struct TFacturaListada {
  QString numero, emisor, imputada, tipo, notas;
  QDate fecha;
  TLineMoney total;
  TCurrency tasa_descuento = 0, tasa_impuesto = 0;
  std::optional<TLineMoney> parcial;
  TCurrency tasa_descto_par = 0, tasa_impu_par = 0;
};
// The invoices the criteria select, by date.
std::vector<TFacturaListada> LeerFacturas(const calc::CalcContext& ctx, const TFiltroFacturas& f);

}  // namespace purchasing
