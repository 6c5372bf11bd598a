// TFormIntervalosMantto, "Intervalos de mantenimiento": the intervals page
// of the main window (page code 72) bound to its page controller, and
// TFormEdIntervalosMantto, "Editar Intervalos de Mantenimiento", the
// interval dialog bound to the interval controller.
#pragma once

#include <functional>
#include <memory>

#include "app/lists/estado_pagina.h"
#include "app/kit/forms/ventana_progreso.h"
#include "app/maintenance/intervalos_mantto.h"
#include "app/maintenance/pagina_intervalos.h"
#include "common/form_base.h"

// Forward declarations are enough here because the header only uses pointers to these widgets;
// code that calls into them needs the full Qt headers.
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace mantto {

class TFormEdIntervalosMantto : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdIntervalosMantto(const calc::CalcContext& ctx, int modo, int vehiculo, int fila = 0,
                          QWidget* owner = nullptr);

  // The reference points into this object, so a caller has to read results from the controller
  // before the dialog is destroyed.
  TIntervaloMantto& Dialogo() { return dialogo_; }
  QComboBox* CbTarea() const { return tarea_; }
  QLineEdit* EditKm() const { return km_; }
  QPushButton* BtnAceptar() const { return aceptar_; }

 protected:
  void FormShow() override;

 private:
  void Leer();
  void Pintar();

  // The context is copied, so the dialog does not depend on the caller's object staying alive,
  // though the copy still points at the same shared estado.
  calc::CalcContext ctx_;
  TIntervaloMantto dialogo_;
  kit::TVentanaProgreso progreso_;
  // The widget pointers start null and nothing declared here deletes them; their lifetime rests on
  // Qt's parent ownership.
  QComboBox* tarea_ = nullptr;
  QButtonGroup* alcance_ = nullptr;
  QLineEdit* km_ = nullptr;
  QLineEdit* meses_ = nullptr;
  QLineEdit* dias_ = nullptr;
  QLineEdit* horas_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  QPushButton* aceptar_ = nullptr;
  QPushButton* continuar_ = nullptr;
};

class TFormIntervalosMantto : public common::tFormBase {
  Q_OBJECT

 public:
  TFormIntervalosMantto(const calc::CalcContext& ctx, QString rutaIni, std::function<int()> vehiculo,
                        QWidget* owner = nullptr);

  TPaginaIntervalos& Pagina() { return pagina_; }
  QTableWidget* Grid() const { return grid_; }
  void Anadir();
  void Editar();
  void Eliminar();

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void AbrirDialogo(int modo);

  calc::CalcContext ctx_;
  // A callback rather than a number, so the vehicle can be asked for when it is needed instead of
  // being fixed at construction.
  std::function<int()> vehiculo_;
  // Members are built in declaration order and destroyed in reverse, so estado_ exists before
  // pagina_ and outlives it. Keep this order if pagina_ is to go on using it.
  app::lists::TPageState estado_{"FormIntervalosMantto"};
  TPaginaIntervalos pagina_;
  int vehiculo_actual_ = 0;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
  QLabel* info_ = nullptr;
};

}  // namespace mantto
