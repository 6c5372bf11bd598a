// A list grid's saved layout, wired to a TDBGrid: laid out from its rows
// when the screen shows (Aplicar), saved whole when the user moves a
// column and holds the modify right (without it nothing is saved, and the
// screens that say so show the no-rights message), and its widths and
// visibility stored when the screen or the program closes
// (TDisenoGrids, the shell's close step).
#pragma once

#include <QObject>
#include <QString>

#include "app/lists/config_grid.h"
#include "app/lists/forms/rejilla_tdbgrid.h"
#include "app/shell/ventanas_modulos.h"

namespace app::shell {
struct TEstadoPrograma;
}

namespace app::lists {

// A QObject only to live as long as its grid (child of it) and to hold the
// connection to its moves; it declares no signals or slots of its own.
class TDisposicionRejilla : public QObject {
 public:
  // avisarSinDerechos: the screen shows MensajeSinDerechos ("Atención")
  // when a move cannot be saved.
  TDisposicionRejilla(platform::grid::TDBGrid& grid, QString nombre, TConfigGrid config,
                      const shell::TEstadoPrograma& estado, bool avisarSinDerechos = false);

  TRejillaTDBGrid& Rejilla() { return rejilla_; }
  // On show, and after the column chooser was accepted.
  bool Aplicar() { return config_.AplicarConfigGrid(rejilla_); }
  // On closing the screen.
  void Cerrar() { config_.GuardarAlCerrar(rejilla_); }

 private:
  void Movida();

  TRejillaTDBGrid rejilla_;
  TConfigGrid config_;
  const shell::TEstadoPrograma& estado_;
  bool avisar_;
};

// The shell's close step for every open grid.
class TDisenoGrids : public shell::IDisenoGrids {
 public:
  explicit TDisenoGrids(TConfigGrid config) : config_(std::move(config)) {}
  void AbrirGrid(const shell::TGridAbierto& grid) override;
  void CerrarGrid(const shell::TGridAbierto& grid) override;

 private:
  TConfigGrid config_;
};

}  // namespace app::lists
