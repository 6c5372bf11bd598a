// The machines' pop-up on the machine grid of the maintenance and fuel
// pages: the register's "Añadir" (Insert), "Editar", "Eliminar" (Delete),
// "Buscar", "Buscar Siguiente", "Filtro" and "Eliminar Filtro" over a
// TMenuEquipos, each followed by the page's repaint; the page appends its
// own entries after them.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "app/equipment/menu_equipos.h"

class QAction;
class QTableWidget;
class QWidget;

namespace common {
class TFormBuscarTexto;
}

namespace equipos {

class TMenuEquiposRejilla : public QObject {
  Q_OBJECT

 public:
  // `ventana` owns the dialogs; `pintar` repaints the page.
  TMenuEquiposRejilla(const calc::CalcContext& ctx, QTableWidget& grid, QWidget& ventana, TMenuEquipos& menu,
                      std::function<void()> pintar);
  ~TMenuEquiposRejilla() override;

  // The entries offered as the list now stands.
  void Actualizar();
  // The entries (the machine editor's "Editar" is also the grid's double
  // click).
  void Anadir();
  void Editar();
  void Eliminar();
  void Buscar();
  void BuscarSiguiente();
  void Filtro();
  void EliminarFiltro();

  // The main window's equipment notices, after a machine changed.
  std::function<void()> RefrescarAvisos;

 private:
  QAction* Entrada(const char* nombre, const char* texto, void (TMenuEquiposRejilla::*accion)());
  void BuscarEquipo(bool repetir);
  void Hecho(bool cambiado);

  const calc::CalcContext& ctx_;
  QTableWidget& grid_;
  QWidget& ventana_;
  TMenuEquipos& menu_;
  std::function<void()> pintar_;
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
};

}  // namespace equipos
