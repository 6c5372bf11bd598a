// TFormEdReceRepu, "Editar Recepción de Repuestos": the reception editor's
// window over its controller (TEdicionRecepcion), with the order's and the
// line's figures read-only, " Añadir al Stock " and Continuar over the
// lines in the grid's order. The window writes no table itself.
#pragma once

#include <vector>

#include "app/calc/calc_context.h"
#include "app/lists/forms/controles_edicion.h"
#include "app/purchasing/recepcion_rep.h"
#include "app/kit/forms/ventana_ficha.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace purchasing {

class TFormEdReceRepu : public kit::TVentanaFichaDe<TEdicionRecepcion> {
  Q_OBJECT

 public:
  TFormEdReceRepu(const calc::CalcContext& ctx, TModoEdicion modo, int linea, int recepcion = 0,
                  std::vector<int> lineas = {}, QWidget* owner = nullptr);

 protected:
  bool ContinuarEditor() override { return editor_.Continuar(lineas_); }
  bool Terminado() const override { return editor_.Terminado(); }
  void LlenarListas() override;
  QWidget* PrimerCampo() override { return cantidad_; }
  void MostrarOtros() override;
  void ActualizarOtros() override { cifras_.Mostrar(editor_.Importes()); }

 private:
  std::vector<int> lineas_;
  QLabel* cabecera_ = nullptr;
  QLineEdit* cantidad_ = nullptr;
  QComboBox *recibido_ = nullptr, *descuento_ = nullptr, *impuestos_ = nullptr;
  app::lists::TCifrasImportes cifras_;
  QRadioButton *si_ = nullptr, *no_ = nullptr;
};

// The editor for one use; true when a reception was saved or deleted.
bool MostrarEditorRecepcion(const calc::CalcContext& ctx, TModoEdicion modo, int linea, int recepcion,
                            std::vector<int> lineas, QWidget* owner);

}  // namespace purchasing
