/*
 * Works out money amounts, expiry dates and status texts for maintenance, invoice, control and
 * personnel rows. The first half is pure calculation on plain values, where an empty optional
 * means there is no result to show. The second half wraps those calculations for a dataset row: it
 * reads the input fields by name, calls the calculation and writes the answers into other fields
 * of the same row. Small helpers do the reading and writing and tolerate fields the dataset lacks,
 * so one handler can serve queries with different columns. The handlers only set field values and
 * never post the row.
 */
#include "app/calc/importes_linea.h"

#include "app/calc/calc_datos.h"
#include "app/calc/plazos_mantto.h"
#include "common/util_sistema.h"
#include "engine/sql/datasets/dataset.h"

namespace calc {

std::optional<TLineMoney> LineaRepuMantto(TCurrency cantidad, TCurrency precio, TCurrency tipo_descuento,
                                          TCurrency tipo_impuesto) {
  // Only a line with neither a positive quantity nor a positive price has no result. Quantity 0
  // with price 5 is still calculated, so its fields are filled rather than cleared.
  if (!(cantidad > 0) && !(precio > 0)) return std::nullopt;
  return app::shell::LineMoney(cantidad, precio, tipo_descuento, tipo_impuesto);
}

// Labour and materials are calculated apart, each with its own discount and tax rate, and only
// their totals are added.
TRepExterna RepExtManttoEqui(TCurrency horas, TCurrency precio_hora, TCurrency importe_mob, TCurrency importe_mat,
                             TCurrency desc_mob, TCurrency imp_mob, TCurrency desc_mat, TCurrency imp_mat) {
  TCurrency mob = 0;
  if (horas > 0 && precio_hora > 0) {
    mob = app::shell::Producto(horas, precio_hora);
  } else if (horas == 0 && precio_hora == 0 && importe_mob > 0) {
    // A typed labour amount counts only when hours and hourly price are both exactly zero. Hours 2
    // at 30 give 60 whatever was typed; hours 2 at price 0 with 50 typed give 0, because
    // half-filled hours block the typed amount.
    mob = importe_mob;
  }
  TRepExterna r;
  r.mob = app::shell::LineMoney(mob, desc_mob, imp_mob);
  r.mat = app::shell::LineMoney(importe_mat, desc_mat, imp_mat);
  r.total = r.mob.Total + r.mat.Total;
  return r;
}

// The full and the partial amount are independent: either may come out empty while the other is
// calculated. A null or zero amount gives no result, but a negative one does, since the test is
// for difference from zero.
TFactura CalcularFactura(std::optional<TCurrency> importe, TCurrency desc, TCurrency imp,
                         std::optional<TCurrency> importe_par, TCurrency desc_par, TCurrency imp_par) {
  TFactura f;
  if (importe && *importe != 0) f.factura = app::shell::LineMoney(*importe, desc, imp);
  if (importe_par && *importe_par != 0) f.parcial = app::shell::LineMoney(*importe_par, desc_par, imp_par);
  return f;
}

TControlEqui CalcularControlEqui(bool caducado, bool en_pagina, const QDate& hoy, const QDate& caducidad,
                                 double importe, double emisiones, double descuento, double tipo_impuesto, double tasa,
                                 double consorcio) {
  TControlEqui c;
  if (caducado) c.validez = QStringLiteral("Caducado");
  // The expired text is set for rows outside the page too; the remaining days and the amounts are
  // left at their defaults there. CalcularControlEquiFila relies on dias_faltan staying empty in
  // that case.
  if (!en_pagina) return c;
  // An invalid expiry is replaced by a fixed valid date, so the term text is always asked for with
  // a real date.
  c.dias_faltan = common::TextoPlazo(true, hoy, caducidad.isValid() ? caducidad : QDate(1899, 12, 30));
  c.base = importe + emisiones - descuento;
  c.impuestos = c.base * tipo_impuesto / 100;
  // The fee and the consortium amount are added after tax. Importe 100, emissions 10 and discount
  // 20 give base 90; at 21 % the tax is 18.9, and with fee 5 and consortium 2 the total is 115.9.
  c.total = c.base + c.impuestos + tasa + consorcio;
  return c;
}

// Each expiry stays empty unless its start date is valid and its period is positive. The units
// differ: the card, CAP and ADR periods are in years, the unloading card and the points check in
// days, and the contract in months.
TEstadoPersonal CalcularEstadoPersonal(const TDatosPersona& p) {
  TEstadoPersonal e;
  if (p.renov_tar.isValid() && p.validez_tar >= 1) e.tarjeta = SumarAnios(p.renov_tar, p.validez_tar);
  if (p.renov_des_tar.isValid() && p.validez_des_tar >= 1) e.descarga = p.renov_des_tar.addDays(p.validez_des_tar);
  if (p.puntos > 0 && p.fecha_puntos.isValid() && p.revisar_puntos > 0) {
    e.puntos = p.fecha_puntos.addDays(p.revisar_puntos);
  }
  if (p.validez_cap > 0) {
    if (p.fecha_cap.isValid()) {
      // fecha_cap takes precedence; fecha_exp_cap is used only when the first is not valid. ADR
      // below follows the same rule.
      e.cap = SumarAnios(p.fecha_cap, p.validez_cap);
    } else if (p.fecha_exp_cap.isValid()) {
      e.cap = SumarAnios(p.fecha_exp_cap, p.validez_cap);
    }
  }
  if (p.validez_adr > 0) {
    if (p.fecha_adr.isValid()) {
      e.adr = SumarAnios(p.fecha_adr, p.validez_adr);
    } else if (p.fecha_exp_adr.isValid()) {
      e.adr = SumarAnios(p.fecha_exp_adr, p.validez_adr);
    }
  }
  if (p.fecha_alta.isValid() && p.duracion_contrato >= 1) e.contrato = SumarMeses(p.fecha_alta, p.duracion_contrato);
  // The state is compared as text, and any value other than these three leaves the situation
  // empty, which the row handler writes as a cleared field.
  if (p.estado_persona == "0") e.situacion = QStringLiteral("En Activo");
  if (p.estado_persona == "1") e.situacion = QStringLiteral("Baja Medica");
  if (p.estado_persona == "2") e.situacion = QStringLiteral("Baja Empresa");
  return e;
}

// Three answers: false without own fuel, true with own fuel and an existing tank, and empty when
// own fuel is set but the tank does not exist. Callers must test for the empty case before reading
// the value.
std::optional<bool> ContadorDepositoVisible(bool combus_propio, bool deposito_existe) {
  if (!combus_propio) return false;
  if (deposito_existe) return true;
  return std::nullopt;
}

// ---- Handlers ---------------------------------------------------------------------

namespace {

double Leer(const engine::TDataSet& t, const char* campo) {
  const engine::TField* f = t.FindField(campo);
  return f == nullptr ? 0.0 : Numero(*f);
}
QDate LeerFecha(const engine::TDataSet& t, const char* campo) {
  const engine::TField* f = t.FindField(campo);
  return f == nullptr ? QDate() : Fecha(*f);
}
// An empty value clears the field instead of writing 0, so "no result" stays distinct from a zero
// amount. A field missing from the dataset is skipped silently.
void Escribir(engine::TDataSet& t, const char* campo, std::optional<double> valor) {
  engine::TField* f = t.FindField(campo);
  if (f == nullptr) return;
  if (valor) {
    f->SetAsFloat(*valor);
  } else {
    f->Clear();
  }
}
void EscribirFecha(engine::TDataSet& t, const char* campo, const std::optional<QDate>& valor) {
  // Dates are stored as the engine's day number through the same float path, so an empty date also
  // clears its field.
  Escribir(t, campo, valor ? std::optional<double>(DiaMotor(*valor)) : std::nullopt);
}
// A money field in currency (0 when empty or absent).
TCurrency Mon(const engine::TDataSet& t, const char* campo) {
  const engine::TField* f = t.FindField(campo);
  return f == nullptr ? 0 : app::shell::LeerMonedaCero(*f);
}
void EscribirMon(engine::TDataSet& t, const char* campo, std::optional<TCurrency> valor) {
  Escribir(t, campo, valor ? std::optional(app::shell::Real(*valor)) : std::nullopt);
}
// Writes the five amounts of one calculation together; an empty result clears all five, so no
// amount from an earlier calculation remains beside it.
void EscribirDinero(engine::TDataSet& t, const std::optional<TLineMoney>& m, const char* importe, const char* descuento,
                    const char* base, const char* impuestos, const char* total) {
  EscribirMon(t, importe, m ? std::optional(m->Importe) : std::nullopt);
  EscribirMon(t, descuento, m ? std::optional(m->Descuento) : std::nullopt);
  EscribirMon(t, base, m ? std::optional(m->BaseImponible) : std::nullopt);
  EscribirMon(t, impuestos, m ? std::optional(m->Impuestos) : std::nullopt);
  EscribirMon(t, total, m ? std::optional(m->Total) : std::nullopt);
}
// Unlike Mon, this keeps a missing amount apart from zero by returning an empty optional.
std::optional<TCurrency> Opcional(const engine::TDataSet& t, const char* campo) {
  const engine::TField* f = t.FindField(campo);
  return f == nullptr ? std::nullopt : app::shell::LeerMoneda(*f);
}

}  // namespace

void CalcularLineaRepuMantto(engine::TDataSet& t) {
  EscribirDinero(t,
                 LineaRepuMantto(Mon(t, "CANTIDAD"), Mon(t, "PRECIO"), Mon(t, "TipoDescuento"),
                                 Mon(t, "TipoImpuesto")),
                 "I_Importe", "IDescuento", "BaseImponible", "TotImpuestos", "TotImporte");
}

void CalcularRepExtManttoEqui(engine::TDataSet& t) {
  const TRepExterna r =
      RepExtManttoEqui(Mon(t, "HORAS_TALLER"), Mon(t, "PRECIO_HORA"), Mon(t, "IMPORTE_MOB"), Mon(t, "IMPORTE_MAT"),
                       Mon(t, "TipoDesctoMob"), Mon(t, "TipoImpuesto"), Mon(t, "TipoDesctoMat"), Mon(t, "TipoImpuMat"));
  EscribirDinero(t, r.mob, "ImporteMob", "DescuentoMob", "BaseImpoMob", "ImpuestosMob", "TotalMob");
  // Materials are written without their gross amount, which is why EscribirDinero is not used here
  // as it is for labour.
  EscribirMon(t, "DescuentoMat", r.mat.Descuento);
  EscribirMon(t, "BaseImpoMat", r.mat.BaseImponible);
  EscribirMon(t, "ImpuestosMat", r.mat.Impuestos);
  EscribirMon(t, "TotalMat", r.mat.Total);
  EscribirMon(t, "TotalRepExterna", r.total);
}

void CalcularFacturaFila(engine::TDataSet& t) {
  const TFactura f = CalcularFactura(Opcional(t, "IMPORTE"), Mon(t, "TipoDescuento"), Mon(t, "TipoImpuesto"),
                                     Opcional(t, "IMPORTE_PAR"), Mon(t, "TipoDescto_Par"), Mon(t, "TipoImpu_Par"));
  // An empty part is skipped, not cleared: its five fields keep whatever they held before the
  // call. This differs from CalcularLineaRepuMantto, where an empty result clears them.
  if (f.factura) EscribirDinero(t, f.factura, "I_Importe", "IDescuento", "BaseImponible", "TotImpuestos", "TotImporte");
  if (f.parcial) EscribirDinero(t, f.parcial, "I_Importe_Par", "I_Descto_Par", "BaseImpo_Par", "Impuesto_Par", "TotalPar");
}

void CalcularControlEquiFila(engine::TDataSet& t, bool en_pagina, const QDate& hoy) {
  const engine::TField* caducado = t.FindField("CADUCADO");
  const TControlEqui c = CalcularControlEqui(caducado != nullptr && caducado->AsBoolean(), en_pagina, hoy,
                                             LeerFecha(t, "CADUCIDAD"), Leer(t, "IMPORTE"), Leer(t, "CONTROL_EMISIONES"),
                                             Leer(t, "DESCUENTO"), Leer(t, "TipoImpuesto"), Leer(t, "TASA_TRAFICO"),
                                             Leer(t, "CONSORCIO"));
  if (engine::TField* f = t.FindField("Validez"); f != nullptr && !c.validez.isEmpty()) f->SetAsString(Ansi(c.validez));
  // With no remaining-days text there are no amounts to show either, so stopping here keeps
  // default values out of the amount fields. Validez has already been written by then.
  if (!c.dias_faltan) return;
  if (engine::TField* f = t.FindField("sDiasFaltan")) f->SetAsString(Ansi(*c.dias_faltan));
  Escribir(t, "BaseImponible", c.base);
  Escribir(t, "TotImpuestos", c.impuestos);
  Escribir(t, "ImporteTotal", c.total);
}

void CalcularEstadoPersonalFila(engine::TDataSet& t) {
  TDatosPersona p;
  p.renov_tar = LeerFecha(t, "RENOV_TAR");
  p.renov_des_tar = LeerFecha(t, "RENOV_DES_TAR");
  p.fecha_puntos = LeerFecha(t, "FECHA_PUNTOS");
  p.fecha_cap = LeerFecha(t, "FECHA_CAP");
  p.fecha_exp_cap = LeerFecha(t, "FECHA_EXP_CAP");
  p.fecha_adr = LeerFecha(t, "FECHA_ADR");
  p.fecha_exp_adr = LeerFecha(t, "FECHA_EXP_ADR");
  p.fecha_alta = LeerFecha(t, "FECHA_ALTA");
  // Periods are cut to whole numbers, so 1.9 counts as 1 and 0.5 as 0, which yields no expiry. A
  // missing column also reads as 0 and has the same effect.
  p.validez_tar = static_cast<int>(Leer(t, "VALIDEZ_TAR"));
  p.validez_des_tar = static_cast<int>(Leer(t, "VALIDEZ_DES_TAR"));
  p.puntos = static_cast<int>(Leer(t, "PUNTOS_PER_CON"));
  p.revisar_puntos = static_cast<int>(Leer(t, "REVISAR_PUNTOS"));
  p.validez_cap = static_cast<int>(Leer(t, "VALIDEZ_CAP"));
  p.validez_adr = static_cast<int>(Leer(t, "VALIDEZ_ADR"));
  p.duracion_contrato = static_cast<int>(Leer(t, "DURACION_CONTRATO"));
  if (const engine::TField* f = t.FindField("ESTADO_PERSONA")) p.estado_persona = Texto(*f);
  const TEstadoPersonal e = CalcularEstadoPersonal(p);
  // Every expiry is written, empty ones included, so a date that no longer applies is cleared from
  // the row.
  EscribirFecha(t, "CaducaTarCon", e.tarjeta);
  EscribirFecha(t, "CaducaDesTar", e.descarga);
  EscribirFecha(t, "CaducaPuntos", e.puntos);
  EscribirFecha(t, "CaducaCap", e.cap);
  EscribirFecha(t, "CaducaAdr", e.adr);
  EscribirFecha(t, "CaducaContrato", e.contrato);
  if (engine::TField* f = t.FindField("sSituacionLaboral")) {
    if (e.situacion.isEmpty()) {
      f->Clear();
    } else {
      f->SetAsString(Ansi(e.situacion));
    }
  }
}

}  // namespace calc
