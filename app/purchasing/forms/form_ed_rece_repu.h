// TFormEdReceRepu, "Editar Recepción de Repuestos": the reception editor's
// window over its controller (TEdicionRecepcion), with the order's and the
// line's figures read-only, " Añadir al Stock " and Continuar over the
// lines in the grid's order. The window writes no table itself.
#pragma once

#include <vector>

#include "app/calc/calc_context.h"
#include "app/lists/forms/controles_edicion.h"
#include "app/purchasing/recepcion_rep.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace purchasing {

class TFormEdReceRepu : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdReceRepu(const calc::CalcContext& ctx, TModoEdicion modo, int linea, int recepcion = 0,
                  std::vector<int> lineas = {}, QWidget* owner = nullptr);

  TEdicionRecepcion& Editor() { return editor_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  void Aceptar();
  void Continuar();
  void Cancelar();

 protected:
  void FormShow() override;

 private:
  void Mostrar();
  void Actualizar();

  calc::CalcContext ctx_;
  TEdicionRecepcion editor_;
  std::vector<int> lineas_;
  bool mostrando_ = false;
  QWidget* datos_ = nullptr;
  QLabel* cabecera_ = nullptr;
  QLineEdit *fecha_ = nullptr, *albaran_ = nullptr, *cantidad_ = nullptr, *precio_ = nullptr;
  QComboBox *recibido_ = nullptr, *descuento_ = nullptr, *impuestos_ = nullptr;
  app::lists::TCifrasImportes cifras_;
  QPlainTextEdit* notas_ = nullptr;
  QRadioButton *si_ = nullptr, *no_ = nullptr;
  QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr, *continuar_ = nullptr;
};

// The editor for one use; true when a reception was saved or deleted.
bool MostrarEditorRecepcion(const calc::CalcContext& ctx, TModoEdicion modo, int linea, int recepcion,
                            std::vector<int> lineas, QWidget* owner);

}  // namespace purchasing
