/*
 * Edits one note of a control and carries its effect over to the control and its expiry notice.
 * Aceptar drives the save: it checks or asks first, then runs the steps inside one unit of work,
 * with separate paths for vehicles and machines. GuardarNota posts the note and leaves its code in
 * nota_, and the update step that follows rereads the note by that code, so the two must run in
 * this order. The file also holds the sort orders of the notes list and the stored height of its
 * text panel.
 */
#include "app/controls/notas_controles.h"

#include <algorithm>
#include <stdexcept>

#include "app/calc/caducidad_controles.h"
#include "app/calc/calc_datos.h"
#include "app/controls/avisos_controles.h"
#include "common/excepciones.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace controles {

namespace {
// A row holds the column's field, the name of its index and the fields of that index. The later
// fields settle ties: notes with the same S_Matricula come by control and then by expiry date.
constexpr kit::TOrdenColumna kOrdenesNotas[] = {
    {"S_MATRICULA", "Orden_Matri", "S_Matricula, S_Control, Fecha_Caduca"},
    {"COD_UNIDAD", "Orden_CodUnidad", "Cod_Unidad, S_Control, Fecha_Caduca"},
    {"S_CONTROL", "Orden_Control", "S_Control, Fecha_Caduca"},
    {"FECHA_CADUCA", "Orden_Caduca", "Fecha_Caduca, S_Control"},
};
}  // namespace

std::span<const kit::TOrdenColumna> OrdenesNotasControles() { return kOrdenesNotas; }

int LeerPanelNotas(const QString& rutaIni) {
  // A missing key reads as 0 and the clamp lifts it to 140; a stored 500 comes back as 200. The
  // same limits apply on writing, but the file can be edited by hand, so reading can't rely on
  // them.
  const int altura = platform::TIniFile(rutaIni).ReadInteger("NotasControlesVehi", "Panel", 0);
  return std::clamp(altura, kPanelNotasMinimo, kPanelNotasMaximo);
}

void GuardarPanelNotas(const QString& rutaIni, int altura) {
  platform::TIniFile(rutaIni).WriteInteger("NotasControlesVehi", "Panel",
                                           std::clamp(altura, kPanelNotasMinimo, kPanelNotasMaximo));
}

using calc::Ansi;
using calc::TBase;
using calc::TConsulta;
using calc::TTabla;

// The vehicles' form differs only in passing LadoVehiculos() as the side.
TEditorNota::TEditorNota(const calc::CalcContext& ctx, TModoNota modo, int vehiculo, int tipo, int nota)
    : TEditorNota(LadoVehiculos(), ctx, modo, vehiculo, tipo, nota) {}

// lado_ is a reference, so the description passed in must outlive the editor; ctx_ is the editor's
// own copy. vehiculo_ holds the master's key for both sides, so on the machines' side it is a
// machine code.
TEditorNota::TEditorNota(const TLadoControles& lado, const calc::CalcContext& ctx, TModoNota modo, int maestro,
                         int tipo, int nota)
    : lado_(lado), ctx_(ctx), modo_(modo), vehiculo_(maestro), tipo_(tipo), nota_(nota) {}

QString TEditorNota::Titulo() const {
  if (lado_.Equipos) {
    switch (modo_) {
      case TModoNota::Anadir: return "Añadir Notas Controles de Equipos";
      case TModoNota::Editar: return "Editar Notas Controles de Equipos";
      case TModoNota::Eliminar: return "Eliminar Notas Controles de Equipos";
    }
  }
  switch (modo_) {
    case TModoNota::Anadir: return "Añadir Notas Controles";
    case TModoNota::Editar: return "Editar Notas Controles";
    case TModoNota::Eliminar: return "Eliminar Notas Controles";
  }
  // Reached only with a mode outside the three of the enum, since each of those returns from the
  // switch.
  return {};
}

// A new note has nothing to load, so adding succeeds without a query. When the note to edit or
// delete is gone the result is false and NuevaFecha and Notas keep what they had.
bool TEditorNota::Mostrar() {
  if (modo_ == TModoNota::Anadir) return true;
  TConsulta q(ctx_, TBase::Principal,
              {std::string("Select * Into Memory DbNotas from ") + lado_.Notas, "Where Codigo = :CodNotas"});
  q.Param("CodNotas").SetAsInteger(nota_);
  if (q.Abrir().IsEmpty()) return false;
  NuevaFecha = calc::Fecha(q.Campo("NUEVA_FECHA"));
  Notas = calc::Texto(q.Campo("NOTAS"));
  return true;
}

// Deleting needs no field filled in. The text is trimmed only for this test: one made of spaces is
// refused, while an accepted one is saved with its outer spaces.
bool TEditorNota::PuedeAceptar() const {
  return modo_ == TModoNota::Eliminar || (NuevaFecha.isValid() && !Notas.trimmed().isEmpty());
}

// Posts the note with the control's identity copied from the control's own row, so the caller
// supplies just the date and the text. It throws when the control or the edited note has
// disappeared, which makes Aceptar fail as a whole. It must run inside the unit of work Aceptar
// opens.
void TEditorNota::GuardarNota() {
  TConsulta c(ctx_, TBase::Principal,
              {std::string("Select * Into Memory DbControl from ") + lado_.Datos,
               std::string("Where ") + lado_.CMaestro + " = :CodMatri", std::string("and ") + lado_.CTipo + " = :CodControl"});
  c.Param("CodMatri").SetAsInteger(vehiculo_);
  c.Param("CodControl").SetAsInteger(tipo_);
  if (c.Abrir().IsEmpty()) throw std::runtime_error("El control ya no existe");
  TTabla t(ctx_, TBase::Principal, lado_.Notas);
  if (modo_ == TModoNota::Anadir) {
    t->Append();
  } else {
    // nota_ comes from the caller here, and the row may have been deleted since it was shown;
    // without this test Edit would act on whichever row the table stood at.
    if (!t->Locate("CODIGO", nota_)) throw std::runtime_error("La nota ya no existe");
    t->Edit();
  }
  t.Campo("COD_UNIDAD").Assign(c.Campo("COD_UNIDAD"));
  if (lado_.Equipos) {
    for (const char* campo : {"COD_EQUIPO", "MATRI_EQUI", "COD_CONTROL", "S_CONTROL"}) t.Campo(campo).Assign(c.Campo(campo));
    // The name is cut to 30 characters before it is converted for the engine; the vehicles'
    // S_MATRICULA below is cut to 12 in the same way.
    t.Campo("S_EQUIPO").SetAsString(Ansi(calc::Texto(c.Campo("S_EQUIPO")).left(30)));
  } else {
    t.Campo("MATRICULA").Assign(c.Campo("MATRICULA"));
    t.Campo("S_MATRICULA").SetAsString(Ansi(calc::Texto(c.Campo("S_MATRICULA")).left(12)));
    // The vehicles' notes name the type CONTROL and S_CONTROL where the control has TIPO_CONTROL
    // and S_TIPO_CONTROL, so these two are paired by hand instead of being copied by a shared
    // name.
    t.Campo("CONTROL").Assign(c.Campo("TIPO_CONTROL"));
    t.Campo("S_CONTROL").Assign(c.Campo("S_TIPO_CONTROL"));
  }
  // Takes the expiry the control has before this save moves it. If the control were updated first,
  // a new note would hold the new date in both columns and the earlier expiry would be lost.
  t.Campo("FECHA_CADUCA").Assign(c.Campo("CADUCIDAD"));
  t.Campo("NUEVA_FECHA").SetAsFloat(calc::DiaMotor(NuevaFecha));
  t.Campo("NOTAS").SetAsString(Ansi(Notas));
  const QDateTime ahora = ctx_.estado->Reloj.Ahora();
  // The moment is stored as a day number plus the fraction of the day: 18:00 is 64800000 ms, and
  // divided by 86400000 that adds 0.75. MomentoNota splits it again for the reports.
  t.Campo("MODIFICADO").SetAsFloat(calc::DiaMotor(ahora.date()) + ahora.time().msecsSinceStartOfDay() / 86400000.0);
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  t->Post();
  // The note is read back by the code the engine gave it, never a guess.
  nota_ = calc::Entero(t.Campo("CODIGO"));
}

// The vehicles' step after GuardarNota. Date, vehicle and type come from the saved note, not from
// the editor's fields, so the control follows what was really stored.
void TEditorNota::ActualizarControl() {
  TConsulta n(ctx_, TBase::Principal, {"Select * Into Memory DbNotas from NotasControles", "Where Codigo = :CodNotas"});
  n.Param("CodNotas").SetAsInteger(nota_);
  if (n.Abrir().IsEmpty()) throw std::runtime_error("La nota ya no existe");
  const QDate nueva = calc::Fecha(n.Campo("NUEVA_FECHA"));
  // The comparison is strict: with Dias_Seg at 30, a result of 30 is still inside the margin and
  // marks the control as expired, while 31 is beyond it and clears the flag.
  const bool fuera = DiasParaCaducar(ctx_.Hoy(), nueva) > ctx_.Config().Dias_Seg;
  // The control and its notice have the same columns here, so one statement serves both. An Update
  // creates no rows: a control without a notice stays without one, even when the new date falls
  // inside the margin.
  for (const char* tabla : {"DatosControles", "CaducaControles"}) {
    TConsulta u(ctx_, TBase::Principal,
                {std::string("Update ") + tabla + " Set Caducidad = :dCaducidad, ",
                 fuera ? "Caducado = False, " : "Caducado = True, ", "Hay_Notas = 'SI', ",
                 "Dias_Faltan = :DiasFaltan", "Where Matricula = :CodMatri", "and Tipo_Control = :CodControl"});
    u.Param("dCaducidad").SetAsDate(calc::DiaMotor(nueva));
    u.Param("DiasFaltan").SetAsString(Ansi(calc::TextoDiasFaltan(ctx_.Hoy(), nueva)));
    u.Param("CodMatri").SetAsInteger(calc::Entero(n.Campo("MATRICULA")));
    u.Param("CodControl").SetAsInteger(calc::Entero(n.Campo("CONTROL")));
    u.Ejecutar();
  }
  if (fuera) {
    // Only this control's notice goes: the others stay until the daily rebuild.
    TConsulta b(ctx_, TBase::Principal,
                {"Delete from CaducaControles", "Where Matricula = :CodMatri", "and Tipo_Control = :CodControl"});
    b.Param("CodMatri").SetAsInteger(vehiculo_);
    b.Param("CodControl").SetAsInteger(tipo_);
    b.Ejecutar();
  }
}

// The machine's control takes the note's date; its notice is recomputed
// from it (written within the margin, taken away beyond it) and marks the
// notes.
void TEditorNota::ActualizarControlEqui() {
  // The note is read again because its machine and type, not those the editor was opened with,
  // choose the rows updated below.
  TConsulta n(ctx_, TBase::Principal, {"Select * Into Memory DbNotasEqui from NotasControlesEqui", "Where Codigo = :CodNotas"});
  n.Param("CodNotas").SetAsInteger(nota_);
  if (n.Abrir().IsEmpty()) throw std::runtime_error("La nota ya no existe");
  const QDate nueva = calc::Fecha(n.Campo("NUEVA_FECHA"));
  const int equipo = calc::Entero(n.Campo("COD_EQUIPO"));
  const int tipo = calc::Entero(n.Campo("COD_CONTROL"));
  TConsulta u(ctx_, TBase::Principal,
              {"Update DatosControlesEqui Set Caducidad = :dCaducidad, ",
               lado_.Caducado(ctx_, nueva) ? "Caducado = True, " : "Caducado = False, ", "Hay_Notas = 'SI', ",
               "Dias_Faltan = :DiasFaltan", "Where Cod_Equipo = :CodEqui", "and Cod_Control = :CodControl"});
  u.Param("dCaducidad").SetAsDate(calc::DiaMotor(nueva));
  u.Param("DiasFaltan").SetAsString(Ansi(calc::TextoDiasFaltan(ctx_.Hoy(), nueva)));
  u.Param("CodEqui").SetAsInteger(equipo);
  u.Param("CodControl").SetAsInteger(tipo);
  u.Ejecutar();
  // Must follow the update of the control, because the notice is worked out from the control's
  // stored date; run earlier it would still see the old expiry.
  EscribirAvisoLado(lado_, ctx_, equipo, tipo);
  // Comes after the notice has been rewritten, so that the flag and the new date land on the
  // current row. When the date lies beyond the margin the notice is gone and this matches nothing,
  // which is no error.
  TConsulta aviso(ctx_, TBase::Principal,
                  {"Update CaducaControlesEqui Set Hay_Notas = 'SI', Nueva_Fecha = :Nueva", "Where Cod_Equipo = :CodEqui",
                   "and Cod_Control = :CodControl"});
  aviso.Param("Nueva").SetAsDate(calc::DiaMotor(nueva));
  aviso.Param("CodEqui").SetAsInteger(equipo);
  aviso.Param("CodControl").SetAsInteger(tipo);
  aviso.Ejecutar();
}

// The note goes; the control keeps the date it gave, and its notes flag
// while another note of it remains.
void TEditorNota::BorrarNotaEqui() {
  TConsulta b(ctx_, TBase::Principal, {"Delete from NotasControlesEqui Where Codigo = :CodNotas"});
  b.Param("CodNotas").SetAsInteger(nota_);
  b.Ejecutar();
  if (TrasPaso) TrasPaso("borrado");
  // Looks for remaining notes after the deletion, so the deleted one can't count. With two notes,
  // deleting one finds the other and returns with the flags untouched; deleting the last goes on
  // to clear them in the control and its notice.
  TConsulta quedan(ctx_, TBase::Principal,
                   {"Select Codigo Into Memory DbNotasEqui from NotasControlesEqui", "Where Cod_Equipo = :CodEqui",
                    "and Cod_Control = :CodControl"});
  quedan.Param("CodEqui").SetAsInteger(vehiculo_);
  quedan.Param("CodControl").SetAsInteger(tipo_);
  if (!quedan.Abrir().IsEmpty()) return;
  for (const char* tabla : {"DatosControlesEqui", "CaducaControlesEqui"}) {
    TConsulta u(ctx_, TBase::Principal,
                {std::string("Update ") + tabla + " Set Hay_Notas = ''", "Where Cod_Equipo = :CodEqui",
                 "and Cod_Control = :CodControl"});
    u.Param("CodEqui").SetAsInteger(vehiculo_);
    u.Param("CodControl").SetAsInteger(tipo_);
    u.Ejecutar();
  }
}

// Shows its own error message, chosen by mode, so a caller only needs the result. The question and
// the field check come before the unit of work opens, and a refusal there touches no data.
bool TEditorNota::Aceptar() {
  const char* error = "Error al AÑADIR registro.";
  if (modo_ == TModoNota::Editar) error = "Error al EDITAR registro.";
  if (modo_ == TModoNota::Eliminar) {
    error = "Error al ELIMINAR registro.";
    if (!common::MostrarPregunta("Eliminar Registro", "¿Desea ELIMINAR el registro actual?", true,
                                 common::BotonesPregunta::SiNo, common::TipoMensaje::Confirmacion)) {
      return false;
    }
  } else if (!PuedeAceptar()) {
    return false;
  }
  try {
    // Confirmar is the last statement of the block: an exception in a step, or one thrown by
    // TrasPaso, skips it and lands in the catch below.
    calc::TUnidadTrabajo uow(ctx_);
    if (lado_.Equipos) {
      if (modo_ == TModoNota::Eliminar) {
        BorrarNotaEqui();
      } else {
        GuardarNota();
        if (TrasPaso) TrasPaso("nota");
        ActualizarControlEqui();
      }
    } else if (modo_ == TModoNota::Eliminar) {
      // The control keeps the date its notes gave it; the flag goes, and a
      // notice of a control that is not expired goes with it.
      for (const char* sql : {"Delete from NotasControles Where Codigo = :CodNotas",
                              "Update DatosControles Set Hay_Notas = '' Where Matricula = :CodMatri and "
                              "Tipo_Control = :CodControl",
                              "Delete from CaducaControles Where Matricula = :CodMatri and Tipo_Control = :CodControl "
                              "and Caducado = False"}) {
        TConsulta q(ctx_, TBase::Principal, {sql});
        // The first statement knows just :CodNotas and the other two just :CodMatri and
        // :CodControl, so the text decides which parameters to fill. A statement added to the list
        // has to fit one of these two sets.
        if (std::string_view(sql).find(":CodNotas") != std::string_view::npos) {
          q.Param("CodNotas").SetAsInteger(nota_);
        } else {
          q.Param("CodMatri").SetAsInteger(vehiculo_);
          q.Param("CodControl").SetAsInteger(tipo_);
        }
        q.Ejecutar();
        if (TrasPaso) TrasPaso("borrado");
      }
    } else {
      GuardarNota();
      if (TrasPaso) TrasPaso("nota");
      ActualizarControl();
    }
    uow.Confirmar();
  } catch (...) {
    // GuardarNota may already have set the new code before a later step failed. Resetting it keeps
    // Nota() from returning a note that was not saved, and a second attempt starts again from 0.
    if (modo_ == TModoNota::Anadir) nota_ = 0;
    common::tExcepcion::Procesar(std::current_exception(), error);
    return false;
  }
  return true;
}

}  // namespace controles
