// The route history windows: TFormFiltroHistoRutas ("Criterios de
// filtrado" of "Pasar Rutas al Histórico": driver, service, departure
// dates and the vehicles, the page's or all; Aceptar moves and the dialog
// stays open) and TFormHistoRutas ("Histórico de Rutas": the archived
// vehicles, their archived sheets with the current one's itinerary and
// expense lines and amounts; filter, order, deletions).
#pragma once

#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/kit/forms/form_criterios_historico.h"
#include "app/routes/forms/pestanas_combus_forms.h"
#include "app/routes/forms/pie_hoja_forms.h"
#include "app/routes/pagina_histo_rutas.h"

class QLabel;
class QTabWidget;
class QTableWidget;

namespace common {
class TFormBuscarTexto;
}
namespace app::lists {
class TColumnasLinea;
}

namespace routes {

class TFormFiltroHistoRutas : public kit::TFormCriteriosHisto {
  Q_OBJECT
 public:
  // `vehiculo`: the routes page's current vehicle; `empresaHisto`: the
  // company of the archived-vehicle filter, whose drivers alone are listed
  // (0: every driver).
  TFormFiltroHistoRutas(const calc::CalcContext& ctx, int vehiculo, QWidget* owner = nullptr, int empresaHisto = 0);
  void Aceptar();
  // The sheets moved so far (the page refreshes when above 0).
  int Movidas() const { return movidas_; }

 private:
  int vehiculo_;
  int movidas_ = 0;
};

class TFormHistoRutas : public common::tFormBase {
  Q_OBJECT
 public:
  TFormHistoRutas(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner = nullptr);
  ~TFormHistoRutas() override;

  TPaginaHistoRutas& Pagina() { return pagina_; }
  QTableWidget* GridHistoMatri() const { return vehiculos_; }
  QTableWidget* GridHistoRutas() const { return hojas_; }
  QTableWidget* GridItinerarios() const { return itinerarios_; }
  QTableWidget* GridGastos() const { return gastos_; }
  // The fuel tabs (one per fuel of the archived vehicle) and the grid of
  // the one in front.
  TPestanasCombusRuta* PcHistoCombusRuta() const { return combus_; }
  QTableWidget* GridCombus() const { return combus_->Grid(std::max(combus_->Slot(), 1)); }
  QLabel* LblTotal() const { return total_; }

  void Filtrar();
  void EliminarFiltro();
  // "Imprimir": TFormFiltroListaRutas over the archived sheets.
  void Imprimir();
  // "Pasar Datos a Excel": the current archived vehicle's archived sheets
  // within the screen's dates; `ElegirFichero` names the file (the save
  // dialog when unset; empty: nothing written).
  void ExportarExcel();
  std::function<QString()> ElegirFichero;
  void Eliminar();
  void EliminarMatri();
  // The archived sheet's scanned document (anverso or reverso).
  void VerDocumento(bool anverso);
  void VerAnverso() { VerDocumento(true); }
  void VerReverso() { VerDocumento(false); }
  // "Buscar" / "Repute Busqueda" over the archived vehicles.
  void Buscar(bool repetir);

 protected:
  void FormShow() override;

 private:
  void PintarVehiculos();
  void PintarHojas();
  void PintarLineas();

  calc::CalcContext ctx_;
  TPaginaHistoRutas pagina_;
  QTableWidget *vehiculos_ = nullptr, *hojas_ = nullptr, *itinerarios_ = nullptr, *gastos_ = nullptr;
  TPestanasCombusRuta* combus_ = nullptr;
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  QLabel *num_matri_ = nullptr, *num_reg_ = nullptr, *info_ = nullptr, *total_ = nullptr;
  TPestanasPieHoja pie_;
  app::lists::TColumnasLinea *columnas_matri_ = nullptr, *columnas_hojas_ = nullptr;
  QTabWidget* pestanas_ = nullptr;
};

}  // namespace routes
