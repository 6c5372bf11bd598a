// TFormEdStockRepu, "Editar Stock de Repuestos": the article editor's
// window over its controller (TEdicionArticulo). Every control writes into
// the controller's values at once and the window re-reads the amounts and
// the Aceptar rule from it; the window writes no table itself.
//
// Add: "Añadir Artículo", Aceptar and Continuar enabled by the rule;
// Continuar saves and starts a new article. Edit: "Editar Artículo", the
// row locked by the controller from the opening. Delete: "Eliminar
// Artículo", nothing can be changed, Aceptar asks first.
#pragma once

#include <QString>
#include <memory>

#include "app/calc/calc_context.h"
#include "app/warehouse/edicion_articulo.h"
#include "app/warehouse/forms/controles_almacen.h"
#include "common/form_base.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace warehouse {

class TFormEdStockRepu : public common::tFormBase {
  Q_OBJECT

 public:
  // Edit locks the article now: a held row raises the engine's lock error.
  TFormEdStockRepu(const calc::CalcContext& ctx, TModoEdicion modo, int codigo = 0, QWidget* owner = nullptr);
  ~TFormEdStockRepu() override;

  TEdicionArticulo& Editor() { return *editor_; }
  // The article saved last (0 before any).
  int Guardado() const { return guardado_; }

  QPushButton* BtnAceptar() const { return aceptar_; }
  QPushButton* BtnCancelar() const { return cancelar_; }
  QPushButton* BtnContinuar() const { return continuar_; }

  void Aceptar();
  void Continuar();
  void Cancelar();

  // A picture (slot 0 or 1) chosen as this file: the picture shows it when
  // it exists, else the default picture, else nothing; the path saved is
  // the one shown. An empty file (chooser cancelled) changes nothing.
  void ElegirImagen(int slot, const QString& fichero);
  // The scanned document chosen as this file (empty: cancelled).
  void ElegirDocumento(const QString& fichero);
  QLabel* Imagen(int slot) const { return imagenes_[slot]; }

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  QLineEdit* NuevoEdit(const char* nombre, QString TDatosArticulo::*campo, bool mayusculas);
  QComboBox* NuevoCombo(const char* nombre);
  void Mostrar();
  void Actualizar();
  void CambiarUso(int uso);
  void LlenarModelos();
  // The lists from their catalogues, each keeping its choice.
  void LlenarListas();
  // After a catalogue closed: the lists again and the values shown.
  void RellenarListas();
  void MostrarImagenes();

  calc::CalcContext ctx_;
  TModoEdicion modo_;
  std::unique_ptr<TEdicionArticulo> editor_;
  TDatosArticulo apertura_;
  int guardado_ = 0;
  bool mostrando_ = false;

  QWidget* datos_ = nullptr;
  std::vector<std::pair<QLineEdit*, QString TDatosArticulo::*>> textos_;
  QComboBox *familia_ = nullptr, *medida_neu_ = nullptr, *proveedor_ = nullptr, *descuento_ = nullptr,
            *impuestos_ = nullptr, *matricula_ = nullptr, *marca_ = nullptr, *modelo_ = nullptr, *tipo_vehi_ = nullptr;
  QLineEdit *cod_barras_ = nullptr, *cantidad_ = nullptr, *precio_ = nullptr, *stock_minimo_ = nullptr,
            *fecha_rev_ = nullptr;
  TCifrasImportes cifras_;
  QButtonGroup *revisado_ = nullptr, *uso_ = nullptr;
  QPlainTextEdit* observaciones_ = nullptr;
  QPushButton *aceptar_ = nullptr, *cancelar_ = nullptr, *continuar_ = nullptr;
  QLabel* imagenes_[2] = {nullptr, nullptr};
};

// The article editor for one use (the stock screen and the picker): the
// article's CODIGO when it was saved or deleted, 0 otherwise. A row
// another workstation holds gives the lock message and 0.
int MostrarEditorArticulo(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner = nullptr);
// Edit or delete of the current article from a list: with no article (an
// empty list) "Error al editar Stock de Repuestos." (eliminar) and "La base
// de datos de Stock de Repuestos está vacía." instead; otherwise the editor.
int EditarArticuloActual(const calc::CalcContext& ctx, TModoEdicion modo, int codigo, QWidget* owner = nullptr);

}  // namespace warehouse
