// TFormIntervalosEqui, " Intervalos de Mantenimiento de Equipos": the
// intervals of one machine, added, edited and deleted through
// TFormEdIntervalosEqui ("Intervalos de Mantenimiento de Equipos": task,
// every months / days / hours, notes and the scope the change reaches).
// Each Accept is one pass of intervalos_equipo.h (its own transaction,
// the pending rows rebuilt). "Tareas" opens the task catalogue in full;
// after it Editar needs a brand, a model and a task in the catalogues.
// A title click sorts (the order kept in Config.ini [IntervalosEqui]
// OrdenIndice, the notes panel's height under PnlNotas); the grid's
// column layout is kept (ConfigGrid) as the other lists keep theirs.
// Inside the machine editor's "Intervalos" tab (EditarEn) the list has no
// "Cerrar" and its passes are staged in the editor's session: the
// editor's Accept keeps them, its Cancel puts them back.
#pragma once

#include "app/calc/calc_context.h"
#include "app/equipment/intervalos_equipo.h"
#include "app/equipment/pagina_equipos.h"
#include "app/kit/orden_columnas.h"
#include "common/form_base.h"

#include <functional>
#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;

namespace kit {
class TColumnasAlmacen;
}

namespace equipos {

class TFormIntervalosEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormIntervalosEqui(const calc::CalcContext& ctx, int equipo, QWidget* owner = nullptr);
  // Inside the machine editor: the passes go through its session (none: a
  // machine being added, nothing can be added yet); `cambio` runs after
  // each pass saved.
  void EditarEn(TIntervalosEnEdicion* edicion, std::function<void()> cambio);

  void Anadir();
  void Editar();
  void Eliminar();
  void Tareas();
  void Cerrar() { accept(); }
  // Some pass was saved.
  bool Cambiado() const { return cambiado_; }
  void OrdenarPorColumna(int columna);
  QTableWidget* GridIntervalosEqui = nullptr;
  QPlainTextEdit* DbmNotas = nullptr;

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void PintarNotas();
  const TIntervaloFila* Actual() const;
  bool Derecho(bool derecho) const;
  // The interval editor in `modo` (1 add, 2 edit, 3 delete); the list
  // painted again after it.
  void AbrirEditor(int modo, const TIntervaloEqui& intervalo);
  // Edit or delete the current interval, with the right `derecho`.
  void AbrirActual(int modo, bool derecho);

  const calc::CalcContext& ctx_;
  int equipo_;
  std::vector<TIntervaloFila> filas_;
  QLabel* num_ = nullptr;
  bool cambiado_ = false;
  TIntervalosEnEdicion* edicion_ = nullptr;
  bool incrustada_ = false;
  std::function<void()> cambio_;
  // Editar also needs the catalogues filled (set once "Tareas" ran).
  bool con_catalogos_ = false;
  std::unique_ptr<kit::TOrdenColumnas> orden_;
  kit::TColumnasAlmacen* columnas_ = nullptr;
  QSplitter* division_ = nullptr;
};

class TFormEdIntervalosEqui : public common::tFormBase {
  Q_OBJECT

 public:
  // modo 1 add, 2 edit, 3 delete (`actual` the interval shown).
  // `edicion`: the machine editor's session the passes are staged in.
  TFormEdIntervalosEqui(const calc::CalcContext& ctx, int equipo, int modo, const TIntervaloEqui& actual,
                        QWidget* owner = nullptr, TIntervalosEnEdicion* edicion = nullptr);
  void Aceptar();
  // Accepts the add and stays open for the next one (same scope).
  void Continuar();
  bool Guardado() const { return guardado_; }

  QComboBox* CbTarea = nullptr;
  QLineEdit *EditMeses = nullptr, *EditDias = nullptr, *EditHoras = nullptr;
  QComboBox* RgAplicar = nullptr;
  QPushButton *BtnAceptar = nullptr, *BtnContinuar = nullptr;

 protected:
  // Escape asks before closing without saving.
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void Leer();
  bool Grabar();
  void Limpiar();
  const calc::CalcContext& ctx_;
  int equipo_, modo_;
  TIntervaloEqui i_, original_;
  TIntervalosEnEdicion* edicion_ = nullptr;
  QPlainTextEdit* notas_ = nullptr;
  bool guardado_ = false;
};

}  // namespace equipos
