/*
 * Counts the maintenance records done on time, for one vehicle or for all, and turns the counts
 * and their share into label texts. ContarPromedioMantto does the reading and keeps no state; the
 * window object holds the chosen vehicle and dates, which Calcular hands to it. Mostrar resets
 * those choices and fills the plate list, so it comes before any of them.
 */
#include "app/maintenance/promedios_mantto.h"

#include "app/calc/calc_datos.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "common/controles_fecha.h"

namespace mantto {

using calc::TBase;
using calc::TConsulta;

// With 8 records, 3 on time by kilometres and 1 by date, the share is 4 x 100 / 8 = 50. Without
// the zero test the division would give NaN.
double TCuentaPromedio::Promedio() const {
  if (Total == 0) return 0;
  return (PorKm + PorFecha + PorHoras) * 100.0 / Total;
}

TCuentaPromedio ContarPromedioMantto(const calc::CalcContext& ctx, int vehiculo, const QDate& desde,
                                     const QDate& hasta, const std::function<void(int)>& alContar,
                                     app::lists::TProgreso* progreso) {
  TCuentaPromedio c;
  TConsulta registros(ctx, TBase::Principal, {"Select * Into Memory BdTablaM from Mantenimiento"});
  registros.Linea(calc::Ansi(CondicionMantenimientos(vehiculo, 0, desde, hasta)));
  registros.Abrir();
  c.Total = static_cast<int>(registros.q().RecordCount());
  if (alContar) alContar(c.Total);
  for (; !registros.q().Eof(); registros.q().Next()) {
    TConsulta p(ctx, TBase::Principal, {"Select * Into Memory BdTablaP from PromedioMantto", "Where Cod_Mantto = :CodMantto"});
    p.Param("CodMantto").SetAsInteger(calc::Entero(registros.Campo("CODIGO")));
    bool km = false, fecha = false, horas = false;
    for (p.Abrir(); !p.q().Eof(); p.q().Next()) {
      // The flags gather over all rows of the record before one is chosen, so a later row with
      // kilometres on time still outranks an earlier one with only the date.
      km = km || p.Campo("KILOMETROS_OK").AsBoolean();
      fecha = fecha || p.Campo("FECHA_OK").AsBoolean();
      horas = horas || p.Campo("HORAS_OK").AsBoolean();
    }
    if (km) {
      ++c.PorKm;
    } else if (fecha) {
      ++c.PorFecha;
    } else if (horas) {
      ++c.PorHoras;
    }
    if (progreso != nullptr) progreso->Paso();
  }
  return c;
}

TPromedioMantto::TPromedioMantto(const calc::CalcContext& ctx) : ctx_(ctx) {}

void TPromedioMantto::Mostrar() {
  vehiculo_ = 0;
  desde_ = hasta_ = QDate();
  desdeHabilitado_ = hastaHabilitado_ = false;
  etiquetas_ = {};
  // The plates of the vehicle filter's company, state, make, model and type.
  const app::shell::TFiltroVehiculos& f = ctx_.estado->FiltroVehiculos;
  app::lists::TCriteriosVehiculos c;
  c.Empresa = f.Empresa;
  c.Estado = f.Estado;
  c.Marca = f.Marca;
  c.Modelo = f.Modelo;
  c.Tipo = f.Tipo;
  TConsulta q(ctx_, TBase::Principal, {"Select Matricula Into Memory BdTabla", "from Matriculas "});
  q.Linea(calc::Ansi(CondicionMatriculas(c)));
  matriculas_.clear();
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) matriculas_ << calc::Texto(q.Campo("MATRICULA"));
  matriculas_.sort();
}

// Compares exactly against all plates, not just those of the filtered list; a text with no match
// leaves the previous vehicle in place.
void TPromedioMantto::ElegirMatricula(const QString& texto) {
  if (texto.isEmpty()) return;
  TConsulta q(ctx_, TBase::Principal, {"Select Codigo, Matricula", "Into Memory BdTabla from Matriculas"});
  for (q.Abrir(); !q.q().Eof(); q.q().Next()) {
    if (calc::Texto(q.Campo("MATRICULA")) == texto) {
      vehiculo_ = calc::Entero(q.Campo("CODIGO"));
      return;
    }
  }
}

void TPromedioMantto::QuitarMatricula() { vehiculo_ = 0; }

// Only an accepted text enables the clear button; a refused one leaves its state alone.
void TPromedioMantto::CambiarDesde(const QString& texto) {
  if (TextoFechaCriterio(texto, desde_)) desdeHabilitado_ = true;
}

void TPromedioMantto::CambiarHasta(const QString& texto) {
  if (TextoFechaCriterio(texto, hasta_)) hastaHabilitado_ = true;
}

void TPromedioMantto::QuitarDesde() {
  desde_ = QDate();
  desdeHabilitado_ = false;
}

void TPromedioMantto::QuitarHasta() {
  hasta_ = QDate();
  hastaHabilitado_ = false;
}

void TPromedioMantto::Calcular() {
  auto n2 = [](double v) { return common::FormatearImporte(v); };
  // The total shows as soon as it is known; a failure later leaves the
  // other labels as they were.
  TCuentaPromedio c;
  {
    // The block ends the progress display before the remaining labels are written, also when the
    // count throws. progreso calls into fase, so fase must be declared first.
    TFaseProgreso fase(Progreso, TTituloProgreso::Actualizando);
    app::lists::TProgreso progreso([&fase](int) { fase.Avanzar(); });
    c = ContarPromedioMantto(
        ctx_, vehiculo_, desde_, hasta_, [&](int total) { etiquetas_.Total = n2(total); }, &progreso);
  }
  etiquetas_.PorKm = n2(c.PorKm);
  etiquetas_.PorFecha = n2(c.PorFecha);
  etiquetas_.PorHoras = n2(c.PorHoras);
  etiquetas_.Promedio = n2(c.Promedio());
}

}  // namespace mantto
