/*
 * Puts the machine actions on a grid's context menu and runs them through menu_, which decides
 * what each one does, while this class supplies the dialogs as callbacks. Every handler ends in
 * Hecho, which repaints the page, updates which entries are enabled and, after a saved or deleted
 * machine, refreshes the notices.
 */
#include "app/equipment/forms/menu_equipos_rejilla.h"

#include <QAction>
#include <QTableWidget>

#include "app/equipment/forms/form_ed_equipos.h"
#include "app/equipment/forms/form_filtro_equipos.h"
#include "app/kit/forms/buscar_rejilla.h"
#include "common/buscar_texto.h"
#include "common/excepciones.h"

namespace equipos {

// The grid is the QObject parent and destroys this object with itself. The context, the window and
// the menu are held by reference, so they must outlive it.
TMenuEquiposRejilla::TMenuEquiposRejilla(const calc::CalcContext& ctx, QTableWidget& grid, QWidget& ventana,
                                         TMenuEquipos& menu, std::function<void()> pintar)
    : QObject(&grid), ctx_(ctx), grid_(grid), ventana_(ventana), menu_(menu), pintar_(std::move(pintar)) {
  grid_.setContextMenuPolicy(Qt::ActionsContextMenu);
  Entrada("AccionAnadeEquipo", "Añadir", &TMenuEquiposRejilla::Anadir)->setShortcut(QKeySequence(Qt::Key_Insert));
  Entrada("AccionEditaEquipo", "Editar", &TMenuEquiposRejilla::Editar);
  Entrada("AccionEliminaEquipo", "Eliminar", &TMenuEquiposRejilla::Eliminar)
      ->setShortcut(QKeySequence(Qt::Key_Delete));
  // A null name makes a separator; the last one divides these entries from those the page appends.
  Entrada(nullptr, nullptr, nullptr);
  Entrada("AccionBuscarEquipo", "Buscar", &TMenuEquiposRejilla::Buscar);
  Entrada("AccionBuscarSiguienteEqui", "Buscar Siguiente", &TMenuEquiposRejilla::BuscarSiguiente);
  Entrada(nullptr, nullptr, nullptr);
  Entrada("AccionFiltroEqui", "Filtro", &TMenuEquiposRejilla::Filtro);
  Entrada("AccionEliminarFiltroEqui", "Eliminar Filtro", &TMenuEquiposRejilla::EliminarFiltro);
  Entrada(nullptr, nullptr, nullptr);
}

TMenuEquiposRejilla::~TMenuEquiposRejilla() = default;

QAction* TMenuEquiposRejilla::Entrada(const char* nombre, const char* texto, void (TMenuEquiposRejilla::*accion)()) {
  // The action is a child of the grid, not of this object, because Actualizar looks it up there by
  // name.
  auto* a = new QAction(&grid_);
  if (nombre == nullptr) {
    a->setSeparator(true);
  } else {
    a->setObjectName(QLatin1String(nombre));
    a->setText(QString::fromUtf8(texto));
    // The keys act on the machines only while their grid has the focus.
    a->setShortcutContext(Qt::WidgetShortcut);
    connect(a, &QAction::triggered, this, accion);
  }
  grid_.addAction(a);
  return a;
}

void TMenuEquiposRejilla::Actualizar() {
  const TEstadoMenuEquipos e = menu_.Estado();
  // "Añadir" and "Filtro" are not in this table, so they stay enabled whatever the state of the
  // list.
  const std::pair<const char*, bool> estados[] = {{"AccionEditaEquipo", e.Editar},
                                                  {"AccionEliminaEquipo", e.Eliminar},
                                                  {"AccionBuscarEquipo", e.Buscar},
                                                  {"AccionBuscarSiguienteEqui", e.BuscarSiguiente},
                                                  {"AccionEliminarFiltroEqui", e.EliminarFiltro}};
  for (const auto& [nombre, activa] : estados)
    if (auto* a = grid_.findChild<QAction*>(QLatin1String(nombre))) a->setEnabled(activa);
}

// The repaint comes first, so that the entries are enabled from the state it leaves.
// RefrescarAvisos may be unset.
void TMenuEquiposRejilla::Hecho(bool cambiado) {
  if (pintar_) pintar_();
  Actualizar();
  if (cambiado && RefrescarAvisos) RefrescarAvisos();
}

void TMenuEquiposRejilla::Anadir() {
  bool guardado = false;
  common::EjecutarProtegido([&] {
    // The callback returns the new machine's code, or 0 when the editor closes without saving.
    // guardado is assigned only once menu_.Anadir has returned, so a call cut short by an
    // exception leaves it false.
    guardado = menu_.Anadir([this](int) {
      TFormEdEquipos editor(ctx_, 0, &ventana_);
      editor.ShowModal();
      return editor.Guardado() ? editor.Ficha().Editor().Equipo() : 0;
    });
    return true;
  });
  Hecho(guardado);
}

void TMenuEquiposRejilla::Editar() {
  bool guardado = false;
  common::EjecutarProtegido([&] {
    guardado = menu_.Editar([this](int equipo) {
      TFormEdEquipos editor(ctx_, equipo, &ventana_);
      editor.ShowModal();
      return editor.Guardado() ? equipo : 0;
    });
    return true;
  });
  Hecho(guardado);
}

void TMenuEquiposRejilla::Eliminar() {
  bool borrado = false;
  common::EjecutarProtegido([&] {
    borrado = menu_.Eliminar();
    return true;
  });
  Hecho(borrado);
}

void TMenuEquiposRejilla::Buscar() { BuscarEquipo(false); }

void TMenuEquiposRejilla::BuscarSiguiente() { BuscarEquipo(true); }

void TMenuEquiposRejilla::BuscarEquipo(bool repetir) {
  common::EjecutarProtegido([&] {
    menu_.Buscar(repetir, [this](engine::TDataSet& filas, bool siguiente, const QString& titulo) {
      // buscar_ is a member handed to each search, so the dialog it holds can carry over from
      // "Buscar" to "Buscar Siguiente".
      return kit::BuscarTextoEnDatos(filas, siguiente, buscar_, &ventana_, titulo);
    });
    return true;
  });
  Hecho(false);
}

void TMenuEquiposRejilla::Filtro() {
  TFormFiltroEquipos dialogo(ctx_, ctx_.estado->FiltroEquipos, menu_.Ini(), &ventana_);
  // Cancelling the dialog leaves the filter as it was; the page is repainted all the same.
  if (dialogo.ShowModal() == QDialog::Accepted) menu_.Filtrar(dialogo.Criterios());
  Hecho(false);
}

void TMenuEquiposRejilla::EliminarFiltro() {
  menu_.EliminarFiltro();
  Hecho(false);
}

}  // namespace equipos
