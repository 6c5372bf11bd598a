// The lower panel of the accident history screen (PnlBdAux): the info bar
// (the archived vehicle's line, the list's total) over the pages of the
// current history accident: "Vehículo Propio" (driver's data, description,
// damage, pictures, labour, parts, outside workshop, amounts) and
// "Vehículo Contrario" (vehicle, driver, damage, notes). Texts come from
// the page state; the pictures and the line lists follow the current
// accident; a change of page is saved through the controller.
#pragma once

#include <QWidget>
#include <array>

#include "app/incidents/pagina_histo_accidentes.h"
#include "app/kit/forms/ventana_pagina_documento.h"

class QLabel;
class QTabWidget;

namespace incidencias {

class TPanelHistoAcci : public QWidget {
  Q_OBJECT

 public:
  TPanelHistoAcci(const calc::CalcContext& ctx, TPaginaHistoAccidentes& pagina, QWidget* padre = nullptr);

  QTabWidget* Datos() const { return datos_; }
  QTabWidget* Propio() const { return propio_; }
  QTabWidget* Contrario() const { return contrario_; }
  // The pages the controller read from the settings, without saving them.
  void MostrarPaginas();
  // The current accident's pictures and lines.
  void MostrarActual();

 private:
  const calc::CalcContext& ctx_;
  TPaginaHistoAccidentes& pagina_;
  QTabWidget* datos_ = nullptr;
  QTabWidget* propio_ = nullptr;
  QTabWidget* contrario_ = nullptr;
  std::array<QLabel*, kImagenesAccidente> imagenes_{};
  kit::THojasLineas lineas_{};
};

}  // namespace incidencias
