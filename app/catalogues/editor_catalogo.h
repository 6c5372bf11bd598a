// The editor of one catalogue row: adds (mode 1), edits (2) or deletes (3)
// the current row of the catalogue's table component, as ModoEdicion says.
//
// The window binds its edits to Texto / FijarTexto (a text written goes
// straight into the row being added or edited, as a data-aware control
// does), asks AceptarHabilitado after every change and calls Aceptar,
// Cancelar, Escape and Cerrar; each returns whether the window closes.
// Mode 1 appends the row on Mostrar; for mode 2 the list has put the table
// into edit state. Accept posts (or deletes after the question) and sets
// the shared flags the catalogue's entry names; a failure is shown through
// the error handler and the editor stays open with its row pending. The
// window's close drops whatever was not posted.
#pragma once

#include <QString>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/catalogues/catalogos.h"
#include "engine/sql/datasets/engine_table.h"

namespace catalogos {

// The text of `campo` in the row of catalogue `tabla` whose CODIGO is
// `codigo`; nullopt when there is no such row.
std::optional<QString> NombrePorCodigo(const calc::CalcContext& ctx, const std::string& tabla,
                                       const std::string& campo, int codigo);

// The rows of catalogue `tabla` (those `seleccion`, " Where ...", picks)
// as (CODIGO, text of `campo`), ordered by the text: what a picker's combo
// box lists.
std::vector<std::pair<int, QString>> NombresCatalogo(const calc::CalcContext& ctx, const std::string& tabla,
                                                     const std::string& campo, const std::string& seleccion = {});

// A rate as the editors remember and show it: "%.2n" above 0, "0,00" at 0
// (and below), empty when null.
QString TextoTasa(const engine::TField& campo);

class TEditorCatalogo {
 public:
  // Creating the editor clears the flags it may set.
  TEditorCatalogo(const calc::CalcContext& ctx, const TDefinicionCatalogo& def, engine::TEngineTable& tabla);
  virtual ~TEditorCatalogo() = default;
  TEditorCatalogo(const TEditorCatalogo&) = delete;
  TEditorCatalogo& operator=(const TEditorCatalogo&) = delete;

  const TDefinicionCatalogo& Definicion() const { return def_; }
  const calc::CalcContext& Contexto() const { return ctx_; }
  int Modo() const { return modo_; }
  engine::TEngineTable& Tabla() { return tabla_; }

  // The window's show step, by ModoEdicion. An error is recorded (not
  // shown) with "Error al intentar ... registro.".
  void Mostrar();
  QString Titulo() const { return titulo_; }
  bool DatosHabilitados() const { return modo_ != 3; }
  bool AceptarHabilitado() const { return aceptar_; }

  // The text a control of field `campo` shows, and typing into it.
  virtual QString Texto(const std::string& campo) const;
  // False when the text is no valid value for the field (nothing written).
  virtual bool FijarTexto(const std::string& campo, const QString& texto);
  // The remembered text of mode 2 (empty outside it).
  QString Recordado(const std::string& campo) const;

  // Each returns true when the window closes.
  virtual bool Aceptar();
  bool Cancelar();
  bool Escape();
  // The window closes: a pending addition or edit is dropped.
  void Cerrar();

  // Re-evaluates the Accept button (Actualizar_Boton_Aceptar).
  virtual void ActualizarBotonAceptar();

 protected:
  // Before a post of mode 1 or 2: false stops it (nothing posted, editor
  // open); `cancelar` set: the edit is dropped instead of posted and still
  // counts as accepted.
  virtual bool AntesDePost(bool& cancelar);
  // Fills the row before its post (fPrueba and the catalogue's own fields).
  virtual void PrepararPost();
  // The deletion itself, after the question (one row by default).
  virtual void BorrarRegistro();
  virtual QString PreguntaEliminar() const { return kPreguntaEliminar; }
  // Particular steps of the show (after the common ones of each mode).
  virtual void TrasMostrar() {}
  // Mode 1 Accept enabling rule.
  virtual bool PuedeAnadir() const;
  // After a successful post of mode 1: true when the editor closes.
  virtual bool TrasAnadir() { return true; }
  void Recordar();
  bool Pendiente() const;

  const calc::CalcContext& ctx_;
  app::shell::TEstadoPrograma& estado_;
  const TDefinicionCatalogo& def_;
  engine::TEngineTable& tabla_;
  int modo_ = 0;
  QString titulo_;
  bool aceptar_ = false;
  std::map<std::string, QString> recordados_;
};

}  // namespace catalogos
