// TFormEdRuta: the route sheet editor ("Añadir Ruta", "Editar Ruta",
// "Eliminar Ruta") over the controller TEdicionHojaRuta: the sheet's fields,
// the itinerary, expense and fuel lines in tabs with their dialogs, the
// operators and notes. Aceptar saves (or deletes, after the question);
// Cancelar asks when something changed and undoes the staged lines.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include "app/calc/calc_context.h"
#include "app/routes/forms/pestanas_combus_forms.h"
#include "app/routes/hoja_ruta.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace routes {

class TFormEdRuta : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdRuta(const calc::CalcContext& ctx, TModoEdicion modo, int vehiculo, int codigo = 0,
              QWidget* owner = nullptr);
  ~TFormEdRuta() override;

  TEdicionHojaRuta& Controlador() { return *ctl_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  QTableWidget* GridItinerarios() const { return grid_iti_; }
  QTableWidget* GridGastos() const { return grid_gastos_; }
  // The fuel tabs (one per fuel of the vehicle) and the grid in front.
  TPestanasCombusRuta* PcCombusRuta() const { return combus_; }
  QTableWidget* GridCombus() const { return combus_->Grid(std::max(combus_->Slot(), 1)); }
  // The sheet's code after an accepted add.
  int Codigo() const { return ctl_->Codigo(); }

  void Aceptar();
  void Cancelar();
  void AnadirItinerario();
  void EditarItinerario();
  void EliminarItinerario();
  void AnadirGasto();
  void EditarGasto();
  void EliminarGasto();
  // A fuel line of the fuel tab in front (the route fuel editor).
  void AnadirCombus();
  void EditarCombus();
  void EliminarCombus();

 protected:
  void reject() override;

 private:
  void LeerControles();
  void MostrarDatos();
  void LlenarLineas();
  void ActualizarBotones();
  // Runs a line change; a failure is shown and the lines refreshed.
  bool Linea(const std::function<void()>& accion);
  // "Añadir Gastos Ruta - " + the plate + " / " + the unit number.
  QString TituloGastoRuta(const char* accion) const;
  // The fuel list's totals for the fuel tab in front.
  void MostrarTotalesCombus();
  // A fuel line's save: its refusal (voucher, stock) shown; true when done.
  bool GuardarCombus(const std::function<QString()>& guardar);
  // Opens the current fuel line's dialog to edit or delete it.
  void AbrirCombus(TModoEdicion modo);

  calc::CalcContext ctx_;
  std::unique_ptr<TEdicionHojaRuta> ctl_;
  bool cerrando_ = false, mostrando_ = false;
  QLineEdit *expediente_ = nullptr, *anverso_ = nullptr, *reverso_ = nullptr, *fe_sale_ = nullptr, *hora_sale_ = nullptr, *fe_llega_ = nullptr,
            *hora_llega_ = nullptr, *km_inicio_ = nullptr, *km_fin_ = nullptr, *km_ini_remol_ = nullptr,
            *km_fin_remol_ = nullptr;
  QComboBox *conductor_ = nullptr, *servicio_ = nullptr, *remolque_ = nullptr;
  QLabel *recorrido_ = nullptr, *recorrido_remol_ = nullptr;
  QPlainTextEdit *operarios_ = nullptr, *notas_ = nullptr;
  QTableWidget *grid_iti_ = nullptr, *grid_gastos_ = nullptr;
  TPestanasCombusRuta* combus_ = nullptr;
  int repostado_por_ = 0;
  QLabel *tot_recorrido_ = nullptr, *tot_consumo_ = nullptr, *tot_importe_ = nullptr, *tot_x100_ = nullptr;
  std::vector<QPushButton*> botones_linea_;
  QPushButton* aceptar_ = nullptr;
};

}  // namespace routes
