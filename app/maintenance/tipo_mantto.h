// The two kinds of maintenance record the maintenance pages list: a
// vehicle's (Mantenimiento, keyed by Matricula) and a machine's
// (ManttoEquipos, keyed by Cod_Equipo). One page controller serves both;
// this says where each keeps its rows, lines and settings and how it
// writes its labels.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "app/kit/orden_columnas.h"

namespace mantto {

struct TTablasLineas {
  const char* vivo;
  const char* historico;
  const char* fecha;  // the line's own date, for the filter's dates
};

struct TTipoMantto {
  bool Equipo = false;
  const char* Tabla;        // the records
  const char* Clave;        // the master's key column in the records and lines
  const char* Maestro;      // the masters' table (count of masters)
  const char* CampoTotal;   // the record's total
  const char* Tareas;       // planned tasks done
  const char* OtrasTareas;  // other tasks done
  TTablasLineas ManoObra, Materiales, TrabajoExterno;
  // Config.ini section and keys.
  const char* Seccion;
  const char* ClaveTaller;
  const char* ClavePagina;
  const char* ClaveTareas;
  const char* ClaveOtrasTareas;
  const char* ClaveOrdenEmpre;  // null: the kind keeps no company order
  const char* Rejilla;          // the records grid (its hint)
  const char* Pestanas;         // the detail page control
  const char* AccionHistorico;  // the move-to-history action
  std::span<const kit::TOrdenColumna> Ordenes;
  std::uint8_t Pantalla;  // the page code (PantallaActual, PantallaEquiActual)
  // The detail panel's height while the amounts page shows.
  int AlturaImportes;
  // "Total Mantto.: " with no records: empty (vehicles) or the zero total.
  bool TotalSinRegistros;
  // Text after the total (the machines' label ends in a space).
  const char* FinTotal;
  // The next maintenance: its rows, the view's settings section, its
  // orders, and the master's notice tables (with their master key).
  const char* Prox;
  const char* SeccionProx;
  std::span<const kit::TOrdenColumna> OrdenesProx;
  const char* Avisos;
  const char* ClaveAvisos;
  const char* Pendientes;
  // The maintenance reports: the staged rows of the live and of the history
  // report, the master's code in them, the field the master's group breaks
  // on, the group footer's title and overall caption, and the history twins
  // of the task tables.
  const char* ListaInforme;
  const char* ListaHistoInforme;
  const char* ClaveInforme;
  const char* GrupoInforme;
  const char* TituloPieGrupo;  // UTF-8
  const char* TotalPieGrupo;   // UTF-8
  const char* TareasHisto;
  const char* OtrasTareasHisto;
};

const TTipoMantto& TipoManttoVehiculo();
const TTipoMantto& TipoManttoEquipo();

}  // namespace mantto
