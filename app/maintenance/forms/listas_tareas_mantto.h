// The task lists of a maintenance record editor's "Tareas" page, of vehicles
// and machines alike: "Tareas realizadas" (the owner's planned tasks offered
// in a list, the tasks done below) and "Otras tareas" (the other-task
// catalogue with its "..." button, the other tasks done below). Choosing a
// task adds it; activating a row deletes it after the editor's question.
// Also the header fields both windows show (TCamposCabeceraMantto).
#pragma once

#include <functional>

#include "app/maintenance/editor_registro_mantto.h"

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QListWidget;
class QToolButton;
class QWidget;

namespace mantto {

// The lists' names and hints (a hint may be empty).
struct TNombresListasTareas {
  const char* tareas;
  const char* ayuda_tareas;
  const char* otras;
  const char* ayuda_otras;
  const char* catalogo;
  const char* ayuda_catalogo;
};

struct TListasTareasMantto {
  QComboBox* CbTareas = nullptr;
  QListWidget* Tareas = nullptr;
  QComboBox* CbOtras = nullptr;
  QListWidget* Otras = nullptr;
  QToolButton* Catalogo = nullptr;  // the window connects what it opens

  // Builds the lists into `capa`, bound to `editor`; `pintar` runs after
  // each change.
  void Crear(QWidget* ventana, QBoxLayout* capa, TEditorRegistroMantto& editor, const TNombresListasTareas& nombres,
             std::function<void()> pintar);
  // The tasks offered (the window's show step).
  void LlenarOfrecidas() const;
  // The tasks done and other tasks as the editor has them.
  void Pintar() const;
  // The current row of a list deleted (a pop-up's or an activation).
  void EliminarActual(QListWidget* lista) const;
  // An other task chosen from the catalogue (0: none): the catalogue's
  // list read again, the task added.
  void ElegidaDelCatalogo(int tarea) const;

 private:
  TEditorRegistroMantto* editor_ = nullptr;
  std::function<void()> pintar_;
};

// The header's edits of a record editor's window: shown from and read into
// the editor's working values (hours with `decimales`, the invoice cut to
// `largo_factura`).
struct TCamposCabeceraMantto {
  QLineEdit* NumPedido;
  QLineEdit* Fecha;
  QLineEdit* Horas;
  QComboBox* Taller;
  QLineEdit* Factura;
  QLineEdit* Anverso;
  int decimales;
  int largo_factura;

  void Pintar(const TCabeceraMantto& d) const;
  void Leer(TCabeceraMantto& d) const;
};

}  // namespace mantto
