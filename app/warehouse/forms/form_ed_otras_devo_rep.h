// TFormEdOtrasDevoRep: the other return editor's window over its controller
// (TEdicionOtraDevolucion). Leaving an amount box, picking a rate or the
// Delete key in a rate list recompute down to the total; the state group
// and the credit date follow each other. The window writes no table.
#pragma once

#include <memory>

#include "app/calc/calc_context.h"
#include "app/warehouse/edicion_otra_devolucion.h"
#include "app/warehouse/forms/controles_almacen.h"
#include "common/form_base.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace warehouse {

class TFormEdOtrasDevoRep : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdOtrasDevoRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0, QWidget* owner = nullptr);
  ~TFormEdOtrasDevoRep() override;

  TEdicionOtraDevolucion& Editor() { return editor_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  QLineEdit* Cifra(const char* nombre) const;

  void Aceptar();
  void Continuar();
  void Cancelar();

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void Mostrar();
  void Actualizar();

  calc::CalcContext ctx_;
  TEdicionOtraDevolucion editor_;
  bool mostrando_ = false;
  QWidget* datos_ = nullptr;
  QLineEdit *fecha_ = nullptr, *albaran_ = nullptr, *fecha_abono_ = nullptr, *doc_abono_ = nullptr,
            *articulo_ = nullptr, *referencia_ = nullptr;
  std::vector<std::pair<QLineEdit*, std::optional<TCurrency> TDatosOtraDevolucion::*>> cifras_;
  QComboBox *proveedor_ = nullptr, *descuento_ = nullptr, *impuestos_ = nullptr;
  QButtonGroup* estado_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr, *continuar_ = nullptr;
};

// The editor for one use; true when something was saved or deleted.
bool MostrarEditorOtraDevolucion(const calc::CalcContext& ctx, TModoEdicion modo, int codigo,
                                 QWidget* owner = nullptr);

}  // namespace warehouse
