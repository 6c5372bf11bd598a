// The machines' pop-up of the pages that list machines beside their own
// records (maintenance, fuel): the register's "Añadir", "Editar",
// "Eliminar", "Buscar", "Buscar Siguiente", "Filtro" and "Eliminar Filtro"
// over the page's machine list, with the register's checks (the right, a
// machine listed). After each the list stands on the machine touched (the
// new one, the one edited, the one found; the first listed after a
// deletion) and `al_cambiar` lets the page's records follow it.
#pragma once

#include <QString>
#include <functional>

#include "app/equipment/borrar_equipo.h"
#include "app/equipment/pagina_equipos.h"

namespace engine {
class TDataSet;
}

namespace equipos {

// Which entries of the pop-up are offered ("Añadir" always is).
struct TEstadoMenuEquipos {
  bool Editar = false, Eliminar = false, Buscar = false, BuscarSiguiente = false, EliminarFiltro = false;
};

class TMenuEquipos {
 public:
  TMenuEquipos(const calc::CalcContext& ctx, TPaginaEquipos& equipos, std::function<void()> al_cambiar = {})
      : ctx_(ctx), equipos_(equipos), al_cambiar_(std::move(al_cambiar)) {}

  TEstadoMenuEquipos Estado() const;
  // The workstation's Config.ini (the filter dialog saves there).
  const QString& Ini() const { return equipos_.Ini(); }

  // The machine editor: adding (codigo 0) it returns the new machine's
  // code, editing the machine's own; 0 when nothing was saved.
  using TEditor = std::function<int(int codigo)>;
  // "Añadir" / "Editar": true when the editor saved.
  bool Anadir(const TEditor& editor);
  bool Editar(const TEditor& editor);
  // "Eliminar": the question, then the machine with every row it has.
  bool Eliminar(const TPasoBorrado& paso = {});
  // The search dialog over the machines listed (in the list's order, the
  // data set standing on the current machine): true when it found a row
  // (the data set is then on it). "Buscar" (`repetir` false) and "Buscar
  // Siguiente"; true when a machine was found.
  using TDialogoBuscar = std::function<bool(engine::TDataSet& filas, bool repetir, const QString& titulo)>;
  bool Buscar(bool repetir, const TDialogoBuscar& dialogo);
  // The filter dialog accepted (it saved the criteria) and "Eliminar Filtro".
  void Filtrar(const app::shell::TFiltroEquipos& filtro);
  void EliminarFiltro();

 private:
  void Cambiado(int equipo);

  const calc::CalcContext& ctx_;
  TPaginaEquipos& equipos_;
  std::function<void()> al_cambiar_;
};

}  // namespace equipos
