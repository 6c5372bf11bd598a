// "Localización de Neumáticos": the wheel positions list (TFormLocaNeu,
// "Número" and "Localización" in order) with add, edit, delete and close,
// and its editor (TFormEdLocaNeu): the name in upper case, the order number
// shown read-only. A new position must fit the wheels of the vehicle
// current in the main window (`vehiculo`).
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/lists/estado_pagina.h"
#include "app/tyres/posiciones_catalogo.h"
#include "common/form_base.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ruedas {

class TFormEdLocaNeu : public common::tFormBase {
  Q_OBJECT
 public:
  // modo: 1 add, 2 edit, 3 delete; `posicion` the row edited or deleted.
  TFormEdLocaNeu(const calc::CalcContext& ctx, int modo, int vehiculo, const TPosicionNeu& posicion,
                 QWidget* owner = nullptr);
  QLineEdit* Nombre() const { return nombre_; }
  QLineEdit* Numero() const { return numero_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  bool Hecho() const { return hecho_; }
  void Aceptar();
  void Cancelar();

 protected:
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void ActualizarAceptar();

  calc::CalcContext ctx_;
  int modo_, vehiculo_;
  TPosicionNeu posicion_;
  QLineEdit* nombre_ = nullptr;
  QLineEdit* numero_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  bool hecho_ = false;
};

class TFormLocaNeu : public common::tFormBase {
  Q_OBJECT
 public:
  TFormLocaNeu(const calc::CalcContext& ctx, int vehiculo, QWidget* owner = nullptr);
  ~TFormLocaNeu() override;
  QTableWidget* Grid() const { return grid_; }
  app::lists::TPageState& Estado() { return estado_; }

  void Anadir();
  void Editar();
  void Eliminar();
  void Cerrar();

 protected:
  void FormShow() override;

 private:
  void Pintar();
  // The row under the cursor; false (with the empty-table message of
  // `error`) when the list is empty.
  bool Actual(const char* error, TPosicionNeu& posicion) const;
  void AbrirEditor(int modo, const TPosicionNeu& posicion);

  calc::CalcContext ctx_;
  int vehiculo_;
  app::lists::TPageState estado_{"FormLocaNeu"};
  QTableWidget* grid_ = nullptr;
  std::vector<TPosicionNeu> filas_;
};

}  // namespace ruedas
