// TFormCatalogo: the list window of a catalogue: the record counter, the
// grid over the catalogue's table (a double click or Enter edits) and the
// actions "Añadir", "Editar", "Eliminar", "Imprimir" and "Cerrar", enabled
// as the list controller says. Each action opens the editor window bound
// to the editor the controller made. The companies keep their grid's
// column layout ("GridEmpresas") and show the current company's logo; the
// suppliers show the current supplier's details below the grid; suppliers,
// route clients and itineraries can be searched by text. The route clients
// show their ten columns and the current client's notes below.
#pragma once

#include <QString>
#include <memory>

#include "app/catalogues/forms/disposicion_columnas.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/catalogues/orden_lista.h"
#include "common/form_base.h"
#include "engine/sql/datasets/data_source.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::grid {
class TDBGrid;
}


namespace catalogos::forms {

class TFormCatalogo : public common::tFormBase {
  Q_OBJECT

 public:
  // `ini`: the workstation's settings file; the companies keep their size
  // and order there, the items their order.
  TFormCatalogo(TListaCatalogo& lista, QString ini = {}, QWidget* owner = nullptr);
  ~TFormCatalogo() override;

  platform::grid::TDBGrid* Grid() const { return grid_; }
  QPushButton* BtnAnadir() const { return anadir_; }
  QPushButton* BtnEditar() const { return editar_; }
  QPushButton* BtnEliminar() const { return eliminar_; }
  QPushButton* BtnImprimir() const { return imprimir_; }
  QLabel* PnlNumReg() const { return num_reg_; }
  // The companies' logo below the grid (null for the other catalogues);
  // a double click picks a picture for the current company.
  QLabel* Logotipo() const { return logotipo_; }
  void CapturarLogotipo(const QString& fichero);

  void Anadir();
  void Editar();
  void Eliminar();
  // Companies and suppliers print their list; the others nothing.
  void Imprimir();
  // The suppliers' text search: a new one, or the same text again.
  void Buscar(int modo);
  QPushButton* BtnBuscaSiguiente() const { return buscar_siguiente_; }
  // A read-only edit of the suppliers' detail panel ("EditNif" ...).
  QLineEdit* Detalle(const QString& nombre) const;

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  const TOrdenTitulos* Orden() const;

  void MostrarEditor(TEditorCatalogo& editor);
  void CrearDetalleProveedor();

  TListaCatalogo& lista_;
  QString ini_;
  bool mostrado_ = false;
  engine::TDataSource fuente_;
  platform::grid::TDBGrid* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QPushButton* anadir_ = nullptr;
  QPushButton* editar_ = nullptr;
  QPushButton* eliminar_ = nullptr;
  QPushButton* imprimir_ = nullptr;
  QLabel* logotipo_ = nullptr;
  QPushButton* buscar_ = nullptr;
  QPushButton* buscar_siguiente_ = nullptr;
  std::unique_ptr<TDisposicionColumnas> columnas_;  // companies only
};

}  // namespace catalogos::forms
