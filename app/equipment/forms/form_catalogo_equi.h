// The equipment catalogue windows (equipos::TCatalogoEqui): the rows by
// name (double click edits), add, edit and delete through a one-field
// editor, each checked against the user's rights; the models window lists
// the models of the brand chosen above them (a new model takes that brand).
#pragma once

#include "app/equipment/catalogos_equipo.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace equipos {

class TFormCatalogoEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormCatalogoEqui(const calc::CalcContext& ctx, TCatalogoEqui catalogo, QWidget* owner = nullptr);

  void Anadir();
  void Editar();
  void Eliminar();
  void Cerrar() { accept(); }
  QTableWidget* Grid = nullptr;
  QComboBox* CbMarca = nullptr;  // models only

 protected:
  void FormShow() override { Pintar(); }

 private:
  void Pintar();
  int Actual() const;
  int Marca() const;
  bool Derecho(bool derecho) const;
  // The one-field editor; the name typed, or null when cancelled.
  bool PedirNombre(const QString& titulo, QString& nombre);

  const calc::CalcContext& ctx_;
  TCatalogoEqui catalogo_;
  std::vector<TFilaCatalogoEqui> filas_;
  QLabel* num_ = nullptr;
};

class TFormEdCatalogoEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdCatalogoEqui(const QString& titulo, const QString& etiqueta, const QString& nombre, int ancho,
                      QWidget* owner = nullptr);
  QLineEdit* EditNombre = nullptr;
  QPushButton* BtnAceptar = nullptr;
};

}  // namespace equipos
