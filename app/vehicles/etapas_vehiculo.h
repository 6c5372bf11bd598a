// The staged lines of the vehicle open in the vehicle editor: its fuels
// (CombusVehi), drivers (ConductorVehi), tool allotment (Dotacion) and the
// parts removed from its list (RepuMatri).
//
// The tab windows write those lines straight into the main database while
// the editor is open and journal each one through the session, in this
// workstation's local journals (AuxCombusVehi, AuxConductorVehi, AuxDotacion, AuxRepuMatri): the
// line as it was, with its action letter. The session remembers which
// journal rows are its own and the line each one copies, so the undo and
// the commit touch this vehicle's lines only, line by line, never the
// staged lines another workstation holds.
//
// A tool renewal is journalled as the line was before it (action "R", with
// the leaving date and the reason the renewal gives the old tools); the
// vehicle's Accept archives it once into HistoDotacion, its Cancel puts the
// line back and archives nothing. The parts removed from the list are
// journalled by the parts tab (repu_matri.h).
//
// Accept's steps run inside the editor's unit of work and the line commit
// comes last: a step that fails before it leaves the journal rows for the
// undo.
#pragma once

#include <QDate>
#include <QString>
#include <string>
#include <vector>

#include "app/calc/calc_datos.h"
#include "app/calc/edicion_documento.h"

namespace vehicles {

// The local journals the vehicle editor empties when it opens.
const std::vector<std::string>& DiariosEditorVehiculo();

class TEtapasVehiculo {
 public:
  // Empties this workstation's journals of the vehicle editor (it writes
  // nothing to the main database). `vehiculo`: the
  // code the lines carry (for a new vehicle, the code it is expected to get).
  TEtapasVehiculo(const calc::CalcContext& ctx, int vehiculo, bool nuevo);
  TEtapasVehiculo(const TEtapasVehiculo&) = delete;
  TEtapasVehiculo& operator=(const TEtapasVehiculo&) = delete;

  int Vehiculo() const { return vehiculo_; }

  // ---- Journalling, for the tab windows and their line editors
  // A line of CombusVehi, ConductorVehi or Dotacion as it is stored now:
  // after it was added, before it is modified or deleted.
  void AnotarLinea(const std::string& tabla, int linea, calc::TAccionLinea accion);
  // The lines' session, for the tab windows and the material-line editor.
  calc::TEdicionDocumento& Sesion() { return sesion_; }

  // Something was staged by a tab.
  bool HayCambios() const;

  // ---- Accept (inside the caller's unit of work)
  // A new vehicle got another code than expected: its lines follow it.
  void Reasignar(int codigo);
  // The lines carry the expected code again (a rolled-back Accept).
  void OlvidarReasignacion() { Fijar(previsto_); }
  // The plate text the vehicle's lines copy.
  void ActualizarMatricula(const QString& matricula) const;
  // One HistoDotacion row per renewed tool line.
  void ArchivarRenovaciones() const;
  // The tools' stock and issues, the lines' flags cleared; the journal rows
  // committed go.
  calc::TTablasEscritas Confirmar();

  // ---- Cancel: every journalled line back as it was, each from its own
  // first journal row; the flags of the vehicle's lines cleared; journals
  // emptied.
  calc::TTablasEscritas Deshacer();

 private:
  const calc::TTablaLineas& Tabla(const std::string& tabla) const;
  void Fijar(int codigo);

  calc::CalcContext ctx_;
  int vehiculo_;
  int previsto_;
  calc::TEdicionDocumento sesion_;
};

}  // namespace vehicles
