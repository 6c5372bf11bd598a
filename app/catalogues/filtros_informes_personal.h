// The two dialogs that choose what the personnel reports print:
// - the personnel report dialog ("Criterios de filtrado"): the people by
//   company, working state, job position or one person, and the kind of
//   listing ("Datos del personal", the sheet per person, or "Horas de
//   trabajo", which hands the company, state and position to the next one);
// - the work-hours dialog ("Criterio de listado"): one person of the saved
//   personnel filter, the work kinds, the date range and the layout.
// Both stay open after a listing, so that several can be printed in a row.
#pragma once

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/catalogues/informes_personal.h"
#include "platform/report/prepared_report.h"

namespace catalogos {

// (CODIGO, name) of the people a selection text (" Where ...") picks,
// ordered by name.
using TNombres = std::vector<std::pair<int, QString>>;
TNombres NombresPersonas(const calc::CalcContext& ctx, const std::string& seleccion);

class TFiltroListaConductores {
 public:
  enum TTipo { Ninguno = -1, DatosPersonal = 0, HorasTrabajo = 1 };

  explicit TFiltroListaConductores(const calc::CalcContext& ctx);
  const calc::CalcContext& Contexto() const { return ctx_; }

  // Every show: no criteria; the people listed are those of the personnel
  // list's saved filter.
  void Mostrar();
  const TSeleccionPersonal& Seleccion() const { return seleccion_; }
  const TNombres& Personas() const { return personas_; }
  // The name the person combo box shows (empty: none).
  const QString& PersonaMostrada() const { return persona_mostrada_; }

  // A company chosen: the people list follows the current criteria.
  void ElegirEmpresa(int codigo);
  void QuitarEmpresa();
  // Changes nothing while a person is shown.
  void ElegirSituacion(int indice);
  void ElegirPersona(const QString& nombre);
  void QuitarPersona();
  void ElegirCargo(int codigo);
  void QuitarCargo();
  void ElegirTipo(int tipo) { tipo_ = tipo; }
  int Tipo() const { return tipo_; }
  void Limpiar();
  bool AceptarHabilitado() const { return tipo_ != Ninguno; }

  // "Datos del personal": stages the chosen people and prepares the
  // sheets; empty (after "No hay datos para listar") when none matches.
  platform::report::PreparedReport InformeDatos();

 private:
  void LlenarPersonas(const TSeleccionPersonal& s);

  const calc::CalcContext& ctx_;
  TSeleccionPersonal seleccion_;
  TNombres personas_;
  QString persona_mostrada_;
  int tipo_ = Ninguno;
};

class TFiltroHorasTrabajo {
 public:
  enum TTipo { Ninguno = -1, Detallado = 0, SoloHoras = 1 };

  // `personas`: the company, state and position of the report dialog.
  TFiltroHorasTrabajo(const calc::CalcContext& ctx, const TSeleccionPersonal& personas);
  const calc::CalcContext& Contexto() const { return ctx_; }

  // Every show: nothing chosen; the people listed are those of the saved
  // personnel filter.
  void Mostrar();
  const TNombres& Personas() const { return personas_; }
  const TCriteriosHoras& Criterios() const { return c_; }

  void ElegirPersona(int codigo);
  void QuitarPersona();
  // 0 "Accidentes", 1 "Averías", 2 "Mantenimiento", 3 "Neumáticos".
  void MarcarTrabajo(int indice, bool marcado);
  void ElegirTipo(int tipo) { tipo_ = tipo; }
  int Tipo() const { return tipo_; }
  // A null date: no limit.
  void FijarDesde(const QDate& fecha) { c_.desde = fecha; }
  void FijarHasta(const QDate& fecha) { c_.hasta = fecha; }
  void Limpiar();
  // A work kind, a layout or a date chosen (a person alone is not enough).
  bool AceptarHabilitado() const;

  // Builds the rows and prepares the chosen layout; the staged rows are
  // emptied again afterwards. Empty when nothing matches (after "No hay
  // datos para listar") or no layout is chosen.
  platform::report::PreparedReport Aceptar();

 private:
  const calc::CalcContext& ctx_;
  TCriteriosHoras c_;
  TNombres personas_;
  int tipo_ = Ninguno;
};

}  // namespace catalogos
