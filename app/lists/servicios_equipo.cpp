// The equipment pages (PantallaEquiActual): on each move of the equipment
// list the page shown follows the current equipment; the maintenance page
// follows its current maintenance; the equipment histories follow the
// archived equipment (HistoEquipos) and their current archived record.
#include "app/calc/consumo_combus.h"
#include "app/lists/codigos_pantalla.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/filtros_combustible.h"
#include "app/lists/filtros_listas.h"
#include "app/lists/lineas_registro.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/servicios_apoyo.h"
#include "app/lists/servicios_listas.h"
#include "app/lists/texto_filtro.h"
#include "app/shell/estado_programa.h"
#include "app/shell/eventos_suspendidos.h"
#include "app/shell/modulos_datos.h"
#include "common/controles_fecha.h"
#include "platform/ini_file.h"

namespace app::lists {

using namespace apoyo;

namespace {

// Works on the live and the archived list alike, as both are read through the same three columns.
// Callers check for a row first and use an empty text otherwise.
QString LineaEquipo(const engine::TDataSet& equipos) {
  return LineaInfoEquipo(Texto(equipos, "MATRI_EQUI"), Texto(equipos, "COD_EQUIPO"), Real(equipos, "HORAS_TRABAJO"));
}

// The equipment, then the dates only.
QString FiltroEquipoFechas(int equipo, const TCriteriosCombus& c) {
  // Used by the live and archived fuel pages when no fuel page is active. Tank, pump and the other
  // criteria are left out, and the dates apply to Fecha1.
  return TTextoFiltro()
      .Clave(QStringLiteral("Cod_Equipo = "), equipo, true)
      .Entre(QStringLiteral("Fecha1"), c.Desde, c.Hasta)
      .Resultado();
}

}  // namespace

// Entry point for the equipment pages: keeps the criteria of the current page, then filters and
// writes whatever that page shows for the current equipment. A page code without a case only has
// its criteria kept.
void TServiciosListas::MostrarDatosEquipo(const TCriteriosPagina& c) {
  const std::uint8_t codigo = estado_.PantallaEquiActual;
  // The criteria are stored before anything is shown because the scroll refreshes, and
  // MostrarDatosAveriasEqui below, read them from here and not from the parameter.
  criterios_[codigo] = c;
  // The pending maintenance shows in the maintenance window.
  TPageState* pagina = Paginas.Pagina(codigo == 49 ? 52 : codigo);
  if (pagina == nullptr) return;
  engine::TEngineTable& equipos = Tabla("Equipos1");
  const bool hayEquipos = Registros(equipos) > 0;
  const int equipo = Codigo(equipos);
  // Pages 25, 60 and 63 share this step; 52 and 58 filter the intervals in their own methods.
  auto intervalos = [&] {
    engine::TEngineTable& tabla = Tabla("IntervalosEqui");
    if (tabla.Active()) AplicarFiltro(tabla, FiltroEquipoCodEqui(equipo));
  };
  switch (codigo) {
    case 25: {
      engine::TEngineTable& usa = Tabla("CombusUsaEqui");
      if (usa.Active()) AplicarFiltro(usa, FiltroMaestro(Q("Cod_Equi"), equipo));
      intervalos();
      Acciones(pagina, {Registros(equipos), Registros(equipos), 0, {}, {}, false, {}});
      pagina->PonerTexto(Q("PnlRegEqui"), Numero(Registros(equipos)));
      break;
    }
    case 57: {
      engine::TEngineTable& averias = Tabla("AveriasEqui");
      // The filter must be on before MostrarDatosAveriasEqui runs, since that method filters
      // nothing itself and takes the current breakdown as it finds it.
      AplicarFiltro(averias, FiltroAveriasEqui(equipo, c.Taller, c.Grupo, c.Estado, c.Desde, c.Hasta));
      pagina->PonerTexto(Q("LblDatosEqui"), hayEquipos ? LineaEquipo(equipos) : QString());
      MostrarDatosAveriasEqui();
      pagina->PonerTexto(Q("PnlRegAver"), Numero(Registros(averias)));
      ActivarAccionesDocEscaneado(pagina, Texto(averias, "ANVERSO"), Texto(averias, "REVERSO"));
      Acciones(pagina, {Registros(equipos), Registros(averias), Filas("HistoAverEqui"), Texto(averias, "ANVERSO"),
                        Texto(averias, "REVERSO"), false, {}});
      break;
    }
    case 52:
      ManttoEquipo(pagina, c);
      break;
    case 49: {
      engine::TEngineTable& mantto = Tabla("ManttoEquipos");
      // Filtering comes first so that the code read for the detail lines below belongs to a
      // maintenance of this equipment.
      AplicarFiltro(mantto, FiltroManttoEqui(hayEquipos ? equipo : 0, c.Taller, c.Desde, c.Hasta));
      if (hayEquipos) {
        for (const char* detalle :
             {"HorRepManttoEqui", "RepuManttoEqui", "TareasMttoEquiRealizadas", "OtrasTarMttoEquiReali"}) {
          engine::TEngineTable& tabla = Tabla(detalle);
          // Each detail follows the current maintenance and the equipment together; closed tables
          // are skipped.
          if (tabla.Active()) AplicarFiltro(tabla, FiltroMaestro(Q("Cod_Mantto"), Codigo(mantto), Q("Cod_Equipo"), equipo));
        }
        pagina->PonerTexto(Q("PnlInfo"), LineaEquipo(equipos));
        pagina->PonerTexto(Q("LblTotalMantto"), TextoTotalManttoEqui(equipo, c));
      }
      pagina->PonerTexto(Q("PnlNumRegEqui"), Numero(Registros(equipos)));
      pagina->PonerTexto(Q("PnlNumRegMantto"), Numero(Registros(mantto)));
      // Only the front document is passed on here; the reverse is given as empty.
      ActivarAccionesDocEscaneado(pagina, Texto(mantto, "ANVERSO"), {});
      break;
    }
    case 58:
      CombustibleEquipo(pagina, c);
      break;
    case 60: {
      pagina->PonerValor(Q("Equipo"), equipo);
      intervalos();
      // The checks are refreshed before they are counted and totalled below.
      RefrescarControlesEqui(equipo, c);
      engine::TEngineTable& controles = Tabla("DatosControlesEqui");
      pagina->PonerTexto(Q("PnlInfo"), hayEquipos ? LineaEquipo(equipos) : QString());
      pagina->PonerTexto(Q("PnlNumRegEqui"), Numero(Registros(equipos)));
      pagina->PonerTexto(Q("PnlNumRegControl"), Numero(Registros(controles)));
      // The live total is limited to the company of the equipment filter, whereas the archived one
      // passes 0 for it.
      pagina->PonerTexto(Q("LblTotal"), TextoTotalControl(Q("Importe Total: "), equipo, c, Q("DatosControlesEqui"),
                                                            estado_.FiltroEquipos.Empresa));
      break;
    }
    case 63: {
      intervalos();
      pagina->PonerTexto(Q("PnlInfo"), hayEquipos ? LineaEquipo(equipos) : QString());
      // A job can be added only while the list holds an equipment to attach it to.
      pagina->HabilitarAccion(Q("AccionAnadir"), hayEquipos);
      engine::TEngineTable& trabajos = Tabla("TrabajosEqui");
      if (trabajos.Active()) {
        AplicarFiltro(trabajos, FiltroRepExtEqui(equipo, c.Desde, c.Hasta), kOnCalcFields, true);
        // The table is filtered and then moved to its last job before the rows are counted.
        trabajos.Last();
        pagina->PonerTexto(Q("PnlRegistros"), Numero(trabajos.RecordCount()));
      }
      pagina->PonerTexto(Q("PnlNumRegEqui"), Numero(Registros(equipos)));
      break;
    }
    default:
      break;
  }
}

// Builds the label text for live and archived checks: prefix, total of the Total column and a
// closing space. The company is a separate parameter so that the caller chooses whether it limits
// the sum.
QString TServiciosListas::TextoTotalControl(const QString& prefijo, int clave, const TCriteriosPagina& c,
                                            const QString& tabla, int empresa) const {
  return prefijo +
         sumas_.TotalControl(estado_.PantallaActual, estado_.PantallaEquiActual, clave, empresa, c.Tipo, c.Desde,
                             c.Hasta, tabla, Q("Total")) +
         Q(" ");
}

QString TServiciosListas::TextoTotalManttoEqui(int equipo, const TCriteriosPagina& c) const {
  // The sum is always asked for as page 52, also when page 49 shows it, with the workshop and
  // dates of whichever criteria the caller passes.
  return Q("Total Mantto.: ") +
         common::FormatearImporte(sumas_.SumarCampo(52, equipo, c.Taller, Q("ManttoEquipos"), c.Desde, c.Hasta, Q("Total"))) +
         Q(" ");
}

// Filters the maintenance for the current equipment, moves to the last row and only then writes
// the page, so lines and totals are worked out once and for the row that stays current.
void TServiciosListas::ManttoEquipo(TPageState* pagina, const TCriteriosPagina& c) {
  engine::TEngineTable& equipos = Tabla("Equipos1");
  engine::TEngineTable& mantto = Tabla("ManttoEquipos");
  const bool hayEquipos = Registros(equipos) > 0;
  // Equipment 0 stands for an empty list, and the maintenance is still filtered with it so that
  // the previous equipment's rows do not stay.
  const int equipo = hayEquipos ? Codigo(equipos) : 0;
  if (hayEquipos) {
    engine::TEngineTable& intervalos = Tabla("IntervalosEqui");
    if (intervalos.Active()) AplicarFiltro(intervalos, FiltroEquipoCodEqui(equipo));
  }
  {
    // The move to the newest maintenance below shows its lines here.
    shell::TEventosSuspendidos suspendido(mantto, shell::TEventosSuspendidos::kAfterScroll);
    AplicarFiltro(mantto, FiltroManttoEqui(equipo, c.Taller, c.Desde, c.Hasta), kNinguno);
    // The scroll event is still suspended here and returns at the end of this block, before the
    // lines are written.
    mantto.Last();
  }
  LineasManttoEqui_(pagina, c);
  // The documents are read after the move, so they are those of the last maintenance in the
  // filter.
  Acciones(pagina, {Registros(equipos), Registros(mantto), Filas("HistoManttoEqui"), Texto(mantto, "ANVERSO"),
                    Texto(mantto, "REVERSO"), false, {}});
  pagina->PonerTexto(Q("PnlNumRegEqui"), Numero(Registros(equipos)));
  ActivarAccionesDocEscaneado(pagina, Texto(mantto, "ANVERSO"), {});
}

// Runs on a move within the maintenance table. It changes neither that table's filter nor its
// position, and takes the criteria stored for page 52. It checks only that the page exists, not
// which equipment page is current.
void TServiciosListas::MostrarDatosManttoEqui() {
  TPageState* pagina = Paginas.Pagina(52);
  if (pagina == nullptr) return;
  LineasManttoEqui_(pagina, criterios_[52]);
  ActivarAccionesDocEscaneado(pagina, Texto(Tabla("ManttoEquipos"), "ANVERSO"), {});
}

// Common part of the full refresh in ManttoEquipo and the scroll refresh in
// MostrarDatosManttoEqui: the detail lines, their totals, the equipment line and the counts.
void TServiciosListas::LineasManttoEqui_(TPageState* pagina, const TCriteriosPagina& c) {
  engine::TEngineTable& equipos = Tabla("Equipos1");
  engine::TEngineTable& mantto = Tabla("ManttoEquipos");
  const bool hayEquipos = Registros(equipos) > 0;
  const int equipo = hayEquipos ? Codigo(equipos) : 0;
  // Without equipment every total is emptied: nothing of an equipment
  // shown before may stay.
  MostrarLineas(pagina, LineasManttoEqui(), hayEquipos ? Codigo(mantto) : 0, equipo, c.Desde, c.Hasta);
  pagina->PonerTexto(Q("PnlInfo"), hayEquipos ? LineaEquipo(equipos) : QString());
  // This is the sum over all the equipment's maintenance within the criteria, while MostrarLineas
  // gives the parts of the current one.
  pagina->PonerTexto(Q("LblTotalMantto"), hayEquipos ? TextoTotalManttoEqui(equipo, c) : QString());
  pagina->PonerTexto(Q("PnlNumRegMantto"), Numero(Registros(mantto)));
}

// Lays out the fuel pages of the current equipment, filters the fuel for the active one and then
// counts rows and works out the average consumption. The layout comes first because the active
// page decides the fuel column.
void TServiciosListas::CombustibleEquipo(TPageState* pagina, const TCriteriosPagina& c) {
  engine::TEngineTable& equipos = Tabla("Equipos1");
  engine::TEngineTable& combus = Tabla("CombusEqui");
  const int equipo = Codigo(equipos);
  pagina->PonerValor(Q("Equipo"), equipo);
  engine::TEngineTable& intervalos = Tabla("IntervalosEqui");
  if (intervalos.Active()) AplicarFiltro(intervalos, FiltroEquipoCodEqui(equipo));
  engine::TEngineTable& usa = Tabla("CombusUsaEqui");
  if (usa.Active()) AplicarFiltro(usa, FiltroMaestro(Q("Cod_Equi"), equipo));
  const calc::CalcContext ctx = Contexto();
  const QString control = Q("PcCombusEqui");
  const calc::TPaginas paginas = DisponerPaginas(pagina, control, [&](calc::TPaginas& p) {
    calc::PestanasPorOrden(calc::CombustiblesEquipo(ctx, equipo), PestanasCombusEqui, p);
  });
  const TCriteriosCombus& f = c.Combus;
  // Any single criterion is enough to mark the list as filtered; a start date with no end date
  // already counts. The equipment itself does not count here, unlike in the archived fuel page.
  const bool hayFiltro = f.Combustible > 0 || f.Deposito > 0 || f.Surtidor > 0 || f.FormaPago > 0 ||
                         f.RepostadoPor > 0 || f.Desde.isValid() || f.Hasta.isValid();
  if (paginas.activa >= 0 && paginas.activa <= 2) {
    // Pages count from 0 and fuel columns from 1, so page 1 filters column 2 and puts its hint on
    // GridCombusEqui2.
    const int columna = paginas.activa + 1;
    AplicarFiltro(combus, FiltroCombusEqui(equipo, columna, f));
    // The hint describes the same criteria that the filter has just used, with the equipment left
    // out.
    TCriteriosDescripcion d;
    d.Combustible = f.Combustible;
    d.Deposito = f.Deposito;
    d.Surtidor = f.Surtidor;
    d.FormaPago = f.FormaPago;
    d.RepostadoPor = f.RepostadoPor;
    d.Desde = f.Desde;
    d.Hasta = f.Hasta;
    pagina->PonerHintRejilla(Q("GridCombusEqui") + QString::number(columna),
                             TextoEstadoFiltro(DescripcionFiltro(d), NombresEnBase(principal_), false, hayFiltro));
  } else if (paginas.activa < 0) {
    // With no fuel page there is no column to filter by, so only equipment and dates remain. A
    // page from index 3 on takes neither branch and leaves the fuel filter as it was.
    AplicarFiltro(combus, FiltroEquipoFechas(equipo, f));
  }
  if (combus.Active()) combus.Last();
  pagina->PonerTexto(Q("PnlNumRegEqui"), Numero(Registros(equipos)));
  pagina->PonerTexto(Q("PnlNumRegCombus"), Numero(Registros(combus)));
  pagina->PonerTexto(Q("LblDatosEqui"), Registros(equipos) > 0 ? LineaEquipo(equipos) : QString());
  // The row count passed here must be read after the filter. The consumption gets the active page
  // as it is, including -1 when there is none.
  calc::CalcularConsumoMedioEqui(ctx, paginas.activa, Registros(combus), "ConsuMedioEqui", "CombusEqui", "Cod_Equipo",
                                 equipo, FiltroCalculo(f));
  Acciones(pagina, {Registros(equipos), Registros(combus), Filas("HistoCombusEqui"), {}, {}, false, {}});
}

// Follows the current row of the pending maintenance query: filters its pending lines, then brings
// the equipment list to the same equipment and shows its maintenance in window 52.
void TServiciosListas::RefrescarManttoPdteEqui() {
  if (estado_.PantallaEquiActual != 49) return;
  const int equipo = Entero(Tabla("QManttoEqui"), "COD_EQUIPO");
  engine::TEngineTable& pendientes = Tabla("QMttoPdteEqui");
  // This filter also runs with equipment 0, so the pending lines do not keep those of an earlier
  // row.
  if (pendientes.Active()) AplicarFiltro(pendientes, FiltroMaestro(Q("Cod_Equipo"), equipo));
  // Without an equipment the list keeps its position and the maintenance window is not rewritten.
  if (equipo <= 0) return;
  engine::TEngineTable& equipos = Tabla("Equipos1");
  // Locate moves the equipment list, and its scroll event would start a refresh of its own before
  // the one made below.
  shell::TEventosSuspendidos suspendido(equipos, shell::TEventosSuspendidos::kAfterScroll);
  // MostrarDatosEquipo picks its page from PantallaEquiActual, so the code stands at 52 during the
  // call. Locals are destroyed in reverse order, so this one ends before the scroll event comes
  // back.
  TCodigoTemporal codigo(estado_.PantallaEquiActual, 52);
  if (equipos.Active()) equipos.Locate("CODIGO", engine::TValue(equipo));
  MostrarDatosEquipo(criterios_[52]);
}

// ---- Equipment histories

void TServiciosListas::MostrarDatosHistoManttoEqui(int mantenimiento, int taller, const QDate& desde,
                                                  const QDate& hasta) {
  TPageState* pagina = Paginas.Pagina(5);
  if (pagina == nullptr) return;
  engine::TEngineTable& archivados = Tabla("HistoEquipos");
  engine::TEngineTable& historia = Tabla("HistoManttoEqui");
  const int equipo = Entero(archivados, "COD_EQUI");
  // The list takes the workshop and dates passed in, which need not be those stored for page 5.
  AplicarFiltro(historia, FiltroManttoEqui(equipo, taller, desde, hasta));
  // The totals take the dates of the history's filter; the lines follow
  // the maintenance given.
  const TCriteriosPagina& c = criterios_[5];
  // The maintenance is the one the caller names; it is not read again from the table after the
  // filter.
  MostrarLineas(pagina, LineasHistoManttoEqui(), mantenimiento, equipo, c.Desde, c.Hasta);
  pagina->PonerTexto(Q("LblTotalMantto"),
                     Q("Total Mantto.: ") +
                         common::FormatearImporte(sumas_.SumarCampo(5, equipo, c.Taller, Q("HistoManttoEqui"), c.Desde,
                                                                    c.Hasta, Q("Total"))) +
                         Q(" "));
}

void TServiciosListas::MostrarDatosHistoManttoEquiActual() {
  TPageState* pagina = Paginas.Pagina(5);
  // Page 5 must be both current and present, whereas MostrarDatosHistoManttoEqui asks only that it
  // be present.
  if (estado_.PantallaEquiActual != 5 || pagina == nullptr) return;
  engine::TEngineTable& historia = Tabla("HistoManttoEqui");
  const TCriteriosPagina& c = criterios_[5];
  // Uses the line set for the current record and leaves the history's filter alone, so it can
  // follow a move without changing the rows.
  MostrarLineas(pagina, LineasHistoManttoEquiActual(), Entero(historia, "COD_MANTTO"),
                Entero(Tabla("HistoEquipos"), "COD_EQUI"), c.Desde, c.Hasta);
  pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(historia)));
}

// Shows the archived breakdown that is current and filters nothing in the history itself;
// MostrarDatosHistoEquipo sets that filter before calling it.
void TServiciosListas::MostrarDatosHistoAverEqui() {
  TPageState* pagina = Paginas.Pagina(71);
  if (pagina == nullptr) return;
  engine::TEngineTable& archivados = Tabla("HistoEquipos");
  engine::TEngineTable& historia = Tabla("HistoAverEqui");
  const TCriteriosPagina& c = criterios_[71];
  const int equipo = Entero(archivados, "COD_EQUI");
  MostrarLineas(pagina, LineasHistoAverEqui(), Entero(historia, "COD_AVERIA"), equipo, c.Desde, c.Hasta);
  // The label is emptied when the history has no rows, while the live page looks at the equipment
  // list instead. The state goes as -1, meaning no state criterion, since 0 is already a state.
  pagina->PonerTexto(Q("LblImporteTotal"),
                     Registros(historia) == 0
                         ? QString()
                         : Q("Total Averías: ") +
                               sumas_.TotalAverias(71, equipo, c.Taller, c.Grupo, c.Desde, c.Hasta, -1,
                                                   Q("HistoAverEqui"), Q("Total_Rep")) +
                               Q(" "));
  // Only the document values matter here, so the three counts go as 0.
  Acciones(pagina, {0, 0, 0, Texto(historia, "ANVERSO"), Texto(historia, "REVERSO"), false, {}});
  pagina->PonerTexto(Q("PnlInfo"), HayFila(archivados) ? LineaEquipo(archivados) : QString());
  pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(historia)));
}

// Archive counterpart of MostrarDatosEquipo. It receives no criteria and stores none: it uses
// those already kept for the current page.
void TServiciosListas::MostrarDatosHistoEquipo() {
  const std::uint8_t codigo = estado_.PantallaEquiActual;
  TPageState* pagina = Paginas.Pagina(codigo);
  if (pagina == nullptr) return;
  engine::TEngineTable& archivados = Tabla("HistoEquipos");
  const int equipo = Entero(archivados, "COD_EQUI");
  const TCriteriosPagina& c = criterios_[codigo];
  const QString linea = HayFila(archivados) ? LineaEquipo(archivados) : QString();
  switch (codigo) {
    case 5: {
      engine::TEngineTable& historia = Tabla("HistoManttoEqui");
      AplicarFiltro(historia, FiltroManttoEqui(equipo > 0 ? equipo : -1, c.Taller, c.Desde, c.Hasta), kAfterScroll,
                    true);
      // The code is read once the filter is on, so the lines shown belong to a maintenance within
      // it.
      MostrarDatosHistoManttoEqui(Entero(historia, "COD_MANTTO"), c.Taller, c.Desde, c.Hasta);
      pagina->PonerTexto(Q("LblDatosEqui"), linea);
      // Written after the call above, which fills the same label, so this is the text that stays.
      pagina->PonerTexto(Q("LblTotalMantto"),
                         Q("Total Mantto: ") +
                             common::FormatearImporte(sumas_.SumarCampo(5, equipo, c.Taller, Q("HistoManttoEqui"),
                                                                        c.Desde, c.Hasta, Q("Total"))) +
                             Q(" "));
      pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(historia)));
      break;
    }
    case 71:
      AplicarFiltro(Tabla("HistoAverEqui"), FiltroHistoAverEqui(equipo, c.Grupo, c.Taller, c.Desde, c.Hasta));
      // Has to follow the filter, because it reads the current breakdown and the row count from
      // the filtered history.
      MostrarDatosHistoAverEqui();
      break;
    case 79:
      HistoCombusEquipo(pagina, equipo, c);
      break;
    case 90: {
      engine::TEngineTable& historia = Tabla("HistoControlesEqui");
      AplicarFiltro(historia, FiltroHistoControlesEqui(equipo, c.Tipo, c.Empresa, c.Desde, c.Hasta));
      pagina->PonerTexto(Q("PnlInfo"), linea);
      pagina->PonerTexto(Q("PnlRegistros"), Numero(Registros(historia)));
      // The history's total has no company criterion: the window's company is
      // the service company, which is not the machine's.
      pagina->PonerTexto(Q("LblTotal"), TextoTotalControl(Q("Importe Total: "), equipo, c, Q("HistoControlesEqui"), 0));
      break;
    }
    case 80: {
      engine::TEngineTable& historia = Tabla("HistoTrabajosEqui");
      // The archived jobs use the same filter as the live jobs of page 63, by equipment and dates.
      AplicarFiltro(historia, FiltroRepExtEqui(equipo, c.Desde, c.Hasta));
      pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(historia)));
      break;
    }
    default:
      break;
  }
}

// Archived counterpart of CombustibleEquipo, which also remembers the active fuel page between
// sessions through the configuration file.
void TServiciosListas::HistoCombusEquipo(TPageState* pagina, int equipo, const TCriteriosPagina& c) {
  engine::TEngineTable& historia = Tabla("HistoCombusEqui");
  const calc::CalcContext ctx = Contexto();
  const QString control = Q("PcHistoCombusEqui");
  const calc::TPaginas paginas = DisponerPaginas(pagina, control, [&](calc::TPaginas& p) {
    calc::PestanasPorPosicion(calc::CombustiblesHistoEquipo(ctx, equipo), PestanasHistoCombusEqui, p, true);
  });
  const TCriteriosCombus& f = c.Combus;
  // The remembered page is the starting value, so it survives unchanged when a page from index 3
  // on is active.
  int recordada = pagina->Valor(Q("PaginaControl"));
  if (paginas.activa >= 0 && paginas.activa <= 2) {
    // With page 2 active the column is 3, the hint goes to GridHistoCombusEqui3 and the page
    // remembered is 2.
    const int columna = paginas.activa + 1;
    AplicarFiltro(historia, FiltroCombusEqui(equipo, columna, f));
    // Comes after the filter, since the row count passed must be that of the fuel being averaged.
    calc::CalcularConsumoMedioEqui(ctx, paginas.activa, Registros(historia), "HistoConsuMedioEqui",
                                   "HistoCombusEqui", "Cod_Equipo", equipo, FiltroCalculo(f));
    TCriteriosDescripcionHistoEqui d;
    d.Deposito = f.Deposito;
    d.Surtidor = f.Surtidor;
    d.Desde = f.Desde;
    d.Hasta = f.Hasta;
    // The equipment counts as a criterion here, so the list is marked as filtered whenever an
    // archived equipment is current, even with no other criterion.
    const bool filtro = equipo > 0 || f.Deposito > 0 || f.Surtidor > 0 || f.Desde.isValid() || f.Hasta.isValid();
    pagina->PonerHintRejilla(Q("GridHistoCombusEqui") + QString::number(columna),
                             TextoEstadoFiltroHistoEqui(DescripcionFiltroHistoEqui(d), NombresEnBase(principal_), true,
                                                        filtro));
    recordada = paginas.activa;
  } else if (paginas.activa < 0) {
    AplicarFiltro(historia, FiltroEquipoFechas(equipo, f));
    // The consumption is still worked out without a fuel page, with -1 in place of the page and
    // the rows of the wider filter.
    calc::CalcularConsumoMedioEqui(ctx, -1, Registros(historia), "HistoConsuMedioEqui", "HistoCombusEqui",
                                   "Cod_Equipo", equipo, FiltroCalculo(f));
    // No page is active, so the first one is remembered rather than a negative index.
    recordada = 0;
  }
  pagina->PonerValor(Q("PaginaControl"), recordada);
  // The value goes both to the page state and to the ini file on each refresh, so the two agree.
  platform::TIniFile(estado_.RutaConfigIni()).WriteInteger(Q("HistoCombusEqui"), Q("PaginaControl"), recordada);
  // The move to the last row waits until the filter is on and is skipped for a closed table.
  if (historia.Active()) historia.Last();
  pagina->PonerTexto(Q("PnlNumRegEqui"), Numero(Registros(Tabla("HistoEquipos"))));
  pagina->PonerTexto(Q("PnlNumReg"), Numero(Registros(historia)));
}

}  // namespace app::lists
