// TFormRutas, the routes page of the main window (slot "Rutas"): the route
// sheets of the vehicle current in the main window with the lines of the
// selected sheet in tabs and the total line; Añadir, Editar and Eliminar
// open the sheet editor TFormEdRuta in that mode; Imprimir and "Pasar Datos
// a Excel" list and export the vehicle's sheets. "Filtrar" opens the route
// filter dialog and "Eliminar Filtro" removes the filter; a click on the
// title of a column that sorts orders the list. The filter, the order, the
// lower tab and the lower panel's height are kept in the workstation's
// Config.ini (TAjustesRutas).
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/routes/filtro_rutas.h"
#include "app/routes/forms/pestanas_combus_forms.h"
#include "app/routes/forms/pie_hoja_forms.h"
#include "common/form_base.h"

class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;

namespace app::lists {
class TColumnasLinea;
}
namespace common {
class TFormBuscarTexto;
}

namespace routes {

class TFormRutas : public common::tFormBase {
  Q_OBJECT

 public:
  TFormRutas(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo, QWidget* owner = nullptr);
  ~TFormRutas() override;

  QTableWidget* GridRutas() const { return grid_; }
  QTableWidget* GridItinerarios() const { return grid_iti_; }
  QTableWidget* GridGastos() const { return grid_gastos_; }
  // The fuel tabs (one per fuel of the vehicle) and the grid in front.
  TPestanasCombusRuta* PcCombusRuta() const { return combus_; }
  QTableWidget* GridCombus() const { return combus_->Grid(std::max(combus_->Slot(), 1)); }
  QLabel* LblTotal() const { return total_; }
  QPushButton* BtnEditar() const { return editar_; }
  QPushButton* BtnEliminar() const { return eliminar_; }
  QPushButton* BtnEliminarFiltro() const { return quitar_filtro_; }
  QPushButton* BtnDocEscaneadoA() const { return doc_a_; }
  QPushButton* BtnDocEscaneadoR() const { return doc_r_; }
  QTabWidget* PcLineas() const { return pestanas_; }
  const TAjustesRutas& Ajustes() const { return ajustes_; }
  int Vehiculo() const { return vehiculo_actual_; }

  void Anadir();
  void Editar();
  void Eliminar();
  // The list report of the vehicle's sheets; the export of them.
  void Imprimir();
  void ExportarExcel();
  void Filtrar();
  void EliminarFiltro();
  // "Pasar Rutas al Histórico" (TFormFiltroHistoRutas over the current
  // vehicle) and "Ver Histórico" (TFormHistoRutas); the list follows.
  void PasarHistorico();
  void VerHistorico();
  // A click on the list's column title (its index in TitulosHojas).
  void ClicTitulo(int columna);
  // "Ver documento escaneado": the sheet's ANVERSO (or REVERSO) when the
  // file exists, else "No encuentro el fichero".
  void VerDocumento(bool anverso);
  // "Buscar" (a new text search over the listed sheets) and "Repetir
  // Busqueda" (enabled once a search has run).
  void Buscar(bool repetir);

 protected:
  void FormShow() override;

 private:
  void Llenar(int seleccion = 0);
  void MostrarLineas();
  void AbrirEditor(int modo);
  void PintarTitulos();

  calc::CalcContext ctx_;
  TAjustesRutas ajustes_;
  std::function<int()> vehiculo_;
  int vehiculo_actual_ = 0;
  QLabel *titulo_ = nullptr, *num_reg_ = nullptr, *total_ = nullptr;
  QTableWidget *grid_ = nullptr, *grid_iti_ = nullptr, *grid_gastos_ = nullptr;
  TPestanasCombusRuta* combus_ = nullptr;
  std::vector<app::lists::TColumnasLinea*> columnas_;
  QPushButton *anadir_ = nullptr, *editar_ = nullptr, *eliminar_ = nullptr, *imprimir_ = nullptr, *excel_ = nullptr,
              *filtrar_ = nullptr, *quitar_filtro_ = nullptr, *doc_a_ = nullptr, *doc_r_ = nullptr;
  QTabWidget* pestanas_ = nullptr;
  QSplitter* division_ = nullptr;
  QPushButton *buscar_ = nullptr, *repetir_ = nullptr;
  TPestanasPieHoja pie_;
  std::unique_ptr<common::TFormBuscarTexto> buscador_;
};

}  // namespace routes
