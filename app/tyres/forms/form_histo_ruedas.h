// TFormHistoRuedas, "Histórico de Neumáticos": the tyre history page (page
// code 62 while open), bound to its page controller: the archived vehicles
// on the left, the selected one's history jobs on the right, the current
// job's positions, lines, amounts and notes in tabs below; deleting
// (one job, the vehicle's, all within a filter chosen then), printing (the
// selected vehicle or all), the filter, the scanned documents, the return
// to the working tables (TFormRetornaHistoRuedas) and the spreadsheet
// export. Also the return dialog.
#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/kit/forms/form_criterios_historico.h"
#include "app/lists/estado_pagina.h"
#include "app/tyres/historico_ruedas_pagina.h"
#include "common/form_base.h"
#include "platform/report/prepared_report.h"

namespace kit {
class TColumnasAlmacen;
}

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace ruedas {

// RgVehiSele: "Vehículo seleccionado" (the history page's vehicle) / "Todos
// los Vehículos" (every archived vehicle); the dialog stays open.
class TFormRetornaHistoRuedas : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  TFormRetornaHistoRuedas(const calc::CalcContext& ctx, int vehiculoHistorico, QWidget* owner = nullptr);
  int Devueltos() const { return devueltos_; }

 protected:
  void FormShow() override;

 private:
  int vehiculo_;
  int devueltos_ = 0;
};

class TFormHistoRuedas : public common::tFormBase {
  Q_OBJECT
 public:
  using TMostrar = std::function<void(const platform::report::PreparedReport&)>;
  TFormHistoRuedas(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner = nullptr, TMostrar mostrar = {});
  ~TFormHistoRuedas() override;

  TPaginaHistoRuedas& Pagina() { return *pagina_; }
  app::lists::TPageState& Estado() { return estado_; }
  QTableWidget* GridHistoMatri() const { return vehiculos_; }
  QTableWidget* GridHistoRuedas() const { return registros_; }
  QTableWidget* GridHistoMobNeu() const { return mano_obra_; }
  QTableWidget* GridHistoMatNeu() const { return materiales_; }
  QCheckBox* Posicion(int k) const { return posiciones_[static_cast<std::size_t>(k - 1)]; }
  // True when a return took place while the page was open.
  bool Devueltos() const { return devueltos_; }

  void MenuEliminar();
  void EliminarUno();
  void EliminarMatriSele();
  void EliminarTodos();
  void MenuImprimir();
  void Imprimir(bool soloUno);
  void Filtrar();
  void EliminarFiltro();
  void VerAnverso();
  void VerReverso();
  void Restaurar();
  void PasaDatosExcel();
  void EliminarMatri();
  void OcultarColumnas();

 protected:
  void FormShow() override;
  void hideEvent(QHideEvent* evento) override;

 private:
  void PintarVehiculos();
  void PintarRegistros();
  void PintarDetalle();

  calc::CalcContext ctx_;
  QString ini_;
  TMostrar mostrar_;
  app::lists::TPageState estado_{"FormHistoRuedas"};
  std::unique_ptr<TPaginaHistoRuedas> pagina_;
  QTableWidget* vehiculos_ = nullptr;
  QTableWidget* registros_ = nullptr;
  kit::TColumnasAlmacen* columnas_ = nullptr;
  QTableWidget* mano_obra_ = nullptr;
  QTableWidget* materiales_ = nullptr;
  std::array<QCheckBox*, kPosiciones> posiciones_{};
  std::array<QLineEdit*, kPosiciones> estados_{};
  bool devueltos_ = false;
};

}  // namespace ruedas
