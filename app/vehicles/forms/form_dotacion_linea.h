// TFormEdDotacion, "Editar Dotación de Herramientas": the tool-line editor
// of the allotment page over the material-line controller (a warehouse
// article chosen in the warehouse's picker, or a typed tool; date, quantity, price, discount, tax, notes).
// Adding, editing and deleting (asked first) a line of the vehicle open in
// the editor; stock moves at the vehicle's Accept.
#pragma once

#include "app/purchasing/linea_material.h"
#include "app/vehicles/dotacion_sesion.h"
#include "common/form_base.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vehicles {

class TFormEdDotacion : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdDotacion(const calc::CalcContext& ctx, purchasing::TEdicionLineaMaterial& edicion,
                  warehouse::TModoEdicion modo, QWidget* owner = nullptr);

  QRadioButton* AlmacenSi() const { return almacen_si_; }
  // The chosen warehouse article (clicking the box or the button beside it
  // opens the warehouse's article picker).
  QLineEdit* Articulo() const { return articulo_; }
  QPushButton* BtnArticulo() const { return btn_articulo_; }
  QLineEdit* Herramienta() const { return nombre_; }
  QLineEdit* Cantidad() const { return cantidad_; }
  QLineEdit* Precio() const { return precio_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  void ElegirArticulo();
  void Aceptar();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Mostrar();
  void Tomar();
  void ActivarArticulo();

  calc::CalcContext ctx_;
  purchasing::TEdicionLineaMaterial& ed_;
  warehouse::TModoEdicion modo_;
  bool llenando_ = false;
  QRadioButton* almacen_si_ = nullptr;
  QLineEdit* articulo_ = nullptr;
  QPushButton* btn_articulo_ = nullptr;
  QLineEdit* nombre_ = nullptr;
  QLineEdit* fecha_ = nullptr;
  QLineEdit* cantidad_ = nullptr;
  QLineEdit* precio_ = nullptr;
  QComboBox* descuento_ = nullptr;
  QComboBox* impuesto_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

// The allotment page's default tool-line editor: opens TFormEdDotacion on
// the line (0 when adding) of the open vehicle; true when it changed it.
bool EditarLineaDotacion(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion,
                         const TVehiculoAbierto& vehiculo, warehouse::TModoEdicion modo, int linea,
                         QWidget* owner = nullptr);

}  // namespace vehicles
