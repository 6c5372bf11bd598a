// The notice windows of a driver document: the list TFormCaducaAvisos
// (grid over the notice table, "Renovar", "Imprimir", "Eliminar", "Salir";
// a title click sorts) and the renewal editor TFormEdCaducaAviso (the
// renewal date, the validity and the person's data).
#pragma once

#include "app/catalogues/avisos_personal.h"
#include "common/form_base.h"
#include "engine/sql/datasets/data_source.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::grid {
class TDBGrid;
}

namespace catalogos::forms {

class TFormEdCaducaAviso : public common::tFormBase {
  Q_OBJECT

 public:
  explicit TFormEdCaducaAviso(TRenovacionAviso& editor, QWidget* owner = nullptr);
  QLineEdit* EditFecha() const { return fecha_; }
  QLineEdit* EditValidez() const { return validez_; }
  QPushButton* BtnAceptar() const { return aceptar_; }

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  TRenovacionAviso& editor_;
  QLineEdit* fecha_ = nullptr;
  QLineEdit* validez_ = nullptr;
  QLabel* info_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

class TFormCaducaAvisos : public common::tFormBase {
  Q_OBJECT

 public:
  explicit TFormCaducaAvisos(TListaAvisos& lista, QWidget* owner = nullptr);
  ~TFormCaducaAvisos() override;
  platform::grid::TDBGrid* Grid() const { return grid_; }
  QPushButton* BtnRenovar() const { return renovar_; }
  void Renovar();
  // The printed list, in company order.
  void Imprimir();

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void Contar();

  TListaAvisos& lista_;
  engine::TDataSource fuente_;
  platform::grid::TDBGrid* grid_ = nullptr;
  QLabel* registros_ = nullptr;
  QPushButton* renovar_ = nullptr;
};

}  // namespace catalogos::forms
