/*
 * Queries a record's archived lines and turns a line's fields into the texts of a grid row.
 * RecorrerLineasHisto passes its open query to a callback at each line; the other functions read
 * the line they are given without moving it, and look up its rates in the catalogues by code.
 */
#include "app/kit/lineas_historico.h"

#include <string>

#include "app/calc/calc_datos.h"
#include "app/calc/tipos_importe.h"
#include "common/controles_fecha.h"
#include "engine/sql/datasets/engine_query.h"

namespace kit {

void RecorrerLineasHisto(const calc::CalcContext& ctx, const char* tabla, const char* columna,
                         const char* columnaDueno, int documento, int dueno,
                         const std::function<void(engine::TEngineQuery&)>& fila) {
  // The table and column names become part of the SQL text as given, while the two codes go in as
  // parameters.
  calc::TConsulta q(ctx, calc::TBase::Principal,
                    {std::string("Select * Into Memory DbLineasHisto from ") + tabla,
                     std::string("Where ") + columna + " = :m and " + columnaDueno + " = :v", "Order By Codigo"});
  q.Param("m").SetAsInteger(documento);
  q.Param("v").SetAsInteger(dueno);
  // The callback receives the same query each time and must leave its position alone, since the
  // loop itself moves to the next line.
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) fila(q.q());
}

QString TextoImporteLinea(const engine::TField& campo) { return common::FormatearImporte(calc::Numero(campo)); }

QString TextoFechaLinea(const engine::TField& campo) { return common::TextoFecha(calc::Fecha(campo)); }

namespace {

QString Tasa(const calc::CalcContext& ctx, const engine::TDataSet& linea, const char* codigo, const char* tabla,
             const char* campo) {
  const int valor = calc::Entero(linea.FieldByName(codigo));
  // A code of 0 or below gives a blank, not a formatted zero, and skips the catalogue.
  return valor > 0 ? common::FormatearImporte(calc::TasaDeTabla(ctx, tabla, campo, valor)) : QString();
}

}  // namespace

QString TasaDescuentoLinea(const calc::CalcContext& ctx, const engine::TDataSet& linea) {
  return Tasa(ctx, linea, "TIPO_DESCUENTO", "Descuentos", "DESCUENTO");
}

QString TasaImpuestoLinea(const calc::CalcContext& ctx, const engine::TDataSet& linea) {
  return Tasa(ctx, linea, "TIPO_IMPUESTO", "Impuestos", "IMPUESTOS");
}

QStringList FilaManoObraHisto(const calc::CalcContext& ctx, const engine::TDataSet& l) {
  // A text is tied to its column by position alone, so the order here must match that of the
  // grid's titles.
  return {TextoFechaLinea(l.FieldByName("FECHA")),          calc::Texto(l.FieldByName("S_OPERARIO")),
          TextoImporteLinea(l.FieldByName("HORAS_TRABAJO")), TextoImporteLinea(l.FieldByName("PRECIO_HORA")),
          TextoImporteLinea(l.FieldByName("IMPORTE")),       TasaDescuentoLinea(ctx, l),
          TextoImporteLinea(l.FieldByName("DESCUENTO")),     TextoImporteLinea(l.FieldByName("BASE_IMPONIBLE")),
          TasaImpuestoLinea(ctx, l),                         TextoImporteLinea(l.FieldByName("IMPUESTOS")),
          TextoImporteLinea(l.FieldByName("TOTAL"))};
}

}  // namespace kit
