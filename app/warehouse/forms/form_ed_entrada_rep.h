// TFormEdEntradaRep: the parts entry editor's window over its controller
// (TEdicionEntrada). Controls write into the controller's values; the
// article comes from the picker (limited to the dialog's family), from its
// barcode (Enter in the barcode edit) or is cleared with the Delete key in
// the article edit. The window writes no table itself: Aceptar and
// Continuar are the controller's.
#pragma once

#include <memory>

#include "app/calc/calc_context.h"
#include "app/warehouse/edicion_entrada.h"
#include "app/warehouse/forms/controles_almacen.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace warehouse {

class TFormEdEntradaRep : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdEntradaRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0, QWidget* owner = nullptr);
  ~TFormEdEntradaRep() override;

  TEdicionEntrada& Editor() { return editor_; }
  // The entry saved or deleted last (0 before any).
  int Guardado() const { return guardado_; }

  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnCancelar() const { return cancelar_; }
  QPushButton* BtnContinuar() const { return continuar_; }
  QLabel* Existencias() const { return existencias_; }

  void Aceptar();
  void Continuar();
  void Cancelar();
  // The article picker (the family's articles when one is chosen).
  void ElegirArticulo();

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  QLineEdit* NuevoEdit(const char* nombre, QString TDatosEntrada::*campo, bool mayusculas);
  void Mostrar();
  // The lists from their catalogues (each keeping its choice); again, with
  // the values shown, after a catalogue button.
  void LlenarListas();
  void RellenarListas();
  void Actualizar();

  calc::CalcContext ctx_;
  TEdicionEntrada editor_;
  int guardado_ = 0;
  bool mostrando_ = false;

  QWidget* datos_ = nullptr;
  std::vector<std::pair<QLineEdit*, QString TDatosEntrada::*>> textos_;
  QLineEdit *cod_barras_ = nullptr, *fecha_ = nullptr, *repuesto_ = nullptr, *cantidad_ = nullptr,
            *precio_ = nullptr;
  TCifrasImportes cifras_;
  QComboBox *familia_ = nullptr, *proveedor_ = nullptr, *descuento_ = nullptr, *impuestos_ = nullptr;
  QToolButton* btn_repuesto_ = nullptr;
  QLabel *lbl_existencias_ = nullptr, *existencias_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr, *continuar_ = nullptr;
};

// The entry editor for one use (the entries screen): the entry's CODIGO
// when it was saved or deleted (the last one after Continuar), 0 otherwise.
int MostrarEditorEntrada(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner = nullptr);

}  // namespace warehouse
