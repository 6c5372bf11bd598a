// TFormCombustible, "Combustible": the vehicle fuel page of the main window
// (page code 20), bound to its page controller (TPaginaCombustible): one
// tab per fuel line of the vehicle with its refuellings, sorted by a click
// on a column title, each grid with its saved column layout and chooser;
// below, the consumption figures, the tank counter and the notes. The
// refuelling editor, the filter dialog, the tank windows and the
// spreadsheet export and import open modally.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "app/fuel/lista_combus_vehi.h"
#include "app/lists/estado_pagina.h"
#include "common/form_base.h"

class QTabWidget;
class QTableWidget;

namespace app::lists {
class TColumnasLinea;
}

namespace fuel {

class TFormCombustible : public common::tFormBase {
  Q_OBJECT

 public:
  // `vehiculo`: the vehicle current in the main window; `avisos`: the main
  // window's notices checked again (may be empty).
  TFormCombustible(const calc::CalcContext& ctx, QString ini, std::function<int()> vehiculo,
                   std::function<void()> avisos = {}, QWidget* owner = nullptr);
  ~TFormCombustible() override;

  TPaginaCombustible& Pagina() { return *pagina_; }
  app::lists::TPageState& Estado() { return estado_; }
  QTabWidget* Pestanas() const { return pestanas_; }
  // The grid of line n (1..3).
  QTableWidget* Grid(int linea) const { return grids_[static_cast<std::size_t>(linea - 1)]; }
  app::lists::TColumnasLinea* Columnas(int linea) const { return columnas_[static_cast<std::size_t>(linea - 1)]; }

  void Anadir();
  void Editar();
  void Eliminar();
  void Filtrar();
  void EliminarFiltro();
  void EntradaCombus();
  void SalidaCombus();
  void StockCombus();
  void ExportarExcel();
  // "Imprimir": the fuel report filter.
  void Imprimir();
  void PasarHistorico();
  void VerHistorico();
  void ImportarExcel();
  void OcultarColumnas();
  void Nada() {}

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void MostrarContador();
  void AbrirEditor(int modo);

  calc::CalcContext ctx_;
  QString ini_;
  std::function<int()> vehiculo_;
  std::function<void()> avisos_;
  app::lists::TPageState estado_{"FormCombustible"};
  std::unique_ptr<TPaginaCombustible> pagina_;
  QTabWidget* pestanas_ = nullptr;
  QTabWidget* info_ = nullptr;
  std::array<QTableWidget*, 3> grids_{};
  std::array<app::lists::TColumnasLinea*, 3> columnas_{};
  bool pintando_ = false;
};

}  // namespace fuel
