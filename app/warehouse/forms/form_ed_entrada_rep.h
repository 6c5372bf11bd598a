// TFormEdEntradaRep: the parts entry editor's window over its controller
// (TEdicionEntrada). Controls write into the controller's values; the
// article comes from the picker (limited to the dialog's family), from its
// barcode (Enter in the barcode edit) or is cleared with the Delete key in
// the article edit. The window writes no table itself: Aceptar and
// Continuar are the controller's (kit::TVentanaFicha).
#pragma once

#include <memory>

#include "app/calc/calc_context.h"
#include "app/kit/forms/ventana_ficha.h"
#include "app/warehouse/edicion_entrada.h"
#include "app/warehouse/forms/controles_almacen.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace warehouse {

class TFormEdEntradaRep : public kit::TVentanaFichaDe<TEdicionEntrada> {
  Q_OBJECT

 public:
  TFormEdEntradaRep(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0, QWidget* owner = nullptr);
  ~TFormEdEntradaRep() override;

  QLabel* Existencias() const { return existencias_; }

  // The article picker (the family's articles when one is chosen).
  void ElegirArticulo();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  // The lists from their catalogues (each keeping its choice); again, with
  // the values shown, after a catalogue button.
  void LlenarListas() override;
  void PrepararModo() override;
  QWidget* PrimerCampo() override { return cod_barras_; }
  void MostrarOtros() override;
  void ActualizarOtros() override;

 private:
  QLineEdit* NuevoEdit(const char* nombre, QString TDatosEntrada::*campo, bool mayusculas);
  void RellenarListas();

  QLineEdit *cod_barras_ = nullptr, *fecha_ = nullptr, *repuesto_ = nullptr, *cantidad_ = nullptr,
            *precio_ = nullptr;
  TCifrasImportes cifras_;
  QComboBox *familia_ = nullptr, *proveedor_ = nullptr, *descuento_ = nullptr, *impuestos_ = nullptr;
  QToolButton* btn_repuesto_ = nullptr;
  QLabel *lbl_existencias_ = nullptr, *existencias_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
};

// The entry editor for one use (the entries screen): the entry's CODIGO
// when it was saved or deleted (the last one after Continuar), 0 otherwise.
int MostrarEditorEntrada(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner = nullptr);

}  // namespace warehouse
