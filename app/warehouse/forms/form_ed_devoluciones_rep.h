// TFormEdDevolucionesRep: the return editor's window over its controller
// (TEdicionDevolucion). A new return comes from an entry (the entries
// screen's "Devoluciones") or from a barcode; a recorded one opens only to
// be deleted. The window writes no table itself; its caption, data panel,
// family box and "C&ontinuar" follow the controller's rules.
#pragma once

#include <memory>

#include "app/calc/calc_context.h"
#include "app/kit/forms/ventana_ficha.h"
#include "app/warehouse/edicion_devolucion.h"
#include "app/warehouse/forms/controles_almacen.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace warehouse {

class TFormEdDevolucionesRep : public kit::TVentanaFichaDe<TEdicionDevolucion> {
  Q_OBJECT

 public:
  // Add: `entrada` is the entry the return comes from (0: by barcode).
  // Delete: `codigo` is the return.
  TFormEdDevolucionesRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, int entrada,
                         QWidget* owner = nullptr);
  ~TFormEdDevolucionesRep() override;

  QLineEdit* EditCantidad() const { return cantidad_; }
  // Leaving the quantity box.
  void SalirCantidad();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void PrepararModo() override;
  QWidget* PrimerCampo() override;
  void MostrarOtros() override;
  void ActualizarOtros() override;

 private:
  QLineEdit* Edit(const char* nombre, bool solo_lectura = true);

  QLineEdit *cod_barras_ = nullptr, *familia_ = nullptr, *fecha_ = nullptr, *cantidad_ = nullptr,
            *precio_ = nullptr, *importe_ = nullptr, *tipo_descuento_ = nullptr, *descuento_ = nullptr,
            *base_ = nullptr, *tipo_impuesto_ = nullptr, *impuestos_ = nullptr, *total_ = nullptr,
            *fecha_abono_ = nullptr;
  QButtonGroup* estado_ = nullptr;
  QLabel *lbl_existencias_ = nullptr, *existencias_ = nullptr;
};

// The editor for one use: the return recorded or deleted (the last after
// Continuar), 0 otherwise.
int MostrarEditorDevolucion(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, int entrada,
                            QWidget* owner = nullptr);

}  // namespace warehouse
