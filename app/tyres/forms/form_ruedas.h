// TFormRuedas, "Neumáticos": the tyres page of the main window (page code
// 18), bound to its page controller: the vehicle's tyre jobs, the current
// job's positions (read-only), labour and material lines and notes, and the
// actions: add, edit, delete, delete all, print, filter, move to history,
// the scanned documents and the spreadsheet export. The job editor and the
// dialogs open modally.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/lists/estado_pagina.h"
#include "app/tyres/pagina_ruedas.h"
#include "common/form_base.h"

class QCheckBox;
class QLabel;
class QTabWidget;
class QTableWidget;

namespace kit {
class TColumnasAlmacen;
class TFormLineas;
}

namespace ruedas {

class TFormRuedas : public common::tFormBase {
  Q_OBJECT

 public:
  TFormRuedas(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo, QWidget* owner = nullptr);
  ~TFormRuedas() override;

  TPaginaRuedas& Pagina() { return *pagina_; }
  app::lists::TPageState& Estado() { return estado_; }
  QTableWidget* Grid() const { return grid_; }
  QCheckBox* Posicion(int k) const { return posiciones_[static_cast<std::size_t>(k - 1)]; }

  void Anadir();
  void Editar();
  void Eliminar();
  void EliminarTodas();
  void Imprimir();
  void Filtrar();
  void EliminarFiltro();
  void PasarDatosHisto();
  void VerHistorico();
  void VerAnverso();
  void VerReverso();
  void PasaDatosExcel();
  void OcultarColumnas();

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void MostrarDetalle();
  int Fila() const;
  void AbrirEditor(int modo);

  calc::CalcContext ctx_;
  QString ini_;
  std::function<int()> vehiculo_;
  app::lists::TPageState estado_{"FormRuedas"};
  std::unique_ptr<TPaginaRuedas> pagina_;
  QTableWidget* grid_ = nullptr;
  QTabWidget* pestanas_ = nullptr;
  kit::TColumnasAlmacen* columnas_ = nullptr;
  std::array<QCheckBox*, kPosiciones> posiciones_{};
  std::array<kit::TFormLineas*, 2> lineas_{};
};

}  // namespace ruedas
