// A document with lines, as the line editors and lists see it, whatever
// the module: a maintenance of a vehicle, a breakdown of a machine, ... The
// document is open in its editor, which owns the staged-edit session the
// lines are journalled in (calc::TEdicionDocumento); the lines are written
// to the shared line tables at once and committed or undone with the
// document.
//
// A line gets its parent keys from one place (ClavesPadre): the owner's key
// field (the vehicle's MATRICULA, the machine's COD_EQUIPO ...) and the
// document's code under the kind's key field (calc::TTipoDocumento::clave);
// the owner's text column (S_MATRICULA, S_EQUIPO ...) where the line table
// has it, cut to the field's width.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <string>
#include <utility>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/calc/documentos_lineas.h"
#include "app/calc/edicion_documento.h"
#include "app/calc/tipos_importe.h"
#include "common/mensajes.h"

namespace kit {

// The vehicle or machine a document belongs to, as its lines store it.
struct TPropietario {
  std::string campo;        // the lines' key of the owner ("MATRICULA", "COD_EQUIPO")
  int codigo = 0;
  std::string campo_texto;  // the lines' text of the owner ("S_MATRICULA"); empty: none
  QString texto;
};

class IDocumentoLineas {
 public:
  virtual ~IDocumentoLineas() = default;

  // The staged-edit session of the open document.
  virtual calc::TEdicionDocumento& Edicion() = 0;
  virtual const calc::TEdicionDocumento& Edicion() const = 0;
  // 1 add, 2 edit, 3 delete (its lines are read-only).
  virtual int Modo() const = 0;
  virtual TPropietario Propietario() const = 0;
  // The code the document's lines are stored under (the reserved code of a
  // document not yet saved).
  virtual int Documento() const = 0;
  // The document's date as typed (invalid: none yet).
  virtual QDate FechaDocumento() const = 0;
  // The workshop a new external-work line starts with (0: none).
  virtual std::pair<int, QString> TallerDocumento() const { return {0, {}}; }
  // A line dialog saved a line: the editor re-evaluates its Accept.
  virtual void LineaCambiada() = 0;
};

// A line list's mode (1 add, 2 edit, 3 delete) as the parts-line
// editor's mode `TModo` names it (Anadir, Editar, Eliminar).
template <class TModo>
TModo ModoLinea(int modo) {
  return modo == 1 ? TModo::Anadir : modo == 2 ? TModo::Editar : TModo::Eliminar;
}
// Whether the parts-line editor's `cambios` added, modified or deleted a
// line; the document hears of it when one did.
template <class TCambios>
bool CambioDeLinea(IDocumentoLineas& documento, const TCambios& cambios) {
  const bool cambio = cambios.anadida || cambios.modificada || cambios.eliminada;
  if (cambio) documento.LineaCambiada();
  return cambio;
}

// The parent keys of a new line of the document.
calc::TClavesLinea ClavesPadre(const IDocumentoLineas& documento);
// The date a new line starts on: the document's, or today when it has none.
QDate FechaLineaNueva(const calc::CalcContext& ctx, const IDocumentoLineas& documento);

// The line table of the document's kind by name (std::out_of_range when
// the kind has none).
const calc::TTablaLineas& TablaLineas(const calc::TTipoDocumento& tipo, std::string_view tabla);

// The Accept every line dialog shares: mode 1 appends the line flagged "A"
// with its parent keys and journals it, mode 2 rewrites the (already
// journalled) line flagged "M", mode 3 asks, journals and deletes it.
// MODIFICADO is written where the kind's line table keeps it and the line
// kind flags its edits (`marca_modificado`). `rellenar` writes the dialog's
// own fields. The document learns that a line changed. False (and the
// error shown) when nothing was written.
bool AceptarLinea(const calc::CalcContext& ctx, IDocumentoLineas& documento, std::string_view tabla, int modo,
                  int& linea, const std::function<void(calc::TTabla&)>& rellenar, bool marca_modificado = true);

// A rate of a catalogue (Descuentos.DESCUENTO, Impuestos.IMPUESTOS) by
// code; 0 when there is none (calc's rate reader).
inline double TasaCatalogo(const calc::CalcContext& ctx, const char* tabla, const char* campo, int codigo) {
  return calc::TasaDeTabla(ctx, tabla, campo, codigo);
}
inline double TasaDescuento(const calc::CalcContext& ctx, int codigo) {
  return calc::PorcentajeDescuentoReal(ctx, codigo);
}
inline double TasaImpuesto(const calc::CalcContext& ctx, int codigo) {
  return calc::PorcentajeImpuestoReal(ctx, codigo);
}
// The tax a new line starts with: the program's default tax when taxes
// apply (F_Impuestos) and its catalogue row exists, else none.
int ImpuestoPorDefecto(const calc::CalcContext& ctx);

// False, after the rights message ("Atención", a warning or the `tipo`
// given), when the user lacks the right.
bool ConDerecho(const calc::CalcContext& ctx, bool derecho,
                common::TipoMensaje tipo = common::TipoMensaje::Atencion);

// Leaving an exit date ("Fecha Salida") of a line with an entry date: an
// exit before the entry says "Fecha de Salida menor que Fecha de Entrada"
// ("Atención") and answers false; nothing is saved or blocked, the line may
// still be accepted. A missing date is no fault.
bool ComprobarFechaSalida(const QDate& entrada, const QDate& salida);

// A document editor's Cancel: when something changed (the editor's own
// fields or staged rows) it asks "¿Desea cancelar las modificaciones
// realizadas?"; No keeps the editor open (false), Sí undoes the staged rows.
// `escritas` gets the tables the undo wrote. A failure of the undo is shown.
bool CancelarEdicion(calc::TEdicionDocumento* edicion, bool cambios, calc::TTablasEscritas& escritas);
// A document editor's Escape: "¿Desea cerrar el diálogo sin guardar los
// cambios?" under "Cerrar diálogo"; Sí undoes as Cancel does.
bool EscaparEdicion(calc::TEdicionDocumento* edicion, calc::TTablasEscritas& escritas);

// A document editor's Accept in delete mode: the question `pregunta`
// ("¿Desea ELIMINAR el registro actual?" ...) under "Eliminar Registro", No
// by default; Sí runs `borrar`, whose tables go into `escritas`. A failure
// is shown under "Error al ELIMINAR registro.". True when the record went.
bool AceptarEliminacion(const QString& pregunta, const std::function<calc::TTablasEscritas()>& borrar,
                        calc::TTablasEscritas& escritas);
// A document editor's Accept of its staged rows: the document's own steps
// are the editor's hooks (AntesDelStock, TrasPasoStock). On a failure,
// rolled back, the document keeps the code reserved at opening (`codigo`
// and the edit go back to it) and the error is shown. True when saved;
// `escritas` gets the tables written.
bool AceptarDocumento(calc::TEdicionDocumento& edicion, int& codigo, calc::TTablasEscritas& escritas);

// The failure text of a line dialog's opening in a mode.
QString ErrorAlIntentar(int modo);

}  // namespace kit
