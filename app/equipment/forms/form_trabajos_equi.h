// TFormTrabajosEqui, "Trabajos de Equipos" (tab "TsEqui63"): the machines
// on the left, the current machine's works on the right with their work
// text and notes below, over equipos::TPaginaTrabajosEqui; the work editor
// (TFormEdTrabajosEqui), the date filter (TFormFiltroTrabajosEqui) and the
// move to the history.
#pragma once

#include <QDate>
#include <functional>

#include "app/equipment/pagina_trabajos_equipo.h"
#include "app/equipment/trabajos_equipo.h"
#include "common/form_base.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace kit {
class TColumnasAlmacen;
}

namespace equipos {

class TMenuEquiposRejilla;

class TFormTrabajosEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormTrabajosEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);

  TPaginaTrabajosEqui& Pagina() { return pagina_; }
  QTableWidget* GridEqui = nullptr;
  QTableWidget* GridTrabajosEqui = nullptr;

  void Anadir();
  void Editar();
  void Eliminar();
  void Filtro();
  void EliminarFiltro();
  void Historico();
  void Imprimir();
  void PasarHistoUno();
  void PasarHistoTodos();

  // The machine editor of the register page (double click on a machine;
  // null: the machines' pop-up's editor).
  std::function<void()> EditarEquipo;
  // The main window's equipment notices, after a machine changed.
  std::function<void()> RefrescarAvisos;
  // The works history window (null: "Ver Histórico" is left out).
  std::function<void()> VerHistorico;

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void PintarTrabajos();
  void PintarTrabajo();

  calc::CalcContext ctx_;
  TPaginaTrabajosEqui pagina_;
  TMenuEquiposRejilla* menu_equipos_ = nullptr;
  kit::TColumnasAlmacen* columnas_equipos_ = nullptr;
  QLabel *num_equipos_ = nullptr, *num_trabajos_ = nullptr, *info_ = nullptr;
  QPlainTextEdit *notas_ = nullptr, *trabajo_ = nullptr;
  bool pintando_ = false;
};

// The work editor: add (trabajo 0), edit, delete (eliminar: the work shown
// read-only, Accept asks and deletes); adding, the reading before is
// proposed for the date; the hours worked shown as typed.
class TFormEdTrabajosEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEdTrabajosEqui(const calc::CalcContext& ctx, int equipo, int trabajo, QWidget* owner = nullptr,
                      bool eliminar = false);

  TEditorTrabajo& Editor() { return editor_; }
  bool Guardado() const { return guardado_; }
  void Aceptar();

  QLineEdit* MeFecha = nullptr;
  QLineEdit* EditHorasActual = nullptr;
  QPushButton* BtnAceptar = nullptr;

 private:
  void Pintar();
  TEditorTrabajo editor_;
  bool eliminar_ = false;
  bool guardado_ = false;
  bool pintando_ = false;
  QLineEdit *anterior_ = nullptr, *trabajadas_ = nullptr;
  QPlainTextEdit *trabajo_ = nullptr, *notas_ = nullptr;
};

// The date filter ("Criterios de filtrado"): Desde and Hasta with their
// remove buttons; Accept hands the dates on, Cancel changes nothing.
class TFormFiltroTrabajosEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormFiltroTrabajosEqui(const QDate& desde, const QDate& hasta, QWidget* owner = nullptr);
  QDate Desde() const;
  QDate Hasta() const;

  QLineEdit* MeDel = nullptr;
  QLineEdit* MeAl = nullptr;
};

// The hours report's dialog ("Criterios de filtrado"): Desde, Hasta and
// the machines (" Equipos ": "Selccionado", "Todos "); "&Aceptar", enabled
// once they are chosen, previews the report and leaves the dialog open.
// `historico`: the works history's print (TFormListaHistoHorasEqui), over
// the archived works, `equipo` the archived machine's number; its dates
// are kept for the run and shown again.
class TFormListaHorasEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormListaHorasEqui(const calc::CalcContext& ctx, int equipo, QWidget* owner = nullptr, bool historico = false);
  void Aceptar();

  QLineEdit* MeDel = nullptr;
  QLineEdit* MeAl = nullptr;
  QComboBox* RgEquiSele = nullptr;
  QPushButton* BtnAceptar = nullptr;

 private:
  const calc::CalcContext& ctx_;
  int equipo_;
  bool historico_;
};

}  // namespace equipos
