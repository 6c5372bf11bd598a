// The accident history screen ("Historico de Accidentes", page code 83)
// beyond what it shares with the fines' history: the history accidents of
// the current archived vehicle as the accidents page lists them, sorted by
// a title click, the current accident's own and opposing vehicle's data,
// pictures, line amounts and scanned documents, the list's total, and the
// lower panel's pages.
//
// Its settings live in the section "HistoAcciVehi" of the workstation's
// Config.ini: the criteria (`Conductor`, `Taller` as codes, "0" for none;
// `FechaDel`, `FechaAl` as short dates, empty for none), written after the
// filter and after its removal and read when the screen opens; the order
// (`OrdenIndice`, written after every title click); the pages
// (`PagDatosActiva` 0 own / 1 opposing vehicle, `PagVehiPropio` 0..7,
// `PagVehiContrario` 0..3); the layout (`FormAncho`, `FormAlto`: the
// window, at least 903 x 637; `Ancho`: the vehicles' panel, 182 to 580;
// `Alto`: the lower panel, 275 to 500), each written as it changes.
//
// What it shows goes into its TPageState: the memos, the amounts' labels,
// "LblImporteAcci" (the accident's total), "LblImporteTotal" ("Total: " and
// the listed accidents' sum), "PnlNumReg", "PnlInfo" (the archived
// vehicle's line), the grid's hint and the document actions.
#pragma once

#include <QString>
#include <vector>

#include "app/catalogues/orden_lista.h"
#include "app/incidents/pagina_accidentes.h"
#include "app/incidents/pagina_histo_incidencias.h"
#include "app/kit/orden_columnas.h"
#include "app/lists/estado_pagina.h"

namespace incidencias {

inline constexpr std::uint8_t kPaginaHistoAccidentes = 83;

class TPaginaHistoAccidentes : public TPaginaHistoIncidencias {
 public:
  TPaginaHistoAccidentes(const calc::CalcContext& ctx, app::lists::TPageState& estado);

  // Reads the screen's settings, then shows it.
  void Mostrar() override;

  const std::vector<TFilaAccidente>& Accidentes() const { return accidentes_; }
  // The current history accident (its CODIGO; 0 when none is listed).
  int Actual() const { return actual_; }
  const TFilaAccidente* FilaActual() const;
  void ElegirAccidente(int codigo);

  // A click on an accident column's title (its field): the sorting columns
  // order the list; the order in force is saved in every case.
  void ClicTitulo(const QString& columna);
  const QString& Orden() const { return orden_.Indice(); }

  int PaginaDatos() const { return pagina_datos_; }
  int PaginaPropio() const { return pagina_propio_; }
  int PaginaContrario() const { return pagina_contrario_; }
  void CambiarPaginaDatos(int pagina);
  void CambiarPaginaPropio(int pagina);
  void CambiarPaginaContrario(int pagina);

  // The layout read when the screen opened, within its bounds.
  const catalogos::TTamanoVentana& Tamano() const { return tamano_; }
  int AnchoVehiculos() const { return ancho_; }
  int AltoDatos() const { return alto_; }
  void CambiarTamano(const catalogos::TTamanoVentana& tamano);
  void CambiarAnchoVehiculos(int ancho);
  void CambiarAltoDatos(int alto);

  // The current accident's scanned document (front or back) or picture
  // (0..3) when its file exists; else empty after "No encuentro el fichero".
  QString Documento(bool anverso) const;
  QString Imagen(int ranura) const;

 protected:
  void Refrescar() override;
  void CriteriosCambiados() override;

 private:
  void Escribir(const QString& clave, const QString& valor) const;

  app::lists::TPageState& estado_;
  std::vector<TFilaAccidente> accidentes_;
  int actual_ = 0;
  kit::TOrdenColumnas orden_;
  int pagina_datos_ = 0, pagina_propio_ = 0, pagina_contrario_ = 0;
  catalogos::TTamanoVentana tamano_;
  int ancho_ = 0, alto_ = 0;
};

}  // namespace incidencias
