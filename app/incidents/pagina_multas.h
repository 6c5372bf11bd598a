// The fines page ("Multas", page code 47): the fines of the vehicle
// selected in the main window, filtered by driver and dates, with the
// current fine's offence and notes, the count, the amount of the vehicle's
// fines in the date range ("Importe 200,00 ") and the page's actions.
// Settings in the section "Multas" of the workstation's Config.ini.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/lists/estado_pagina.h"

namespace incidencias {

inline constexpr std::uint8_t kPaginaMultas = 47;

struct TFiltroMultas {
  int Conductor = 0;
  QDate Desde, Hasta;
  bool Activo() const { return Conductor > 0 || Desde.isValid() || Hasta.isValid(); }
  bool operator==(const TFiltroMultas&) const = default;
};

struct TFilaMulta {
  int Codigo = 0;
  QString DocVin, Expediente, Titular, SNif, SConductor, Infraccion, Notas, Anverso;
  QDate Fecha;
  double Importe = 0;
};

class TPaginaMultas {
 public:
  TPaginaMultas(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni);

  void Mostrar(int vehiculo);
  void Refrescar();
  void MostrarDatos(int multa);

  int Vehiculo() const { return vehiculo_; }
  const std::vector<TFilaMulta>& Filas() const { return filas_; }
  int Actual() const { return actual_; }
  const TFilaMulta* FilaActual() const;
  const TFiltroMultas& Filtro() const { return filtro_; }

  void AplicarFiltro(const TFiltroMultas& filtro);
  void QuitarFiltro() { AplicarFiltro({}); }

  bool PuedeAnadir() const;
  bool PuedeEditar() const;
  bool PuedeEliminar() const;
  bool PuedePasarHistorico() const;

 private:
  void Escribir(const QString& clave, const QString& valor) const;
  bool ConRegistros(const QString& titulo) const;

  calc::CalcContext ctx_;
  app::lists::TPageState& estado_;
  QString ini_;
  int vehiculo_ = 0;
  std::vector<TFilaMulta> filas_;
  int actual_ = 0;
  TFiltroMultas filtro_;
};

}  // namespace incidencias
