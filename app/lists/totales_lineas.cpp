/*
 * Fills a page's labels with the SUMs of a record's detail lines. The labour, external-work and
 * amount methods turn the keys and dates of a TClavesLineas into a Where text, then either empty
 * their labels or hand select lines, condition and labels to Sumar, which runs the statement.
 * Columns and labels are paired by position alone, so the order of the SUMs and that of the label
 * array must change together. TotalesTrabajoRueda builds its own keys and goes through two of the
 * other methods.
 */
#include "app/lists/texto_q.h"
#include "app/lists/totales_lineas.h"

#include "app/lists/estado_pagina.h"
#include "app/lists/texto_filtro.h"
#include "common/controles_fecha.h"

namespace app::lists {

namespace {

using F = TTextoFiltro;

template <std::size_t N>
QStringList Lista(const std::array<QString, N>& etiquetas) {
  return QStringList(etiquetas.begin(), etiquetas.end());
}

// Used where no query is run, so that totals written earlier do not stay on the page.
void Vaciar(TPageState& pagina, const QStringList& etiquetas) {
  for (const QString& etiqueta : etiquetas) pagina.PonerTexto(etiqueta, {});
}

// The record first: nothing without it; then the vehicle and the dates.
QString CondicionRegistro(const TClavesLineas& k) {
  // Any key above 0 yields a condition, so an empty result means exactly "no record", and the
  // callers test for that.
  if (k.Clave1 <= 0) return {};
  // With Cod_Neu = 7, no vehicle (0), Desde 2024-03-01 on Fecha and no valid Hasta, the text asks
  // for Cod_Neu = 7 and Fecha >= '2024-03-01'; the unset criteria leave no trace.
  return F(F::TUnion::Where)
      .Clave(k.Columna1 + Q(" = "), k.Clave1)
      .Clave(k.Columna2 + Q(" = "), k.Clave2)
      .Desde(k.ColumnaDesde, k.Desde)
      .Hasta(k.ColumnaHasta, k.Hasta)
      .Resultado();
}

// Ends without an Into or From: the two labour methods copy this list and add their own, so the
// shared one stays unchanged.
const QStringList kSelectManoObra = {
    Q("Select SUM(Horas_Trabajo) as TotalHoras, SUM(Importe) as TotalImporte, "),
    Q("SUM(Descuento) as TotalDescuento, SUM(Base_Imponible) as TotalBaseImpo, "),
    Q("SUM(Impuestos) as TotalImpuestos, SUM(Total) as Totales")};

}  // namespace

void TTotalesLineas::Sumar(TPageState& pagina, const QStringList& lineas, const QString& condicion,
                           const QStringList& etiquetas) const {
  QStringList texto = lineas;
  // The condition goes onto the end of the From line, so `lineas` must not be empty and its last
  // line must end with the table name and a blank.
  texto.last() += condicion;
  auto q = NuevaConsulta(principal_, texto);
  q->Open();
  // SUM without a Group By gives one row even when no line matches, so the fields are read without
  // an Eof check. The shorter of the two counts ends the loop.
  for (int i = 0; i < etiquetas.size() && i < q->FieldCount(); ++i) {
    engine::TField& suma = q->Fields(i);
    // A null sum (no line, or only null values) empties the label, while a sum that is really 0 is
    // still formatted as an amount.
    pagina.PonerTexto(etiquetas[i], suma.IsNull() ? QString() : common::FormatearImporte(suma.AsFloat()));
  }
}

void TTotalesLineas::TotalesManoObra(TPageState* pagina, const std::array<QString, 6>& etiquetas,
                                     const TClavesLineas& k) const {
  if (pagina == nullptr) return;
  const QString condicion = CondicionRegistro(k);
  if (condicion.isEmpty()) return Vaciar(*pagina, Lista(etiquetas));
  QStringList lineas = kSelectManoObra;
  lineas << Q("Into Memory DbTabla From ") + k.Tabla + Q(" ");
  Sumar(*pagina, lineas, condicion, Lista(etiquetas));
}

void TTotalesLineas::TotalesManoObraTabla(TPageState* pagina, const std::array<QString, 6>& etiquetas,
                                          const TClavesLineas& k, long long lineasVisibles) const {
  if (pagina == nullptr) return;
  // The sub-list's line count decides here, not the record key: a list showing nothing has empty
  // totals whatever the keys say.
  if (lineasVisibles <= 0) return Vaciar(*pagina, Lista(etiquetas));
  // No key is required, so Clave1 at 0 just drops out and the others still filter. Entre puts both
  // dates on ColumnaDesde; ColumnaHasta is not read.
  const QString condicion = F(F::TUnion::Where)
                                .Clave(k.Columna1 + Q(" = "), k.Clave1)
                                .Clave(k.Columna2 + Q(" = "), k.Clave2)
                                .Clave(k.Columna3 + Q(" = "), k.Clave3)
                                .Entre(k.ColumnaDesde, k.Desde, k.Hasta)
                                .Resultado();
  QStringList lineas = kSelectManoObra;
  lineas << Q("Into Memory DbTabla") << Q("From ") + k.Tabla + Q(" ");
  Sumar(*pagina, lineas, condicion, Lista(etiquetas));
}

void TTotalesLineas::TotalesTrabajoExterno(TPageState* pagina, const std::array<QString, 11>& etiquetas,
                                           const TClavesLineas& k) const {
  if (pagina == nullptr) return;
  const QString condicion = CondicionRegistro(k);
  if (condicion.isEmpty()) return Vaciar(*pagina, Lista(etiquetas));
  // Eleven sums in label order: hours first, then five for labour (_Mob) and five for material
  // (_Mat). A column added or moved here shifts every later label.
  const QStringList lineas = {
      Q("Select SUM(Horas_Taller) as TotalHoras, SUM(Importe_Mob) as TotalImporte, "),
      Q("SUM(Descuento_Mob) as TotalDesctoMob, SUM(Base_Imponible_Mob) as TotBImpoMob, "),
      Q("SUM(Impuestos_Mob) as TotalImpuestos, SUM(Total_Mob) as TotalMob, "),
      Q("SUM(Importe_Mat) as TotalImporteMat, SUM(Descuento_Mat) as TotalDesctoMat, "),
      Q("SUM(Base_Imponible_Mat) as TotBImpoMat, "),
      Q("SUM(Impuestos_Mat) as TotalImpuestosMat, SUM(Total_Mat) as TotalMat"),
      Q("Into Memory DbTabla From ") + k.Tabla + Q(" ")};
  Sumar(*pagina, lineas, condicion, Lista(etiquetas));
}

void TTotalesLineas::TotalesRepExternaFiltro(TPageState* pagina, const std::array<QString, 11>& etiquetas,
                                             const TClavesLineas& k) const {
  if (pagina == nullptr) return;
  // Unlike CondicionRegistro, this does not insist on Clave1: a vehicle or a date alone is enough
  // to run the query.
  const QString condicion = F(F::TUnion::Where)
                                .Clave(k.Columna1 + Q(" = "), k.Clave1)
                                .Clave(k.Columna2 + Q(" = "), k.Clave2)
                                .Desde(k.ColumnaDesde, k.Desde)
                                .Hasta(k.ColumnaHasta, k.Hasta)
                                .Resultado();
  // Without this test, a call with no criteria would total the whole table.
  if (condicion.isEmpty()) return Vaciar(*pagina, Lista(etiquetas));
  const QStringList lineas = {
      Q("Select SUM(Horas_Taller) as TotalHoras, SUM(Importe_Mob) as ImporteMob, "),
      Q("SUM(Descuento_Mob) as DescuentoMob, SUM(Base_Imponible_Mob) as BaseImpoMob, "),
      Q("SUM(Impuestos_Mob) as ImpuestosMob, SUM(Total_Mob) as TotalMob, "),
      Q("SUM(Importe_Mat) as ImporteMat, SUM(Descuento_Mat) as DescuentoMat, "),
      Q("SUM(Base_Imponible_Mat) as BaseImpoMat, "),
      Q("SUM(Impuestos_Mat) as ImpuestosMat, SUM(Total_Mat) as TotalMat "),
      Q("Into Memory BdRepExterna "),
      Q("from ") + k.Tabla + Q(" ")};
  Sumar(*pagina, lineas, condicion, Lista(etiquetas));
}

void TTotalesLineas::TotalesImportes(TPageState* pagina, const std::array<QString, 5>& etiquetas,
                                     const TClavesLineas& k) const {
  if (pagina == nullptr) return;
  const QString condicion = CondicionRegistro(k);
  if (condicion.isEmpty()) return Vaciar(*pagina, Lista(etiquetas));
  const QStringList lineas = {Q("Select SUM(Importe) as TotalImporte, SUM(Descuento) as TotalDescuento, "),
                              Q("SUM(Base_Imponible) as TotalBaseImpo, SUM(Impuestos) as TotalImpuestos, "),
                              Q("SUM(Total) as Totales Into Memory DbTabla From ") + k.Tabla + Q(" ")};
  Sumar(*pagina, lineas, condicion, Lista(etiquetas));
}

// Fills two label groups from one set of keys: labour through TotalesManoObra, parts through
// TotalesImportes. With `rueda` at 0 or below, both empty their labels, even if a vehicle is
// given.
void TTotalesLineas::TotalesTrabajoRueda(TPageState* pagina, bool historia, int rueda, int vehiculo,
                                         const QDate& desde, const QDate& hasta) const {
  TClavesLineas k;
  k.Clave1 = rueda;
  k.Clave2 = vehiculo;
  k.Columna1 = Q("Cod_Neu");
  k.Columna2 = Q("Matricula");
  k.Desde = desde;
  k.Hasta = hasta;
  // One column serves both bounds, so equal dates select a single day.
  k.ColumnaDesde = k.ColumnaHasta = Q("Fecha");
  k.Tabla = historia ? Q("HistoHorRepRuedas") : Q("HorasRepRuedas");
  TotalesManoObra(pagina,
                  {Q("LblHorasMob"), Q("LblImporteMob"), Q("LblDesctoMob"), Q("LblBImpoMob"), Q("LblImpuMob"),
                   Q("LblTotalMob")},
                  k);
  // Only the table changes for the second call; keys, dates and columns are shared, so both tables
  // need Cod_Neu, Matricula and Fecha.
  k.Tabla = historia ? Q("HistoRepuRuedas") : Q("RepuRuedas");
  TotalesImportes(pagina, {Q("LblImporteMat"), Q("LblDesctoMat"), Q("LblBImpoMat"), Q("LblImpuMat"), Q("LblTotMat")},
                  k);
}

}  // namespace app::lists
