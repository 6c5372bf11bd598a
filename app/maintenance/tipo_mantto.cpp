/*
 * Holds the fixed descriptions of the two kinds of maintenance record, vehicle and machine, as
 * constant data with no database access. Each function returns a reference to one table of names
 * and settings, built on its first call, and page code reads what it needs from there instead of
 * branching on the kind. The column orders are separate constant arrays that the descriptions
 * point to through spans, so they have to outlive them, as they do at namespace scope.
 */
#include "app/maintenance/tipo_mantto.h"

namespace mantto {

namespace {

// Each entry ties a grid column to the name of its order and to the field or fields that order
// sorts by: the KILOMETROS column gives "Orden_Km", which sorts by Kilometros. The workshop order
// here uses S_Taller alone, whereas the machines' one adds the date.
constexpr kit::TOrdenColumna kOrdenesVehiculo[] = {{"FECHA", "Orden_Fecha", "Fecha"},
                                                   {"KILOMETROS", "Orden_Km", "Kilometros"},
                                                   {"HORAS", "Orden_Horas", "Horas"},
                                                   {"FACTURA", "Orden_Factura", "Factura"},
                                                   {"S_TALLER", "Orden_Taller", "S_Taller"}};

// The machines' records sort by date, hours, workshop (then date) and
// invoice, as their indexes.
constexpr kit::TOrdenColumna kOrdenesEquipo[] = {{"FECHA", "Orden_Fecha", "Fecha"},
                                                 {"HORAS", "Orden_Horas", "Horas"},
                                                 {"S_TALLER", "Orden_Taller", "S_Taller, Fecha"},
                                                 {"FACTURA", "Orden_Factura", "Factura"}};

// The order names are what the next-maintenance view works with, so renaming one would stop an
// already saved order from matching.
constexpr kit::TOrdenColumna kOrdenesProxVehiculo[] = {{"TAREA", "Orden_Tarea", "Tarea"},
                                                       {"KMPROXMANTTO", "Orden_Km", "KmProxMantto"},
                                                       {"HORASPROXMANTTO", "Orden_Horas", "HorasProxMantto"},
                                                       {"FECHAPROXMANTTO", "Orden_Fecha", "FechaProxMantto"}};

// There is no kilometre entry, as a machine's rows fall due by hours and date only. Apart from
// "Orden_Tarea", the names differ from the vehicle ones ("Orden_HorProxMantto" against
// "Orden_Horas"), so an order saved for one kind can't simply be reused for the other.
constexpr kit::TOrdenColumna kOrdenesProxEquipo[] = {{"S_TAREA", "Orden_Tarea", "S_Tarea"},
                                                     {"FECHAPROXMANTTO", "Orden_FeProxMantto", "FechaProxMantto"},
                                                     {"HORASPROXMANTTO", "Orden_HorProxMantto", "HorasProxMantto"}};

}  // namespace

const TTipoMantto& TipoManttoVehiculo() {
  // Designated initialisers must follow the order in which TTipoMantto declares its members, so a
  // new member goes at the same place in both descriptions; a pointer left out would silently be
  // null. In the three line groups the strings are the live table, its history twin and the date
  // column, which is Fecha_Ini for external work and Fecha for the others. The live and history
  // reports share the staging table ListaMantto, so staging one replaces or mixes with the other's
  // rows unless it is emptied first.
  static const TTipoMantto t{.Equipo = false,
                             .Tabla = "Mantenimiento",
                             .Clave = "Matricula",
                             .Maestro = "Matriculas",
                             .CampoTotal = "TOTAL_MANTTO",
                             .Tareas = "TareasManttoRealizadas",
                             .OtrasTareas = "OtrasTarManttoReali",
                             .ManoObra = {"HorasRepMantto", "HistoHorRepMantto", "Fecha"},
                             .Materiales = {"RepuMantto", "HistoRepuMantto", "Fecha"},
                             .TrabajoExterno = {"RepExternaMantto", "HistoRepExtMantto", "Fecha_Ini"},
                             .Seccion = "ManttoVehi",
                             .ClaveTaller = "Taller",
                             .ClavePagina = "Pagina",
                             .ClaveTareas = "PnlBdTareas",
                             .ClaveOtrasTareas = "GridOtrasTareas",
                             .ClaveOrdenEmpre = "OrdenIndiceEmpre",
                             .Rejilla = "GridManttoVehi",
                             .Pestanas = "PcMantto",
                             .AccionHistorico = "AccionPasaMantoHisto",
                             .Ordenes = kOrdenesVehiculo,
                             .Pantalla = 15,
                             .AlturaImportes = 275,
                             .TotalSinRegistros = false,
                             .FinTotal = "",
                             .Prox = "ProxMantto",
                             .SeccionProx = "VerProxManttoVehi",
                             .OrdenesProx = kOrdenesProxVehiculo,
                             .Avisos = "QMantto",
                             .ClaveAvisos = "Cod_Matri",
                             .Pendientes = "QManttoPdte",
                             .ListaInforme = "ListaMantto",
                             .ListaHistoInforme = "ListaMantto",
                             .ClaveInforme = "MATRICULA",
                             .GrupoInforme = "S_MATRICULA",
                             .TituloPieGrupo = "Totales vehículo",
                             .TotalPieGrupo = "Total Vehículo:",
                             .TareasHisto = "HistoTareasManttoReali",
                             .OtrasTareasHisto = "HistoOtrasTarManReali"};
  // Callers may keep this reference, as TVerProxMantto does in tipo_, because the static object
  // lasts as long as the program.
  return t;
}

const TTipoMantto& TipoManttoEquipo() {
  // ClaveOrdenEmpre is null because machines keep no company order, so code shared by both kinds
  // has to test it before using it as a key. Unlike vehicles, the live and history reports are
  // staged in two different tables. The history names can't be derived by putting "Histo" in front
  // of the live ones: RepuManttoEqui pairs with HistoRepuMttoEqui, for example. That is why each
  // one is spelled out, and a change to one table name must be checked against its twin.
  static const TTipoMantto t{.Equipo = true,
                             .Tabla = "ManttoEquipos",
                             .Clave = "Cod_Equipo",
                             .Maestro = "Equipos1",
                             .CampoTotal = "TOTAL",
                             .Tareas = "TareasMttoEquiRealizadas",
                             .OtrasTareas = "OtrasTarMttoEquiReali",
                             .ManoObra = {"HorRepManttoEqui", "HistoHorRepMttoEqui", "Fecha"},
                             .Materiales = {"RepuManttoEqui", "HistoRepuMttoEqui", "Fecha"},
                             .TrabajoExterno = {"RepExtManttoEqui", "HistoRepExtManttoEqui", "Fecha_Ini"},
                             .Seccion = "ManttoEqui",
                             .ClaveTaller = "CodTaller",
                             .ClavePagina = "PcInfo",
                             .ClaveTareas = "PnlTareas",
                             .ClaveOtrasTareas = "GridOtrasTar",
                             .ClaveOrdenEmpre = nullptr,
                             .Rejilla = "GridManttoEqui",
                             .Pestanas = "PcInformacion",
                             .AccionHistorico = "AccionPasarDatosHisto",
                             .Ordenes = kOrdenesEquipo,
                             .Pantalla = 52,
                             .AlturaImportes = 180,
                             .TotalSinRegistros = true,
                             .FinTotal = " ",
                             .Prox = "ProxManttoEqui",
                             .SeccionProx = "VerProxManttoEqui",
                             .OrdenesProx = kOrdenesProxEquipo,
                             .Avisos = "QManttoEqui",
                             .ClaveAvisos = "Cod_Equipo",
                             .Pendientes = "QMttoPdteEqui",
                             .ListaInforme = "ListaManttoEqui",
                             .ListaHistoInforme = "ListaHistoManttoEqui",
                             .ClaveInforme = "COD_EQUIPO",
                             .GrupoInforme = "MATRI_EQUI",
                             .TituloPieGrupo = "Totales Equipo",
                             .TotalPieGrupo = "Total Equipo:",
                             .TareasHisto = "HistoTarMttoEquiReali",
                             .OtrasTareasHisto = "HistoOtrasTarMttoEquiReali"};
  return t;
}

}  // namespace mantto
