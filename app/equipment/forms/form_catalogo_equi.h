// The equipment catalogue windows (equipos::TCatalogoEqui): the rows by
// name (double click edits), add, edit and delete through a one-field
// editor, each checked against the user's rights; the models window lists
// the models of the brand chosen above them (a new model takes that brand).
// Opened as another editor's picker (ModoTablaAuxiliar set) only Añadir
// is offered; a row added becomes the current one.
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
  // Stands on the row `codigo` (a model: its brand chosen first, or
  // `marca` when it has none).
  void Situar(int codigo, int marca = 0);
  // The current row's CODIGO, 0 when the list is empty.
  int Actual() const;
  QTableWidget* Grid = nullptr;
  QComboBox* CbMarca = nullptr;  // models only

 protected:
  void FormShow() override { Pintar(); }

 private:
  void Pintar();
  int Marca() const;
  bool Auxiliar() const;
  bool Derecho(bool derecho) const;
  // The one-field editor; the name typed, or null when cancelled.
  bool PedirNombre(const QString& titulo, QString& nombre);

  const calc::CalcContext& ctx_;
  TCatalogoEqui catalogo_;
  std::vector<TFilaCatalogoEqui> filas_;
  QLabel* num_ = nullptr;
  int situar_ = 0;
};

// The machine editor's "..." buttons: the catalogue as a picker (only
// Añadir offered) standing on `actual`; the row it closed on, 0 when that
// is the row it opened on or the list is empty: nothing was chosen. The
// models list shows the models of `marca` when `actual` gives no brand.
int ElegirCatalogoEqui(const calc::CalcContext& ctx, TCatalogoEqui catalogo, int actual, QWidget* owner,
                       int marca = 0);

class TFormEdCatalogoEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdCatalogoEqui(const QString& titulo, const QString& etiqueta, const QString& nombre, int ancho,
                      QWidget* owner = nullptr);
  QLineEdit* EditNombre = nullptr;
  QPushButton* BtnAceptar = nullptr;
};

}  // namespace equipos
