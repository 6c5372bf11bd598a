// The program-wide vehicle filter: the criteria the user sets in the filter
// dialog, kept per workstation in section "FiltroMatri" of
// DatosLocales\Config.ini and read by every vehicle list, report, export,
// the notices and the move of maintenance to history.
//
// A criterion is "not set" at 0 (codes and dates) or -1 (the state). A
// vehicle is listed when it satisfies every set criterion:
//   CodEmpresa     EMPRESA = code
//   EstadoVehi     0..4: ESTADO_VEHI = that state; 5: states "0" to "3"
//   TipoVehi       TIPO_VEHI = code
//   Marca, Modelo  MARCA, MODELO = code
//   Localizacion   LOCALIZACION = code
//   FechaMatricula FECHA_MATRICULA on or after the date
//   FechaAlta      FECHA_ALTA on or after the date
// TextoFiltro() turns them into the filter text of table Matriculas, in that
// order (empty when nothing is set). SEstadoVehi is the caption of the chosen
// state, shown on the vehicles page; it takes no part in the filter.
//
// Config.ini keys (section "FiltroMatri"): CodEmpresa, EstadoVehi,
// SEstadoVehi, TipoVehi, Marca, Modelo, Localizacion, FechaMatricula,
// FechaAlta; numbers in decimal, dates "dd/mm/yyyy" or empty when not set.
// A missing key reads as "not set".
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "app/shell/estado_programa.h"

namespace vehicles {

// The state list of the filter, by index (0..5).
const QStringList& EstadosFiltroVehi();
// The caption of a state index; empty outside 0..5.
QString CaptionEstadoFiltroVehi(int estado);

struct CriteriosFiltroVehi {
  int CodEmpresa = 0;
  int EstadoVehi = -1;
  QString SEstadoVehi;  // up to 30 characters
  int TipoVehi = 0;
  int Marca = 0;
  int Modelo = 0;
  int Localizacion = 0;
  QDate FechaMatricula;  // invalid: not set
  QDate FechaAlta;

  // Whether a criterion is set.
  bool Establecido() const;
  // The filter text of Matriculas ("" when nothing is set).
  QString TextoFiltro() const;
  // Whether a vehicle with these values passes the filter (the same rule as
  // TextoFiltro, for a row already read).
  bool Cumple(int empresa, const QString& estado, int tipo, int marca, int modelo, int localizacion,
              const QDate& fechaMatricula, const QDate& fechaAlta) const;

  // The program state keeps the criteria as app::shell::TFiltroVehiculos.
  app::shell::TFiltroVehiculos Filtro() const;
  static CriteriosFiltroVehi De(const app::shell::TFiltroVehiculos& filtro);

  bool operator==(const CriteriosFiltroVehi&) const = default;
};

// The criteria the running program holds, and setting them.
CriteriosFiltroVehi CriteriosActuales(const app::shell::TEstadoPrograma& estado);
void EstablecerCriterios(app::shell::TEstadoPrograma& estado, const CriteriosFiltroVehi& criterios);

// Reading and writing section "FiltroMatri" of a Config.ini (or another
// section of the same keys).
CriteriosFiltroVehi LeerCriteriosFiltroVehi(const QString& configIni);
void GuardarFiltroIni(const QString& configIni, const CriteriosFiltroVehi& criterios,
                      const QString& seccion = QStringLiteral("FiltroMatri"));

// The archived-vehicle filter every history screen reads (section
// "HistoMatriculas"): reading it, and removing it (nothing set, state -1).
inline const QString kSeccionHistoMatri = QStringLiteral("HistoMatriculas");
CriteriosFiltroVehi LeerCriteriosHistoVehi(const QString& configIni);
void EliminarFiltroHistoVehiculos(const QString& configIni);

}  // namespace vehicles
