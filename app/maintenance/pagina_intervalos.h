// The maintenance intervals page ("Intervalos de mantenimiento", page code
// 72): the intervals of the vehicle selected in the main window, their
// order, the checks before the interval dialog opens, and the intervals
// report of that vehicle or of every vehicle of the vehicle list's filter
// (staged in the local table ListaIntervalos).
#pragma once

#include <QString>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/lists/estado_pagina.h"
#include "platform/report/prepared_report.h"

namespace mantto {

inline constexpr std::uint8_t kPaginaIntervalos = 72;

struct TFilaIntervalo {
  int Codigo = 0;
  int Tarea = 0;
  QString STarea, Observaciones;
  int Km = 0, Meses = 0, Dias = 0, Horas = 0;
};

// The grid order and the report order of a column (report: "Empre_" with
// companies in use, else "Matri_"); empty: the column does not sort.
struct TOrdenIntervalos {
  QString Indice, IndiceInforme;
};
TOrdenIntervalos OrdenColumnaIntervalos(const QString& columna, bool empresas);

class TPaginaIntervalos {
 public:
  TPaginaIntervalos(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni);

  void Mostrar(int vehiculo);
  void Refrescar();
  const std::vector<TFilaIntervalo>& Filas() const { return filas_; }
  const TOrdenIntervalos& Orden() const { return orden_; }
  int AlturaObservaciones() const { return altura_ < 72 ? 72 : altura_; }

  void ClicTitulo(const QString& columna);
  void MoverObservaciones(int altura);

  bool PuedeAnadir() const;
  bool PuedeEditar() const;
  bool PuedeEliminar() const;

  // Stages ListaIntervalos for the selected vehicle (soloUno) or all the
  // filtered vehicles; false with "No hay Intervalos para listar" when
  // nothing was staged. The report order is settled first.
  bool PrepararInforme(bool soloUno);
  platform::report::PreparedReport Informe() const;

 private:
  bool ConDerecho(bool derecho) const;

  calc::CalcContext ctx_;
  app::lists::TPageState& estado_;
  QString ini_;
  int vehiculo_ = 0;
  int altura_ = 0;
  TOrdenIntervalos orden_;
  std::vector<TFilaIntervalo> filas_;
};

}  // namespace mantto
