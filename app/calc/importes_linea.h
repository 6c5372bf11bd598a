// Line amounts and the other calculated fields of the data modules' tables,
// as pure functions over a row's values (the OnCalcFields handlers read the
// row, call these and write the calculated fields; nothing here queries the
// database). The money block itself is the shell's LineMoney; the money
// here is all currency (app::shell::TCurrency).
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "app/shell/line_money.h"

namespace engine {
class TDataSet;
}

namespace calc {

using app::shell::TLineMoney;
using engine::TCurrency;

// A part line of a maintenance: empty when neither quantity nor price is
// above 0.
std::optional<TLineMoney> LineaRepuMantto(TCurrency cantidad, TCurrency precio, TCurrency tipo_descuento,
                                          TCurrency tipo_impuesto);

// External work on an equipment maintenance: labour ("Mob": hours x price,
// or the given labour amount when hours and price are both 0) and
// materials ("Mat").
struct TRepExterna {
  TLineMoney mob, mat;
  TCurrency total = 0;
};
TRepExterna RepExtManttoEqui(TCurrency horas, TCurrency precio_hora, TCurrency importe_mob, TCurrency importe_mat,
                             TCurrency desc_mob, TCurrency imp_mob, TCurrency desc_mat, TCurrency imp_mat);

// An invoice's two blocks, each only when its amount is set and not 0.
struct TFactura {
  std::optional<TLineMoney> factura, parcial;
};
TFactura CalcularFactura(std::optional<TCurrency> importe, TCurrency desc, TCurrency imp,
                         std::optional<TCurrency> importe_par, TCurrency desc_par, TCurrency imp_par);

// An equipment control: the expired text, and (on the controls pages) the
// days-left text and the amounts.
struct TControlEqui {
  QString validez;  // "Caducado" or empty
  std::optional<QString> dias_faltan;
  double base = 0, impuestos = 0, total = 0;
};
TControlEqui CalcularControlEqui(bool caducado, bool en_pagina, const QDate& hoy, const QDate& caducidad,
                                 double importe, double emisiones, double descuento, double tipo_impuesto, double tasa,
                                 double consorcio);

// A person's document expiry dates and employment state.
struct TDatosPersona {
  QDate renov_tar, renov_des_tar, fecha_puntos, fecha_cap, fecha_exp_cap, fecha_adr, fecha_exp_adr, fecha_alta;
  int validez_tar = 0, validez_des_tar = 0, puntos = 0, revisar_puntos = 0, validez_cap = 0, validez_adr = 0,
      duracion_contrato = 0;
  QString estado_persona;
};
struct TEstadoPersonal {
  std::optional<QDate> tarjeta, descarga, puntos, cap, adr, contrato;
  QString situacion;  // "En Activo", "Baja Medica", "Baja Empresa" or empty
};
TEstadoPersonal CalcularEstadoPersonal(const TDatosPersona& p);

// The refuelling screen's tank counter: shown when the page's fuel comes
// from an own tank that exists, hidden when it does not come from one,
// left as it was (nullopt) when its tank is gone.
std::optional<bool> ContadorDepositoVisible(bool combus_propio, bool deposito_existe);

// The handlers of the data modules: compute the calculated fields of the
// row the dataset is calculating.
void CalcularLineaRepuMantto(engine::TDataSet& tabla);
void CalcularRepExtManttoEqui(engine::TDataSet& tabla);
void CalcularFacturaFila(engine::TDataSet& tabla);
void CalcularEstadoPersonalFila(engine::TDataSet& tabla);
// en_pagina: the equipment controls page or its expiry list is on screen.
void CalcularControlEquiFila(engine::TDataSet& tabla, bool en_pagina, const QDate& hoy);

}  // namespace calc
