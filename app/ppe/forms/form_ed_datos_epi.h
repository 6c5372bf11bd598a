// TFormEdDatosEpi, "Editar Asignación Equipos EPI": the issue editor's
// window bound to its controller (ppe::TEditorEpi): the source ("Descontar
// de Almacén" SI / NO), the catalogue item or the warehouse article (picker
// or barcode), the line's fields, its amounts and expiry, "Continuar" in
// add mode.
#pragma once

#include "app/ppe/editor_epi.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ppe {

class TFormEdDatosEpi : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdDatosEpi(const calc::CalcContext& ctx, TModoEpi modo, int persona, int linea = 0, QWidget* owner = nullptr);

  TEditorEpi& Editor() { return editor_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnContinuar() const { return continuar_; }
  // Reads the inputs into the editor's working values.
  void Leer();
  // Escape: asks before closing with unsaved changes.
  void reject() override;

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void LlenarCombos();
  void ElegirArticulo();

  calc::CalcContext ctx_;
  TEditorEpi editor_;
  QRadioButton* almacen_si_ = nullptr;
  QRadioButton* almacen_no_ = nullptr;
  QComboBox* equipo_ = nullptr;
  QLineEdit* articulo_ = nullptr;
  QPushButton* elegir_articulo_ = nullptr;
  QLineEdit* cod_barras_ = nullptr;
  QLineEdit* fecha_ = nullptr;
  QLineEdit* referencia_ = nullptr;
  QLineEdit* tipo_ = nullptr;
  QLineEdit* medida_ = nullptr;
  QLineEdit* vida_ = nullptr;
  QComboBox* tiempo_ = nullptr;
  QLineEdit* cantidad_ = nullptr;
  QLineEdit* precio_ = nullptr;
  QComboBox* descuento_ = nullptr;
  QComboBox* impuesto_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QLabel* importes_ = nullptr;
  QLabel* caduca_ = nullptr;
  QLabel* stock_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QPushButton* continuar_ = nullptr;
  bool pintando_ = false;
};

}  // namespace ppe
