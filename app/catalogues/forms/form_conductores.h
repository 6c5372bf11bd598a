// TFormConductores, "Personal": the personnel list window over the
// personnel list controller: the grid (a double click edits, a title click
// sorts; its column layout is saved as "GridPersonal"), the record counter
// and the actions "Añadir", "Editar", "Eliminar", "Eliminar Filtro",
// "Imprimir" and "Cerrar". Each action opens the person editor window
// (TFormEdConductores) on the editor the list made.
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

  void Anadir();
  void Editar();
  void Eliminar();
  // The personnel reports' dialog.
  void Imprimir();

 protected:
  void FormShow() override;

 private:
  void Refrescar();
  void MostrarEditor(TEditorPersonal& editor);

  TListaPersonal& lista_;
  engine::TDataSource fuente_;
  platform::grid::TDBGrid* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QPushButton* editar_ = nullptr;
  QPushButton* eliminar_ = nullptr;
  QPushButton* eliminar_filtro_ = nullptr;
  QPushButton* imprimir_ = nullptr;
  QPushButton* ocultar_ = nullptr;
  std::unique_ptr<TDisposicionColumnas> columnas_;
};

}  // namespace catalogos::forms
