// TFormConductores, "Personal": the personnel list window over the
// personnel list controller: the grid (a double click or Enter edits, a
// typed character goes to the first name that begins with it, a title
// click sorts; its column layout is saved as "GridPersonal"; its hint
// tells the filter applied), the record counter, the current person's
// documents and notes below it, and the actions "Añadir", "Editar",
// "Eliminar", "Filtro", "Eliminar Filtro", "Imprimir", "Buscar", "Buscar
// siguiente" and "Cerrar". Each action opens the person editor window
// (TFormEdConductores) on the editor the list made; "Filtro" opens the
// filter dialog (TFormFiltroConductores). The window keeps its size.
#pragma once

#include <memory>

#include "app/catalogues/forms/disposicion_columnas.h"
#include "app/catalogues/lista_personal.h"
#include "common/form_base.h"
#include "engine/sql/datasets/data_source.h"

class QLabel;
class QPushButton;

namespace platform::grid {
class TDBGrid;
}


namespace catalogos::forms {

class TFormConductores : public common::tFormBase {
  Q_OBJECT

 public:
  explicit TFormConductores(TListaPersonal& lista, QWidget* owner = nullptr);
  ~TFormConductores() override;

  platform::grid::TDBGrid* Grid() const { return grid_; }
  QLabel* PnlNumReg() const { return num_reg_; }
  QPushButton* BtnEliminarFiltro() const { return eliminar_filtro_; }
  QPushButton* BtnEditar() const { return editar_; }
  QPushButton* BtnImprimir() const { return imprimir_; }
  QPushButton* BtnOcultarColumnas() const { return ocultar_; }
  QPushButton* BtnActivarFiltro() const { return filtro_; }
  QPushButton* BtnBuscaSiguiente() const { return buscar_siguiente_; }
  QWidget* PnlNotas() const { return notas_; }

  void Anadir();
  void Editar();
  void Eliminar();
  void Filtro();
  // The text search: a new one, or the same text again.
  void Buscar(int modo);
  // The personnel reports' dialog.
  void Imprimir();

 protected:
  void FormShow() override;
  void resizeEvent(QResizeEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void Refrescar();
  void MostrarEditor(TEditorPersonal& editor);
  void CrearDatosConductor();

  TListaPersonal& lista_;
  engine::TDataSource fuente_;
  platform::grid::TDBGrid* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QPushButton* editar_ = nullptr;
  QPushButton* eliminar_ = nullptr;
  QPushButton* eliminar_filtro_ = nullptr;
  QPushButton* imprimir_ = nullptr;
  QPushButton* ocultar_ = nullptr;
  QPushButton* filtro_ = nullptr;
  QPushButton* buscar_siguiente_ = nullptr;
  QWidget* notas_ = nullptr;
  bool mostrado_ = false;
  std::unique_ptr<TDisposicionColumnas> columnas_;
};

}  // namespace catalogos::forms
