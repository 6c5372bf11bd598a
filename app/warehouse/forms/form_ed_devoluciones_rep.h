// TFormEdDevolucionesRep: the return editor's window over its controller
// (TEdicionDevolucion). A new return comes from an entry (the entries
// screen's "Devoluciones") or from a barcode; a recorded one opens only to
// be deleted. The window writes no table itself.
#pragma once

#include <memory>

#include "app/calc/calc_context.h"
#include "app/warehouse/edicion_devolucion.h"
#include "app/warehouse/forms/controles_almacen.h"
#include "common/form_base.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace warehouse {

class TFormEdDevolucionesRep : public common::tFormBase {
  Q_OBJECT

 public:
  // Add: `entrada` is the entry the return comes from (0: by barcode).
  // Delete: `codigo` is the return.
  TFormEdDevolucionesRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, int entrada,
                         QWidget* owner = nullptr);
  ~TFormEdDevolucionesRep() override;

  TEdicionDevolucion& Editor() { return editor_; }
  int Guardado() const { return guardado_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnContinuar() const { return continuar_; }
  QLineEdit* EditCantidad() const { return cantidad_; }

  void Aceptar();
  void Continuar();
  void Cancelar();
  // Leaving the quantity box.
  void SalirCantidad();

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  QLineEdit* Edit(const char* nombre, bool solo_lectura = true);
  void Mostrar();
  void Actualizar();

  calc::CalcContext ctx_;
  TEdicionDevolucion editor_;
  int guardado_ = 0;
  bool mostrando_ = false;

  QWidget* datos_ = nullptr;
  QLineEdit *cod_barras_ = nullptr, *familia_ = nullptr, *repuesto_ = nullptr, *referencia_ = nullptr,
            *tipo_ = nullptr, *medida_ = nullptr, *medida_neu_ = nullptr, *proveedor_ = nullptr,
            *albaran_ = nullptr, *fecha_ = nullptr, *cantidad_ = nullptr, *precio_ = nullptr, *importe_ = nullptr,
            *tipo_descuento_ = nullptr, *descuento_ = nullptr, *base_ = nullptr, *tipo_impuesto_ = nullptr,
            *impuestos_ = nullptr, *total_ = nullptr, *fecha_abono_ = nullptr, *doc_abono_ = nullptr;
  QButtonGroup* estado_ = nullptr;
  QLabel *lbl_existencias_ = nullptr, *existencias_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr, *continuar_ = nullptr;
};

// The editor for one use: the return recorded or deleted (the last after
// Continuar), 0 otherwise.
int MostrarEditorDevolucion(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, int entrada,
                            QWidget* owner = nullptr);

}  // namespace warehouse
