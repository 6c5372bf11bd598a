// The two sides of the controls mechanism: the controls of the vehicles and
// those of the machines keep the same rows (a control per master record
// and type, its expiry notice, its notes and their history) in tables of
// their own, with their own key columns, notice margin and expiry rule.
// Every controls controller takes one of these descriptions.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace controles {

struct TLadoControles {
  bool Equipos = false;
  // Tables.
  const char* Datos;        // the controls
  const char* Avisos;       // their expiry notices
  const char* Notas;        // the notes of a control
  const char* Histo;        // the archived periods
  const char* HistoNotas;   // the archived notes
  const char* Tipos;        // the control types
  const char* Maestro;      // the master records (vehicles / machines)
  // Columns of the controls, the notices and the history: the master's key,
  // the type and the type's name; the service company.
  const char* CMaestro;
  const char* CTipo;
  const char* CSTipo;
  const char* CEmpreServ;
  // The notices' and the notes' own columns for the same.
  const char* AMaestro;
  const char* ATipo;
  const char* ASTipo;
  const char* NMaestro;
  const char* NTipo;
  const char* NSTipo;
  // The rename kind of the type's name; Config.ini section of the page.
  const char* Renombrar;
  const char* Seccion;
  std::uint8_t Pagina;      // page code of the controls page
  const char* NombreMaestro;  // "Vehículo" / "Equipo"
  // Deleting a type deletes its controls (vehicles) or keeps them.
  bool BorrarTipoBorraControles;
  const char* TituloTipos;  // the types list's caption
  const char* ClaveIndice;  // the page's order key in its section
  // The page's messages on an empty list.
  const char* ErrorEditar;
  const char* ErrorEliminar;
  const char* TablaVacia;

  // Days of the notice margin (Dias_Seg / Dias_Equipos).
  int Margen(const calc::CalcContext& ctx) const;
  // Inside the notice margin: no date, past, or at most Margen days away
  // (what enables renewing a control and lists its notice).
  bool DentroPlazo(const calc::CalcContext& ctx, const QDate& caducidad) const;
  // The expired flag a save writes: vehicles from the expiry day on,
  // machines within the margin; a control without expiry counts as expired.
  bool Caducado(const calc::CalcContext& ctx, const QDate& caducidad) const;
  // The master row's copy in its archive (CopiarRegistroMatri / Equi).
  void CopiarMaestro(const calc::CalcContext& ctx, int maestro) const;
  // The master's columns of a control row (edit or insert state) from the
  // master's row.
  void LlenarMaestro(engine::TDataSet& control, const engine::TDataSet& maestro) const;
  // "marca modelo, matrícula / unidad": the editor title's tail.
  QString DescribirMaestro(const calc::CalcContext& ctx, int maestro) const;
  // The page's information line: " Controles - " and the vehicle, or the
  // machine's " Matrícula: ...,  Código: ...,  Horas: ...".
  QString Info(const calc::CalcContext& ctx, int maestro) const;
  bool ExisteMaestro(const calc::CalcContext& ctx, int maestro) const;
};

const TLadoControles& LadoVehiculos();
const TLadoControles& LadoEquipos();

}  // namespace controles
