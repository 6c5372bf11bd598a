// The material-line editors' window: one window for the six line tables,
// dressed by the member (its class name, captions and the names of its
// article controls) and bound to the line controller (TEdicionLineaMaterial).
//
// " Descontar de Almacén " chooses the layout (a new line starts on "NO",
// the radio enabled only with the warehouse in use): "SI" shows the warehouse
// article (picker, barcode, the family's articles, the quantity still
// available to this document), "NO" the typed name and reference. The
// window writes no table itself: Aceptar and Continuar are the
// controller's; Escape asks before closing.
#pragma once

#include <memory>

#include "app/purchasing/linea_material.h"
#include "app/purchasing/ventanas_compras.h"
#include "app/lists/forms/controles_edicion.h"
#include "common/form_base.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace purchasing {

// The window's class name of a member ("TFormEdMaterialMantto", ...).
QString ClaseVentanaMaterial(const TMiembroMaterial& miembro);

class TFormEdMaterialRep : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdMaterialRep(const calc::CalcContext& ctx, calc::TEdicionDocumento& documento, const TMiembroMaterial& miembro,
                     TModoEdicion modo, int linea, TDocumentoLinea padre, QWidget* owner = nullptr);
  ~TFormEdMaterialRep() override;

  TEdicionLineaMaterial& Editor() { return *editor_; }
  const TCambiosLinea& Cambios() const { return cambios_; }

  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnCancelar() const { return cancelar_; }
  QPushButton* BtnContinuar() const { return continuar_; }
  // The warehouse and the typed name controls (their names follow the member).
  QLineEdit* NombreAlmacen() const { return nombre_almacen_; }
  QLineEdit* NombreEscrito() const { return nombre_escrito_; }
  QLabel* LblCantidad() const { return lbl_cantidad_; }

  void Aceptar();
  void Continuar();
  void Cancelar();
  // The article picker (the family's articles when one is chosen).
  void ElegirArticulo();
  // " Descontar de Almacén ": true "SI".
  void DescontarAlmacen(bool si);
  // The tyre size chosen (0: none): its code and text go to the line.
  void ElegirMedidaNeu(int codigo);

 protected:
  void FormShow() override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void Disposicion();
  void Mostrar();
  void Actualizar();
  void ImpuestoPorDefecto();

  calc::CalcContext ctx_;
  calc::TEdicionDocumento& documento_;
  const TMiembroMaterial& miembro_;
  TModoEdicion modo_;
  TDocumentoLinea padre_;
  std::unique_ptr<TEdicionLineaMaterial> editor_;
  TCambiosLinea cambios_;
  bool mostrando_ = false;

  QWidget* datos_ = nullptr;
  QGroupBox* descontar_ = nullptr;
  QButtonGroup* descontar_grupo_ = nullptr;
  QLineEdit *cod_barras_ = nullptr, *fecha_ = nullptr, *nombre_almacen_ = nullptr, *nombre_escrito_ = nullptr,
            *referencia_ = nullptr, *tipo_ = nullptr, *medida_ = nullptr, *cantidad_ = nullptr, *precio_ = nullptr;
  app::lists::TCifrasImportes cifras_;
  QToolButton* btn_articulo_ = nullptr;
  QComboBox *familia_ = nullptr, *proveedor_ = nullptr, *descuento_ = nullptr, *impuestos_ = nullptr;
  QComboBox* medida_neu_ = nullptr;  // the tyre job's line only
  QGroupBox* info_ = nullptr;  // the stock box
  QLabel *lbl_cantidad_ = nullptr, *info_precio_ = nullptr, *info_stock_ = nullptr, *info_impuesto_ = nullptr,
         *info_descuento_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr, *continuar_ = nullptr;
};

// The editor for one use (the document's material list): what it did.
TCambiosLinea MostrarEditorMaterial(const calc::CalcContext& ctx, calc::TEdicionDocumento& documento,
                                    const TMiembroMaterial& miembro, TModoEdicion modo, int linea,
                                    TDocumentoLinea padre, QWidget* owner = nullptr);

}  // namespace purchasing
