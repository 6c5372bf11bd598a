// The equipment breakdown editor ("Editar Averia de Equipo"): adds (mode
// 1), edits (2) or deletes (3) one breakdown of one machine (AveriasEqui),
// with its breakdown groups and the labour, parts and external-work lines
// the line lists stage while it is open.
//
// As the maintenance editor: the record's fields are working values that
// reach AveriasEqui at Accept; child rows are written at once, flagged and
// journalled through one staged-edit session (the three line tables and
// the groups), committed by Accept and undone by Cancel. Group rows are
// the machine's own (COD_EQUIPO; a vehicle breakdown of the same code keeps
// its groups under MATRICULA).
//
// Accept (add, edit) and delete are each one transaction: the breakdown
// with its totals, state and days in the workshop, the machine's state and
// hours, the stock and issues, its notices and the commit. An exit date
// before the entry date is refused and nothing is saved.
//
// The machine's state: an open breakdown (no exit date) sets "1"; closing
// or deleting one sets "0" only when the machine is "1" and has no other
// open breakdown; "2" (Baja) is never changed.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/calc/documentos_lineas.h"
#include "app/calc/edicion_documento.h"
#include "app/breakdowns/editor_averia_dueno.h"
#include "app/breakdowns/grupos_averia.h"
#include "app/kit/editor_documento.h"

namespace equipos {

// The staged-edit kind of a breakdown: the shared "AveriasEqui" kind
// (parts, labour, external work, groups).
const calc::TTipoDocumento& TipoEdicionAveriaEqui();

// A group row of the breakdown.
using TGrupoAveriaEqui = averias::TGrupoAveria;

// The machine's state once this breakdown is saved open or closed: "1"
// while open; "0" when closed, the machine is "1" and no other breakdown
// of it is open; otherwise as it is ("2" stays).
std::string EstadoEquipoTrasAveria(const std::string& estado_actual, bool abierta, bool otras_abiertas);

// Deletes a stored breakdown in one transaction: its issue rows, the stock
// of its warehouse lines, its lines and the machine's group rows, the
// record; the machine's state when it no longer has an open breakdown.
// `paso` (tests) runs after "stock", "registro" and "estado".
calc::TTablasEscritas BorrarAveriaEqui(const calc::CalcContext& ctx, int averia,
                                       const std::function<void(const std::string&)>& paso = {});

// The machine's part of the breakdown editor: the machine's hours, its
// warranty of the parts and order date, its make and model on the record,
// Accept's rule (an entry date) and the machine's state, hours and notices.
class TEditorAveriaEqui : public averias::TEditorAveriaDe<kit::TEditorDocumento> {
 public:
  TEditorAveriaEqui(const calc::CalcContext& ctx, int modo, int equipo, int averia = 0);

  void Mostrar();

  int Equipo() const { return CodigoPropietario(); }

  bool AceptarHabilitado() const;
  // Accept's steps, inside the transaction: "registro", "stock", "horas",
  // "avisos" (delete: see BorrarAveriaEqui).

 private:
  QString MatriculaGrupos() const override { return matricula_; }
  void Guardar() override;
  void TrasStock() override;
  calc::TTablasEscritas Borrar() override;
  bool HayCambios() const override;
  QString TextoPropietario() const override { return tipo_equipo_; }

  int equipo_;
  QString matricula_, cod_equipo_, tipo_equipo_;
};

}  // namespace equipos
