// The equipment maintenance page ("Mantenimiento", tab "TsEqui52", page
// code 52): the machines of the saved equipment filter on the left (the
// register's list and order), the current machine's maintenance records
// (ManttoEquipos) filtered by workshop and dates, with the current
// record's tasks, lines, amounts and notes; the shared maintenance page
// controller over the machines' record kind does the records.
//
// Config.ini, section "ManttoEqui": CodTaller, FechaDel, FechaAl (the
// filter), OrdenIndice (the records' order), PnlEquipos, PnlTareas,
// PnlBdAux, GridOtrasTar (sizes), PcInfo (the detail page, 0..4).
#pragma once

#include <QString>
#include <cstdint>

#include "app/calc/calc_context.h"
#include "app/equipment/menu_equipos.h"
#include "app/equipment/pagina_equipos.h"
#include "app/lists/estado_pagina.h"
#include "app/maintenance/pagina_mantenimiento.h"

namespace equipos {

inline constexpr std::uint8_t kPaginaManttoEqui = 52;

class TPaginaManttoEqui {
 public:
  TPaginaManttoEqui(const calc::CalcContext& ctx, QString ini);

  // Showing the page: every setting read again, machines and records.
  void Mostrar();
  // The machines again (after an edit of a machine or a record), on the
  // machine given when listed; the records on their newest.
  void Refrescar(int equipo = 0);
  void ElegirEquipo(int codigo);
  int Equipo() const { return equipos_.Equipo(); }
  // A record's editor accepted (modo 1 add, 2 edit, 3 delete) on the
  // machine `equipo`: the list again on its newest record, and the total
  // reads "Importe Total: " (the edit's with a blank after the figure)
  // until another record is chosen.
  void TrasEditor(int modo, int equipo);
  // Another record chosen in the list: its lines, and the total reads
  // "Total Mantto.: " again.
  void ElegirRegistro(int registro);

  TPaginaEquipos& Equipos() { return equipos_; }
  const TPaginaEquipos& Equipos() const { return equipos_; }
  // The machines' pop-up (the register's commands); the records follow
  // the machine it leaves the list on.
  TMenuEquipos& MenuEquipos() { return menu_equipos_; }
  mantto::TPaginaMantenimiento& Mantto() { return mantto_; }
  const mantto::TPaginaMantenimiento& Mantto() const { return mantto_; }
  app::lists::TPageState& Estado() { return estado_; }
  const app::lists::TPageState& Estado() const { return estado_; }

  // The machines grid: the equipment filter's hint, a title click (true
  // when the order changed; the records follow the machine kept).
  QString PistaEquipos() const { return equipos_.Pista(); }
  bool ClickTituloEquipos(const QString& campo);
  // The filter dialog's Accept (the filter saved and applied) and
  // "Eliminar Filtro".
  void Filtrar(const mantto::TFiltroMantto& filtro);
  void EliminarFiltro() { Filtrar({}); }

  int AnchoEquipos() const { return ancho_equipos_; }
  void MoverEquipos(int ancho);

 private:
  void Registros();

  calc::CalcContext ctx_;
  QString ini_;
  app::lists::TPageState estado_{"FormManttoEqui"};
  TPaginaEquipos equipos_;
  mantto::TPaginaMantenimiento mantto_;
  TMenuEquipos menu_equipos_;
  int ancho_equipos_ = 0;
};

}  // namespace equipos
