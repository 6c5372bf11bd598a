// The task catalogues the record editor's task lines come from:
// TFormTareasMantto ("Tareas de mantenimiento") and TFormOtrasTareasMantto
// ("Otras Tareas de Mantenimiento"), one list window over the catalogue
// controller, with the name dialog TFormEdTareasMantto that adds and
// renames a task. Deleting goes through the controller (a task and what
// refers to it). Opened as a picker, only adding is offered.
#pragma once

#include "app/kit/forms/ventana_progreso.h"
#include "app/maintenance/tareas_mantto.h"
#include "common/form_base.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace mantto {

class TFormEdTareasMantto : public common::tFormBase {
  Q_OBJECT

 public:
  // modo 1 add, 2 rename (nombre: the current name).
  TFormEdTareasMantto(int modo, const QString& nombre, QWidget* owner = nullptr);
  QLineEdit* EditTarea() const { return tarea_; }
  QPushButton* BtnAceptar() const { return aceptar_; }
  // The name as the catalogue keeps it.
  QString Nombre() const;

 protected:
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  int modo_;
  QString anterior_;
  QLineEdit* tarea_ = nullptr;
  QPushButton* aceptar_ = nullptr;
};

class TFormTareasMantto : public common::tFormBase {
  Q_OBJECT

 public:
  TFormTareasMantto(const calc::CalcContext& ctx, const TCatalogoTareas& catalogo, bool soloAnadir = false,
                    QWidget* owner = nullptr);

  TListaTareasMantto& Lista() { return lista_; }
  QTableWidget* Grid() const { return grid_; }
  // The task chosen when the window closed (0: none).
  int Elegida() const { return elegida_; }

  void Anadir();
  void Editar();
  void EliminarSeleccionada();
  void EliminarMarcadas();
  void EliminarTodas();

 protected:
  void FormShow() override;

 private:
  void Pintar(int actual = 0);
  int Actual() const;

  calc::CalcContext ctx_;
  const TCatalogoTareas& catalogo_;
  bool solo_anadir_;
  TListaTareasMantto lista_;
  kit::TVentanaProgreso progreso_;
  std::vector<std::pair<int, QString>> filas_;
  int elegida_ = 0;
  QTableWidget* grid_ = nullptr;
  QLabel* num_reg_ = nullptr;
};

}  // namespace mantto
