// The maintenance reports over the staged ListaMantto (see
// filtro_informe_mantto.h): "Tareas de Mantenimiento" of all tasks and the
// task report, and, read from the history twins of the line tables, the
// maintenance history report.
//
// A4 landscape, grouped by company (each company starts a new page while
// its heading prints) and vehicle. Per record: its band (date, kilometres,
// hours, workshop, invoice), its notes, tasks, other tasks, labour and
// materials (each only while the criteria print it) with their section
// totals, and external work (always; its lines add their labour and
// material parts per record). Then the vehicle footer "Totales vehículo",
// the company footer "Totales Empresa" and, when the report's labour or
// materials total is above 0, the report footer "Totales". A section that
// is not printed adds nothing to any total. Equipment records (no vehicle
// code) print their band and notes only. Amounts and rates "%.2n".
//
// The machines' report (a kind's options, OpcionesInformeTipo) prints the
// same body over ListaManttoEqui or ListaHistoManttoEqui: grouped by plate
// under "Totales Equipo" / "Total Equipo:", the machine's heading (plate,
// make and model, code, type), the record's band (date, hours, the
// machine's working hours when staged, workshop, invoice, and its tasks as
// staged text or as two headed lists read from the task tables) and its
// notes "Observaciones".
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/informe_lineas.h"
#include "app/maintenance/filtro_informe_mantto.h"
#include "app/maintenance/tipo_mantto.h"
#include "platform/report/prepared_report.h"

namespace mantto {

using TTotalesCoste = kit::TTotalesCoste;
using TTotalesInformeMantto = kit::TTotalesInforme;

// What a report prints and where its lines come from.
struct TOpcionesInformeMantto {
  QString Titulo;                       // page header and footer
  QString TituloNotas = "Notas";        // the notes band's caption
  bool CabeceraEmpresa = true;          // company heading (and a new page per company)
  bool PieEmpresa = true;               // "Totales Empresa"
  QString CampoVehiculo = "S_MATRICULA";  // the field the vehicle group breaks on
  bool ManoObra = true, Materiales = true;
  std::string TablaManoObra = "HorasRepMantto";
  std::string TablaMateriales = "RepuMantto";
  std::string TablaTrabajoExterno = "RepExternaMantto";
  // The record kind (null: vehicles), its staged rows and their company.
  const TTipoMantto* Tipo = nullptr;
  std::string Lista = "ListaMantto";
  QString CampoEmpresa = QStringLiteral("EMPRESA");
  // Machines: the heading's code field, the machine's working hours in the
  // band, and the task tables of the headed lists (empty: the staged
  // TAREAS and OTRAS_TAREAS in the band).
  QString CampoCodigo = QStringLiteral("COD_EQUI");
  bool HorasEquipo = true;
  std::string TablaTareas, TablaOtrasTareas;
};

// The options of a kind's report over its live or history rows and lines:
// its staged table, group field, line tables and, for machines, the task
// tables of the history report. Title and choices as a new report's.
TOpcionesInformeMantto OpcionesInformeTipo(const TTipoMantto& tipo, bool historico);

// "Tareas de Mantenimiento" and the order title (83 characters at most);
// the task report keeps its company heading with a single vehicle and
// captions its notes "Observaciones".
TOpcionesInformeMantto OpcionesInformeMantto(const TCriteriosListaMantto& c, bool listaTareas);

// A footer the report printed.
struct TPieInformeMantto {
  enum class TNivel { Vehiculo, Empresa, Informe };
  TNivel Nivel;
  QString Clave;  // the vehicle's group value, the company, "" for the report
  TTotalesInformeMantto Totales;
};

struct TInformeMantto {
  platform::report::PreparedReport Paginas;
  std::vector<TPieInformeMantto> Pies;  // in printing order
};

// Prints ListaMantto in the order of the index `indice` (empty: as staged).
TInformeMantto InformeMantto(const calc::CalcContext& ctx, const TOpcionesInformeMantto& opciones,
                             const QString& indice);

}  // namespace mantto
