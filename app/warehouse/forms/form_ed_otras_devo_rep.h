// TFormEdOtrasDevoRep: the other return editor's window over its controller
// (TEdicionOtraDevolucion). Leaving an amount box, picking a rate or the
// Delete key in a rate list recompute down to the total; the state group
// and the credit date follow each other (the controller's rules, as are the
// caption and "C&ontinuar"). The window writes no table.
#pragma once

#include <memory>

#include "app/calc/calc_context.h"
#include "app/kit/forms/ventana_ficha.h"
#include "app/warehouse/edicion_otra_devolucion.h"
#include "app/warehouse/forms/controles_almacen.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace warehouse {

class TFormEdOtrasDevoRep : public kit::TVentanaFichaDe<TEdicionOtraDevolucion> {
  Q_OBJECT

 public:
  TFormEdOtrasDevoRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0, QWidget* owner = nullptr);
  ~TFormEdOtrasDevoRep() override;

  QLineEdit* Cifra(const char* nombre) const;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void LlenarListas() override;
  QWidget* PrimerCampo() override { return fecha_; }
  void MostrarOtros() override;

 private:
  QLineEdit *fecha_ = nullptr, *fecha_abono_ = nullptr;
  QComboBox *proveedor_ = nullptr, *descuento_ = nullptr, *impuestos_ = nullptr;
  QButtonGroup* estado_ = nullptr;
};

// The editor for one use; true when something was saved or deleted.
bool MostrarEditorOtraDevolucion(const calc::CalcContext& ctx, TModoEdicion modo, int codigo,
                                 QWidget* owner = nullptr);

}  // namespace warehouse
