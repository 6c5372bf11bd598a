// The machine editor window's session (TFormEdEquipos): the machine's row
// (TEditorEquipo) with its fuels staged through TCombustiblesEquipo (a new
// machine's under the code reserved when the session opens) and, in edit
// mode, its intervals staged through TIntervalosEnEdicion. Accept saves the
// row and commits the fuels (with the refuellings' clean-up) and the
// intervals in one transaction, the registration checked again inside it;
// Cancel puts back this editor's staged fuels and intervals. A session left
// without Accept cancels when it goes.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/equipment/combustibles_equipo.h"
#include "app/equipment/editor_equipo.h"
#include "app/equipment/intervalos_equipo.h"

namespace equipos {

class TFichaEquipo {
 public:
  // Add mode: the fuels are staged under the machine's reserved code.
  explicit TFichaEquipo(const calc::CalcContext& ctx);
  // Edit mode over the machine `equipo`.
  TFichaEquipo(const calc::CalcContext& ctx, int equipo);
  ~TFichaEquipo();
  TFichaEquipo(const TFichaEquipo&) = delete;
  TFichaEquipo& operator=(const TFichaEquipo&) = delete;

  TEditorEquipo& Editor() { return editor_; }
  TCombustiblesEquipo* Combustibles() { return combustibles_ ? &*combustibles_ : nullptr; }
  // The machine's intervals (edit mode only: a machine being added has
  // none until it is saved).
  TIntervalosEnEdicion* Intervalos() { return intervalos_ ? &*intervalos_ : nullptr; }
  bool HayCambiosLineas() const {
    return (combustibles_ && combustibles_->HayCambios()) || (intervalos_ && intervalos_->HayCambios());
  }
  // Something to save or to put back: a field differs from the opening or
  // a fuel was staged.
  bool Cambiado() const { return editor_.Cambiado() || HayCambiosLineas(); }
  // "&Aceptar": an add once type, brand, model and registration are given;
  // an edit while something changed (a field put back as it was is none).
  bool AceptarHabilitado() const {
    return editor_.AceptarHabilitado() && (editor_.Anadiendo() || Cambiado());
  }

  // A brand picked: its models are offered; exactly one is chosen at once;
  // a model of another brand is dropped (one of the brand's stays).
  void ElegirMarca(int marca);
  // A model picked: its brand (ModelosEqui.CODMARCA) is chosen with it.
  void ElegirModelo(int modelo);
  // The models offered: the brand's, or every model without a brand.
  struct TModelo {
    int Codigo = 0;
    QString Modelo;
  };
  std::vector<TModelo> Modelos() const;

  // False (the message shown) when refused, nothing written; raises on an
  // engine failure with nothing written.
  bool Aceptar();
  void Cancelar();
  bool Terminada() const { return terminada_; }

 private:
  const calc::CalcContext& ctx_;
  TEditorEquipo editor_;
  std::optional<TCombustiblesEquipo> combustibles_;
  std::optional<TIntervalosEnEdicion> intervalos_;
  bool terminada_ = false;
};

}  // namespace equipos
