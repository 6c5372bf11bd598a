// The move of issued protective equipment to history ("Criterio de
// Filtro" of the equipment window): the persons chosen (one, or all,
// narrowed by their company) go to HistoConductores, and their lines that
// match the criteria go to HistoDatosEpi with their notices dropped.
//
// Each line moves alone through the history mover (copy, delete of the
// copied line and of its notice in one transaction), so a line another
// workstation adds meanwhile stays live. A catalogue item and a warehouse
// article share their codes: the item criterion selects catalogue lines,
// the article criterion warehouse lines, and both together the lines of
// either.
#pragma once

#include <QDate>
#include <functional>
#include <string>

#include "app/calc/calc_context.h"

namespace ppe {

struct TCriteriosPasaHistoEpi {
  int persona = 0, empresa = 0, equipo = 0, articulo = 0;
  QDate entrega_desde, entrega_hasta, caduca_desde, caduca_hasta;
  // The boxes "Conductor Seleccionado", "Todos los Conductores", "Equipo
  // Seleccionado", "Todos los Equipos".
  bool conductor_sele = false, todos_conductores = false, equipo_sele = false, todos_equipos = false;
  bool AlgunaCasilla() const { return conductor_sele || todos_conductores || equipo_sele || todos_equipos; }
};

// The condition (" Where ...") on DatosEpi of one person's lines.
std::string CondicionLineasEpi(const TCriteriosPasaHistoEpi& c, bool por_equipo, int persona);

class TPasaHistoEpi {
 public:
  explicit TPasaHistoEpi(const calc::CalcContext& ctx) : ctx_(ctx) {}

  TCriteriosPasaHistoEpi Criterios;
  // Choosing a person checks "Conductor Seleccionado"; an item or an
  // article "Equipo Seleccionado".
  void ElegirPersona(int codigo);
  void ElegirEquipo(int codigo);
  void ElegirArticulo(int codigo);
  void QuitarPersona();
  void QuitarEquipos();

  // Accept: nothing without a box checked; the rights, the lines the
  // window shows (lineas_vista) and the question; the lines moved, -1 when
  // nothing was done.
  int Aceptar(int lineas_vista);
  // The move itself; the lines moved.
  int Mover();

  // For tests: runs before each line's transaction, and inside it after
  // its copy.
  std::function<void(int linea)> AntesDeMover;
  std::function<void(int linea)> TrasCopiar;

 private:
  calc::CalcContext ctx_;
};

}  // namespace ppe
