// The equipment works page (TFormTrabajosEqui, "Trabajos de Equipos", tab
// "TsEqui63", page code 63): the machines of the saved filter on the left
// (the register's list and order), the works of the current machine within
// the page's dates on the right, its work text and notes below, and the
// machine's info line.
//
// Config.ini, section "TrabajosEqui": FechaDel, FechaAl (the date filter,
// "dd/mm/yyyy" or empty), OrdenIndice ("Orden_Fecha" or empty: entry order).
// Adding needs machines and the create right, editing and deleting a work
// and the modify or delete right; moving works to the history the create
// right.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/equipment/menu_equipos.h"
#include "app/equipment/pagina_equipos.h"

namespace engine {
class TEngineQuery;
}

namespace equipos {

inline constexpr std::uint8_t kPaginaTrabajosEqui = 63;

struct TFilaTrabajo {
  int Codigo = 0;
  QDate Fecha;
  double Anterior = 0, Actual = 0, Trabajadas = 0;
  QString Trabajo, Notas;
};
// A work from a query's row: code, date, hours before and after, work
// done and notes, in that order (the hours worked only once the reading
// after is there).
TFilaTrabajo LeerFilaTrabajo(engine::TEngineQuery& r);

class TPaginaTrabajosEqui {
 public:
  TPaginaTrabajosEqui(const calc::CalcContext& ctx, QString ini);

  void Mostrar();
  // Both lists again, on the machine and work given when listed.
  void Refrescar(int equipo = 0, int trabajo = 0);
  TPaginaEquipos& Equipos() { return equipos_; }
  const TPaginaEquipos& Equipos() const { return equipos_; }
  void ElegirEquipo(int codigo);
  // The machines' pop-up (the register's commands); the works follow the
  // machine it leaves the list on.
  TMenuEquipos& MenuEquipos() { return menu_equipos_; }
  // A click on the machines' column title (the hours sort too; the order
  // kept as the other equipment pages keep it); true when the order
  // changed, the works following the machine kept.
  bool ClickTituloEquipos(const QString& campo);
  const std::vector<TFilaTrabajo>& Trabajos() const { return trabajos_; }
  // The work shown (0: none); the last one after a refresh.
  int Trabajo() const { return trabajo_; }
  void ElegirTrabajo(int codigo) { trabajo_ = codigo; }
  const TFilaTrabajo* TrabajoActual() const;
  // " Matrícula: ...,  Código: ...,  Horas: 1.000,50" ("" without machine).
  QString LineaInfo() const;

  const QDate& Desde() const { return desde_; }
  const QDate& Hasta() const { return hasta_; }
  bool HayFiltro() const { return desde_.isValid() || hasta_.isValid(); }
  // The filter dialog's Accept: the dates saved and applied.
  void Filtrar(const QDate& desde, const QDate& hasta);
  void EliminarFiltro() { Filtrar(QDate(), QDate()); }
  // A click on the works' column title; true when it sorts.
  bool ClickTitulo(const QString& campo);

  // "Equipo Seleccionado" (uno) or "Todos los Equipos": the works within
  // the page's dates moved to the history (MoverTrabajosAHistorico) after
  // the question; the works moved, -1 when refused or declined.
  int PasarHistorico(bool uno);

  bool PuedeAnadir() const;
  bool PuedeEditar() const;
  bool PuedeEliminar() const;

 private:
  bool ConDerecho(bool derecho) const;
  bool HayTrabajo(const char* accion) const;
  void LeerTrabajos();

  const calc::CalcContext& ctx_;
  QString ini_;
  TPaginaEquipos equipos_;
  TMenuEquipos menu_equipos_;
  std::vector<TFilaTrabajo> trabajos_;
  int trabajo_ = 0;
  QDate desde_, hasta_;
  QString orden_;
};

}  // namespace equipos
