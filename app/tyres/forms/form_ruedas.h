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

#include "app/kit/forms/ventana_pagina.h"
#include "app/tyres/pagina_ruedas.h"

class QCheckBox;
class QTabWidget;

namespace kit {
class TColumnasAlmacen;
class TFormLineas;
}

namespace ruedas {

class TFormRuedas : public kit::TVentanaPagina<TPaginaRuedas> {
  Q_OBJECT

 public:
  TFormRuedas(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo, QWidget* owner = nullptr);

  QCheckBox* Posicion(int k) const { return posiciones_[static_cast<std::size_t>(k - 1)]; }

  void EliminarTodas();
  void Imprimir();
  void Filtrar();
  void PasarDatosHisto();
  void VerHistorico();
  void VerAnverso();
  void VerReverso();
  void PasaDatosExcel();
  void OcultarColumnas();

 protected:
  void FormShow() override;
  void Pintar() override;
  void MostrarActual() override;
  void AbrirEditorEn(int modo, int rueda) override;

 private:
  QTabWidget* pestanas_ = nullptr;
  kit::TColumnasAlmacen* columnas_ = nullptr;
  std::array<QCheckBox*, kPosiciones> posiciones_{};
  std::array<kit::TFormLineas*, 2> lineas_{};
};

}  // namespace ruedas
